#pragma once
// The format decoders behind ImageCodec. Each reads the caller's bytes in place and returns
// the picture, or a Failure with a short failure text. None throws, none reads outside
// [data, data + size), and none allocates more than the picture the header honestly
// describes could need (see kMaxPixels).
#include "imaging/Picture.h"
#include "platform/Result.h"

#include <QString>

namespace imaging {

Result<Picture> DecodeBmp(const std::uint8_t* data, std::size_t size);
Result<Picture> DecodeGif(const std::uint8_t* data, std::size_t size);
Result<Picture> DecodeJpeg(const std::uint8_t* data, std::size_t size);
// The JPEG decoded at eighths / 8 of its size in each direction (1 to 8, sizes rounded up)
// by the library's reduced decoding, which skips most of the work for a small picture.
Result<Picture> DecodeJpegReduced(const std::uint8_t* data, std::size_t size, int eighths);
// A JPEG's size as its header gives it, without decoding the picture.
Result<PictureSize> ReadJpegSize(const std::uint8_t* data, std::size_t size);
Result<Picture> DecodePng(const std::uint8_t* data, std::size_t size);
Result<Picture> DecodeTiff(const std::uint8_t* data, std::size_t size);
// The JPEG-2000 family (JP2 files, J2K code streams) through OpenJPEG, and the portable
// any-maps P1-P6, which that family's decoder detects by content.
Result<Picture> DecodeJpeg2000(const std::uint8_t* data, std::size_t size);
Result<Picture> DecodePnm(const std::uint8_t* data, std::size_t size);

// A failed decode with its failure text (the decoders' texts and the libraries' messages
// are ASCII).
inline Failure DecodeFailure(const char* text) {
    return Failure(QString::fromUtf8(text));
}

} // namespace imaging
