#include "commands/reflow.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <charconv>
#include <memory>
#include <optional>
#include <vector>

#include "commands/line_edits.h"
#include "commands/quote_levels.h"
#include "text/cp932.h"
#include "text/lines.h"

namespace tabiro {
namespace {

bool IsWideByProperty(char32_t c) {
    const auto width = static_cast<UEastAsianWidth>(
        u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH));
    return width == U_EA_FULLWIDTH || width == U_EA_WIDE || width == U_EA_AMBIGUOUS;
}

bool IsWide(char32_t c) {
    // The property of every BMP character, looked up once.
    static const std::vector<bool> bmp = [] {
        std::vector<bool> table(0x10000);
        for (char32_t u = 0; u < 0x10000; ++u) table[u] = IsWideByProperty(u);
        return table;
    }();
    return c < 0x10000 ? bmp[c] : IsWideByProperty(c);
}

bool IsSpace(char16_t u) { return u == u' ' || u == u'\t'; }

char32_t CodePointBefore(const std::u16string& text, std::size_t end) {
    UChar32 c = 0;
    std::size_t i = end;
    U16_PREV(text.data(), 0, i, c);
    return static_cast<char32_t>(c);
}

char32_t CodePointAt(const std::u16string& text, std::size_t i) {
    UChar32 c = 0;
    U16_GET(text.data(), 0, i, text.size(), c);
    return static_cast<char32_t>(c);
}

std::size_t Columns(std::u16string_view text) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size();) {
        UChar32 c = 0;
        U16_NEXT(text.data(), i, text.size(), c);
        columns += IsWide(static_cast<char32_t>(c)) ? 2 : 1;
    }
    return columns;
}

std::size_t Columns(std::string_view sjisPrefix) {
    return Columns(cp932::Decode(sjisPrefix, cp932::LineBreaks::TextArea));
}

// Lines are joined without a space only between two wide characters (Japanese runs); a break is
// taken only where joining gives the text back (at spaces, or between two wide characters), so
// reflowing a reflowed text changes nothing.
bool JoinsWithSpace(char32_t before, char32_t after) { return !(IsWide(before) && IsWide(after)); }

std::u16string_view TrimEnd(std::u16string_view s) {
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The spans of URLs, which are never broken.
std::vector<std::pair<std::size_t, std::size_t>> UrlSpans(const std::u16string& text) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    constexpr std::u16string_view kSchemes[] = {u"http://", u"https://", u"ftp://", u"mailto:"};
    for (const std::u16string_view scheme : kSchemes) {
        for (std::size_t at = text.find(scheme); at != std::u16string::npos;
             at = text.find(scheme, at + 1)) {
            std::size_t end = at;
            while (end < text.size() && text[end] > u' ' && text[end] < 0x7F) ++end;
            spans.emplace_back(at, end);
        }
    }
    return spans;
}

// Finds where a line may end in one paragraph: the Unicode line-breaking rules for Japanese
// (strict), narrowed to the breaks joining gives back and to none inside a URL.
class Breaker {
  public:
    Breaker() {
        UErrorCode status = U_ZERO_ERROR;
        iterator_.reset(
            icu::BreakIterator::createLineInstance(icu::Locale("ja@lb=strict"), status));
        if (U_FAILURE(status)) iterator_.reset();
    }

    void SetText(const std::u16string& text) {
        text_ = &text;
        urls_ = UrlSpans(text);
        unicode_.setTo(false, text.data(), static_cast<int32_t>(text.size()));
        if (iterator_ != nullptr) iterator_->setText(unicode_);
    }

    // The last break in (from, upTo], or nullopt.
    std::optional<std::size_t> LastBreak(std::size_t from, std::size_t upTo) {
        if (iterator_ == nullptr) return std::nullopt;
        if (upTo >= text_->size()) return text_->size();
        for (int32_t p = iterator_->preceding(static_cast<int32_t>(upTo) + 1);
             p != icu::BreakIterator::DONE && static_cast<std::size_t>(p) > from;
             p = iterator_->previous()) {
            if (Acceptable(static_cast<std::size_t>(p))) return static_cast<std::size_t>(p);
        }
        return std::nullopt;
    }

    // The first break after `from`; the end of the text when there is none.
    std::size_t NextBreak(std::size_t from) {
        if (iterator_ == nullptr) return text_->size();
        for (int32_t p = iterator_->following(static_cast<int32_t>(from));
             p != icu::BreakIterator::DONE; p = iterator_->next()) {
            if (Acceptable(static_cast<std::size_t>(p))) return static_cast<std::size_t>(p);
        }
        return text_->size();
    }

  private:
    bool Acceptable(std::size_t at) const {
        const std::u16string& text = *text_;
        if (at >= text.size()) return true;
        for (const auto& [start, end] : urls_) {
            if (start < at && at < end) return false;
        }
        std::size_t before = at;
        while (before > 0 && IsSpace(text[before - 1])) --before;
        if (before == 0) return false;
        const char32_t last = CodePointBefore(text, before);
        const char32_t next = CodePointAt(text, at);
        return before < at ? JoinsWithSpace(last, next) : IsWide(last) && IsWide(next);
    }

    std::unique_ptr<icu::BreakIterator> iterator_;
    const std::u16string* text_ = nullptr;
    icu::UnicodeString unicode_;
    std::vector<std::pair<std::size_t, std::size_t>> urls_;
};

// Rewraps one paragraph: its lines' contents, written after `prefix`. The lines are joined in
// UTF-16 for the rules and, in step, in Shift_JIS for the output, so each output line is a
// piece of the joined bytes.
// What one paragraph needs, kept from paragraph to paragraph so nothing is allocated again.
struct ParagraphBuffers {
    std::u16string text;
    std::string bytes;                       // the joined text in Shift_JIS
    std::vector<std::size_t> byteOf;         // text[i] starts at bytes[byteOf[i]]
    std::vector<std::size_t> lineOffsets;    // of one line's units
    std::vector<std::size_t> columnsBefore;  // columnsBefore[i]: the columns of text[0, i)
};

void ReflowParagraph(std::string& out, std::string_view prefix,
                     const std::vector<std::string_view>& contents, std::size_t width,
                     Breaker& breaker, ParagraphBuffers& buffers) {
    std::u16string& text = buffers.text;
    std::string& bytes = buffers.bytes;
    std::vector<std::size_t>& byteOf = buffers.byteOf;
    std::vector<std::size_t>& lineOffsets = buffers.lineOffsets;
    text.clear();
    bytes.clear();
    byteOf.clear();
    for (std::string_view content : contents) {
        lineOffsets.clear();
        const std::u16string line =
            cp932::DecodeWithOffsets(content, &lineOffsets, cp932::LineBreaks::TextArea);
        std::size_t from = 0;
        std::size_t to = TrimEnd(line).size();
        if (!text.empty()) {
            while (from < to && IsSpace(line[from])) ++from;
            if (from == to) continue;
            if (JoinsWithSpace(CodePointBefore(text, text.size()), CodePointAt(line, from))) {
                text.push_back(u' ');
                byteOf.push_back(bytes.size());
                bytes.push_back(' ');
            }
        }
        const std::size_t base = bytes.size();
        const std::size_t byteFrom = from < line.size() ? lineOffsets[from] : content.size();
        const std::size_t byteTo = to < line.size() ? lineOffsets[to] : content.size();
        bytes.append(content.substr(byteFrom, byteTo - byteFrom));
        for (std::size_t i = from; i < to; ++i) byteOf.push_back(base + lineOffsets[i] - byteFrom);
        text.append(line, from, to - from);
    }
    byteOf.push_back(bytes.size());
    const std::size_t room = width > Columns(prefix) ? width - Columns(prefix) : 0;
    const auto emit = [&](std::size_t from, std::size_t to) {
        while (to > from && IsSpace(text[to - 1])) --to;
        out.append(prefix);
        out.append(bytes, byteOf[from], byteOf[to] - byteOf[from]);
        out.append("\r\n");
    };
    std::vector<std::size_t>& columnsBefore = buffers.columnsBefore;
    columnsBefore.assign(text.size() + 1, 0);
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = CodePointAt(text, i);
        const std::size_t units = c >= 0x10000 ? 2 : 1;
        for (std::size_t k = 1; k <= units; ++k) {
            columnsBefore[i + k] = columnsBefore[i] + (k == units ? (IsWide(c) ? 2 : 1) : 0);
        }
        i += units;
    }
    breaker.SetText(text);
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        // The furthest end whose text, trailing spaces left out, fits.
        std::size_t limit = lineStart;
        while (limit < text.size() && columnsBefore[limit + 1] - columnsBefore[lineStart] <= room) {
            ++limit;
        }
        while (limit < text.size() && IsSpace(text[limit])) ++limit;
        std::size_t end = text.size();
        if (limit < text.size()) {
            const std::optional<std::size_t> fits = breaker.LastBreak(lineStart, limit);
            // Nothing fits: the word longer than the width stands alone on its line.
            end = fits ? *fits : breaker.NextBreak(lineStart);
        }
        emit(lineStart, end);
        lineStart = end;
    }
    if (text.empty()) emit(0, 0);
}

bool IsBlank(std::string_view content) {
    return content.find_first_not_of(" \t") == std::string_view::npos;
}

// The quotation as a key: its marks without the spaces, so "> >" and ">>" are one paragraph.
std::string PrefixKey(std::string_view prefix) {
    std::string key;
    for (char c : prefix) {
        if (c != ' ') key.push_back(c);
    }
    return key;
}

}  // namespace

std::optional<int> ParseReflowWidth(std::string_view text) {
    int width = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), width);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        width < kReflowMinWidth || width > kReflowMaxWidth) {
        return std::nullopt;
    }
    return width;
}

std::string ReflowText(std::string_view text, int width, std::size_t selStart,
                       std::size_t selLength) {
    Breaker breaker;
    ParagraphBuffers buffers;
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::string_view paragraphPrefix;
    std::vector<std::string_view> contents;
    const auto flush = [&] {
        if (!contents.empty()) {
            ReflowParagraph(out, paragraphPrefix, contents, static_cast<std::size_t>(width),
                            breaker, buffers);
        }
        contents.clear();
    };
    ForEachLine(text, [&](std::string_view line, std::size_t start, bool terminated) {
        const QuotePrefix prefix = ParseQuotePrefix(line);
        const std::string_view content = line.substr(prefix.length);
        const bool touched = LineTouchesSelection(start, start + line.size(), selStart, selLength);
        if (!touched || IsBlank(content)) {
            flush();
            out.append(line);
            if (terminated) out.append("\r\n");
            return;
        }
        const std::string_view linePrefix = line.substr(0, prefix.length);
        if (!contents.empty() && PrefixKey(linePrefix) != PrefixKey(paragraphPrefix)) flush();
        if (contents.empty()) paragraphPrefix = linePrefix;
        contents.push_back(content);
        if (!terminated) {
            // The last line had no line break: neither does the reflowed paragraph.
            flush();
            if (out.ends_with("\r\n")) out.resize(out.size() - 2);
        }
    });
    flush();
    return out;
}

}  // namespace tabiro
