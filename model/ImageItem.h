#pragma once
// A picture on a page. The item keeps the picture file's bytes exactly as read, with their
// format code, and saves them; the decoded picture used for drawing is rebuilt from those
// bytes whenever the item is made, and turned with the item.
#include "imaging/ImageCodec.h"
#include "model/LabelItem.h"
#include "platform/Result.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class ImageItem : public LabelItem {
public:
    // Reads the file and decodes it. On success the picture sits at its natural pixel size
    // with its top-left corner at (x, y). extension is the file name's part after the last
    // dot and selects the format code. On any failure the item has no picture, an all-zero
    // rectangle and decodeOk() false, so the editor can discard it.
    ImageItem(int x, int y, const QString& path, const QString& extension);
    // The same for a picture file's bytes already in memory (a picture embedded in an older
    // label file); bytes beyond what one item record holds are refused as a file would be.
    ImageItem(int x, int y, std::vector<std::uint8_t> bytes, const QString& extension);
    // An item read back from its record: the data as stored, the picture decoded from
    // imageBytes with imageFormat and turned by rotation.
    explicit ImageItem(const ItemData& data);
    // An item read back from its record (see ItemRecord.h), its picture rebuilt as above.
    ImageItem(const std::uint8_t* record, std::size_t length);
    // Copies share the decoded picture and the stored bytes.
    ImageItem(const ImageItem& other) = default;
    ImageItem& operator=(const ImageItem& other) = default;
    ~ImageItem() override;

    // The file constructor with the reason for a failure: a file too large to be saved in a
    // label, or one that cannot be read or decoded.
    static Result<std::unique_ptr<ImageItem>> Load(int x, int y, const QString& path,
                                                   const QString& extension);
    // What Load says of a picture file larger than a label file can hold.
    static QString TooLargeMessage();

    std::unique_ptr<LabelItem> Clone() const override;

    // False when the newly chosen file gave no picture.
    bool decodeOk() const { return decodeOk_; }
    // The decoded picture, or nullptr when there is none.
    const ImageCodec* GetPicture() const { return picture_.get(); }
    // Decodes imageBytes again and turns the result by the stored rotation; bytes that no
    // longer decode leave an empty picture that draws nothing.
    void RebuildPicture();

    // The handle's corner moves to (x, y) without constraint: 1 top-left, 2 top-right,
    // 3 bottom-right, 4 bottom-left.
    void Resize(int handle, int x, int y) override;
    // Turns the rectangle as every item does and the decoded picture with it; the stored
    // bytes never change.
    void Rotate90(double angle) override;
    // Stretches the picture into the normalised rectangle.
    void Draw(DeviceContext& dc, bool inProgress) override;

private:
    // Decodes the bytes taken on by a constructor and places the picture at (x, y).
    void TakePicture(int x, int y);

    // Shared by copies and never changed in place once made (a turn makes a new one).
    std::shared_ptr<ImageCodec> picture_;
    bool decodeOk_ = true;
    bool tooLarge_ = false;
};
