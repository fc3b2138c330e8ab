#pragma once
// Plain value types with the byte layouts that label files and templates rely on.
#include <algorithm>
#include <cstdint>
#include <limits>

using COLORREF = std::uint32_t; // 0x00BBGGRR

constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GetGValue(COLORREF c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Size {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

// Narrowing that saturates instead of wrapping or invoking undefined behaviour: file and
// catalogue values are untrusted, and geometry arithmetic must not overflow on them.
constexpr std::int32_t ClampToInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
// Truncates toward zero; NaN gives 0, out-of-range values the nearest limit. Inline: drawing
// calls it per pixel step.
inline std::int32_t TruncToInt32(double v) {
    if (v != v) return 0; // NaN
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// Right and bottom edges are exclusive, as in GDI. Rectangles come from files and may be
// damaged: sizes and moves are computed wide and saturate at the 32-bit limits.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    constexpr std::int32_t Width() const { return ClampToInt32(std::int64_t{right} - left); }
    constexpr std::int32_t Height() const { return ClampToInt32(std::int64_t{bottom} - top); }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr Rect Normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
    }
    constexpr bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr void Offset(std::int32_t dx, std::int32_t dy) {
        left = ClampToInt32(std::int64_t{left} + dx);
        right = ClampToInt32(std::int64_t{right} + dx);
        top = ClampToInt32(std::int64_t{top} + dy);
        bottom = ClampToInt32(std::int64_t{bottom} + dy);
    }
    constexpr void Inflate(std::int32_t dx, std::int32_t dy) {
        left = ClampToInt32(std::int64_t{left} - dx);
        right = ClampToInt32(std::int64_t{right} + dx);
        top = ClampToInt32(std::int64_t{top} - dy);
        bottom = ClampToInt32(std::int64_t{bottom} + dy);
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

constexpr bool PtInRect(const Rect& r, Point p) {
    return r.Contains(p);
}

// (a * b) / c with a 64-bit intermediate, rounded half away from zero; -1 when c is 0
// or the result does not fit in 32 bits.
int MulDiv(int a, int b, int c);
