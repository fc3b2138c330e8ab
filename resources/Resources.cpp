#include "resources/Resources.h"

#include <QFile>
#include <QString>

namespace resources {
namespace {

// The whole of one embedded file; empty when there is none of that name.
QByteArray ReadEmbedded(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The embedded picture of that name decoded; null when there is none.
QImage LoadEmbedded(const QString& path, const char* format) {
    const QByteArray bytes = ReadEmbedded(path);
    if (bytes.isEmpty()) return {};
    return QImage::fromData(bytes, format);
}

} // namespace

QByteArray ZlibImage(int id) {
    return ReadEmbedded(QStringLiteral(":/ZLIBIMAGE/%1").arg(id));
}

QImage Bitmap(int id) {
    return LoadEmbedded(QStringLiteral(":/bitmaps/%1.bmp").arg(id), "BMP");
}

QImage Icon(int id) {
    return LoadEmbedded(QStringLiteral(":/icons/%1.png").arg(id), "PNG");
}

QImage AppIcon(int pixels) {
    return LoadEmbedded(QStringLiteral(":/appicon/%1.png").arg(pixels), "PNG");
}

QImage CursorImage(int id) {
    return LoadEmbedded(QStringLiteral(":/cursors/%1.png").arg(id), "PNG");
}

QPoint CursorHotSpot(int id) {
    for (const CursorHotSpotEntry& entry : kCursorHotSpots) {
        if (entry.id == id) return {entry.x, entry.y};
    }
    return {};
}

} // namespace resources
