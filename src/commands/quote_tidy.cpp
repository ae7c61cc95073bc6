#include "commands/quote_tidy.h"

#include <algorithm>

#include "commands/mail_signature.h"
#include "commands/quoted_lines.h"
#include "text/cp932.h"

namespace tabiro {
namespace {

// A line of the result: a line of the text, or the folded levels.
struct OutLine {
    const QuotedLine* line = nullptr;  // null for the folded levels
    std::string folded;                // the whole line, marks included
    bool terminated = false;
    bool Blank() const { return line != nullptr && line->Quoted() && line->blank; }
    std::size_t Levels() const { return line != nullptr ? line->prefix.levels : 1; }
    bool Quoted() const { return line == nullptr || line->Quoted(); }
};

// Marks the lines of each quoted message's signature, block by block of one level.
void DropSignatures(const std::vector<QuotedLine>& lines, std::vector<bool>& dropped) {
    for (std::size_t begin = 0; begin < lines.size();) {
        const std::size_t levels = lines[begin].prefix.levels;
        std::size_t end = begin + 1;
        while (end < lines.size() && lines[end].prefix.levels == levels) ++end;
        if (levels > 0) {
            std::vector<std::string> contents;
            for (std::size_t k = begin; k < end; ++k) contents.push_back(ContentUtf8(lines[k]));
            for (const LineRange& signature : FindSignatures(contents)) {
                for (std::size_t k = signature.begin; k < signature.end; ++k) {
                    dropped[begin + k] = true;
                }
            }
        }
        begin = end;
    }
}

// The first `depth` levels of a line's marks, as written there: the longest start of the line
// that holds no more levels (fewer levels are never found in a longer start, so a binary search
// finds it in a line of a million marks too).
std::string_view MarksOfDepth(std::string_view line, std::size_t depth) {
    std::size_t low = 0;
    std::size_t high = ParseQuotePrefix(line).length;
    while (low < high) {
        const std::size_t middle = low + (high - low + 1) / 2;
        if (ParseQuotePrefix(line.substr(0, middle)).levels <= depth) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return line.substr(0, ParseQuotePrefix(line.substr(0, low)).length);
}

// The kept lines, with each run of lines deeper than `depth` (and the empty quoted lines between
// them) as one line.
std::vector<OutLine> FoldDeepLevels(const std::vector<QuotedLine>& lines,
                                    const std::vector<bool>& dropped, std::size_t depth) {
    const std::string omitted = SjisFromUtf8(kOmittedQuotation);
    std::vector<OutLine> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (dropped[i]) continue;
        if (lines[i].prefix.levels <= depth) {
            out.push_back({&lines[i], {}, lines[i].terminated});
            continue;
        }
        std::size_t last = i;
        for (std::size_t k = i + 1; k < lines.size(); ++k) {
            if (dropped[k]) continue;
            if (lines[k].prefix.levels > depth) {
                last = k;
            } else if (!(lines[k].Quoted() && lines[k].blank)) {
                break;
            }
        }
        out.push_back({nullptr, std::string(MarksOfDepth(lines[i].bytes, depth)) + omitted,
                       lines[last].terminated});
        i = last;
    }
    return out;
}

// Each run of empty quoted lines becomes its line of the fewest marks; none where the quotation
// ends.
std::vector<OutLine> TightenEmptyLines(const std::vector<OutLine>& lines) {
    std::vector<OutLine> out;
    for (std::size_t i = 0; i < lines.size();) {
        if (!lines[i].Blank()) {
            out.push_back(lines[i++]);
            continue;
        }
        std::size_t end = i;
        std::size_t kept = i;
        while (end < lines.size() && lines[end].Blank()) {
            if (lines[end].Levels() < lines[kept].Levels()) kept = end;
            ++end;
        }
        const bool quotationGoesOn = end < lines.size() && lines[end].Quoted();
        if (quotationGoesOn) out.push_back(lines[kept]);
        i = end;
    }
    return out;
}

}  // namespace

std::optional<int> ParseTidyQuoteDepth(std::string_view text) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    if (text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    const int depth = std::stoi(std::string(text));
    if (depth < kTidyQuoteMinDepth || depth > kTidyQuoteMaxDepth) return std::nullopt;
    return depth;
}

std::string TidyQuotation(std::string_view text, int depth) {
    const std::vector<QuotedLine> lines = SplitQuotedLines(text);
    std::vector<bool> dropped(lines.size(), false);
    DropSignatures(lines, dropped);
    const std::vector<OutLine> kept = TightenEmptyLines(
        FoldDeepLevels(lines, dropped, static_cast<std::size_t>(std::max(depth, 1))));
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const OutLine& line = kept[k];
        out.append(line.line != nullptr ? line.line->bytes : std::string_view(line.folded));
        // A line the end of the text no longer follows gets its CR LF back.
        if (line.terminated || k + 1 < kept.size()) out.append("\r\n");
    }
    return out;
}

}  // namespace tabiro
