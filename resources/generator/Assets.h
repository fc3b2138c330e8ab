#pragma once
// The files the generator makes, and their encodings.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

namespace resgen {

// The bytes of a Windows bitmap file of image at 24 bits: the 14-byte file header, the
// 40-byte BITMAPINFOHEADER, then the rows bottom-up in B, G, R order, each padded to a
// multiple of 4 bytes.
QByteArray EncodeBmp24(const QImage& image);

// The bytes of a PNG file of image, with alpha.
QByteArray EncodePng(const QImage& image);

// A compressed bitmap resource: the size of bmp as 4 bytes little-endian, then bmp
// compressed as a zlib stream at the default level. Empty if compression fails.
QByteArray EncodeZlibImage(const QByteArray& bmp);

// One made file: its path relative to the output folder (which is also its path under ":/"
// when embedded) and its bytes.
struct Asset {
    QString path;
    QByteArray bytes;
    bool embedded = true;
};

class AssetList {
public:
    void AddZlibImage(int id, const QImage& image); // ZLIBIMAGE/<id>
    void AddBitmap(int id, const QImage& image);    // bitmaps/<id>.bmp
    void AddIcon(int id, const QImage& image);      // icons/<id>.png
    void AddCursor(int id, const QImage& image);    // cursors/<id>.png
    // Any other file; embedded only when asked.
    void AddFile(const QString& path, const QByteArray& bytes, bool embedded);

    const std::vector<Asset>& Items() const { return items_; }

private:
    std::vector<Asset> items_;
};

} // namespace resgen
