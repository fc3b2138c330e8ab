#pragma once
// Inflates the program's compressed picture resources ("ZLIBIMAGE"): a 4-byte little-endian
// uncompressed size followed by a zlib stream that inflates to exactly that many bytes, a
// complete Windows bitmap file. They live in the Qt resources as ":/ZLIBIMAGE/<id>".
//
// The buffer only grows: loading a smaller picture after a larger one reuses it, so the
// first Size() bytes are the picture and the rest is left over from earlier loads.
#include "platform/Result.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

class ZlibResource {
public:
    // Largest uncompressed size accepted: far beyond any banner or diagram, and refused
    // before anything is allocated.
    static constexpr std::uint32_t kMaxImageSize = 64u << 20;

    ZlibResource() = default;
    ZlibResource(const ZlibResource&) = delete;
    ZlibResource& operator=(const ZlibResource&) = delete;

    // Reads the resource ":/ZLIBIMAGE/<id>" and inflates it as the byte overload does.
    Result<> LoadImageResource(int id);
    // Inflates the bytes of one resource as stored. Fails on 3 bytes or fewer, an
    // announced size of 0 or above kMaxImageSize, a stream that is damaged, ends early or
    // would inflate to more or fewer bytes than announced. On failure Size() is 0 and the
    // buffer keeps its capacity; its contents are then undefined.
    Result<> LoadImageResource(const QByteArray& resourceBytes);

    // Frees the buffer; the capacity becomes 0.
    void Clear();

    // The inflated bytes (Capacity() of them); null while the capacity is 0.
    const std::uint8_t* Buffer() const { return buffer_.empty() ? nullptr : buffer_.data(); }
    // Bytes allocated; never shrinks until Clear.
    std::uint32_t Capacity() const { return static_cast<std::uint32_t>(buffer_.size()); }
    // Bytes the last successful load inflated; 0 before any, after a failure and after Clear.
    std::uint32_t Size() const { return size_; }

private:
    Result<> Grow(std::uint32_t needed);

    std::vector<std::uint8_t> buffer_; // its size is the capacity
    std::uint32_t size_ = 0;
};
