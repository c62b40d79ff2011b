#include "toolkit/Placement.h"

#include <algorithm>

namespace tk {

bool TitleBarReachable(const TRect& titleBar, const std::vector<TRect>& workAreas, int32_t grabWidth)
{
    // 64-bit edges: a stored position may be anything an int32_t holds.
    const int64_t left = titleBar.left;
    const int64_t right = left + titleBar.width;
    const int64_t top = titleBar.top;
    const int64_t bottom = top + titleBar.height;
    const int64_t needed = std::min<int64_t>(grabWidth, titleBar.width);
    for (const TRect& area : workAreas) {
        const int64_t areaRight = int64_t{area.left} + area.width;
        const int64_t areaBottom = int64_t{area.top} + area.height;
        const int64_t overlap = std::min(right, areaRight) - std::max(left, int64_t{area.left});
        if (top >= area.top && bottom <= areaBottom && overlap >= needed && overlap > 0)
            return true;
    }
    return false;
}

} // namespace tk
