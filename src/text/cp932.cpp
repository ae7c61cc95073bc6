#include "text/cp932.h"

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "text/sjis.h"
#include "text/sjis_chars.h"
#include "text/utf8.h"

namespace tabiro::cp932 {
namespace {

constexpr char16_t kControlPictures = 0x2400;
constexpr char16_t kDeletePicture = 0x2421;
constexpr char16_t kInvalidByteBase = 0xF700;
constexpr char16_t kDuplicateBase = 0xF000;
constexpr char16_t kUnassignedBase = 0xE800;  // past the user-defined area's U+E000-U+E757
constexpr std::uint16_t kNone = 0xFFFF;

struct IconvPair {
    std::uint16_t code;
    char16_t character;
};
#include "cp932_iconv_data.inc"

// The private-use units the codec gives bytes and codes without a character of their own.
constexpr bool IsStandInUnit(char16_t u) {
    return (u >= kUnassignedBase && u < kDuplicateBase) ||
           (u >= kDuplicateBase && u <= kInvalidByteBase + 0xFF);
}

struct Tables {
    std::array<char16_t, 256> single{};                              // 0: no character of its own
    std::vector<char16_t> pair = std::vector<char16_t>(0x10000, 0);  // by (lead << 8) | trail
    std::vector<std::uint16_t> code = std::vector<std::uint16_t>(0x10000, kNone);  // by unit
    std::vector<std::uint16_t> duplicates;  // code of stand-in kDuplicateBase + n
    std::vector<char16_t> duplicateChars;   // the character that code stands for
    std::vector<std::uint16_t> unassigned;  // code of stand-in kUnassignedBase + n
    std::vector<bool> isUnassigned = std::vector<bool>(0x10000, false);  // by code
    std::vector<bool> variant = std::vector<bool>(0x10000, false);       // by unit
    std::vector<char16_t> variants;  // those characters, in order

    Tables() {
        for (int b = 0x20; b < 0x100; ++b) single[b] = kIconvSingles[b];
        for (const IconvPair& e : kIconvEncoded) {
            // The stand-ins' ranges keep their own codes (set below).
            if (IsStandInUnit(e.character)) continue;
            code[e.character] = e.code;
        }
        for (const IconvPair& d : kIconvDecoded) {
            if (code[d.character] == d.code) {
                pair[d.code] = d.character;
            } else {
                pair[d.code] = static_cast<char16_t>(kDuplicateBase + duplicates.size());
                duplicates.push_back(d.code);
                duplicateChars.push_back(d.character);
            }
        }
        // Characters the code page writes under the code of another one, which is what that
        // code reads back as: U+301C WAVE DASH at 0x8160 (U+FF5E), U+00A5 YEN SIGN at 0x5C.
        for (const IconvPair& e : kIconvEncoded) {
            if (IsStandInUnit(e.character) || e.code < 0x20 || e.code == 0x7F) continue;
            if (code[e.character] != e.code || ReadsBackAs(e.code) == e.character) continue;
            variant[e.character] = true;
            variants.push_back(e.character);
        }
        // The codes of the rows the code page leaves empty, which tables of characters beyond
        // it give out: one stand-in each too, so a text read without the table still holds
        // each as one character, never a byte that breaks from its second one.
        for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                const auto c = static_cast<std::uint16_t>(lead << 8 | trail);
                if (!IsEmptyRowCode(c) || pair[c] != 0) continue;
                pair[c] = static_cast<char16_t>(kDuplicateBase + duplicates.size());
                duplicates.push_back(c);
                duplicateChars.push_back(0);  // no character of its own
            }
        }
        // Likewise the codes left unassigned in the rows every walk takes as double-byte.
        for (unsigned lead = 0x81; lead <= 0xEF; ++lead) {
            if (!IsSearchLeadByte(static_cast<unsigned char>(lead))) continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                const auto c = static_cast<std::uint16_t>(lead << 8 | trail);
                if (trail == 0x7F || IsEmptyRowCode(c) || pair[c] != 0) continue;
                pair[c] = static_cast<char16_t>(kUnassignedBase + unassigned.size());
                unassigned.push_back(c);
                isUnassigned[c] = true;
            }
        }
        // Control bytes and the stand-ins encode to themselves.
        for (int b = 0; b < 0x20; ++b) code[kControlPictures + b] = static_cast<std::uint16_t>(b);
        code[kDeletePicture] = 0x7F;
        code[u'\t'] = '\t';
        for (int b = 0; b < 0x100; ++b) code[kInvalidByteBase + b] = static_cast<std::uint16_t>(b);
        for (std::size_t n = 0; n < duplicates.size(); ++n)
            code[kDuplicateBase + n] = duplicates[n];
        for (std::size_t n = 0; n < unassigned.size(); ++n)
            code[kUnassignedBase + n] = unassigned[n];
    }

    // The character a code decodes to (a duplicate's own character), 0 for none.
    char16_t ReadsBackAs(std::uint16_t c) const {
        if (c <= 0xFF) return single[c];
        const char16_t u = pair[c];
        if (u >= kDuplicateBase && u < kDuplicateBase + duplicates.size())
            return duplicateChars[u - kDuplicateBase];
        return u;
    }
};

const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

// Decodes the character at `i`; returns its UTF-16 unit (two for a character beyond the BMP,
// `low` then set) and byte length.
struct Unit {
    char16_t u;
    std::size_t length;
    char16_t low = 0;
};

Unit FromCodePoint(char32_t c, std::size_t length) {
    if (c < 0x10000) return {static_cast<char16_t>(c), length};
    return {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)), length,
            static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
}

constexpr bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

Unit DecodeAt(const Tables& t, std::string_view bytes, std::size_t i, LineBreaks breaks,
              const ForeignChars* foreign) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b == '\r' && breaks != LineBreaks::AsIs && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
        return {u'\n', 2};
    }
    if (breaks == LineBreaks::AsIs && IsControl(b)) return {b, 1};
    if (b == '\t') return {u'\t', 1};
    if (b < 0x20) return {static_cast<char16_t>(kControlPictures + b), 1};
    if (b == 0x7F) return {kDeletePicture, 1};
    if (IsCp932LeadByte(b) && i + 1 < bytes.size()) {
        auto trail = static_cast<unsigned char>(bytes[i + 1]);
        if (IsCp932TrailByte(trail)) {
            const auto code = static_cast<std::uint16_t>((static_cast<unsigned>(b) << 8) | trail);
            // Only the table's own codes need a look-up.
            if (foreign != nullptr && IsForeignCode(code)) {
                if (const auto c = foreign->CharAt(code)) return FromCodePoint(*c, 2);
            }
            char16_t u = t.pair[code];
            if (u != 0) return {u, 2};
        }
    }
    if (t.single[b] != 0) return {t.single[b], 1};
    return {static_cast<char16_t>(kInvalidByteBase + b), 1};
}

// The stand-ins of control bytes, which only the text area shows.
bool IsControlPicture(char16_t u) {
    return (u >= kControlPictures && u < kControlPictures + 0x20) || u == kDeletePicture;
}

bool IsLineBreakUnit(char16_t u) { return u == u'\n' || u == 0x2028 || u == 0x2029; }

// What some reader of a file takes as the end of a line: CR, LF, VT, FF, NEL, U+2028, U+2029,
// and the control pictures that stand for those bytes; and a zero byte, where a reader of the
// settings stops reading.
bool EndsALineSomewhere(char32_t c) {
    return c == 0 || (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029 ||
           c == kControlPictures || (c >= kControlPictures + 0x0A && c <= kControlPictures + 0x0D);
}

std::size_t EncodedLength(const Tables& t, char16_t u, LineBreaks breaks) {
    if (breaks == LineBreaks::TextArea && IsLineBreakUnit(u)) return 2;
    if (breaks == LineBreaks::AsIs && IsControl(u)) return 1;
    std::uint16_t c = t.code[u];
    if (c == kNone || t.variant[u]) return 2;  // a code of the table stands for it
    return c > 0xFF ? 2 : 1;
}

}  // namespace

std::u16string Decode(std::string_view bytes, LineBreaks breaks, const ForeignChars* foreign) {
    return DecodeWithOffsets(bytes, nullptr, breaks, foreign);
}

std::u16string DecodeWithOffsets(std::string_view bytes, std::vector<std::size_t>* offsets,
                                 LineBreaks breaks, const ForeignChars* foreign) {
    const Tables& t = GetTables();
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        Unit unit = DecodeAt(t, bytes, i, breaks, foreign);
        out.push_back(unit.u);
        if (offsets != nullptr) offsets->push_back(i);
        if (unit.low != 0) {
            out.push_back(unit.low);
            if (offsets != nullptr) offsets->push_back(i);
        }
        i += unit.length;
    }
    return out;
}

namespace {

// The code of one character (`pair`: beyond the BMP, so without a code of its own), taking a
// user-defined code from `foreign` where the code page has none; kNone when none is left.
std::uint16_t CodeOf(const Tables& t, char32_t cp, char16_t u, bool pair, LineBreaks breaks,
                     ForeignChars* foreign, Variants variants) {
    std::uint16_t c = pair ? kNone : t.code[u];
    // A variant keeps its own code point through a table, as a character beyond the code page.
    if (foreign != nullptr && variants == Variants::Kept && !pair && t.variant[u]) c = kNone;
    if (breaks == LineBreaks::AsIs && IsControlPicture(u)) c = kNone;
    if (breaks == LineBreaks::OneLine && EndsALineSomewhere(cp)) {
        return foreign != nullptr ? foreign->CodeFor(cp).value_or(kNone) : kNone;
    }
    // Only characters without a code of their own, or with one a table may give (a
    // user-defined character, the stand-in of an empty row's code), are ever in the table.
    if (foreign != nullptr && (c == kNone || IsForeignCode(c))) {
        if (const auto given = foreign->FindCode(cp)) {
            c = *given;
        } else if (c != kNone && IsForeignCode(c)) {
            // The text's own character keeps its code unless the table gave that code to
            // another character.
            if (foreign->CharAt(c)) {
                c = kNone;
            } else {
                foreign->Reserve(c);
            }
        }
        if (c == kNone) c = foreign->CodeFor(cp).value_or(kNone);
    }
    return c;
}

void AppendCode(std::string& out, std::uint16_t c) {
    if (c > 0xFF) out.push_back(static_cast<char>(c >> 8));
    out.push_back(static_cast<char>(c & 0xFF));
}

bool IsPrintableAscii(unsigned char b) { return b >= 0x20 && b < 0x7F; }

}  // namespace

Encoded Encode(std::u16string_view text, LineBreaks breaks, ForeignChars* foreign,
               Variants variants) {
    const Tables& t = GetTables();
    Encoded result;
    std::string& out = result.bytes;
    out.reserve(text.size() * 2);
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t u = text[i];
        if (breaks == LineBreaks::TextArea && IsLineBreakUnit(u)) {
            out.append("\r\n");
            ++line;
            lineStart = i + 1;
            continue;
        }
        if (breaks == LineBreaks::AsIs && IsControl(u)) {
            out.push_back(static_cast<char>(u));
            if (u == u'\n') {
                ++line;
                lineStart = i + 1;
            }
            continue;
        }
        char32_t cp = u;
        const bool pair = u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() &&
                          text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (pair)
            cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        const std::uint16_t c = CodeOf(t, cp, u, pair, breaks, foreign, variants);
        if (c == kNone) {
            result.error = Unencodable{cp, line, i - lineStart + 1};
            out.clear();
            return result;
        }
        AppendCode(out, c);
        if (pair) ++i;
    }
    return result;
}

namespace {

// Writes the UTF-8 form of `cp` (no surrogate) at `out` and moves past it.
inline void PutUtf8(char*& out, char32_t cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string DecodeToUtf8(std::string_view bytes, const ForeignChars* foreign) {
    const Tables& t = GetTables();
    // A byte takes at most three bytes of UTF-8 (a stand-in, a half-width katakana), a
    // double-byte code at most four. The buffer is left uninitialised: only the pages written
    // are ever touched.
    const std::unique_ptr<char[]> buffer(new char[bytes.size() * 3 + 1]);
    char* o = buffer.get();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
        // Runs of printable ASCII, most of many texts, are themselves.
        if (IsPrintableAscii(p[i])) {
            *o++ = static_cast<char>(p[i++]);
            continue;
        }
        const Unit unit = DecodeAt(t, bytes, i, LineBreaks::TextArea, foreign);
        if (unit.u == u'\n') {
            *o++ = '\r';
            *o++ = '\n';
        } else if (unit.low != 0) {
            PutUtf8(o, 0x10000 + ((static_cast<char32_t>(unit.u) - 0xD800) << 10) +
                           (unit.low - 0xDC00));
        } else {
            PutUtf8(o, unit.u);
        }
        i += unit.length;
    }
    return {buffer.get(), o};
}

Encoded EncodeFromUtf8(std::string_view text, ForeignChars* foreign) {
    const Tables& t = GetTables();
    Encoded result;
    // No character takes more bytes in code page 932 than in UTF-8.
    const std::unique_ptr<char[]> buffer(new char[text.size() + 1]);
    char* o = buffer.get();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t line = 1;
    std::size_t column = 0;  // characters before this one on its line
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = p[i];
        if (IsPrintableAscii(b) || b == '\t') {
            *o++ = static_cast<char>(b);
            ++i;
            ++column;
            continue;
        }
        if (b == '\r' && i + 1 < text.size() && p[i + 1] == '\n') {
            *o++ = '\r';
            *o++ = '\n';
            i += 2;
            ++line;
            column = 0;
            continue;
        }
        const utf8::Decoded d = utf8::DecodeAt(text, i);
        const bool pair = d.codePoint >= 0x10000;
        if (!pair && IsLineBreakUnit(static_cast<char16_t>(d.codePoint))) {
            *o++ = '\r';
            *o++ = '\n';
            ++line;
            column = 0;
        } else {
            const std::uint16_t c = CodeOf(t, d.codePoint, static_cast<char16_t>(d.codePoint), pair,
                                           LineBreaks::TextArea, foreign, Variants::Kept);
            if (c == kNone) {
                result.error = Unencodable{d.codePoint, line, column + 1};
                return result;
            }
            if (c > 0xFF) *o++ = static_cast<char>(c >> 8);
            *o++ = static_cast<char>(c & 0xFF);
            ++column;
        }
        i += d.length;
    }
    result.bytes.assign(buffer.get(), o);
    return result;
}

std::size_t ByteOffsetOfUnit(std::u16string_view text, std::size_t unit) {
    const Tables& t = GetTables();
    std::size_t offset = 0;
    for (std::size_t i = 0; i < unit && i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xDC00 && u <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF) {
            continue;  // the second half of a character beyond the BMP: its code was counted
        }
        offset += EncodedLength(t, u, LineBreaks::TextArea);
    }
    return offset;
}

std::size_t UnitOfByteOffset(std::string_view bytes, std::size_t offset,
                             const ForeignChars* foreign) {
    const Tables& t = GetTables();
    std::size_t unit = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const Unit u = DecodeAt(t, bytes, i, LineBreaks::TextArea, foreign);
        if (offset < i + u.length) return unit;
        i += u.length;
        unit += u.low != 0 ? 2 : 1;
    }
    return unit;
}

std::optional<char16_t> CharacterOfCode(std::uint16_t code) {
    const Tables& t = GetTables();
    if (code <= 0xFF || t.isUnassigned[code]) return std::nullopt;
    const char16_t c = t.ReadsBackAs(code);
    if (c == 0) return std::nullopt;
    return c;
}

std::optional<std::uint16_t> PreferredCodeOf(char16_t character) {
    const std::uint16_t c = GetTables().code[character];
    if (c == kNone || c < 0x100) return std::nullopt;
    return c;
}

bool IsUnassignedCode(std::uint16_t code) { return GetTables().isUnassigned[code]; }

bool IsVariant(char32_t c) { return c < 0x10000 && GetTables().variant[c]; }

const std::vector<char16_t>& VariantCharacters() { return GetTables().variants; }

std::optional<std::uint16_t> VariantCode(std::uint16_t code, const ForeignChars* foreign) {
    if (foreign == nullptr || !IsForeignCode(code)) return std::nullopt;
    const std::optional<char32_t> c = foreign->CharAt(code);
    if (!c || !IsVariant(*c)) return std::nullopt;
    return GetTables().code[*c];
}

std::string FoldVariants(std::string_view bytes, const ForeignChars& foreign) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Cp932CharLength(bytes, i);
        if (length == 2) {
            const auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i]) << 8 |
                                                         static_cast<unsigned char>(bytes[i + 1]));
            if (const std::optional<std::uint16_t> folded = VariantCode(code, &foreign)) {
                AppendCode(out, *folded);
                i += 2;
                continue;
            }
        }
        out.append(bytes.substr(i, length));
        i += length;
    }
    return out;
}

std::string DescribeForMessage(char32_t codePoint) {
    std::u16string unit;
    if (codePoint >= 0x10000) {
        unit.push_back(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
        unit.push_back(static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
    } else {
        unit.push_back(static_cast<char16_t>(codePoint));
    }
    std::string out = "「" + utf8::FromUtf16(unit);
    char hex[16];
    std::snprintf(hex, sizeof hex, "」(U+%04X)", static_cast<unsigned>(codePoint));
    out += hex;
    return out;
}

}  // namespace tabiro::cp932

namespace tabiro {

std::string SjisFromUtf8(std::string_view text) {
    const auto utf16 = utf8::ToUtf16(text);
    return utf16 ? cp932::Encode(*utf16, cp932::LineBreaks::AsIs).bytes : std::string();
}

}  // namespace tabiro
