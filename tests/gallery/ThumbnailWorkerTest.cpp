// The thumbnail worker: order, undecodable pictures, restarts while drawing, stopping while
// a picture decodes, and a window thread that never waits for a decode. These tests also
// run under ThreadSanitizer.
#include "gallery/ThumbnailWorker.h"
#include "gallery/Gallery.h"
#include "gallery/Thumbnail.h"
#include "tests/gallery/GalleryFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace galleryfixtures;

namespace {

// A renderer that holds every decode of a chosen file until the test lets it go, and
// reports when one has begun.
class GatedRenderer {
public:
    explicit GatedRenderer(QString gatedName) : gatedName_(std::move(gatedName)) {}

    ThumbnailWorker::Renderer Renderer() {
        return [this](const QString& path) { return Render(path); };
    }
    void WaitUntilHeld() {
        std::unique_lock<std::mutex> guard(mutex_);
        changed_.wait(guard, [&] { return held_; });
    }
    void Release() {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    std::vector<QString> Rendered() {
        std::lock_guard<std::mutex> guard(mutex_);
        return rendered_;
    }

private:
    Result<QImage> Render(const QString& path) {
        {
            std::unique_lock<std::mutex> guard(mutex_);
            rendered_.push_back(path);
            if (path.endsWith(gatedName_)) {
                held_ = true;
                changed_.notify_all();
                changed_.wait(guard, [&] { return open_; });
            }
        }
        return gallery::RenderThumbnail(path);
    }

    QString gatedName_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool open_ = false;
    std::vector<QString> rendered_;
};

// What a worker delivered, in delivery order.
struct Received {
    std::vector<std::pair<int, unsigned>> thumbnails; // index, centre colour
    int allDrawn = 0;
    void Watch(ThumbnailWorker& worker) {
        QObject::connect(&worker, &ThumbnailWorker::thumbnailReady, [this](int i, const QImage& t) {
            thumbnails.emplace_back(i, CentreColor(t));
        });
        QObject::connect(&worker, &ThumbnailWorker::allDrawn, [this] { ++allDrawn; });
    }
};

std::vector<QString> Pictures(const QString& dir, const QStringList& names, const QColor& color) {
    std::vector<QString> paths;
    for (const QString& name : names) {
        const QString path = dir + '/' + name;
        if (name.startsWith("junk"))
            WriteJunk(path);
        else
            WritePicture(path, 40, 30, color);
        paths.push_back(path);
    }
    return paths;
}

} // namespace

TEST(ThumbnailWorker, DrawsEveryPictureInOrderAndSkipsOnesThatDoNotDecode) {
    QTemporaryDir dir;
    const auto paths =
        Pictures(dir.path(), {"a.png", "junk1.png", "b.png", "c.png", "junk2.png"}, Qt::red);
    ThumbnailWorker worker(gallery::RenderThumbnail);
    Received got;
    got.Watch(worker);
    worker.Restart(paths);
    ASSERT_TRUE(SpinUntil([&] { return got.allDrawn == 1; }));
    const std::vector<std::pair<int, unsigned>> expected = {
        {0, 0xff0000u}, {2, 0xff0000u}, {3, 0xff0000u}};
    EXPECT_EQ(got.thumbnails, expected);
}

TEST(ThumbnailWorker, MarkedUserFoldersAreReachedWithoutTheMarker) {
    QTemporaryDir dir;
    WritePicture(dir.path() + "/Pics/a.png", 8, 6, Qt::blue);
    ThumbnailWorker worker(gallery::RenderThumbnail);
    Received got;
    got.Watch(worker);
    worker.Restart({dir.path() + "/Pics-USER/a.png"});
    ASSERT_TRUE(SpinUntil([&] { return got.allDrawn == 1; }));
    ASSERT_EQ(got.thumbnails.size(), 1u);
    EXPECT_EQ(got.thumbnails[0].second, 0x0000ffu);
}

TEST(ThumbnailWorker, RestartWhileDrawingStartsAgainAndDropsTheOldListsResults) {
    QTemporaryDir dir;
    const auto red = Pictures(dir.path() + "/old", {"a.png", "gate.png", "c.png"}, Qt::red);
    const auto blue = Pictures(dir.path() + "/new", {"x.png", "y.png"}, Qt::blue);
    GatedRenderer gate(QStringLiteral("gate.png"));
    ThumbnailWorker worker(gate.Renderer());
    Received got;
    got.Watch(worker);
    worker.Restart(red);
    gate.WaitUntilHeld();
    // The window's thread is not held up by the decode in progress.
    worker.Restart(blue);
    gate.Release();
    ASSERT_TRUE(SpinUntil([&] { return got.allDrawn == 1; }));
    Drain();
    // Only thumbnails of the new list; the red ones drawn before the restart may have been
    // delivered before it, never after.
    std::vector<std::pair<int, unsigned>> afterRestart;
    for (const auto& t : got.thumbnails)
        if (t.second == 0x0000ffu) afterRestart.push_back(t);
    const std::vector<std::pair<int, unsigned>> expected = {{0, 0x0000ffu}, {1, 0x0000ffu}};
    EXPECT_EQ(afterRestart, expected);
    EXPECT_LE(got.thumbnails.size(), 3u); // at most "a.png" besides them
    const std::vector<QString> rendered = gate.Rendered();
    ASSERT_GE(rendered.size(), 4u);
    EXPECT_TRUE(rendered[1].endsWith("gate.png"));
    // The picture being drawn is finished, then drawing starts from the new first picture.
    EXPECT_EQ(std::vector<QString>(rendered.end() - 2, rendered.end()), blue);
}

TEST(ThumbnailWorker, StopWaitsForThePictureBeingDecodedAndDeliversNothingAfter) {
    QTemporaryDir dir;
    const auto paths = Pictures(dir.path(), {"gate.png", "b.png", "c.png"}, Qt::red);
    GatedRenderer gate(QStringLiteral("gate.png"));
    auto worker = std::make_unique<ThumbnailWorker>(gate.Renderer());
    Received got;
    got.Watch(*worker);
    worker->Restart(paths);
    gate.WaitUntilHeld();
    std::atomic<bool> released{false};
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        released = true;
        gate.Release();
    });
    worker->Stop();
    EXPECT_TRUE(released); // Stop returned only once the decode had ended
    EXPECT_FALSE(worker->Running());
    opener.join();
    Drain();
    EXPECT_TRUE(got.thumbnails.empty());
    EXPECT_EQ(gate.Rendered().size(), 1u); // nothing after the stop
    worker->Stop();                        // a second stop is harmless
    worker.reset();                        // and so is the destructor's
}

TEST(ThumbnailWorker, RestartReturnsWhileAPictureDecodes) {
    QTemporaryDir dir;
    const auto paths = Pictures(dir.path(), {"gate.png"}, Qt::red);
    GatedRenderer gate(QStringLiteral("gate.png"));
    ThumbnailWorker worker(gate.Renderer());
    worker.Restart(paths);
    gate.WaitUntilHeld();
    std::atomic<bool> restarted{false};
    std::atomic<bool> openedFirst{false};
    // Lets the decode go only when the window's thread is back, or after a long while (so
    // a window thread that waits for the decode fails the test instead of hanging it).
    std::thread watchdog([&] {
        for (int i = 0; i < 1000 && !restarted; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        openedFirst = !restarted;
        gate.Release();
    });
    worker.Restart(paths);
    restarted = true;
    watchdog.join();
    EXPECT_FALSE(openedFirst);
}

TEST(ThumbnailWorker, CategoryChangeWhileDrawingRestartsFromTheFirstListedPicture) {
    QTemporaryDir dir;
    Pictures(dir.path() + "/Clipart/A", {"a1.png", "gate.png", "a3.png"}, Qt::red);
    Pictures(dir.path() + "/Clipart/B", {"b1.png", "b2.png"}, Qt::green);
    GatedRenderer gate(QStringLiteral("gate.png"));
    Gallery gallery(dir.path() + "/label.ini", dir.path() + "/Clipart", gate.Renderer());
    gallery.LoadFolders();
    int done = 0;
    QObject::connect(&gallery, &Gallery::allThumbnailsDrawn, [&] { ++done; });
    gallery.Refresh();
    gate.WaitUntilHeld();
    gallery.SetViewMode(gallery::ViewMode::OfFolder(1));
    gate.Release();
    ASSERT_TRUE(SpinUntil([&] { return done == 1; }));
    ASSERT_EQ(gallery.PictureCount(), 2);
    EXPECT_EQ(CentreColor(gallery.Thumbnail(0)), 0x00ff00u);
    EXPECT_EQ(CentreColor(gallery.Thumbnail(1)), 0x00ff00u);
    const std::vector<QString> rendered = gate.Rendered();
    EXPECT_TRUE(rendered.back().endsWith("B/b2.png"));
    EXPECT_TRUE(rendered[rendered.size() - 2].endsWith("B/b1.png"));
}
