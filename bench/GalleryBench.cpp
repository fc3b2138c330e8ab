// The gallery's thumbnails of a folder of large photos (3000 x 2000 JPEG): how fast one
// thumbnail is drawn, and a whole folder drawn by the worker thread while the window's
// thread runs its event loop, with the longest time that thread was kept from its events.
//
// The folder holds VM_BENCH_GALLERY_PHOTOS photos (default 1000). To spare the disk they are
// hard links to one photo-like JPEG (smooth shading with grain, so it decodes like a photo,
// not like a flat test card): every file is opened and decoded in full, only the bytes come
// from the same place.
#include "gallery/Gallery.h"
#include "gallery/GalleryListing.h"
#include "gallery/Thumbnail.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <unistd.h>

namespace {

constexpr int kPhotoWidth = 3000;
constexpr int kPhotoHeight = 2000;

int PhotoCount() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("VM_BENCH_GALLERY_PHOTOS", &ok);
    return ok && n > 0 ? n : 1000;
}

QImage PhotoLike() {
    QImage image(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
    std::mt19937 grain(7);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < kPhotoHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kPhotoWidth; ++x) {
            const int n = noise(grain);
            line[x] = qRgb(std::clamp(x * 200 / kPhotoWidth + 30 + n, 0, 255),
                           std::clamp(y * 180 / kPhotoHeight + 40 + n, 0, 255),
                           std::clamp(((x / 40) ^ (y / 40)) % 2 * 60 + 120 + n, 0, 255));
        }
    }
    return image;
}

// The folder of photos, made once per run.
struct PhotoFolder {
    QTemporaryDir dir;
    QString folder = dir.path() + "/Photos";
    QString first;
    int count = 0;

    PhotoFolder() {
        QDir().mkpath(folder);
        const QString original = dir.path() + "/original.jpg";
        PhotoLike().save(original, "JPG", 90);
        count = PhotoCount();
        for (int i = 0; i < count; ++i) {
            const QString name = folder + QStringLiteral("/photo%1.jpg").arg(i, 4, 10, QChar('0'));
            if (::link(QFile::encodeName(original).constData(),
                       QFile::encodeName(name).constData()))
                QFile::copy(original, name); // no hard links here: a copy decodes the same
        }
        first = folder + "/photo0000.jpg";
    }
};

PhotoFolder& Photos() {
    static PhotoFolder photos;
    return photos;
}

void BM_GalleryThumbnailOf3000x2000Jpeg(benchmark::State& state) {
    const QString path = Photos().first;
    for (auto _ : state) {
        Result<QImage> thumbnail = gallery::RenderThumbnail(path);
        if (!thumbnail) state.SkipWithError("the photo did not decode");
        benchmark::DoNotOptimize(thumbnail);
    }
    state.counters["thumbnails_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GalleryThumbnailOf3000x2000Jpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole folder through the worker, as the gallery bar has it drawn: the window's thread
// lists the folder, then handles the finished thumbnails as they arrive; half way the
// category is chosen again, which lists the folder anew and restarts the worker while a
// photo decodes. A 1 ms heartbeat timer on the window's thread measures how long that thread
// is kept from its events: the longest gap between two beats, less the beat's own
// millisecond. Reported: thumbnails per second over the whole run, that longest block, and
// the listing and the restart on their own (done outside the event loop, so timed directly).
void BM_GalleryFolderOfPhotosThroughTheWorker(benchmark::State& state) {
    PhotoFolder& photos = Photos();
    QTemporaryDir config;
    double longestBlockMs = 0;
    double listingMs = 0;
    double restartMs = 0;
    double thumbnailsPerSecond = 0;
    for (auto _ : state) {
        Gallery gallery(config.path() + "/label.ini", QString());
        int drawn = 0;
        int drawnBefore = 0;
        bool restarted = false;
        bool done = false;
        QObject::connect(&gallery, &Gallery::thumbnailChanged, [&](int) { ++drawn; });
        QObject::connect(&gallery, &Gallery::allThumbnailsDrawn, [&] { done = true; });
        QElapsedTimer total;
        total.start();
        QElapsedTimer block;
        block.start();
        if (!gallery.ApplyFolders(gallery::GalleryFolders({photos.folder + "-USER"}))) {
            state.SkipWithError("the folder list could not be saved");
            return;
        }
        listingMs = block.nsecsElapsed() / 1e6;

        QElapsedTimer beat;
        double longestGapMs = 0;
        QTimer heartbeat;
        heartbeat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            longestGapMs = std::max(longestGapMs, beat.nsecsElapsed() / 1e6);
            beat.restart();
            if (!restarted && drawn >= photos.count / 2) {
                restarted = true;
                drawnBefore = drawn;
                drawn = 0;
                QElapsedTimer restart;
                restart.start();
                gallery.SetViewMode(gallery::ViewMode::UserFolders());
                restartMs = restart.nsecsElapsed() / 1e6;
            }
        });
        beat.start();
        heartbeat.start(1);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        heartbeat.stop();
        const double seconds = total.nsecsElapsed() / 1e9;
        thumbnailsPerSecond = (drawnBefore + drawn) / seconds;
        longestBlockMs = std::max({longestGapMs - 1.0, listingMs, restartMs});
    }
    state.counters["photos"] = photos.count;
    state.counters["thumbnails_per_s"] = thumbnailsPerSecond;
    state.counters["longest_ui_block_ms"] = longestBlockMs;
    state.counters["listing_ms"] = listingMs;
    state.counters["restart_ms"] = restartMs;
}
BENCHMARK(BM_GalleryFolderOfPhotosThroughTheWorker)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
