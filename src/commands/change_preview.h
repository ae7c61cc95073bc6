// A change shown before it is applied: the lines it touches, before and after, with the
// characters that differ marked. Texts are Shift_JIS with CR LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tabiro {

// One run of changed lines. The marks are byte ranges in `before` and `after` (whole
// characters) outside which the two are the same.
struct PreviewBlock {
    std::size_t line = 0;  // 1-based, in the text before
    std::string before;    // the lines, joined by CR LF (empty when lines were only added)
    std::string after;
    std::size_t beforeMarkStart = 0;
    std::size_t beforeMarkEnd = 0;
    std::size_t afterMarkStart = 0;
    std::size_t afterMarkEnd = 0;
};

// The runs of lines in which `after` differs from `before`, in order. The lines of a run are
// paired from its first, a block each, so each line's changes are marked on their own; what the
// run adds or takes (a paragraph reflowed into more lines) goes with its last pair. Lines that
// are the same in both resynchronise the comparison, looking up to a few hundred lines ahead, which
// is plenty for the local changes of fixes.
std::vector<PreviewBlock> PreviewChanges(std::string_view before, std::string_view after);

}  // namespace tabiro
