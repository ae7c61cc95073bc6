/*
 * Converts between the text area's UTF-8 with CR LF and UTF-16 with '\n', and translates positions
 * between the two: CR LF counts one unit and a 4-byte sequence counts two. The position walks step
 * over a stray byte one at a time, so malformed bytes never stall them. MapThroughChange carries a
 * byte position across an edit, using the common start and common end of the two texts.
 */
#include "app/text_area_utf8.h"

#include <algorithm>

#include "text/utf8.h"

namespace tabiro {

namespace {

// Continuation bytes have the form 10xxxxxx.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Bytes of the UTF-8 sequence that `lead` starts (1 for a stray byte, which the walks step over).
std::size_t SequenceLength(unsigned char lead) {
    // Below 0xC0 a byte is either ASCII or a stray continuation byte, and both take one byte.
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

}  // namespace

std::string TextAreaUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 3 / 2 + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u < 0x80 && u != u'\n') {
            out += static_cast<char>(u);
        } else if (u == u'\n' || u == 0x2028 || u == 0x2029) {
            out += "\r\n";
        } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                   text[i + 1] <= 0xDFFF) {
            // Joins a pair. For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            utf8::Append(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            utf8::Append(out, u);
        }
    }
    return out;
}

std::u16string Utf16OfTextArea(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        // Only a CR that is followed by an LF is merged into one '\n'.
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
            out += u'\n';
            i += 2;
            continue;
        }
        const auto [c, length] = utf8::DecodeAt(utf8, i);
        // This is the reverse of the joining above: 0x1F600 gives D83D and then DE00.
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += length;
    }
    return out;
}

std::size_t PositionOfUnit(std::string_view utf8, std::size_t unit) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < utf8.size() && units < unit) {
        const unsigned char b = p[i];
        if (b == '\r' && i + 1 < utf8.size() && p[i + 1] == '\n') {
            i += 2;
            ++units;
            continue;
        }
        // A 4-byte sequence is two UTF-16 units and every other step is one. A stray continuation
        // byte also moves one byte and counts one unit.
        const std::size_t length = IsContinuation(b) ? 1 : SequenceLength(b);
        const std::size_t width = length == 4 ? 2 : 1;
        // For "a😀" with unit 2: after 'a' the count is 1, and 1 + 2 > 2, so the walk stops at byte
        // 1, where the emoji starts.
        if (units + width > unit) break;  // the unit lies inside a surrogate pair
        units += width;
        i += length;
    }
    // A sequence cut short at the end of the text can push i past the size, so the result is
    // clamped to the size.
    return i < utf8.size() ? i : utf8.size();
}

std::size_t CountUnits(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // For example, "a\r\n😀" counts 1 for 'a', 1 for CR, nothing for the LF and 2 for the lead
        // byte 0xF0, giving 4.
        if (IsContinuation(b) || (b == '\n' && i > 0 && utf8[i - 1] == '\r')) continue;
        units += b >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::size_t MoveByUnits(std::string_view utf8, std::size_t position, long long units) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t i = position < utf8.size() ? position : utf8.size();
    long long left = units < 0 ? -units : units;
    if (units >= 0) {
        while (left > 0 && i < utf8.size()) {
            if (p[i] == '\r' && i + 1 < utf8.size() && p[i + 1] == '\n') {
                i += 2;
                --left;
                continue;
            }
            const std::size_t length = IsContinuation(p[i]) ? 1 : SequenceLength(p[i]);
            left -= length == 4 ? 2 : 1;
            i += length;
        }
        return i < utf8.size() ? i : utf8.size();
    }
    while (left > 0 && i > 0) {
        if (p[i - 1] == '\n' && i >= 2 && p[i - 2] == '\r') {
            i -= 2;
            --left;
            continue;
        }
        std::size_t start = i - 1;
        while (start > 0 && i - start < 4 && IsContinuation(p[start])) --start;
        // The step counts two units only when the lead byte starts a 4-byte sequence that ends
        // exactly at i.
        const bool wide = SequenceLength(p[start]) == 4 && i - start == 4;
        if (!wide && IsContinuation(p[start])) start = i - 1;  // a stray byte steps one
        left -= wide ? 2 : 1;
        i = start;
    }
    return i;
}

namespace {

// The changed lines of a text: from the start of the first changed line to the end of the last.
struct LineSpan {
    std::size_t from = 0;
    std::size_t to = 0;
};

LineSpan WholeLines(std::string_view text, std::size_t from, std::size_t to) {
    // The line starts just after the last LF before `from`, or at 0 when there is none.
    const std::size_t before = text.find_last_of('\n', from == 0 ? 0 : from - 1);
    const std::size_t after = text.find_first_of("\r\n", to);
    return {from == 0 || before == std::string_view::npos ? 0 : before + 1,
            after == std::string_view::npos ? text.size() : after};
}

}  // namespace

std::size_t MapThroughChange(std::string_view before, std::string_view after,
                             std::size_t position) {
    position = std::min(position, before.size());
    const std::size_t shorter = std::min(before.size(), after.size());
    // `head` is the length of the common start, looked for only within the shorter text.
    const std::size_t head = static_cast<std::size_t>(
        std::mismatch(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(shorter),
                      after.begin())
            .first -
        before.begin());
    if (position <= head) return position;
    // The common end is searched only over what is left after the head, so head and tail never
    // overlap.
    const std::size_t tail = static_cast<std::size_t>(
        std::mismatch(before.rbegin(),
                      before.rbegin() + static_cast<std::ptrdiff_t>(shorter - head), after.rbegin())
            .first -
        before.rbegin());
    // As a default, the position keeps its distance from the end; a position inside the change
    // lands at the end of the replacement. For example, with "ab\r\ncd" changed to "> ab\r\n> cd":
    // head is 0 and tail is 2. Position 5 ('d') is 1 from the end, so it maps to 9.
    std::size_t mapped = after.size() - std::min(tail, before.size() - position);
    if (before.size() - position > tail) {
        // Inside the change: the same line counted from the change's first line, as far from its
        // end as before (a mark added to each line, an indent taken away), when there is one.
        const LineSpan was = WholeLines(before, head, head);
        const LineSpan is = WholeLines(after, head, after.size() - tail);
        // Counts the position's line from the start of the first changed line.
        const auto line = std::count(before.begin() + static_cast<std::ptrdiff_t>(was.from),
                                     before.begin() + static_cast<std::ptrdiff_t>(position), '\n');
        const std::string_view isLines = after.substr(is.from, is.to - is.from);
        // The line is kept only when the replacement has that many lines.
        if (line <= std::count(isLines.begin(), isLines.end(), '\n')) {
            std::size_t lineStart = is.from;
            for (auto n = line; n > 0; --n) lineStart = after.find('\n', lineStart) + 1;
            const LineSpan target = WholeLines(after, lineStart, lineStart);
            const std::size_t fromEnd = WholeLines(before, position, position).to - position;
            mapped = std::clamp(target.to - std::min(fromEnd, target.to - target.from), head,
                                after.size() - tail);
        }
    }
    // The place found may be inside a character or between CR and LF: back to where one starts.
    const auto* p = reinterpret_cast<const unsigned char*>(after.data());
    // Steps back over continuation bytes, and over an LF that follows a CR, so the result starts a
    // character.
    while (mapped > 0 && mapped < after.size() &&
           (IsContinuation(p[mapped]) || (p[mapped] == '\n' && p[mapped - 1] == '\r'))) {
        --mapped;
    }
    return mapped;
}

}  // namespace tabiro
