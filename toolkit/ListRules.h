// The rules of the drop-down lists and of the file dialog's filter, apart
// from the windows that apply them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tk {

// The first entry equal to `text` ignoring ASCII letter case; every other
// character, blanks included, must match exactly. -1 when none matches.
int32_t FindItemIgnoringCase(const std::vector<std::string>& items, std::string_view text);

// Whether an item index may be set on a list of `count` entries: -1 (none)
// and 0 .. count-1 are taken, anything else is ignored.
bool IsItemIndexAccepted(int32_t index, int32_t count);

// "Name|*.a;*.b|Other|*.c" as (name, patterns) pairs. A name without
// patterns at the end is dropped.
std::vector<std::pair<std::string, std::string>> SplitFilter(std::string_view filter);

} // namespace tk
