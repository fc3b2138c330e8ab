#include "model/ImageItem.h"

#include "platform/Result.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// A picture must fit in one item record, or the label could be edited but never saved and
// opened again; larger files are refused when they are chosen.
constexpr qint64 kMaxPictureFileBytes = kMaxRecordSize - LabelItem::kFixedRecordSize;
constexpr qint64 kReadChunk = 65535;

// The whole file, read in bounded chunks; nothing when the file cannot be opened, is
// empty, too large or cannot be read completely.
Result<std::vector<std::uint8_t>> ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Failure(file.errorString());
    const qint64 size = file.size();
    if (size <= 0) return Failure(QStringLiteral("The file is empty."));
    if (size > kMaxPictureFileBytes) return Failure(ImageItem::TooLargeMessage());
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return Failure(QStringLiteral("Can't allocate memory"));
    }
    qint64 done = 0;
    while (done < size) {
        const qint64 got = file.read(reinterpret_cast<char*>(bytes.data()) + done,
                                     std::min(kReadChunk, size - done));
        // A partial picture file would be saved with the label: keep nothing.
        if (got <= 0) return Failure(file.errorString());
        done += got;
    }
    return bytes;
}

// Decodes by the stored code and, when the bytes are not of that format (a file named with
// the wrong extension), by their content, as the gallery does when it shows the same file.
bool DecodeBytes(ImageCodec& codec, const SharedBytes& bytes, int format) {
    if (bytes.empty()) return false;
    if (codec.DecodeMemory(bytes.data(), bytes.size(), format)) return true;
    return format != Detect && codec.DecodeMemory(bytes.data(), bytes.size(), Detect);
}

// Items only ever turn by quarter turns; a stored angle in between (from a damaged file)
// is taken to the nearest one rather than sampling the picture at a slant.
double QuarterTurnOf(double rotation) {
    if (!std::isfinite(rotation)) return 0.0;
    const long quarters = std::lround(std::fmod(rotation, 360.0) / 90.0);
    return static_cast<double>(((quarters % 4) + 4) % 4) * 90.0;
}

} // namespace

ImageItem::ImageItem(int x, int y, const QString& path, const QString& extension)
    : LabelItem(ItemKind::Picture) {
    data_.imageFormat = ImageFormatFromExtension(extension);
    Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
    if (!bytes) {
        decodeOk_ = false;
        tooLarge_ = bytes.Error() == TooLargeMessage();
        return;
    }
    data_.imageBytes = std::move(bytes).Value();
    TakePicture(x, y);
}

ImageItem::ImageItem(int x, int y, std::vector<std::uint8_t> bytes, const QString& extension)
    : LabelItem(ItemKind::Picture) {
    data_.imageFormat = ImageFormatFromExtension(extension);
    if (bytes.empty() || bytes.size() > static_cast<std::uint64_t>(kMaxPictureFileBytes)) {
        decodeOk_ = false;
        tooLarge_ = !bytes.empty();
        return;
    }
    data_.imageBytes = std::move(bytes);
    TakePicture(x, y);
}

void ImageItem::TakePicture(int x, int y) {
    // One decode serves as both the check and the kept picture.
    auto codec = std::make_shared<ImageCodec>(data_.imageFormat);
    if (!DecodeBytes(*codec, data_.imageBytes, data_.imageFormat)) {
        decodeOk_ = false;
        return;
    }
    // A file whose extension names the wrong format is stored under the format it really
    // has, so that reading it back decodes it directly.
    if (data_.imageFormat != Detect) data_.imageFormat = codec->Format();
    codec->Rotate(QuarterTurnOf(data_.rotation));
    picture_ = std::move(codec);
    data_.rect = {x, y, ClampToInt32(std::int64_t{x} + picture_->Width()),
                  ClampToInt32(std::int64_t{y} + picture_->Height())};
}

Result<std::unique_ptr<ImageItem>> ImageItem::Load(int x, int y, const QString& path,
                                                   const QString& extension) {
    auto item = std::make_unique<ImageItem>(x, y, path, extension);
    if (item->tooLarge_) return Failure(TooLargeMessage());
    if (!item->decodeOk_) return Failure(QStringLiteral("The picture cannot be read."));
    return item;
}

QString ImageItem::TooLargeMessage() {
    return QStringLiteral("The picture file is too large to be placed on a label (at most %1 "
                          "MB).")
        .arg(kMaxPictureFileBytes / (1024 * 1024));
}

ImageItem::ImageItem(const ItemData& data) : LabelItem(ItemKind::Picture) {
    data_ = data;
    data_.kind = ItemKind::Picture;
    RebuildPicture();
}

ImageItem::ImageItem(const std::uint8_t* record, std::size_t length)
    : LabelItem(ItemKind::Picture) {
    ReadRecord(record, length);
    RebuildPicture();
}

ImageItem::~ImageItem() = default;

std::unique_ptr<LabelItem> ImageItem::Clone() const {
    return std::make_unique<ImageItem>(*this);
}

void ImageItem::RebuildPicture() {
    auto codec = std::make_shared<ImageCodec>(data_.imageFormat);
    DecodeBytes(*codec, data_.imageBytes, data_.imageFormat);
    codec->Rotate(QuarterTurnOf(data_.rotation));
    picture_ = std::move(codec);
}

void ImageItem::Resize(int handle, int x, int y) {
    Rect& r = data_.rect;
    switch (handle) {
    case 1:
        r.left = x;
        r.top = y;
        break;
    case 2:
        r.right = x;
        r.top = y;
        break;
    case 3:
        r.right = x;
        r.bottom = y;
        break;
    case 4:
        r.left = x;
        r.bottom = y;
        break;
    default: break;
    }
}

void ImageItem::Rotate90(double angle) {
    LabelItem::Rotate90(angle);
    // The picture takes the same quarter turn as the rectangle: the sign decides it, as
    // it does for the rectangle.
    // Copies share the decoded picture: the turned one replaces it instead of changing it.
    if (!picture_ || (angle <= 0.1 && angle >= -0.1)) return;
    auto turned = std::make_shared<ImageCodec>(picture_->Format());
    if (picture_->Rotate(angle > 0.1 ? 90.0 : -90.0, turned.get())) picture_ = std::move(turned);
}

void ImageItem::Draw(DeviceContext& dc, bool) {
    if (picture_) picture_->DrawInRect(&dc, data_.rect.Normalized(), nullptr, false);
}
