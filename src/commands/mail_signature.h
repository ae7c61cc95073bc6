// The closing block of a mail (its writer's signature) and the lines around it, told apart from
// the message: a signature opens with "-- " or "--" or a rule line, and what follows it up to
// the end of the message is a few lines of a company, a department, a title, a name, telephone
// numbers, a postal address, a mail address or a URL. Lines are given in UTF-8, without their
// quotation marks.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tabiro {

// At most this many lines (not counting blank ones) follow the opening line of a signature.
inline constexpr std::size_t kMaxSignatureLines = 10;

// IsSignatureDelimiterOf and IsRuleLineOf (signature_lines.h) of the line's characters.
bool IsSignatureDelimiter(std::string_view line);
bool IsRuleLine(std::string_view line);

// The start of an older message quoted inside this one: "-----Original Message-----",
// "… wrote:", "… 書きました：", or a header line ("From:", "差出人：", "件名：", …).
bool IsQuoteHeader(std::string_view line);

// Blank: nothing but half- and full-width spaces and tabs.
bool IsBlankText(std::string_view line);

enum class SignatureLineKind {
    None,  // prose, or too long for a signature
    // A short line without a sentence: a name, a department or title, a decoration, a rule.
    Short,
    // A company, telephone, postal code, address, mail or URL: what only a signature holds
    // (a department or a title may also head a block of the message: "場所：第二会議室").
    Marked,
};
SignatureLineKind ClassifySignatureLine(std::string_view line);

struct LineRange {
    std::size_t begin = 0;
    std::size_t end = 0;  // one past the last line
    friend bool operator==(const LineRange&, const LineRange&) = default;
};

// The signatures among the lines of one message: each from its opening line to its last line
// that is not blank, within the part of the message that ends at a quote header or the end. A
// rule line opens one only when a marked line follows it ("-- " needs none); a rule line
// followed by prose opens none.
std::vector<LineRange> FindSignatures(std::span<const std::string> lines);

}  // namespace tabiro
