// The search-and-replace rows: the left text replaced by the right one ("->") or back ("<-").
#pragma once

#include <string>
#include <string_view>

namespace tabiro {

struct ReplacementRow {
    std::string left;
    std::string right;
    bool escapes = false;  // the row's "esc" box: both texts go through ExpandEscapes
};

enum class ReplaceDirection { Forward, Reverse };

// Every occurrence in the whole text, left to right, not searched again; no line walk, so the
// line ends are left as they are.
std::string ApplyReplacementRow(std::string_view text, const ReplacementRow& row,
                                ReplaceDirection direction, bool ignoreCase);

}  // namespace tabiro
