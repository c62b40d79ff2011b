// Where a window may be put back: the rule, apart from the windows and
// monitors it is applied to.
#pragma once

#include "toolkit/Scaling.h"

#include <cstdint>
#include <vector>

namespace tk {

// Whether a title bar at `titleBar` (screen pixels) can be grabbed: one
// monitor's work area holds its whole height over at least `grabWidth` of
// its width (or all of it, when it is narrower). A bar above a work area's
// top, below its bottom or behind the taskbar cannot be dragged back, and a
// sliver of it beside the screen's edge is only the icon or the buttons.
bool TitleBarReachable(const TRect& titleBar, const std::vector<TRect>& workAreas, int32_t grabWidth);

} // namespace tk
