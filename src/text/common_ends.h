// How much two texts share at their start and at their end, so that what lies between is the
// only part that differs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace tabiro {

struct CommonEnds {
    std::size_t prefix;  // bytes the two share at the start
    std::size_t suffix;  // bytes they share at the end, not overlapping the prefix
};

inline CommonEnds CommonEndsOf(std::string_view before, std::string_view after) {
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    return {prefix, suffix};
}

}  // namespace tabiro
