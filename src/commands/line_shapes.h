// What a line of a mail is, as its writer laid it out: a list item, a heading or label, a line
// of layout (a table, a rule, columns aligned with spaces), a line holding only a URL or a mail
// address, or prose. Lines are given without their quotation, decoded to UTF-16.
#pragma once

#include <cstddef>
#include <string_view>

namespace tabiro {

enum class LineShape {
    Prose,
    ListItem,  // "・納期", "① 価格", "(1) 数量", "1. 場所", "a) 別案", "ア．案"
    Heading,   // "【重要】", a line ending in "：" or ":", "件名：見積もり"
    Address,   // only a URL, a mail address or forum anchors (">>123")
    Layout,    // box drawing, a rule, a tab or two spaces inside the line
};

struct LineShapeInfo {
    LineShape shape = LineShape::Prose;
    // Where the text begins after the indentation and a list mark or label ("・" of "・納期",
    // "件名：" of "件名：見積もり"), in UTF-16 units: a wrapped item's continuation goes under it.
    std::size_t textStart = 0;
};

LineShapeInfo ShapeOfLine(std::u16string_view line);

// White space of a line: " ", tab, "　".
constexpr bool IsLineSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u3000'; }
// The line without its white space at either end.
std::u16string_view TrimLineSpaces(std::u16string_view line);
// A half- or full-width decimal digit.
constexpr bool IsAnyDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９');
}

// The white space (" ", tab, "　") at the start of a line, in UTF-16 units.
std::size_t IndentLength(std::u16string_view line);

// Blank: nothing but white space (" ", tab, "　").
bool IsBlankLine(std::u16string_view line);

// "記" and "以上" standing alone, which open and close the block of particulars of a business
// mail.
bool IsKiLine(std::u16string_view line);
bool IsIjouLine(std::u16string_view line);

// A set phrase of a business mail on a line of its own: the opening greeting ("いつもお世話に
// なっております。") or the closing one ("よろしくお願いいたします。").
bool IsSetPhraseLine(std::u16string_view line);

// The last line of the addressee block at the head of a business mail: a name with "様",
// "御中", "殿" or "各位".
bool IsAddresseeLine(std::u16string_view line);

}  // namespace tabiro
