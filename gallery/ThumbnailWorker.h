#pragma once
// The program's one long-lived worker thread: it draws the gallery's thumbnails, one
// picture per wake-up, while the window stays responsive. It is driven by four auto-reset
// events (stop, stopped, restart, work) and shares the picture list with the window's
// thread under one lock, which neither side holds while a picture decodes. Every finished
// thumbnail reaches the window's thread through a queued call, one call per thumbnail,
// tagged with the list it was drawn for: results for a list that has since been replaced
// are dropped, so a restart never shows a stale picture.
#include "platform/AutoResetEvents.h"
#include "platform/Result.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ThumbnailWorker : public QObject {
    Q_OBJECT

public:
    // Draws the thumbnail of a picture file; called on the worker thread.
    using Renderer = std::function<Result<QImage>(const QString& path)>;

    // Starts the thread, idle until the first Restart. Without a thread (the system
    // refused one) the worker draws nothing.
    explicit ThumbnailWorker(Renderer renderer, QObject* parent = nullptr);
    // Stops the thread (see Stop).
    ~ThumbnailWorker() override;
    ThumbnailWorker(const ThumbnailWorker&) = delete;
    ThumbnailWorker& operator=(const ThumbnailWorker&) = delete;

    // Replaces the pictures to draw (stored gallery paths; files are reached without the
    // user marker) and starts again from the first once the picture being drawn is done.
    // Window's thread only.
    void Restart(std::vector<QString> paths);

    // Asks the thread to end and waits until it has: a picture being decoded is finished
    // first. Nothing is delivered afterwards. Safe to call more than once.
    void Stop();
    bool Running() const { return thread_.joinable(); }

signals:
    // The thumbnail of picture index of the current list (window's thread).
    void thumbnailReady(int index, const QImage& thumbnail);
    // Every picture of the current list has been tried.
    void allDrawn();

private:
    enum class Event { Stop, Stopped, Restart, Work, Count };
    struct Finished {
        std::uint64_t list = 0; // the list it was drawn for
        int index = 0;
        QImage thumbnail; // null when the picture did not decode
        bool last = false;
    };

    void Run();
    // One picture of list, at position (worker thread). Returns whether to post a delivery.
    bool DrawOne(std::uint64_t list, std::size_t position);
    // Hands the finished thumbnails to the window's thread's signals.
    Q_INVOKABLE void DeliverFinished();

    Renderer renderer_;
    AutoResetEvents<Event, static_cast<std::size_t>(Event::Count)> events_;

    std::mutex lock_; // guards paths_, list_ and finished_
    std::vector<QString> paths_;
    std::uint64_t list_ = 0; // counts the lists given to Restart
    std::vector<Finished> finished_;

    // Window's thread only: the list whose results are shown (0 after Stop).
    std::uint64_t shownList_ = 0;
    std::thread thread_;
};
