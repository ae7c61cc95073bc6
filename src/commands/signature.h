// Where a mail's signature begins: a line "-- " or "--", or a rule line followed by the usual
// closing block of a business mail (company, name, TEL/FAX, 〒, address, mail address). Lines
// are given without their quotation, decoded to UTF-16, so a signature inside a quotation is
// found among that quotation's lines.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace tabiro {

// A run of four or more rule characters (IsRuleCharacter), anywhere in the line.
bool HasRuleRun(std::u16string_view line);
// IsRuleLineOf and IsSignatureDelimiterOf (signature_lines.h).
bool IsRuleLine(std::u16string_view line);
bool IsSignatureSeparator(std::u16string_view line);
// What a line of a signature holds: a company (株式会社, ㈱ …), TEL/FAX/電話/携帯, 〒, a mail
// address, a URL or a telephone number.
bool HasSignatureMark(std::u16string_view line);

// Whether the lines look like the closing block of a business mail: at most eight lines, two or
// more with a signature mark, none ending a sentence with "。".
bool IsClosingBlock(std::span<const std::u16string_view> lines);

// The index of the first line of the signature among the consecutive lines of one quotation
// level (blank lines included), or lines.size() when there is none. The signature runs to the
// end of those lines.
std::size_t FindSignatureStart(std::span<const std::u16string_view> lines);

}  // namespace tabiro
