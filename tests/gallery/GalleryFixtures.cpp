/*
 * Gallery tests use these helpers to write pictures, junk files and settings files into temporary
 * folders, creating any missing parent folders first. They also run the event loop so thumbnails
 * made in the background can arrive. The ASSERT_TRUE checks inside these void helpers return only
 * from the helper, not from the calling test.
 */
#include "tests/gallery/GalleryFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

namespace galleryfixtures {

void WritePicture(const QString& path, int width, int height, const QColor& color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

void WriteJunk(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture at all");
}

void MakeFolder(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
}

void WriteSettings(const QString& path, const QStringList& lines) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(("[gallery]\n" + lines.join(u'\n') + u'\n').toUtf8());
}

bool SpinUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // Each pass handles events for at most 5 ms, then sleeps 1 ms. done() is asked once more after
    // the loop, so a condition met on the last pass still counts.
    while (!done() && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return done();
}

void Drain() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

unsigned CentreColor(const QImage& image) {
    // The mask drops the alpha byte of the ARGB pixel, so opaque red reads 0xff0000.
    return image.pixel(image.width() / 2, image.height() / 2) & 0xffffffu;
}

} // namespace galleryfixtures
