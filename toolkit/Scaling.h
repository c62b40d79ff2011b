// Layout arithmetic of the toolkit: design values are pixels at 96 DPI, the
// screen has its own DPI. Pure functions, so they are tested on any system.
#pragma once

#include <cstdint>

namespace tk {

inline constexpr int32_t kDesignDpi = 96;

// A rectangle in client pixels: left, top, width, height.
struct TRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const TRect&) const = default;
};

// value * dpi / 96, rounded half away from zero (as MulDiv rounds).
int32_t ScaleValue(int32_t value, int32_t dpi);

// Scales the edges, not the sizes, so that controls that touch at 96 DPI
// still touch at any DPI: width = scaled right edge - scaled left edge.
TRect ScaleRect(const TRect& design, int32_t dpi);

} // namespace tk
