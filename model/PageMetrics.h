#pragma once
// The ten outline sizes of a page, in one unit: design units on the page itself, display
// pixels in the view, print-bitmap pixels in a print render.
#include "platform/Types.h"

struct PageMetrics {
    int width = 0, height = 0;
    int holeWidth = 0, holeHeight = 0;
    int spineWidth = 0, spineHeight = 0;
    int spineOffsetX = 0, spineOffsetY = 0;
    int spineCutoutX = 0, spineCutoutY = 0;

    // Every value times zoom, truncated toward zero (saturating at the int limits).
    PageMetrics Scaled(double zoom) const {
        auto s = [zoom](int v) { return TruncToInt32(v * zoom); };
        return {s(width),       s(height),       s(holeWidth),    s(holeHeight),   s(spineWidth),
                s(spineHeight), s(spineOffsetX), s(spineOffsetY), s(spineCutoutX), s(spineCutoutY)};
    }

    friend bool operator==(const PageMetrics&, const PageMetrics&) = default;
};
