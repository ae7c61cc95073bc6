#include "commands/change_preview.h"

#include <algorithm>

#include "text/lines.h"
#include "text/sjis.h"

namespace tabiro {
namespace {

constexpr std::size_t kLookAhead = 300;

std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    ForEachLine(text, [&](std::string_view line, std::size_t, bool) { lines.push_back(line); });
    return lines;
}

std::string Join(const std::vector<std::string_view>& lines, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t k = from; k < to; ++k) {
        if (k > from) out += "\r\n";
        out += lines[k];
    }
    return out;
}

// The marks: what the two share at both ends left out, on character boundaries.
void Mark(PreviewBlock& block) {
    const std::string_view a = block.before;
    const std::string_view b = block.after;
    const std::size_t shorter = std::min(a.size(), b.size());
    std::size_t prefix = 0;
    while (prefix < shorter && a[prefix] == b[prefix]) ++prefix;
    while (prefix > 0 && !(BeginsCp932Character(a, prefix) && BeginsCp932Character(b, prefix))) {
        --prefix;
    }
    std::size_t suffix = 0;
    while (suffix < shorter - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix]) {
        ++suffix;
    }
    while (suffix > 0 && !(BeginsCp932Character(a, a.size() - suffix) &&
                           BeginsCp932Character(b, b.size() - suffix))) {
        --suffix;
    }
    block.beforeMarkStart = prefix;
    block.beforeMarkEnd = a.size() - suffix;
    block.afterMarkStart = prefix;
    block.afterMarkEnd = b.size() - suffix;
}

}  // namespace

std::vector<PreviewBlock> PreviewChanges(std::string_view before, std::string_view after) {
    const std::vector<std::string_view> a = LinesOf(before);
    const std::vector<std::string_view> b = LinesOf(after);
    std::vector<PreviewBlock> blocks;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            ++i;
            ++j;
            continue;
        }
        // The nearest pair of equal lines ahead, by the number of lines skipped on both sides.
        std::size_t skipA = a.size() - i;
        std::size_t skipB = b.size() - j;
        bool found = false;
        for (std::size_t d = 1; d <= 2 * kLookAhead && !found; ++d) {
            for (std::size_t x = 0; x <= d && !found; ++x) {
                const std::size_t y = d - x;
                if (i + x < a.size() && j + y < b.size() && a[i + x] == b[j + y]) {
                    skipA = x;
                    skipB = y;
                    found = true;
                }
            }
        }
        // Lines are paired from the first, each changed in place and marked on its own; what
        // the run adds or takes (a reflowed paragraph) is one block with the last pair.
        const std::size_t shorter = std::min(skipA, skipB);
        const std::size_t pairs = skipA == skipB ? shorter : (shorter > 0 ? shorter - 1 : 0);
        for (std::size_t k = 0; k <= pairs; ++k) {
            if (k == pairs && skipA == skipB) break;
            PreviewBlock block;
            block.line = i + k + 1;
            block.before = Join(a, i + k, k < pairs ? i + k + 1 : i + skipA);
            block.after = Join(b, j + k, k < pairs ? j + k + 1 : j + skipB);
            Mark(block);
            blocks.push_back(std::move(block));
        }
        i += skipA;
        j += skipB;
    }
    return blocks;
}

}  // namespace tabiro
