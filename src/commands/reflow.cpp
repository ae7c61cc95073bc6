#include "commands/reflow.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "commands/line_edits.h"
#include "commands/line_shapes.h"
#include "commands/quote_levels.h"
#include "commands/signature.h"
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

// Lines are joined with a space only between two narrow characters (Latin words); beside a
// Japanese one (wide: kana, kanji, full-width letters, Japanese punctuation; or a half-width
// katakana) without. A break is taken only where joining gives the text back (at spaces between
// two narrow characters, or without a space beside a Japanese one), so reflowing a reflowed text
// changes nothing; a space the writer put beside a Japanese character is never a break.
bool IsJapaneseForJoins(char32_t c) { return IsWide(c) || (c >= 0xFF61 && c <= 0xFF9F); }
bool JoinsWithSpace(char32_t before, char32_t after) {
    return !IsJapaneseForJoins(before) && !IsJapaneseForJoins(after);
}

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
        return before < at ? JoinsWithSpace(last, next) : !JoinsWithSpace(last, next);
    }

    std::unique_ptr<icu::BreakIterator> iterator_;
    const std::u16string* text_ = nullptr;
    icu::UnicodeString unicode_;
    std::vector<std::pair<std::size_t, std::size_t>> urls_;
};

// What one paragraph needs, kept from paragraph to paragraph so nothing is allocated again.
struct ParagraphBuffers {
    std::u16string text;
    std::string bytes;                       // the joined text in Shift_JIS
    std::vector<std::size_t> byteOf;         // text[i] starts at bytes[byteOf[i]]
    std::vector<std::size_t> lineOffsets;    // of one line's units
    std::vector<std::size_t> columnsBefore;  // columnsBefore[i]: the columns of text[0, i)
};

// How one paragraph is written: after `prefix` (its quotation), and on every line but the
// first also after `continuation` (the indentation its wrapped lines take).
struct ParagraphLayout {
    std::string_view prefix;
    std::string_view continuation;
    std::size_t width = 0;
    bool hang = false;  // "、" and "。" may stand past the width
};

bool IsHangingMark(char16_t c) { return c == u'、' || c == u'。'; }

// Rewraps one paragraph: its lines' contents, the first with its indentation, the others
// without. The lines are joined in UTF-16 for the rules and, in step, in Shift_JIS for the
// output, so each output line is a piece of the joined bytes.
void ReflowParagraph(std::string& out, const ParagraphLayout& layout,
                     const std::vector<std::string_view>& contents, Breaker& breaker,
                     ParagraphBuffers& buffers) {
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
    const std::size_t prefixColumns = Columns(layout.prefix);
    const std::size_t continuationColumns = prefixColumns + Columns(layout.continuation);
    const auto roomAfter = [&](std::size_t columns) {
        return layout.width > columns ? layout.width - columns : 0;
    };
    const auto emit = [&](std::size_t from, std::size_t to) {
        while (to > from && IsSpace(text[to - 1])) --to;
        out.append(layout.prefix);
        if (from > 0) out.append(layout.continuation);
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
        const std::size_t room = roomAfter(lineStart == 0 ? prefixColumns : continuationColumns);
        // The furthest end whose text, trailing spaces left out, fits.
        std::size_t limit = lineStart;
        while (limit < text.size() && columnsBefore[limit + 1] - columnsBefore[lineStart] <= room) {
            ++limit;
        }
        while (limit < text.size() && IsSpace(text[limit])) ++limit;
        if (layout.hang && limit > lineStart && limit < text.size() && IsHangingMark(text[limit])) {
            ++limit;
        }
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

// A line the writer ended on purpose: its text ends a sentence (。！？), closing brackets and
// quotes after it allowed.
bool EndsSentence(std::u16string_view text) {
    constexpr std::u16string_view kClosers = u"」』）)】〕］]〉》”’\"'";
    while (!text.empty() && (IsSpace(text.back()) || text.back() == u'\u3000')) {
        text.remove_suffix(1);
    }
    while (!text.empty() && kClosers.find(text.back()) != std::u16string_view::npos) {
        text.remove_suffix(1);
    }
    return !text.empty() && (text.back() == u'。' || text.back() == u'！' || text.back() == u'？');
}

// The quotation as a key: its marks without the spaces, so "> >" and ">>" are one paragraph.
std::string PrefixKey(std::string_view prefix) {
    std::string key;
    for (char c : prefix) {
        if (c != ' ') key.push_back(c);
    }
    return key;
}

// What a line is to the reflow.
enum class Role {
    Prose,     // joined with its paragraph
    Kept,      // a line of its own; a long one wraps, its continuation under its text
    Verbatim,  // a line of its own as written (a table, a rule, a signature, a URL)
};

struct LineFacts {
    std::string_view line;  // without CR LF
    std::size_t start = 0;
    bool terminated = false;
    std::size_t prefixLength = 0;  // the quotation's bytes
    std::string key;               // the quotation's marks
    std::size_t textFrom = 0;      // the content in the plan's decoded text
    std::size_t textTo = 0;
    Role role = Role::Prose;
    std::size_t hang = 0;  // the columns a Kept line's continuation is indented by
};

constexpr std::size_t kTabColumns = 8;
constexpr std::size_t kMaxAddresseeLines = 4;

std::size_t IndentColumns(std::u16string_view line) {
    std::size_t columns = 0;
    for (const char16_t c : line.substr(0, IndentLength(line))) {
        columns += c == u'\t' ? kTabColumns : (c == u'\u3000' ? 2 : 1);
    }
    return columns;
}

// The Japanese paragraph indent: one ideographic space before the text.
bool IsParagraphIndent(std::u16string_view line) {
    return line.size() > 1 && line[0] == u'\u3000' && IndentLength(line) == 1;
}

// The lines of a text with their quotation, content and role.
class ReflowPlan {
  public:
    explicit ReflowPlan(std::string_view text) {
        std::vector<std::string_view> raw;
        std::vector<std::pair<std::size_t, bool>> where;
        ForEachLine(text, [&](std::string_view line, std::size_t start, bool terminated) {
            raw.push_back(line);
            where.emplace_back(start, terminated);
        });
        lines_.resize(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i) {
            LineFacts& facts = lines_[i];
            const QuotePrefix prefix =
                ParseQuotePrefix(raw[i], i > 0 ? raw[i - 1] : std::string_view(),
                                 i + 1 < raw.size() ? raw[i + 1] : std::string_view());
            facts.line = raw[i];
            facts.start = where[i].first;
            facts.terminated = where[i].second;
            facts.prefixLength = prefix.length;
            facts.key = PrefixKey(raw[i].substr(0, prefix.length));
            // "山田> …" alone (its neighbours were joined into it) is a quotation as written.
            loneName_.push_back(prefix.length == 0 && !QuoteName(raw[i]).empty());
            facts.textFrom = decoded_.size();
            decoded_ += cp932::Decode(raw[i].substr(prefix.length), cp932::LineBreaks::TextArea);
            facts.textTo = decoded_.size();
        }
        for (std::size_t from = 0; from < lines_.size();) {
            std::size_t to = from + 1;
            while (to < lines_.size() && lines_[to].key == lines_[from].key) ++to;
            PlanQuotation(from, to);
            from = to;
        }
    }

    std::vector<LineFacts>& Lines() { return lines_; }
    std::u16string_view Text(const LineFacts& facts) const {
        return std::u16string_view(decoded_).substr(facts.textFrom, facts.textTo - facts.textFrom);
    }

  private:
    // Roles within the lines [from, to) of one quotation.
    void PlanQuotation(std::size_t from, std::size_t to) {
        std::vector<std::u16string_view> texts;
        for (std::size_t i = from; i < to; ++i) texts.push_back(Text(lines_[i]));
        for (std::size_t i = from; i < to; ++i) {
            const LineShapeInfo shape = ShapeOfLine(texts[i - from]);
            LineFacts& facts = lines_[i];
            facts.hang = Columns(texts[i - from].substr(0, shape.textStart));
            // A set phrase is never wrapped: its continuation would be prose, not under it.
            if (shape.shape == LineShape::Layout || shape.shape == LineShape::Address ||
                IsSetPhraseLine(texts[i - from]) || loneName_[i]) {
                facts.role = Role::Verbatim;
            } else if (shape.shape != LineShape::Prose || IsIjouLine(texts[i - from])) {
                facts.role = Role::Kept;
            }
        }
        const std::size_t signature = from + FindSignatureStart(texts);
        for (std::size_t i = signature; i < to; ++i) lines_[i].role = Role::Verbatim;
        // 記 … 以上: every line between stays.
        for (std::size_t i = from; i < signature; ++i) {
            if (!IsKiLine(texts[i - from])) continue;
            std::size_t end = i + 1;
            while (end < signature && !IsIjouLine(texts[end - from])) ++end;
            if (end == signature) end = i;
            for (; i <= end; ++i) {
                if (lines_[i].role == Role::Prose) lines_[i].role = Role::Kept;
            }
            i = end;
        }
        // The addressee block ("株式会社サンプル" over "山田太郎様") and the closing block of a
        // business mail without a rule above it.
        for (std::size_t i = from; i < signature;) {
            std::size_t end = i;
            while (end < signature && !IsBlankLine(texts[end - from])) ++end;
            const std::span block = std::span(texts).subspan(i - from, end - i);
            if (IsClosingBlock(block)) {
                for (std::size_t k = i; k < end; ++k) lines_[k].role = Role::Verbatim;
            } else if (!block.empty() && block.size() <= kMaxAddresseeLines &&
                       IsAddresseeLine(block.back())) {
                for (std::size_t k = i; k < end; ++k) {
                    if (lines_[k].role == Role::Prose) lines_[k].role = Role::Verbatim;
                }
            }
            i = end + 1;
        }
    }

    std::vector<LineFacts> lines_;
    std::vector<bool> loneName_;
    std::u16string decoded_;
};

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

namespace {

// Rewraps a text to `width` columns (SIZE_MAX for none): groups its lines into paragraphs by the
// plan's roles and by their indentation, and writes each. With `sentenceEndsLine`, a prose line
// that ends a sentence ends its paragraph. Each selection's lines are paragraphs of their own (a
// single empty selection: every line).
std::string Rewrap(std::string_view text, std::size_t width, bool hang, bool sentenceEndsLine,
                   const std::vector<LineSelection>& selections) {
    ReflowPlan plan(text);
    Breaker breaker;
    ParagraphBuffers buffers;
    std::string out;
    out.reserve(text.size() + text.size() / 8);

    // The open paragraph: its lines and how they are written.
    std::vector<std::string_view> contents;
    std::string_view prefix;
    std::string continuation;
    std::size_t firstIndent = 0;
    std::size_t bodyIndent = 0;
    // The indentation of the first line since the last blank line or change of quotation: a
    // prose line indented deeper is layout.
    std::optional<std::size_t> base;
    const std::string* key = nullptr;

    const auto flush = [&] {
        if (!contents.empty()) {
            ReflowParagraph(out, {prefix, continuation, width, hang}, contents, breaker, buffers);
        }
        contents.clear();
    };
    // The paragraph's body takes a line's indentation: its continuation lines are written
    // after it, when it is made of half-width spaces and tabs (an ideographic space in it gives
    // none to the wrapped lines).
    const auto takeBodyIndent = [&](std::string_view bytes, std::u16string_view content,
                                    std::size_t indent) {
        const std::size_t end = bytes.find_first_not_of(" \t");
        continuation.assign(bytes.substr(0, end == std::string_view::npos ? bytes.size() : end));
        bodyIndent = continuation.size() == IndentLength(content) ? indent : 0;
        if (bodyIndent == 0) continuation.clear();
    };
    // A line of its own, wrapped when longer than the width with `indent` columns before its
    // continuation.
    const auto writeAlone = [&](const LineFacts& facts, std::size_t indent) {
        flush();
        prefix = facts.line.substr(0, facts.prefixLength);
        continuation.assign(indent, ' ');
        contents.push_back(facts.line.substr(facts.prefixLength));
        flush();
    };
    const auto open = [&](const LineFacts& facts, std::u16string_view content, std::size_t indent) {
        flush();
        prefix = facts.line.substr(0, facts.prefixLength);
        const std::string_view bytes = facts.line.substr(facts.prefixLength);
        firstIndent = indent;
        takeBodyIndent(bytes, content, indent);
        contents.push_back(bytes);
    };

    std::vector<LineFacts>& lines = plan.Lines();
    std::size_t selection = 0;  // the first that may touch this line or one after it
    std::size_t lastTouched = selections.size();
    for (const LineFacts& facts : lines) {
        const std::u16string_view content = plan.Text(facts);
        const auto touches = [&](const LineSelection& s) {
            return LineTouchesSelection(facts.start, facts.start + facts.line.size(), s.start,
                                        s.length);
        };
        while (selection + 1 < selections.size() && !touches(selections[selection]) &&
               selections[selection].start + selections[selection].length <= facts.start) {
            ++selection;
        }
        const bool touched = touches(selections[selection]);
        if (touched && selection != lastTouched) {
            // Another selection begins: nothing of the one before joins it.
            flush();
            base.reset();
            lastTouched = selection;
        }
        if (key == nullptr || *key != facts.key) base.reset();
        key = &facts.key;
        if (!touched || IsBlankLine(content)) {
            flush();
            base.reset();
            out.append(facts.line);
            if (facts.terminated) out.append("\r\n");
            continue;
        }
        const std::size_t indent = IndentColumns(content);
        const bool paragraphIndent = IsParagraphIndent(content);
        if (!base) base = paragraphIndent ? 0 : indent;
        const bool sameQuotation = !contents.empty() && PrefixKey(prefix) == facts.key;
        if (facts.role == Role::Verbatim) {
            flush();
            out.append(facts.line);
            out.append("\r\n");
        } else if (facts.role == Role::Kept) {
            writeAlone(facts, facts.hang);
        } else if (sameQuotation && !paragraphIndent && indent == bodyIndent) {
            contents.push_back(facts.line.substr(facts.prefixLength));
        } else if (sameQuotation && !paragraphIndent && contents.size() == 1 &&
                   indent < firstIndent) {
            // The first line was indented, the paragraph's body is not (or less).
            const std::string_view bytes = facts.line.substr(facts.prefixLength);
            takeBodyIndent(bytes, content, indent);
            contents.push_back(bytes);
        } else if (!paragraphIndent && indent > (sameQuotation ? bodyIndent : *base)) {
            // Deeper than its paragraph: laid out by hand.
            writeAlone(facts, indent);
        } else {
            open(facts, content, indent);
            base = std::min(*base, bodyIndent);
        }
        if (sentenceEndsLine && facts.role == Role::Prose && EndsSentence(content)) flush();
        if (!facts.terminated) {
            // The last line had no line break: neither does what it became.
            flush();
            if (out.ends_with("\r\n")) out.resize(out.size() - 2);
        }
    }
    flush();
    return out;
}

}  // namespace

std::string ReflowText(std::string_view text, int width, std::size_t selStart,
                       std::size_t selLength, bool hang) {
    return Rewrap(text, static_cast<std::size_t>(width), hang, true, {{selStart, selLength}});
}

std::string ReflowSelections(std::string_view text, int width,
                             const std::vector<LineSelection>& selections) {
    if (selections.empty()) return std::string(text);
    return Rewrap(text, static_cast<std::size_t>(width), false, true, selections);
}

std::string UnwrapParagraphs(std::string_view text, std::size_t selStart, std::size_t selLength) {
    return Rewrap(text, std::numeric_limits<std::size_t>::max(), false, false,
                  {{selStart, selLength}});
}

}  // namespace tabiro
