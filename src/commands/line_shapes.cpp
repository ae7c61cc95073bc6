#include "commands/line_shapes.h"

#include "commands/signature.h"

namespace tabiro {
namespace {

constexpr std::size_t kMaxLabelLength = 10;
constexpr std::size_t kMaxItemNumberLength = 3;

bool IsLatinLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'ａ' && c <= u'ｚ') ||
           (c >= u'Ａ' && c <= u'Ｚ');
}
bool IsKatakana(char16_t c) { return c >= u'ア' && c <= u'ン'; }
bool IsHiragana(char16_t c) { return c >= u'ぁ' && c <= u'ん'; }
bool IsBoxDrawing(char16_t c) { return c >= 0x2500 && c <= 0x257F; }
bool IsCircledNumber(char16_t c) {
    return (c >= 0x2460 && c <= 0x249B) || (c >= 0x2776 && c <= 0x2793);  // ①-⒇, ❶-➓
}

// The length of a list mark at the start of `s` with the spaces after it, 0 when there is none.
std::size_t ListMarkLength(std::u16string_view s) {
    if (s.empty()) return 0;
    std::size_t mark = 0;
    constexpr std::u16string_view kBullets = u"・●○■□◆◇※★☆→◎▼▽▲△►";
    const char16_t first = s.front();
    if (kBullets.find(first) != std::u16string_view::npos) {
        // "・・・" is a pause in prose, not a bullet.
        if (first == u'・' && s.size() > 1 && s[1] == u'・') return 0;
        mark = 1;
    } else if ((first == u'-' || first == u'*' || first == u'+') && s.size() > 1 && s[1] == u' ') {
        mark = 1;
    } else if (IsCircledNumber(first)) {
        mark = 1;
    } else if (first == u'(' || first == u'（') {
        // (1) （１） (a) （ア）: a short number, a letter or a kana in brackets.
        const char16_t close = first == u'(' ? u')' : u'）';
        const std::size_t end = s.find(close);
        if (end == std::u16string_view::npos || end < 2 || end > 1 + kMaxItemNumberLength) {
            return 0;
        }
        const std::u16string_view inside = s.substr(1, end - 1);
        bool digits = true;
        for (const char16_t c : inside) digits = digits && IsAnyDigit(c);
        const bool single =
            inside.size() == 1 && (IsLatinLetter(inside.front()) || IsKatakana(inside.front()) ||
                                   IsHiragana(inside.front()));
        if (!digits && !single) return 0;
        mark = end + 1;
    } else {
        // 1. 1) １． a) ア．: a short number, a letter or a katakana and its closing mark.
        std::size_t n = 0;
        while (n < s.size() && n < kMaxItemNumberLength && IsAnyDigit(s[n])) ++n;
        const bool number = n > 0;
        if (!number && (IsLatinLetter(first) || IsKatakana(first))) n = 1;
        if (n == 0 || n >= s.size()) return 0;
        const char16_t close = s[n];
        const bool dot = close == u'.' || close == u'．';
        const bool bracket = close == u')' || close == u'）';
        // A letter takes a bracket only ("a." starts many an English line); a katakana either.
        if (!(bracket || (dot && (number || IsKatakana(first))))) return 0;
        // "1.5倍" and "3.14" are numbers.
        if (dot && n + 1 < s.size() && IsAnyDigit(s[n + 1])) return 0;
        mark = n + 1;
    }
    while (mark < s.size() && IsLineSpace(s[mark])) ++mark;
    return mark;
}

// The length of a label at the start of `s` ("件名：", "TEL: ") with the spaces after it, 0
// when there is none: up to ten characters without spaces or sentence marks, then "：" or ":"
// that is no time ("10:30") and no URL ("http://").
std::size_t LabelLength(std::u16string_view s) {
    bool digitsOnly = true;
    for (std::size_t i = 0; i < s.size() && i <= kMaxLabelLength; ++i) {
        const char16_t c = s[i];
        if (c == u'：' || c == u':') {
            if (i == 0 || digitsOnly) return 0;
            if (i + 1 < s.size() && s[i + 1] == u'/') return 0;
            std::size_t end = i + 1;
            while (end < s.size() && IsLineSpace(s[end])) ++end;
            return end;
        }
        if (IsLineSpace(c) || c == u'。' || c == u'、' || c == u'，' || c == u'．' || c == u',' ||
            c == u'.') {
            return 0;
        }
        digitsOnly = digitsOnly && IsAnyDigit(c);
    }
    return 0;
}

// Forum anchors only (">>123", "＞＞１２３", ">>123-125", ">>12,15 >>20"): links to posts.
bool IsAnchorsOnly(std::u16string_view s) {
    bool any = false;
    while (!s.empty()) {
        const bool marks = s.starts_with(u">>") || s.starts_with(u"＞＞");
        if (!marks || s.size() < 3 || !IsAnyDigit(s[2])) return false;
        s.remove_prefix(2);
        while (!s.empty() && (IsAnyDigit(s.front()) || s.front() == u'-' || s.front() == u'－' ||
                              s.front() == u',' || s.front() == u'，' || s.front() == u'、')) {
            s.remove_prefix(1);
        }
        while (!s.empty() && IsLineSpace(s.front())) s.remove_prefix(1);
        any = true;
    }
    return any;
}

// A run of white space inside the line that aligns columns: a tab, two or more spaces (not two
// after a sentence's end, as English typing has it), or two ideographic spaces.
bool HasAlignmentSpace(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\t') return true;
        if (!IsLineSpace(text[i])) continue;
        std::size_t end = i;
        while (end < text.size() && IsLineSpace(text[end])) ++end;
        const std::size_t run = end - i;
        const bool allHalfWidth = text.substr(i, run).find(u'\u3000') == std::u16string_view::npos;
        const bool afterSentence = i > 0 && (text[i - 1] == u'.' || text[i - 1] == u'?' ||
                                             text[i - 1] == u'!' || text[i - 1] == u':');
        if (run >= 2 && !(allHalfWidth && run == 2 && afterSentence)) return true;
        i = end;
    }
    return false;
}

bool StartsWithScheme(std::u16string_view s) {
    constexpr std::u16string_view kSchemes[] = {u"http://", u"https://", u"ftp://", u"mailto:",
                                                u"www."};
    for (const std::u16string_view scheme : kSchemes) {
        if (s.starts_with(scheme)) return true;
    }
    return false;
}

// Only a URL or a mail address, perhaps in "<>" or "()".
bool IsAddressOnly(std::u16string_view s) {
    if (s.size() >= 2 &&
        ((s.front() == u'<' && s.back() == u'>') || (s.front() == u'(' && s.back() == u')') ||
         (s.front() == u'＜' && s.back() == u'＞'))) {
        s = s.substr(1, s.size() - 2);
    }
    if (s.empty()) return false;
    for (const char16_t c : s) {
        if (c <= u' ' || c >= 0x7F) return false;
    }
    if (StartsWithScheme(s)) return true;
    const std::size_t at = s.find(u'@');
    return at != std::u16string_view::npos && at > 0 &&
           s.find(u'.', at) != std::u16string_view::npos;
}

}  // namespace

std::size_t IndentLength(std::u16string_view line) {
    std::size_t n = 0;
    while (n < line.size() && IsLineSpace(line[n])) ++n;
    return n;
}

bool IsBlankLine(std::u16string_view line) { return IndentLength(line) == line.size(); }

std::u16string_view TrimLineSpaces(std::u16string_view s) {
    while (!s.empty() && IsLineSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsLineSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool IsKiLine(std::u16string_view line) { return TrimLineSpaces(line) == u"記"; }
bool IsIjouLine(std::u16string_view line) { return TrimLineSpaces(line) == u"以上"; }

bool IsSetPhraseLine(std::u16string_view line) {
    constexpr std::size_t kMaxPhraseLength = 25;
    const std::u16string_view text = TrimLineSpaces(line);
    if (text.empty() || text.size() > kMaxPhraseLength) return false;
    constexpr std::u16string_view kOpenings[] = {u"いつもお世話に",         u"いつも大変お世話に",
                                                 u"お世話になっております", u"お世話になります",
                                                 u"お疲れ様です",           u"お疲れさまです"};
    for (const std::u16string_view opening : kOpenings) {
        if (text.starts_with(opening)) return true;
    }
    constexpr std::u16string_view kClosings[] = {u"よろしくお願い", u"宜しくお願い",
                                                 u"何卒よろしく", u"よろしくご査収"};
    for (const std::u16string_view closing : kClosings) {
        if (text.find(closing) != std::u16string_view::npos) return true;
    }
    return false;
}

bool IsAddresseeLine(std::u16string_view line) {
    const std::u16string_view text = TrimLineSpaces(line);
    return text.size() > 1 && (text.ends_with(u"様") || text.ends_with(u"御中") ||
                               text.ends_with(u"殿") || text.ends_with(u"各位"));
}

LineShapeInfo ShapeOfLine(std::u16string_view line) {
    const std::size_t indent = IndentLength(line);
    const std::u16string_view text = TrimLineSpaces(line);
    for (const char16_t c : text) {
        if (IsBoxDrawing(c)) return {LineShape::Layout, indent};
    }
    if (HasRuleRun(text) || HasAlignmentSpace(text)) return {LineShape::Layout, indent};
    if (text.find(u'|') != text.rfind(u'|') || text.find(u'｜') != text.rfind(u'｜')) {
        return {LineShape::Layout, indent};
    }
    if (IsAddressOnly(text) || IsAnchorsOnly(text)) return {LineShape::Address, indent};
    if (const std::size_t mark = ListMarkLength(text); mark != 0) {
        return {LineShape::ListItem, indent + mark};
    }
    if (text.starts_with(u'【')) {
        const std::size_t close = text.find(u'】');
        if (close != std::u16string_view::npos) {
            std::size_t start = close + 1;
            while (start < text.size() && IsLineSpace(text[start])) ++start;
            // A heading that is all brackets wraps under its first character inside them.
            return {LineShape::Heading, indent + (start < text.size() ? start : 1)};
        }
    }
    if (text.ends_with(u'：') || text.ends_with(u':')) return {LineShape::Heading, indent + 1};
    if (const std::size_t label = LabelLength(text); label != 0 && label < text.size()) {
        return {LineShape::Heading, indent + label};
    }
    return {LineShape::Prose, indent};
}

}  // namespace tabiro
