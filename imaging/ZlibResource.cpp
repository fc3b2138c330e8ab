#include "imaging/ZlibResource.h"

#include "platform/ByteIO.h"

#include <QFile>

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <new>

namespace {

constexpr qsizetype kSizeFieldBytes = 4;

Failure Damaged() {
    return Failure(QStringLiteral("The picture resource is damaged."), Failure::Kind::Damaged);
}

// Inflates one whole zlib stream into exactly `capacity` bytes of `out`. Succeeds only
// when the stream ends and fills the space exactly: a stream cut short, one that would run
// past the space, or one that stops before filling it all is damaged.
Result<> InflateExactly(const std::uint8_t* in, std::size_t count, std::uint8_t* out,
                        std::uint32_t capacity) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        return Failure(QStringLiteral("There is not enough memory for the picture."));
    }
    zs.next_out = out;
    zs.avail_out = capacity;
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (zs.avail_in == 0 && count > 0) {
            const auto chunk = static_cast<uInt>(std::min<std::size_t>(count, UINT_MAX));
            zs.next_in = const_cast<Bytef*>(in);
            zs.avail_in = chunk;
            in += chunk;
            count -= chunk;
        }
        rc = inflate(&zs, Z_NO_FLUSH);
    }
    const bool complete = rc == Z_STREAM_END && zs.total_out == capacity;
    const bool ended = inflateEnd(&zs) == Z_OK;
    if (!complete || !ended) return Damaged();
    return {};
}

} // namespace

Result<> ZlibResource::LoadImageResource(int id) {
    QFile file(QStringLiteral(":/ZLIBIMAGE/%1").arg(id));
    if (!file.open(QIODevice::ReadOnly)) {
        size_ = 0;
        return Failure(QStringLiteral("The picture resource %1 cannot be found.").arg(id),
                       Failure::Kind::CannotOpen);
    }
    return LoadImageResource(file.readAll());
}

Result<> ZlibResource::LoadImageResource(const QByteArray& resourceBytes) {
    size_ = 0;
    if (resourceBytes.size() <= 3) {
        return Failure(QStringLiteral("The picture resource is too short."),
                       Failure::Kind::Damaged);
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(resourceBytes.constData());
    // More than 3 bytes: the size field is whole.
    const std::uint32_t announced = bytes::GetU32(bytes);
    if (announced == 0) return Damaged();
    if (announced > kMaxImageSize) {
        return Failure(QStringLiteral("The picture resource is too large."),
                       Failure::Kind::Damaged);
    }
    if (Result<> grown = Grow(announced); !grown) return grown;
    const auto streamBytes = static_cast<std::size_t>(resourceBytes.size() - kSizeFieldBytes);
    if (Result<> inflated =
            InflateExactly(bytes + kSizeFieldBytes, streamBytes, buffer_.data(), announced);
        !inflated) {
        return inflated;
    }
    size_ = announced;
    return {};
}

// Makes room for `needed` bytes. A failed allocation leaves the buffer as it was.
Result<> ZlibResource::Grow(std::uint32_t needed) {
    if (buffer_.size() >= needed) return {};
    try {
        std::vector<std::uint8_t> bigger(needed);
        buffer_.swap(bigger);
    } catch (const std::bad_alloc&) {
        return Failure(QStringLiteral("There is not enough memory for the picture."));
    }
    return {};
}

void ZlibResource::Clear() {
    std::vector<std::uint8_t>().swap(buffer_);
    size_ = 0;
}
