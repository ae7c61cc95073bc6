/*
 * Converts between Shift_JIS and EUC-JP or ISO-2022-JP by arithmetic on JIS X 0208 row and cell
 * bytes. SjisCharAt turns a Shift_JIS pair into those bytes, and AppendSjisOfJis turns them back.
 * The readers stop at the first byte they cannot place and report its offset through
 * NotThatEncoding. The writers skip what the target cannot hold and collect those offsets in
 * unfit.
 */
#include "files/jis_forms.h"

#include "text/sjis.h"

namespace tabiro::files {
namespace {

unsigned char At(std::string_view bytes, std::size_t i) {
    return static_cast<unsigned char>(bytes[i]);
}

bool IsHalfWidthKana(unsigned char b) { return b >= 0xA1 && b <= 0xDF; }

// JIS X 0208 row and cell bytes (0x21-0x7E each) -> Shift_JIS.
void AppendSjisOfJis(std::string& out, unsigned j1, unsigned j2) {
    // Two rows share one lead byte, and an odd row takes the lower trail range. For row and cell
    // 0x30 0x21: s1 = (0x31>>1)+0x70 = 0x88, and the even row gives s2 = 0x21+0x7E = 0x9F.
    const unsigned s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
    const unsigned s2 = j2 + ((j1 & 1) != 0 ? (j2 >= 0x60 ? 0x20 : 0x1F) : 0x7E);
    out += static_cast<char>(s1);
    out += static_cast<char>(s2);
}

// A Shift_JIS character at `i`: its length, and for a double-byte one its JIS X 0208 bytes
// (j1 above 0x7E for the rows beyond 94). Length 0: a byte that starts no character.
struct SjisChar {
    std::size_t length = 0;
    unsigned j1 = 0;
    unsigned j2 = 0;
};

SjisChar SjisCharAt(std::string_view sjis, std::size_t i) {
    const unsigned char b = At(sjis, i);
    if (b < 0x80 || IsHalfWidthKana(b)) return {1};
    if (!IsCp932LeadByte(b) || i + 1 >= sjis.size() || !IsCp932TrailByte(At(sjis, i + 1))) {
        return {};
    }
    const unsigned char t = At(sjis, i + 1);
    // This reverses AppendSjisOfJis. For 0x88 0x9F, j1 = (0x88-0x70)<<1 = 0x30 and j2 = 0x9F-0x7E
    // = 0x21. A trail below 0x9F means the odd row one lower, with one more subtracted above 0x7F
    // to step over that byte. A lead from 0xF0 up gives j1 of 0x80 or more, beyond the 94 rows.
    unsigned j1 = (b - (b <= 0x9F ? 0x70u : 0xB0u)) << 1;
    unsigned j2 = 0;
    if (t < 0x9F) {
        j1 -= 1;
        j2 = t - 0x1F - (t >= 0x80 ? 1u : 0u);
    } else {
        j2 = t - 0x7E;
    }
    return {2, j1, j2};
}

bool IsJisByte(unsigned char b) { return b >= 0x21 && b <= 0x7E; }

std::nullopt_t NotThatEncoding(std::size_t at, std::size_t* badOffset) {
    if (badOffset != nullptr) *badOffset = at;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> SjisFromEucJp(std::string_view euc, std::size_t* badOffset) {
    std::string out;
    out.reserve(euc.size());
    for (std::size_t i = 0; i < euc.size(); ++i) {
        const unsigned char b = At(euc, i);
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else if (b == 0x8E && i + 1 < euc.size() && IsHalfWidthKana(At(euc, i + 1))) {
            out += euc[++i];
        } else if (b >= 0xA1 && b <= 0xFE && i + 1 < euc.size() && At(euc, i + 1) >= 0xA1 &&
                   At(euc, i + 1) <= 0xFE) {
            AppendSjisOfJis(out, b - 0x80u, At(euc, i + 1) - 0x80u);
            ++i;
        } else {
            return NotThatEncoding(i, badOffset);
        }
    }
    return out;
}

std::optional<std::string> SjisFromIso2022Jp(std::string_view jis, std::size_t* badOffset) {
    enum class Set { Ascii, Kanji, Kana } set = Set::Ascii;
    std::string out;
    out.reserve(jis.size());
    for (std::size_t i = 0; i < jis.size(); ++i) {
        const unsigned char b = At(jis, i);
        if (b >= 0x80) return NotThatEncoding(i, badOffset);
        if (b == 0x1B) {
            // substr cuts short at the end, so an escape missing its two bytes fails every
            // comparison and is rejected.
            const std::string_view escape = jis.substr(i + 1, 2);
            if (escape == "$B" || escape == "$@") {
                set = Set::Kanji;
            } else if (escape == "(B" || escape == "(J") {
                set = Set::Ascii;
            } else if (escape == "(I") {
                set = Set::Kana;
            } else {
                return NotThatEncoding(i, badOffset);
            }
            i += 2;
        } else if (set == Set::Kanji && IsJisByte(b)) {
            if (i + 1 >= jis.size() || !IsJisByte(At(jis, i + 1))) {
                return NotThatEncoding(i, badOffset);
            }
            AppendSjisOfJis(out, b, At(jis, i + 1));
            ++i;
        } else if (set == Set::Kana && b >= 0x21 && b <= 0x5F) {
            out += static_cast<char>(b + 0x80);
        } else {
            out += static_cast<char>(b);  // controls and line ends in any set
        }
    }
    return out;
}

std::string EucJpFromSjis(std::string_view sjis, std::vector<std::size_t>& unfit) {
    std::string out;
    out.reserve(sjis.size() + sjis.size() / 8);
    for (std::size_t i = 0; i < sjis.size();) {
        const SjisChar c = SjisCharAt(sjis, i);
        const unsigned char b = At(sjis, i);
        // Rows above 0x7E and bytes that start nothing are left out. A pair is skipped whole by
        // its length.
        if (c.length == 0 || c.j1 > 0x7E) {
            unfit.push_back(i);
        } else if (c.length == 2) {
            out += static_cast<char>(c.j1 + 0x80);
            out += static_cast<char>(c.j2 + 0x80);
        } else if (IsHalfWidthKana(b)) {
            out += '\x8E';
            out += static_cast<char>(b);
        } else {
            out += static_cast<char>(b);
        }
        i += c.length == 0 ? 1 : c.length;
    }
    return out;
}

std::string Iso2022JpFromSjis(std::string_view sjis, std::vector<std::size_t>& unfit) {
    static constexpr std::string_view kToKanji = "\x1B$B";
    static constexpr std::string_view kToAscii = "\x1B(B";
    std::string out;
    out.reserve(sjis.size() + sjis.size() / 4);
    bool kanji = false;
    for (std::size_t i = 0; i < sjis.size();) {
        const SjisChar c = SjisCharAt(sjis, i);
        const unsigned char b = At(sjis, i);
        // Half-width katakana, a single byte at 0x80 or above, is also unfit, since only ASCII and
        // the Kanji set are written.
        if (c.length == 0 || c.j1 > 0x7E || (c.length == 1 && b >= 0x80)) {
            unfit.push_back(i);
        } else if (c.length == 2) {
            if (!kanji) out += kToKanji;
            kanji = true;
            out += static_cast<char>(c.j1);
            out += static_cast<char>(c.j2);
        } else {
            // Any single byte after a Kanji run, CR and LF included, first switches back to ASCII.
            if (kanji) out += kToAscii;
            kanji = false;
            out += static_cast<char>(b);
        }
        i += c.length == 0 ? 1 : c.length;
    }
    if (kanji) out += kToAscii;
    return out;
}

}  // namespace tabiro::files
