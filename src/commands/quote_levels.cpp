/*
 * Finds and rewrites the quotation marks at a Shift_JIS line's start. ParseQuotePrefix counts
 * marks level by level and stops before a forum anchor. The three-argument form also counts a name
 * before the mark, but only when QuoteName finds the same name on a neighbouring line.
 * QuoteMarkRewriter therefore holds each CR LF-ended line until the next one is known, keeping the
 * line before it in before_, and Emit drops the prefix or writes it as one "> " per level.
 */
#include "commands/quote_levels.h"

#include <utility>

#include "text/lines.h"
#include "text/sjis.h"

namespace tabiro {
namespace {

constexpr std::string_view kFullWidthMark = "\x81\x84";   // ＞
constexpr std::string_view kFullWidthSpace = "\x81\x40";  // the ideographic space
constexpr std::size_t kMaxNameCharacters = 8;

// The length of the mark ">" or "＞" at `i`, 0 when there is none.
std::size_t MarkAt(std::string_view line, std::size_t i) {
    if (i < line.size() && line[i] == '>') return 1;
    return line.substr(i).starts_with(kFullWidthMark) ? kFullWidthMark.size() : 0;
}

bool DigitAt(std::string_view line, std::size_t i) {
    if (i >= line.size()) return false;
    const auto b = static_cast<unsigned char>(line[i]);
    if (b >= '0' && b <= '9') return true;
    // ０-９ are 0x824F-0x8258.
    return b == 0x82 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) >= 0x4F &&
           static_cast<unsigned char>(line[i + 1]) <= 0x58;
}

// ">>123", "＞＞１２３": two marks straight before a digit.
bool AnchorAt(std::string_view line, std::size_t i) {
    const std::size_t first = MarkAt(line, i);
    if (first == 0) return false;
    const std::size_t second = MarkAt(line, i + first);
    return second != 0 && DigitAt(line, i + first + second);
}

// The space after a mark, 0 when there is none.
std::size_t SpaceAt(std::string_view line, std::size_t i) {
    if (i < line.size() && line[i] == ' ') return 1;
    return line.substr(i).starts_with(kFullWidthSpace) ? kFullWidthSpace.size() : 0;
}

}  // namespace

std::string_view QuoteName(std::string_view line) {
    std::size_t i = 0;
    // Steps one character at a time (two bytes after a lead byte) until a mark; a ninth character
    // before any mark, or any space, tab, "<" or "|", means no name.
    for (std::size_t characters = 0; i < line.size(); ++characters) {
        if (MarkAt(line, i) != 0) break;
        const char c = line[i];
        if (characters == kMaxNameCharacters || c == ' ' || c == '\t' || c == '<' || c == '|' ||
            SpaceAt(line, i) != 0) {
            return {};
        }
        i += IsCp932LeadByte(static_cast<unsigned char>(c)) && i + 1 < line.size() ? 2 : 1;
    }
    // i is 0 when the line opens with a mark and equals the size when no mark was found; a name
    // before an anchor ("山田>>12") is not taken either.
    if (i == 0 || i == line.size() || AnchorAt(line, i)) return {};
    const std::size_t after = i + MarkAt(line, i);
    // For "山田> a", i is 4, the mark ends at 5 and a space follows, so "山田" is returned; "山田>a"
    // gives none.
    if (after < line.size() && SpaceAt(line, after) == 0 && MarkAt(line, after) == 0) return {};
    return line.substr(0, i);
}

QuotePrefix ParseQuotePrefix(std::string_view line) {
    QuotePrefix prefix;
    std::size_t i = 0;
    // Each pass takes one mark, or a "|" that a space follows, then at most one space: "> > a"
    // gives two levels and length 4, and ">>>12" stops at the anchor after one level.
    while (i < line.size() && !AnchorAt(line, i)) {
        if (const std::size_t mark = MarkAt(line, i); mark != 0) {
            i += mark;
        } else if (line[i] == '|' && i + 1 < line.size() && line[i + 1] == ' ') {
            i += 1;
        } else {
            break;
        }
        i += SpaceAt(line, i);
        ++prefix.levels;
        prefix.length = i;
    }
    return prefix;
}

QuotePrefix ParseQuotePrefix(std::string_view line, std::string_view before,
                             std::string_view after) {
    const std::string_view name = QuoteName(line);
    if (name.empty() || (QuoteName(before) != name && QuoteName(after) != name)) {
        return ParseQuotePrefix(line);
    }
    // The name's level spans the name, its mark and one space; the marks after it are parsed as
    // usual.
    std::size_t length = name.size() + MarkAt(line, name.size());
    length += SpaceAt(line, length);
    const QuotePrefix rest = ParseQuotePrefix(line.substr(length));
    return QuotePrefix{length + rest.length, 1 + rest.levels};
}

void QuoteMarkRewriter::Emit(std::string& out, std::string_view line, std::string_view after,
                             bool terminated) const {
    const QuotePrefix prefix = ParseQuotePrefix(line, before_, after);
    if (rewrite_ == Rewrite::Normalize) {
        for (std::size_t k = 0; k < prefix.levels; ++k) out.append("> ");
    }
    out.append(prefix.levels == 0 ? line : line.substr(prefix.length));
    if (terminated) out.append("\r\n");
}

std::string QuoteMarkRewriter::Feed(std::string_view piece, bool last) {
    std::string out;
    out.reserve(piece.size() + piece.size() / 8 + held_.size());
    ForEachLine(piece, [&](std::string_view line, std::size_t, bool terminated) {
        if (holding_) {
            Emit(out, held_, line, true);
            // The line just written becomes the line before the next held one; held_'s old bytes
            // are replaced before they are read again.
            std::swap(before_, held_);
        }
        if (terminated) {
            held_.assign(line);
            holding_ = true;
        } else {
            // Only the last piece may end without a line break: nothing comes after this line.
            Emit(out, line, {}, false);
            holding_ = false;
        }
    });
    // The text's last line, if it ended in CR LF, is still held: with no line after it, only the
    // line before can give its name a level.
    if (last && holding_) {
        Emit(out, held_, {}, true);
        holding_ = false;
    }
    return out;
}

std::string UnquoteAllLines(std::string_view text) {
    return QuoteMarkRewriter(QuoteMarkRewriter::Rewrite::Unquote).Feed(text, true);
}

std::string NormalizeQuoteMarks(std::string_view text) {
    return QuoteMarkRewriter(QuoteMarkRewriter::Rewrite::Normalize).Feed(text, true);
}

}  // namespace tabiro
