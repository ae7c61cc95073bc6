#include "commands/mail_signature.h"

#include <algorithm>
#include <array>
#include <optional>

#include "commands/business_words.h"
#include "commands/signature_lines.h"

namespace tabiro {
namespace {

constexpr std::array<std::string_view, 4> kQuoteHeaderParts{"Original Message", "Forwarded message",
                                                            "元のメッセージ", "転送メッセージ"};
constexpr std::array<std::string_view, 4> kQuoteHeaderEnds{"wrote:", "wrote :", "書きました：",
                                                           "書きました:"};
constexpr std::array<std::string_view, 14> kHeaderNames{
    "From:", "From：", "差出人:", "差出人：", "Sent:", "送信日時:", "送信日時：",
    "Date:", "To:",    "宛先:",   "宛先：",   "Cc:",   "Subject:",  "件名："};

// Words of a sentence: a line holding one is prose, whatever else it holds.
constexpr std::array<std::string_view, 9> kProse{"。",     "です",     "ます", "ください", "ました",
                                                 "ません", "でしょう", "！",   "？"};

constexpr std::size_t kShortLineCharacters = 24;

}  // namespace

bool IsBlankText(std::string_view line) {
    const std::u32string chars = CodePoints(line);
    return std::all_of(chars.begin(), chars.end(), IsSignatureSpace);
}

bool IsSignatureDelimiter(std::string_view line) { return IsSignatureDelimiterOf(line); }

bool IsRuleLine(std::string_view line) { return IsRuleLineOf(CodePoints(line)); }

bool IsQuoteHeader(std::string_view line) {
    const std::string_view trimmed = TrimSpaces(line);
    for (std::string_view part : kQuoteHeaderParts) {
        if (trimmed.find(part) != std::string_view::npos) return true;
    }
    for (std::string_view end : kQuoteHeaderEnds) {
        if (trimmed.ends_with(end)) return true;
    }
    for (std::string_view name : kHeaderNames) {
        if (trimmed.starts_with(name)) return true;
    }
    return false;
}

SignatureLineKind ClassifySignatureLine(std::string_view line) {
    const std::string_view trimmed = TrimSpaces(line);
    if (trimmed.empty()) return SignatureLineKind::None;
    for (std::string_view word : kProse) {
        if (trimmed.find(word) != std::string_view::npos) return SignatureLineKind::None;
    }
    if (trimmed.ends_with("、")) return SignatureLineKind::None;
    if (HasContactMark(trimmed) || HasCompanyWord(trimmed) || LooksLikeAddress(trimmed)) {
        return SignatureLineKind::Marked;
    }
    if (IsRuleLine(trimmed) || CodePoints(trimmed).size() <= kShortLineCharacters) {
        return SignatureLineKind::Short;
    }
    return SignatureLineKind::None;
}

namespace {

// Whether a signature may open at `open` and run to `end`: up to kMaxSignatureLines lines of a
// signature follow it, one of them marked unless it is "-- ".
bool OpensSignature(std::span<const std::string> lines, std::size_t open, std::size_t end) {
    const bool dashes = IsSignatureDelimiter(lines[open]);
    if (!dashes && !IsRuleLine(lines[open])) return false;
    std::size_t count = 0;
    bool marked = false;
    for (std::size_t k = open + 1; k < end; ++k) {
        if (IsBlankText(lines[k])) continue;
        const SignatureLineKind kind = ClassifySignatureLine(lines[k]);
        if (kind == SignatureLineKind::None || ++count > kMaxSignatureLines) return false;
        marked = marked || kind == SignatureLineKind::Marked;
    }
    return count > 0 && (dashes || marked);
}

// Between two openings only marked lines and rules: both belong to one signature.
bool OnlyMarkedBetween(std::span<const std::string> lines, std::size_t from, std::size_t to) {
    for (std::size_t k = from + 1; k < to; ++k) {
        if (IsBlankText(lines[k]) || IsRuleLine(lines[k])) continue;
        if (ClassifySignatureLine(lines[k]) != SignatureLineKind::Marked) return false;
    }
    return true;
}

// The opening of the signature that ends the part [begin, end), if any. The first "-- " wins;
// without one, the last rule that opens a signature, since rules also frame a block of the
// message ("日時：…", "場所：…") before it; a rule before that one still opens it when only
// marked lines stand between ("━━━ / 株式会社サンプル / ━━━ / 山田 TEL …").
std::optional<std::size_t> SignatureOpening(std::span<const std::string> lines, std::size_t begin,
                                            std::size_t end) {
    std::vector<std::size_t> openings;
    for (std::size_t open = begin; open < end; ++open) {
        if (!OpensSignature(lines, open, end)) continue;
        if (IsSignatureDelimiter(lines[open])) return open;
        openings.push_back(open);
    }
    if (openings.empty()) return std::nullopt;
    std::size_t chosen = openings.size() - 1;
    while (chosen > 0 && OnlyMarkedBetween(lines, openings[chosen - 1], openings[chosen])) {
        --chosen;
    }
    return openings[chosen];
}

}  // namespace

std::vector<LineRange> FindSignatures(std::span<const std::string> lines) {
    std::vector<LineRange> found;
    std::size_t part = 0;
    while (part < lines.size()) {
        std::size_t partEnd = part + 1;
        while (partEnd < lines.size() && !IsQuoteHeader(lines[partEnd])) ++partEnd;
        if (const std::optional<std::size_t> open = SignatureOpening(lines, part, partEnd)) {
            std::size_t last = partEnd;
            while (last > *open + 1 && IsBlankText(lines[last - 1])) --last;
            found.push_back({*open, last});
        }
        part = partEnd;
    }
    return found;
}

}  // namespace tabiro
