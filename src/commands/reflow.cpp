#include "commands/reflow.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <charconv>
#include <memory>
#include <vector>

#include "commands/line_edits.h"
#include "commands/quote_levels.h"
#include "text/cp932.h"

namespace tabiro {
namespace {

bool IsWide(char32_t c) {
    const auto width = static_cast<UEastAsianWidth>(
        u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH));
    return width == U_EA_FULLWIDTH || width == U_EA_WIDE || width == U_EA_AMBIGUOUS;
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

class Breaker {
  public:
    Breaker() {
        UErrorCode status = U_ZERO_ERROR;
        iterator_.reset(
            icu::BreakIterator::createLineInstance(icu::Locale("ja@lb=strict"), status));
        if (U_FAILURE(status)) iterator_.reset();
    }

    // The positions where a line may end in `text`, in order, the end of the text last.
    std::vector<std::size_t> Opportunities(const std::u16string& text) {
        std::vector<std::size_t> found;
        if (iterator_ == nullptr) {
            found.push_back(text.size());
            return found;
        }
        const icu::UnicodeString unicode(false, text.data(), static_cast<int32_t>(text.size()));
        iterator_->setText(unicode);
        const auto urls = UrlSpans(text);
        for (int32_t p = iterator_->next(); p != icu::BreakIterator::DONE; p = iterator_->next()) {
            const auto at = static_cast<std::size_t>(p);
            if (at < text.size() && !Acceptable(text, at, urls)) continue;
            found.push_back(at);
        }
        return found;
    }

  private:
    static bool Acceptable(const std::u16string& text, std::size_t at,
                           const std::vector<std::pair<std::size_t, std::size_t>>& urls) {
        for (const auto& [start, end] : urls) {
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
};

// Rewraps one paragraph: its lines' contents, written after `prefix`.
void ReflowParagraph(std::string& out, std::string_view prefix,
                     const std::vector<std::string_view>& contents, std::size_t width,
                     Breaker& breaker) {
    std::u16string text;
    for (std::string_view content : contents) {
        const std::u16string line = cp932::Decode(content, cp932::LineBreaks::TextArea);
        std::u16string_view piece = TrimEnd(line);
        if (text.empty()) {
            text.append(piece);
            continue;
        }
        while (!piece.empty() && IsSpace(piece.front())) piece.remove_prefix(1);
        if (piece.empty()) continue;
        if (JoinsWithSpace(CodePointBefore(text, text.size()),
                           CodePointAt(std::u16string(piece), 0)))
            text.push_back(u' ');
        text.append(piece);
    }
    const std::size_t room = width > Columns(prefix) ? width - Columns(prefix) : 0;
    const auto emit = [&](std::size_t from, std::size_t to) {
        const std::u16string_view line = TrimEnd(std::u16string_view(text).substr(from, to - from));
        out.append(prefix);
        out.append(cp932::Encode(line, cp932::LineBreaks::TextArea).bytes);
        out.append("\r\n");
    };
    std::size_t lineStart = 0;
    std::size_t lastFit = 0;  // 0: nothing fits yet on this line
    for (const std::size_t at : breaker.Opportunities(text)) {
        while (true) {
            const std::size_t columns =
                Columns(TrimEnd(std::u16string_view(text).substr(lineStart, at - lineStart)));
            if (columns <= room) {
                lastFit = at;
                break;
            }
            if (lastFit > lineStart) {
                emit(lineStart, lastFit);
                lineStart = lastFit;
                continue;  // the piece up to `at` again, on a line of its own
            }
            emit(lineStart, at);  // longer than the width: alone on its line
            lineStart = at;
            lastFit = at;
            break;
        }
    }
    if (lineStart < text.size() || text.empty()) emit(lineStart, text.size());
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
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::string_view paragraphPrefix;
    std::vector<std::string_view> contents;
    const auto flush = [&] {
        if (!contents.empty()) {
            ReflowParagraph(out, paragraphPrefix, contents, static_cast<std::size_t>(width),
                            breaker);
        }
        contents.clear();
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        const bool terminated = end != std::string_view::npos;
        if (!terminated) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const QuotePrefix prefix = ParseQuotePrefix(line);
        const std::string_view content = line.substr(prefix.length);
        const bool touched = LineTouchesSelection(start, end, selStart, selLength);
        if (!touched || IsBlank(content)) {
            flush();
            out.append(line);
            if (terminated) out.append("\r\n");
        } else {
            const std::string_view linePrefix = line.substr(0, prefix.length);
            if (!contents.empty() && PrefixKey(linePrefix) != PrefixKey(paragraphPrefix)) flush();
            if (contents.empty()) paragraphPrefix = linePrefix;
            contents.push_back(content);
            if (!terminated) {
                // The last line had no line break: neither does the reflowed paragraph.
                flush();
                if (out.ends_with("\r\n")) out.resize(out.size() - 2);
            }
        }
        start = end + (terminated ? 2 : 0);
    }
    flush();
    return out;
}

}  // namespace tabiro
