#include "gallery/ThumbnailWorker.h"

#include "gallery/GalleryMarker.h"
#include "platform/ThreadPriority.h"

#include <system_error>
#include <utility>

ThumbnailWorker::ThumbnailWorker(Renderer renderer, QObject* parent)
    : QObject(parent), renderer_(std::move(renderer)) {
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No worker: the gallery lists its pictures without thumbnails.
    }
}

ThumbnailWorker::~ThumbnailWorker() {
    Stop();
}

void ThumbnailWorker::Restart(std::vector<QString> paths) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        paths_ = std::move(paths);
        shownList_ = ++list_;
        finished_.clear(); // all of them belong to earlier lists
    }
    events_.Signal(Event::Restart);
}

void ThumbnailWorker::Stop() {
    if (!thread_.joinable()) return;
    events_.Signal(Event::Stop);
    events_.Wait(Event::Stopped);
    thread_.join();
    // Whatever was posted but not yet delivered stays undelivered.
    shownList_ = 0;
    std::lock_guard<std::mutex> guard(lock_);
    finished_.clear();
}

void ThumbnailWorker::Run() {
    threads::LowerCurrentThreadPriority();
    std::size_t position = 0;
    std::uint64_t list = 0;
    for (;;) {
        switch (events_.WaitAny({Event::Stop, Event::Restart, Event::Work})) {
        case Event::Stop: events_.Signal(Event::Stopped); return;
        case Event::Restart: {
            std::lock_guard<std::mutex> guard(lock_);
            list = list_;
            position = 0;
            events_.Signal(Event::Work);
            break;
        }
        default:
            if (DrawOne(list, position++))
                QMetaObject::invokeMethod(this, "DeliverFinished", Qt::QueuedConnection);
            break;
        }
    }
}

bool ThumbnailWorker::DrawOne(std::uint64_t list, std::size_t position) {
    QString path;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // A newer list's restart is pending and takes over.
        if (list != list_ || position >= paths_.size()) return false;
        path = gallery::PicturePath(paths_[position]);
    }
    // The decode runs without the lock: the window's thread never waits for a picture.
    Result<QImage> thumbnail = renderer_(path);
    std::lock_guard<std::mutex> guard(lock_);
    if (list != list_) return false;
    const bool last = position + 1 >= paths_.size();
    if (!last) events_.Signal(Event::Work);
    if (!thumbnail && !last) return false; // no thumbnail: its slot stays as it is
    finished_.push_back(Finished{list, static_cast<int>(position),
                                 thumbnail ? std::move(thumbnail).Value() : QImage(), last});
    return true;
}

void ThumbnailWorker::DeliverFinished() {
    std::vector<Finished> finished;
    {
        std::lock_guard<std::mutex> guard(lock_);
        finished.swap(finished_);
    }
    for (const Finished& f : finished) {
        // A receiver may have restarted the list meanwhile: its results are stale now.
        if (f.list != shownList_) continue;
        if (!f.thumbnail.isNull()) emit thumbnailReady(f.index, f.thumbnail);
        if (f.last) emit allDrawn();
    }
}
