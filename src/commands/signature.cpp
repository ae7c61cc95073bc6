/*
 * Finds where a signature starts among the UTF-16 lines of one quotation level. FindSignatureStart
 * scans from the top and takes a "--" delimiter at once. It takes a rule line only when the block
 * under it passes IsClosingBlock, which counts the lines that HasSignatureMark accepts. Those
 * marks are a fixed list of company, contact and URL words, plus one pattern test for mail
 * addresses and one for hyphenated telephone numbers.
 */
#include "commands/signature.h"

#include <algorithm>

#include "commands/line_shapes.h"
#include "commands/signature_lines.h"

namespace tabiro {
namespace {

constexpr std::size_t kMaxClosingBlockLines = 8;
constexpr std::size_t kMinRuleRun = 4;

bool IsAsciiWordCharacter(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           c == u'.' || c == u'_' || c == u'-' || c == u'+';
}

// "local@domain.tld" somewhere in the line.
bool HasMailAddress(std::u16string_view line) {
    for (std::size_t at = line.find(u'@'); at != std::u16string_view::npos;
         at = line.find(u'@', at + 1)) {
        if (at == 0 || !IsAsciiWordCharacter(line[at - 1])) continue;
        std::size_t end = at + 1;
        while (end < line.size() && IsAsciiWordCharacter(line[end])) ++end;
        const std::u16string_view domain = line.substr(at + 1, end - at - 1);
        if (domain.find(u'.') != std::u16string_view::npos && domain.front() != u'.') return true;
    }
    return false;
}

// Digits in three groups joined by hyphens ("03-1234-5678", "０３－１２３４－５６７８").
bool HasTelephoneNumber(std::u16string_view line) {
    // digits counts the current run and groups counts the runs closed by a hyphen. A run ended by
    // anything else resets groups, unless two groups came before it. For "03-1234-5678" the two
    // hyphens give groups 2, and the last run, ended by the line's end, passes the final check.
    std::size_t groups = 0;
    std::size_t digits = 0;
    for (const char16_t c : line) {
        if (IsAnyDigit(c)) {
            ++digits;
            continue;
        }
        const bool hyphen = c == u'-' || c == u'－' || c == u'‐';
        if (hyphen && digits > 0) {
            ++groups;
        } else if (digits > 0 && groups >= 2) {
            return true;
        } else {
            groups = 0;
        }
        digits = 0;
    }
    return digits > 0 && groups >= 2;
}

}  // namespace

bool HasRuleRun(std::u16string_view line) {
    std::size_t run = 0;
    for (const char16_t c : line) {
        run = IsRuleCharacter(c) ? run + 1 : 0;
        if (run >= kMinRuleRun) return true;
    }
    return false;
}

bool IsRuleLine(std::u16string_view line) { return IsRuleLineOf(line); }

bool IsSignatureSeparator(std::u16string_view line) { return IsSignatureDelimiterOf(line); }

bool HasSignatureMark(std::u16string_view line) {
    constexpr std::u16string_view kMarks[] = {
        u"株式会社", u"有限会社", u"合同会社", u"(株)",     u"（株）", u"㈱",    u"(有)", u"（有）",
        u"TEL",      u"Tel",      u"tel:",     u"FAX",      u"Fax",    u"電話",  u"携帯", u"〒",
        u"ＴＥＬ",   u"ＦＡＸ",   u"http://",  u"https://", u"E-mail", u"e-mail"};
    for (const std::u16string_view mark : kMarks) {
        if (line.find(mark) != std::u16string_view::npos) return true;
    }
    return HasMailAddress(line) || HasTelephoneNumber(line);
}

bool IsClosingBlock(std::span<const std::u16string_view> lines) {
    if (lines.empty() || lines.size() > kMaxClosingBlockLines) return false;
    std::size_t marked = 0;
    for (const std::u16string_view line : lines) {
        if (TrimLineSpaces(line).ends_with(u'。')) return false;
        if (HasSignatureMark(line)) ++marked;
    }
    return marked >= 2;
}

std::size_t FindSignatureStart(std::span<const std::u16string_view> lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsSignatureSeparator(lines[i])) return i;
        if (!IsRuleLine(lines[i])) continue;
        // The block under the rule, up to a blank line or another rule.
        std::size_t end = i + 1;
        while (end < lines.size() && !IsBlankLine(lines[end]) && !IsRuleLine(lines[end])) ++end;
        // A rule with a blank line or another rule right under it gives an empty block and is
        // passed over.
        if (end > i + 1 && IsClosingBlock(lines.subspan(i + 1, end - i - 1))) return i;
    }
    return lines.size();
}

}  // namespace tabiro
