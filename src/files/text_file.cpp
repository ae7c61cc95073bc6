/*
 * Converts a file's bytes to UTF-16 text and back. DecodeText tries a byte-order mark first, then
 * strict UTF-8, then Guess. Guess tries the Japanese encodings by converting them to Shift_JIS.
 * DecodeText then records the first line's end and folds CR LF to '\n'. EncodeText restores CR LF
 * and writes UTF-8 or UTF-16 directly. For a Japanese encoding it first encodes to Shift_JIS and
 * then converts, collecting each character the target cannot hold as an Unfit with its line.
 */
#include "files/text_file.h"

#include <algorithm>
#include <unordered_set>

#include "commands/byte_encodings.h"
#include "files/jis_forms.h"
#include "text/cp932.h"
#include "text/sjis.h"
#include "text/utf8.h"

namespace tabiro::files {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Each byte pair becomes one unit, e.g. 0x41 0x00 gives 0x0041 little-endian and 0x4100
// big-endian.
std::optional<std::u16string> FromUtf16Bytes(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        text.push_back(
            static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    return text;
}

// Each unit yields two bytes, high first when bigEndian, e.g. 0x0041 gives 0x00 0x41 big-endian
// and 0x41 0x00 little-endian.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t u : text) {
        const auto high = static_cast<char>(u >> 8);
        const auto low = static_cast<char>(u & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

std::u16string FromSjis(std::string_view sjis) {
    // Every Japanese decoding ends here, so EUC-JP and ISO-2022-JP are read through their
    // Shift_JIS conversion.
    return cp932::Decode(sjis, cp932::LineBreaks::AsIs);
}

// Valid UTF-8, checked without making the text.
bool IsUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const utf8::Decoded c = utf8::DecodeAt(bytes, i);
        // A replacement character of length one marks an invalid byte. A U+FFFD truly present in
        // the text is three bytes long and passes.
        if (c.codePoint == 0xFFFD && c.length == 1) return false;
        i += c.length;
    }
    return true;
}

// The encoding of a file without a byte-order mark whose bytes are not all UTF-8 (or are ASCII).
FileEncoding Guess(std::string_view bytes) {
    // Each guess is confirmed by converting the whole text. A failed conversion falls through to
    // the fallback below.
    switch (GuessJapaneseEncoding(bytes)) {
        case JapaneseEncoding::Jis:
            if (SjisFromIso2022Jp(bytes)) return FileEncoding::Iso2022Jp;
            break;
        case JapaneseEncoding::EucJp:
            if (SjisFromEucJp(bytes)) return FileEncoding::EucJp;
            break;
        default:
            break;
    }
    // Pure ASCII is taken as UTF-8 and anything else as Shift_JIS, which DecodeAs never rejects.
    return IsAscii(bytes) ? FileEncoding::Utf8 : FileEncoding::ShiftJis;
}

// The line end of the text's first line; CR LF then becomes '\n' throughout.
LineEnd TakeLineEnds(std::u16string& text) {
    const std::size_t first = text.find(u'\n');
    // Only the first line decides: "a\r\nb\n" gives CrLf and becomes "a\nb\n", while "a\nb\r\n"
    // gives Lf and keeps its CR.
    if (first == std::u16string::npos || first == 0 || text[first - 1] != u'\r') {
        return LineEnd::Lf;
    }
    std::u16string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone CR, or one at the very end, is kept.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        joined.push_back(text[i]);
    }
    text = std::move(joined);
    return LineEnd::CrLf;
}

char32_t CodePointAt(std::u16string_view text, std::size_t i) {
    const char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
        // A high surrogate followed by a low one combines, e.g. 0xD83D 0xDE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600. A lone surrogate is returned as it is.
        return 0x10000 + ((char32_t{u} - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    }
    return u;
}

// The character of a Shift_JIS text at `offset` (one or two bytes), a code of `foreign` as the
// character it stands for.
char32_t SjisCharacterAt(std::string_view sjis, std::size_t offset,
                         const cp932::ForeignChars& foreign) {
    const auto lead = static_cast<unsigned char>(sjis[offset]);
    if (offset + 1 < sjis.size()) {
        const auto code =
            static_cast<std::uint16_t>((lead << 8) | static_cast<unsigned char>(sjis[offset + 1]));
        // A foreign code is looked up before the byte tests, so it names the character it stands
        // for rather than the user-defined one.
        if (const std::optional<char32_t> c = foreign.CharAt(code)) return *c;
    }
    const bool pair = IsCp932LeadByte(lead) && offset + 1 < sjis.size() &&
                      IsCp932TrailByte(static_cast<unsigned char>(sjis[offset + 1]));
    const std::size_t length = pair ? 2 : 1;
    // Otherwise the one or two bytes are decoded on their own and their first code point is taken.
    return CodePointAt(FromSjis(sjis.substr(offset, length)), 0);
}

// Adds to `unfit` (offsets in order) the codes `foreign` gave to characters beyond the code page:
// they may lie in rows the other encodings can still write, but stand for no character there.
void AddForeignOffsets(std::string_view sjis, const cp932::ForeignChars& foreign,
                       std::vector<std::size_t>& unfit) {
    if (foreign.empty()) return;
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < sjis.size();) {
        const auto lead = static_cast<unsigned char>(sjis[i]);
        // The scan steps over whole characters, so a trail byte is never read as a lead.
        if (IsCp932LeadByte(lead) && i + 1 < sjis.size()) {
            const auto code =
                static_cast<std::uint16_t>((lead << 8) | static_cast<unsigned char>(sjis[i + 1]));
            if (foreign.CharAt(code)) found.push_back(i);
            i += 2;
        } else {
            ++i;
        }
    }
    // Both lists are sorted, so merge and unique keep the offsets in order, with an offset found
    // both ways listed once.
    std::vector<std::size_t> merged(unfit.size() + found.size());
    std::merge(unfit.begin(), unfit.end(), found.begin(), found.end(), merged.begin());
    merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
    unfit = std::move(merged);
}

}  // namespace

std::optional<std::u16string> DecodeAs(std::string_view bytes, FileEncoding encoding,
                                       std::size_t* badOffset) {
    std::optional<std::string> sjis;
    switch (encoding) {
        case FileEncoding::Utf8:
            return utf8::ToUtf16(bytes, badOffset);
        case FileEncoding::ShiftJis:
            return FromSjis(bytes);
        case FileEncoding::EucJp:
            // These two are converted to Shift_JIS first, and a failed conversion returns nullopt
            // below.
            sjis = SjisFromEucJp(bytes, badOffset);
            break;
        case FileEncoding::Iso2022Jp:
            sjis = SjisFromIso2022Jp(bytes, badOffset);
            break;
        case FileEncoding::Utf16Le:
        case FileEncoding::Utf16Be:
            // Only an odd length is not UTF-16: its last byte has no partner.
            if (bytes.size() % 2 != 0 && badOffset != nullptr) *badOffset = bytes.size() - 1;
            return FromUtf16Bytes(bytes, encoding == FileEncoding::Utf16Be);
    }
    if (!sjis) return std::nullopt;
    return FromSjis(*sjis);
}

FileEncoding DetectEncoding(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) return FileEncoding::Utf8;
    if (bytes.starts_with(kUtf16LeMark)) return FileEncoding::Utf16Le;
    if (bytes.starts_with(kUtf16BeMark)) return FileEncoding::Utf16Be;
    // ASCII goes to Guess rather than straight to UTF-8, because ISO-2022-JP is itself seven-bit
    // and only Guess can find it.
    return !IsAscii(bytes) && IsUtf8(bytes) ? FileEncoding::Utf8 : Guess(bytes);
}

DecodedText DecodeText(std::string_view bytes) {
    DecodedText decoded;
    std::optional<std::u16string> text;
    for (const auto& [mark, encoding] :
         {std::pair{kUtf8Mark, FileEncoding::Utf8}, std::pair{kUtf16LeMark, FileEncoding::Utf16Le},
          std::pair{kUtf16BeMark, FileEncoding::Utf16Be}}) {
        // Only the first matching mark is tried, since break ends the loop either way. If the rest
        // does not decode (FF FE before an odd count of bytes), the whole bytes, mark included, go
        // on to the UTF-8 check and Guess.
        if (!bytes.starts_with(mark)) continue;
        text = DecodeAs(bytes.substr(mark.size()), encoding);
        if (text) decoded.form = {encoding, LineEnd::Lf, true};
        break;
    }
    if (!text && !IsAscii(bytes)) {
        text = utf8::ToUtf16(bytes);
        // Only the encoding is set here; the byte-order mark stays false and the line end is set
        // below.
        if (text) decoded.form.encoding = FileEncoding::Utf8;
    }
    if (!text) {
        decoded.form = {Guess(bytes), LineEnd::Lf, false};
        text = DecodeAs(bytes, decoded.form.encoding);
    }
    // text has a value here: Guess names Iso2022Jp or EucJp only after its conversion succeeded,
    // UTF-8 only for ASCII, and Shift_JIS reads everything.
    decoded.text = std::move(*text);
    decoded.form.lineEnd = TakeLineEnds(decoded.text);
    return decoded;
}

EncodedText EncodeText(std::u16string_view text, const TextForm& form) {
    std::u16string withEnds;
    if (form.lineEnd == LineEnd::CrLf) {
        // The reserve allows about one line end per 32 units; the string grows beyond that when
        // needed.
        withEnds.reserve(text.size() + text.size() / 32);
        for (const char16_t u : text) {
            if (u == u'\n') withEnds.push_back(u'\r');
            withEnds.push_back(u);
        }
        // text now views withEnds, which lives until the function returns.
        text = withEnds;
    }
    EncodedText encoded;
    switch (form.encoding) {
        case FileEncoding::Utf8:
            encoded.bytes = (form.byteOrderMark ? std::string(kUtf8Mark) : std::string()) +
                            utf8::FromUtf16(text);
            return encoded;
        case FileEncoding::Utf16Le:
        case FileEncoding::Utf16Be: {
            const bool big = form.encoding == FileEncoding::Utf16Be;
            encoded.bytes = (form.byteOrderMark ? std::string(big ? kUtf16BeMark : kUtf16LeMark)
                                                : std::string()) +
                            Utf16Bytes(text, big);
            return encoded;
        }
        default:
            break;
    }
    // The Japanese encodings go through Shift_JIS; a character beyond it takes a user-defined
    // code there, only to be found again and named. Variants take the code page's form.
    cp932::ForeignChars foreign;
    cp932::Encoded sjis =
        cp932::Encode(text, cp932::LineBreaks::AsIs, &foreign, cp932::Variants::Folded);
    // A character Encode cannot place even as a foreign code ends the encoding. Only that
    // character is reported and the bytes stay empty.
    if (sjis.error) {
        encoded.unfit.push_back({sjis.error->codePoint, sjis.error->line});
        return encoded;
    }
    std::vector<std::size_t> offsets;
    if (form.encoding == FileEncoding::ShiftJis) {
        // For Shift_JIS itself, each foreign code is a character the file cannot hold.
        for (const cp932::ForeignChars::Found& found : foreign.FindIn(sjis.bytes)) {
            encoded.unfit.push_back({found.character, found.line});
        }
        if (encoded.unfit.empty()) encoded.bytes = std::move(sjis.bytes);
        return encoded;
    }
    std::string bytes = form.encoding == FileEncoding::EucJp
                            ? EucJpFromSjis(sjis.bytes, offsets)
                            : Iso2022JpFromSjis(sjis.bytes, offsets);
    // offsets holds the positions the conversion could not carry over; the foreign codes are
    // joined into it in order.
    AddForeignOffsets(sjis.bytes, foreign, offsets);
    std::unordered_set<char32_t> named;
    std::size_t line = 1;
    std::size_t counted = 0;  // bytes of sjis whose line ends are in `line`
    // Offsets rise, so counted only moves forward and each byte is scanned once. For "a\nbX\nY"
    // with offsets 3 and 5, the lines are 2 and then 3.
    for (const std::size_t offset : offsets) {
        line += static_cast<std::size_t>(
            std::count(sjis.bytes.begin() + static_cast<std::ptrdiff_t>(counted),
                       sjis.bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
        counted = offset;
        const char32_t c = SjisCharacterAt(sjis.bytes, offset, foreign);
        // named reports each character once, at its first line, however many offsets hold it.
        if (named.insert(c).second) encoded.unfit.push_back({c, line});
    }
    // Bytes are returned only when nothing is unfit, so a caller never gets a partial conversion.
    if (encoded.unfit.empty()) encoded.bytes = std::move(bytes);
    return encoded;
}

}  // namespace tabiro::files
