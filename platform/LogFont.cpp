/*
 * Copies a LogFont to and from its 60-byte record: five 32-bit integers at offsets 0-16, eight
 * single bytes at 20-27, then the 32-byte face name at 28.
 */
#include "platform/LogFont.h"

#include "platform/ByteIO.h"

#include <algorithm>
#include <cstring>

std::string LogFont::FaceName() const {
    // With no NUL in the array, find returns end and all 32 bytes form the name.
    const auto end = std::find(lfFaceName.begin(), lfFaceName.end(), '\0');
    return std::string(lfFaceName.begin(), end);
}

void LogFont::SetFaceName(const std::string& name) {
    lfFaceName.fill('\0');
    // Leaving the last byte zero keeps a terminating NUL, so a 40-character name is cut to 31
    // bytes.
    const std::size_t n = std::min(name.size(), kFaceSize - 1);
    std::memcpy(lfFaceName.data(), name.data(), n);
}

void LogFont::Write(std::uint8_t* out) const {
    bytes::PutI32(out + 0, lfHeight);
    bytes::PutI32(out + 4, lfWidth);
    bytes::PutI32(out + 8, lfEscapement);
    bytes::PutI32(out + 12, lfOrientation);
    bytes::PutI32(out + 16, lfWeight);
    out[20] = lfItalic;
    out[21] = lfUnderline;
    out[22] = lfStrikeOut;
    out[23] = lfCharSet;
    out[24] = lfOutPrecision;
    out[25] = lfClipPrecision;
    out[26] = lfQuality;
    out[27] = lfPitchAndFamily;
    // All 32 bytes go out, so the zero padding that SetFaceName leaves is written too.
    std::memcpy(out + 28, lfFaceName.data(), kFaceSize);
}

LogFont LogFont::Read(const std::uint8_t* in) {
    LogFont f;
    f.lfHeight = bytes::GetI32(in + 0);
    f.lfWidth = bytes::GetI32(in + 4);
    f.lfEscapement = bytes::GetI32(in + 8);
    f.lfOrientation = bytes::GetI32(in + 12);
    f.lfWeight = bytes::GetI32(in + 16);
    f.lfItalic = in[20];
    f.lfUnderline = in[21];
    f.lfStrikeOut = in[22];
    f.lfCharSet = in[23];
    f.lfOutPrecision = in[24];
    f.lfClipPrecision = in[25];
    f.lfQuality = in[26];
    f.lfPitchAndFamily = in[27];
    std::memcpy(f.lfFaceName.data(), in + 28, kFaceSize);
    return f;
}
