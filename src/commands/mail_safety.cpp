/*
 * Finds and replaces the characters of a Shift_JIS text that are unsafe in mail. WalkCharacters
 * splits the bytes into characters and judges each pair through MailUnsafeCodeTable, which
 * KindOfCode fills once. FindMailUnsafe collects the unsafe characters in byte order. MakeMailSafe
 * copies the text, passing each unsafe character, or run of half-width katakana, to SafeForm. A
 * replacement counts only when SafeBytes finds, for every character, a code that KindOfCode
 * passes.
 */
#include "commands/mail_safety.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <optional>

#include "text/cp932.h"
#include "text/sjis.h"

namespace tabiro {
namespace {

// The order of the tests decides the kind. Empty-row and unassigned codes become UserDefined
// before the no-character test could make them NotACharacter, and only codes that have a character
// reach the lead-byte tests.
std::optional<MailUnsafeKind> KindOfCode(std::uint16_t code) {
    const unsigned lead = code >> 8;
    // Characters beyond the code page stand at codes of the empty rows, as once at
    // user-defined ones: counted with those.
    if (cp932::IsEmptyRowCode(code) || cp932::IsUnassignedCode(code)) {
        return MailUnsafeKind::UserDefined;
    }
    if (cp932::CharacterOfCode(code) == std::nullopt) return MailUnsafeKind::NotACharacter;
    if (lead == 0x87) return MailUnsafeKind::NecSpecial;
    if (lead == 0xED || lead == 0xEE) return MailUnsafeKind::NecSelectedIbm;
    if (lead >= 0xFA) return MailUnsafeKind::IbmExtension;
    if (lead >= 0xF0 && lead <= 0xF9) return MailUnsafeKind::UserDefined;
    return std::nullopt;
}

// These single bytes are never Shift_JIS lead bytes, so testing them before the double-byte case
// hides no pair.
bool IsHalfWidthKana(unsigned char b) { return b >= 0xA1 && b <= 0xDF; }

// Walks the characters of a Shift_JIS text: `visit(offset, length, kind or nullopt)`.
template <typename Visit>
void WalkCharacters(std::string_view text, const cp932::ForeignChars* foreign, Visit&& visit) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            visit(i, 1, std::optional<MailUnsafeKind>());
            ++i;
        } else if (IsHalfWidthKana(b)) {
            visit(i, 1, std::optional(MailUnsafeKind::HalfWidthKana));
            ++i;
        } else if (IsCp932LeadByte(b) && i + 1 < text.size() && IsCp932TrailByte(p[i + 1])) {
            std::uint16_t code = static_cast<std::uint16_t>((b << 8) | p[i + 1]);
            // A variant is sent as the code page's form of it.
            if (const std::optional<std::uint16_t> folded = cp932::VariantCode(code, foreign)) {
                code = *folded;
            }
            // The table holds kind + 1, so 0 means safe. A variant folded to a code of 0xFF or
            // below is not looked up and passes as safe. The reported span stays the original two
            // bytes.
            const std::uint8_t kind = code > 0xFF ? MailUnsafeCodeTable()[code] : 0;
            visit(i, 2,
                  kind == 0 ? std::optional<MailUnsafeKind>()
                            : std::optional(static_cast<MailUnsafeKind>(kind - 1)));
            i += 2;
        } else {
            visit(i, 1, std::optional(MailUnsafeKind::NotACharacter));
            ++i;
        }
    }
}

// A safe code for every character of `text`, or nullopt.
std::optional<std::string> SafeBytes(const icu::UnicodeString& text) {
    std::string out;
    for (int32_t i = 0; i < text.length(); ++i) {
        const char16_t u = text.charAt(i);
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        const std::optional<std::uint16_t> code = cp932::PreferredCodeOf(u);
        // Units are encoded one by one. A single unit without a code, or with an unsafe one, fails
        // the whole text.
        if (!code || KindOfCode(*code)) return std::nullopt;
        out.push_back(static_cast<char>(*code >> 8));
        out.push_back(static_cast<char>(*code & 0xFF));
    }
    return out;
}

// Where compatibility normalisation gives a poor form for mail.
std::optional<icu::UnicodeString> MailForm(char16_t c) {
    // NFKC would give a bare "1". Here ⑤, at 0x2464, gives 0x2464 - 0x2460 + 1 = 5, and so "(5)".
    if (c >= 0x2460 && c <= 0x2473) {  // ① … ⑳
        return icu::UnicodeString::fromUTF8("(" + std::to_string(c - 0x2460 + 1) + ")");
    }
    if (c == 0x301D) return icu::UnicodeString(static_cast<UChar>(0x201C));  // 〝 -> “
    if (c == 0x301F) return icu::UnicodeString(static_cast<UChar>(0x201D));  // 〟 -> ”
    return std::nullopt;
}

// The safe form of the characters `bytes` (one character, or a run of half-width katakana).
std::optional<std::string> SafeForm(std::string_view bytes, const icu::Normalizer2& nfkc) {
    const std::u16string decoded = cp932::Decode(bytes, cp932::LineBreaks::TextArea);
    icu::UnicodeString text(false, decoded.data(), static_cast<int32_t>(decoded.size()));
    // For a two-byte stretch, the code page's character for that code is tried first. Its own safe
    // code is used if it has one, else MailForm's text, whose failure is final. A character with
    // neither goes on to NFKC.
    if (bytes.size() == 2) {
        // A duplicate code stands for a character that has a safe code of its own (≒ of row 13).
        const auto code = static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[0]) << 8) |
                                                     static_cast<unsigned char>(bytes[1]));
        if (const std::optional<char16_t> c = cp932::CharacterOfCode(code)) {
            text = icu::UnicodeString(static_cast<UChar>(*c));
            if (std::optional<std::string> same = SafeBytes(text)) return same;
            if (std::optional<icu::UnicodeString> form = MailForm(*c)) return SafeBytes(*form);
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString normalised = nfkc.normalize(text, status);
    if (U_FAILURE(status)) return std::nullopt;
    // A voiced mark with no letter to join stays a mark of its own: ﾞ -> ゛, ﾟ -> ゜.
    normalised.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x3099)),
                              icu::UnicodeString(static_cast<UChar>(0x309B)));
    normalised.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x309A)),
                              icu::UnicodeString(static_cast<UChar>(0x309C)));
    // One character without a safe code leaves the whole stretch kept.
    return SafeBytes(normalised);
}

}  // namespace

const std::array<std::uint8_t, 0x10000>& MailUnsafeCodeTable() {
    // Built on the first call by running KindOfCode over all 65536 codes; later calls return the
    // same table.
    static const std::array<std::uint8_t, 0x10000> table = [] {
        std::array<std::uint8_t, 0x10000> made{};
        for (unsigned code = 0; code < made.size(); ++code) {
            if (const auto kind = KindOfCode(static_cast<std::uint16_t>(code))) {
                made[code] = static_cast<std::uint8_t>(static_cast<unsigned>(*kind) + 1);
            }
        }
        return made;
    }();
    return table;
}

std::string_view MailUnsafeKindName(MailUnsafeKind kind) {
    switch (kind) {
        case MailUnsafeKind::NecSpecial:
            return "NEC特殊文字";
        case MailUnsafeKind::NecSelectedIbm:
            return "NEC選定IBM拡張文字";
        case MailUnsafeKind::IbmExtension:
            return "IBM拡張文字";
        case MailUnsafeKind::HalfWidthKana:
            return "半角カタカナ";
        case MailUnsafeKind::UserDefined:
            return "外字";
        case MailUnsafeKind::NotACharacter:
            return "文字でないバイト";
    }
    return {};
}

std::vector<MailUnsafe> FindMailUnsafe(std::string_view text, const cp932::ForeignChars* foreign) {
    std::vector<MailUnsafe> found;
    WalkCharacters(text, foreign,
                   [&](std::size_t at, std::size_t length, std::optional<MailUnsafeKind> kind) {
                       if (kind) found.push_back({at, length, *kind});
                   });
    return found;
}

std::array<std::size_t, kMailUnsafeKinds> CountByKind(const std::vector<MailUnsafe>& found) {
    std::array<std::size_t, kMailUnsafeKinds> counts{};
    for (const MailUnsafe& f : found) ++counts[static_cast<std::size_t>(f.kind)];
    return counts;
}

MailSafeResult MakeMailSafe(std::string_view text, const cp932::ForeignChars* foreign) {
    UErrorCode status = U_ZERO_ERROR;
    // Without the NFKC instance, nfkc is null and every unsafe character is kept as it stands.
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    MailSafeResult result;
    std::string& out = result.text;
    out.reserve(text.size() + text.size() / 8);
    const std::vector<MailUnsafe> found = FindMailUnsafe(text, foreign);
    std::size_t copied = 0;
    for (std::size_t k = 0; k < found.size();) {
        // A run of half-width katakana goes together, so a voiced mark joins its letter.
        std::size_t last = k;
        // Kana group only at adjacent offsets: ｶ at byte 4 and ﾞ at byte 5 make one stretch [4,
        // 6), which NFKC turns into ガ. Only a stretch opened by half-width kana grows.
        if (found[k].kind == MailUnsafeKind::HalfWidthKana) {
            while (last + 1 < found.size() &&
                   found[last + 1].kind == MailUnsafeKind::HalfWidthKana &&
                   found[last + 1].offset == found[last].offset + 1) {
                ++last;
            }
        }
        const std::size_t from = found[k].offset;
        const std::size_t to = found[last].offset + found[last].length;
        out.append(text.substr(copied, from - copied));
        // Bytes that are no character are never replaced.
        const std::optional<std::string> safe =
            found[k].kind == MailUnsafeKind::NotACharacter || nfkc == nullptr
                ? std::nullopt
                : SafeForm(text.substr(from, to - from), *nfkc);
        if (safe) {
            out.append(*safe);
        } else {
            for (std::size_t j = k; j <= last; ++j) {
                // Each kept character is listed at its offset in the output, taken as out.size()
                // before appending, since earlier replacements change lengths.
                result.kept.push_back({out.size(), found[j].length, found[j].kind});
                out.append(text.substr(found[j].offset, found[j].length));
            }
        }
        copied = to;
        k = last + 1;
    }
    out.append(text.substr(copied));
    return result;
}

}  // namespace tabiro
