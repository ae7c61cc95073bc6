#include "commands/send_check_own_lines.h"

#include <algorithm>
#include <string>

#include "commands/mail_signature.h"
#include "commands/quote_levels.h"
#include "commands/send_check_items.h"
#include "text/cp932.h"
#include "text/lines.h"

namespace tabiro {
namespace {

// How many of the writer's last lines may hold the closing block (blank lines included).
constexpr std::size_t kTailLines = 2 * kMaxSignatureLines + 4;

std::string_view WithoutTrailingSpaces(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    return line;
}

struct WriterLine {
    std::size_t number = 0;
    std::string_view bytes;
};

// The closing block at the end of `tail` (the writer's last lines, in order), indexes into it:
// - a signature as the tidying tells one (an opening line and a marked line after it);
// - else the lines from a "-- " or rule line among the last lines that are no prose (a rule
//   alone counts: the writer marked where the signature stands);
// - else, where nothing is quoted after them, two or more company or contact lines ending
//   the text: a closing block with no rule above it.
std::optional<LineRange> ClosingBlock(const std::vector<WriterLine>& tail, bool endsText) {
    std::vector<std::string> utf8;
    utf8.reserve(tail.size());
    for (const WriterLine& line : tail) utf8.push_back(cp932::DecodeToUtf8(line.bytes));
    std::size_t end = utf8.size();
    while (end > 0 && IsBlankText(utf8[end - 1])) --end;
    const std::vector<LineRange> found = FindSignatures(utf8);
    if (!found.empty() && found.back().end == end) return found.back();
    std::size_t begin = end;
    while (begin > 0 && (IsBlankText(utf8[begin - 1]) ||
                         ClassifySignatureLine(utf8[begin - 1]) != SignatureLineKind::None)) {
        --begin;
    }
    for (std::size_t k = begin; k < end; ++k) {
        if (IsSignatureDelimiter(utf8[k]) || IsRuleLine(utf8[k])) return LineRange{k, end};
    }
    if (!endsText) return std::nullopt;
    std::size_t block = end;
    std::size_t marked = 0;
    for (; block > begin && !IsBlankText(utf8[block - 1]); --block) {
        marked += ClassifySignatureLine(utf8[block - 1]) == SignatureLineKind::Marked;
    }
    if (marked < 2) return std::nullopt;
    return LineRange{block, end};
}

}  // namespace

bool OwnLines::IsSignatureLine(std::size_t number) const {
    return std::binary_search(signature.begin(), signature.end(), number);
}

OwnLines FindOwnLines(std::string_view text, std::optional<std::string_view> setSignature) {
    std::vector<std::string_view> setLines;
    if (setSignature) {
        ForEachLine(*setSignature, [&](std::string_view line, std::size_t, bool) {
            line = WithoutTrailingSpaces(line);
            if (!line.empty()) setLines.push_back(line);
        });
    }
    OwnLines own;
    std::vector<WriterLine> tail;  // a ring would do; the lines are few
    std::size_t number = 0;
    bool quotedAfter = false;  // a quotation or attribution after the writer's last line
    ForEachLine(text, [&](std::string_view bytes, std::size_t, bool) {
        ++number;
        if (ParseQuotePrefix(bytes).levels > 0 || send_check::IsAttributionLine(bytes)) {
            quotedAfter = quotedAfter || !IsBlankText(cp932::DecodeToUtf8(bytes));
            return;
        }
        if (!WithoutTrailingSpaces(bytes).empty()) quotedAfter = false;
        const std::string_view trimmed = WithoutTrailingSpaces(bytes);
        if (!trimmed.empty() &&
            std::find(setLines.begin(), setLines.end(), trimmed) != setLines.end()) {
            own.signature.push_back(number);
        }
        tail.push_back({number, bytes});
        if (tail.size() > 2 * kTailLines) tail.erase(tail.begin(), tail.end() - kTailLines);
    });
    if (tail.size() > kTailLines) tail.erase(tail.begin(), tail.end() - kTailLines);
    if (const std::optional<LineRange> block = ClosingBlock(tail, !quotedAfter)) {
        for (std::size_t k = block->begin; k < block->end; ++k) {
            own.signature.push_back(tail[k].number);
        }
    }
    std::sort(own.signature.begin(), own.signature.end());
    own.signature.erase(std::unique(own.signature.begin(), own.signature.end()),
                        own.signature.end());
    return own;
}

}  // namespace tabiro
