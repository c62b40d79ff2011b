#include "toolkit/Scaling.h"

namespace tk {

int32_t ScaleValue(int32_t value, int32_t dpi)
{
    const int64_t product = static_cast<int64_t>(value) * dpi;
    const int64_t half = kDesignDpi / 2;
    return static_cast<int32_t>(product >= 0 ? (product + half) / kDesignDpi : -((-product + half) / kDesignDpi));
}

TRect ScaleRect(const TRect& design, int32_t dpi)
{
    const int32_t left = ScaleValue(design.left, dpi);
    const int32_t top = ScaleValue(design.top, dpi);
    return {left, top, ScaleValue(design.left + design.width, dpi) - left,
            ScaleValue(design.top + design.height, dpi) - top};
}

} // namespace tk
