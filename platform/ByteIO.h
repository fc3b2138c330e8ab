/*
 * Writes and reads 16- and 32-bit integers and doubles as little-endian bytes at a raw pointer.
 * Bytes are assembled by shifting rather than by copying memory, so the layout does not depend on
 * the host. The caller must provide 2, 4 or 8 bytes, because nothing checks bounds.
 */
#pragma once
// Little-endian field access for records: everything that crosses into a file or the
// clipboard goes field by field through these, never through a struct copy.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bytes {

inline void PutU32(std::uint8_t* p, std::uint32_t v) {
    // Lowest byte first: 0x12345678 is written as 78 56 34 12.
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}
inline void PutI32(std::uint8_t* p, std::int32_t v) {
    // The two's-complement pattern is written, so -1 becomes FF FF FF FF.
    PutU32(p, static_cast<std::uint32_t>(v));
}
inline void PutI16(std::uint8_t* p, std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    p[0] = static_cast<std::uint8_t>(u);
    p[1] = static_cast<std::uint8_t>(u >> 8);
}
inline void PutF64(std::uint8_t* p, double v) {
    std::uint64_t u;
    // The double's bit pattern is copied out and its low 32 bits are written first.
    std::memcpy(&u, &v, 8);
    PutU32(p, static_cast<std::uint32_t>(u));
    PutU32(p + 4, static_cast<std::uint32_t>(u >> 32));
}

inline std::uint32_t GetU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int32_t GetI32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(GetU32(p));
}
inline std::int16_t GetI16(const std::uint8_t* p) {
    // A high byte of 0x80 or more reads as negative, so FF FF gives -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}
inline double GetF64(const std::uint8_t* p) {
    const std::uint64_t u =
        static_cast<std::uint64_t>(GetU32(p)) | (static_cast<std::uint64_t>(GetU32(p + 4)) << 32);
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}

} // namespace bytes
