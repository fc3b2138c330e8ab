// Draws the program's own clipart into OUT/<category>/<name>.png (or .jpg for the
// backgrounds), one folder per gallery category. Every picture is drawn here with QPainter;
// nothing comes from outside the repository. PNG pictures keep a transparent ground so they
// sit on any label colour; backgrounds fill their whole area and are stored as JPEG.
//
// Usage: vm_clipartgen OUT
#include "gallery/clipart/ClipartDrawings.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen"); // a build step: no display
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vm_clipartgen OUT\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    int written = 0;
    for (const clipart::Drawing& d : clipart::AllDrawings()) {
        const QString folder = out + u'/' + QString::fromLatin1(d.category);
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "vm_clipartgen: cannot create %s\n", qPrintable(folder));
            return 1;
        }
        const bool jpeg = d.opaque;
        QImage image(d.width, d.height, jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32);
        image.fill(jpeg ? Qt::white : Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            d.draw(p, QRectF(0, 0, d.width, d.height));
        }
        const QString file = folder + u'/' + QString::fromLatin1(d.name) +
                             (jpeg ? QStringLiteral(".jpg") : QStringLiteral(".png"));
        if (!image.save(file, jpeg ? "JPG" : "PNG", jpeg ? 90 : -1)) {
            std::fprintf(stderr, "vm_clipartgen: cannot write %s\n", qPrintable(file));
            return 1;
        }
        ++written;
    }
    std::printf("vm_clipartgen: %d pictures in %s\n", written, qPrintable(out));
    return 0;
}
