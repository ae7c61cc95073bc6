#include "mail/charset_text.h"

#include <algorithm>
#include <array>

#include "files/text_file.h"
#include "mail/gmime_once.h"
#include "text/utf8.h"

namespace tabiro::mail {
namespace {

std::optional<files::FileEncoding> JapaneseCharset(std::string_view label) {
    const std::string name = AsciiLower(label);
    for (std::string_view alias : {"iso-2022-jp", "csiso2022jp", "iso-2022-jp-2"}) {
        if (name == alias) return files::FileEncoding::Iso2022Jp;
    }
    for (std::string_view alias : {"shift_jis", "shift-jis", "sjis", "x-sjis", "windows-31j",
                                   "cp932", "ms_kanji", "csshiftjis"}) {
        if (name == alias) return files::FileEncoding::ShiftJis;
    }
    for (std::string_view alias : {"euc-jp", "x-euc-jp", "eucjp", "cseucpkdfmtjapanese"}) {
        if (name == alias) return files::FileEncoding::EucJp;
    }
    for (std::string_view alias : {"utf-8", "utf8"}) {
        if (name == alias) return files::FileEncoding::Utf8;
    }
    return std::nullopt;
}

bool IsAscii(std::string_view bytes) {
    return std::ranges::all_of(bytes, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Shift_JIS reads every byte string: bytes that start no character become stand-ins, which say
// that the bytes were not Shift_JIS after all.
bool HoldsStandIns(std::u16string_view text) {
    return std::ranges::any_of(text, [](char16_t u) { return u >= 0xF780 && u <= 0xF7FF; });
}

std::optional<std::u16string> ReadJapanese(std::string_view bytes, files::FileEncoding encoding) {
    std::optional<std::u16string> text = files::DecodeAs(bytes, encoding);
    if (!text || HoldsStandIns(*text)) return std::nullopt;
    return text;
}

bool IsHalfWidthKana(char16_t u) { return u >= 0xFF61 && u <= 0xFF9F; }
bool IsKana(char16_t u) { return u >= 0x3041 && u <= 0x30FF; }

// Japanese prose is never without kana; a short run of kanji (a name, a subject) may be. Bytes of
// windows-1252 or GB2312 read as Shift_JIS or EUC-JP give lone kanji between Latin letters, or
// long runs of kanji without a kana.
bool PlausiblyJapanese(std::u16string_view text) {
    std::size_t wide = 0;
    std::size_t run = 0;
    std::size_t longestRun = 0;
    for (const char16_t u : text) {
        if (IsKana(u)) return true;
        const bool isWide = u >= 0x80 && !IsHalfWidthKana(u);
        run = isWide ? run + 1 : 0;
        longestRun = std::max(longestRun, run);
        wide += isWide ? 1 : 0;
    }
    return longestRun >= 2 && wide <= 16;
}

// windows-1252, with the five bytes it leaves undefined read as the C1 controls of their value.
std::string FromWindows1252(std::string_view bytes) {
    static constexpr std::array<char16_t, 32> kHigh{
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::u16string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.push_back(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : static_cast<char16_t>(b));
    }
    return utf8::FromUtf16(text);
}

// Another charset (ISO-8859-1, UTF-7, …), through iconv; nullopt when the bytes are not it.
std::optional<std::string> DecodeOther(std::string_view bytes, std::string_view label) {
    InitGMime();  // its table of charset names
    const std::string charset(label);
    gsize written = 0;
    GError* error = nullptr;
    gchar* converted =
        g_convert(bytes.data(), static_cast<gssize>(bytes.size()), "UTF-8",
                  g_mime_charset_iconv_name(charset.c_str()), nullptr, &written, &error);
    if (converted == nullptr) {
        g_clear_error(&error);
        return std::nullopt;
    }
    std::string out(converted, written);
    g_free(converted);
    return out;
}

std::string_view ShownName(files::FileEncoding encoding) {
    switch (encoding) {
        case files::FileEncoding::Iso2022Jp:
            return "ISO-2022-JP";
        case files::FileEncoding::ShiftJis:
            return "Shift_JIS";
        case files::FileEncoding::EucJp:
            return "EUC-JP";
        default:
            return "UTF-8";
    }
}

struct Reading {
    std::string utf8;
    std::string_view name;
};

// What bytes of no trustworthy label are: UTF-8 when they are valid as that, ISO-2022-JP, EUC-JP
// or Shift_JIS when they read as plausible Japanese, else windows-1252.
Reading GuessedReading(std::string_view bytes) {
    const files::FileEncoding guessed = files::DetectEncoding(bytes);
    const std::optional<std::u16string> read = files::DecodeAs(bytes, guessed);
    const bool japanese8Bit =
        guessed == files::FileEncoding::ShiftJis || guessed == files::FileEncoding::EucJp;
    if (!read || (japanese8Bit && (HoldsStandIns(*read) || !PlausiblyJapanese(*read)))) {
        return {FromWindows1252(bytes), "windows-1252"};
    }
    return {utf8::FromUtf16(*read), ShownName(guessed)};
}

// EUC-JP bytes are Shift_JIS too, mostly half-width kana: such a reading that EUC-JP reads as
// Japanese with kana (half-width kana alone read as a few kanji) was EUC-JP.
bool IsEucJpRatherThanShiftJis(std::string_view bytes, std::u16string_view asShiftJis) {
    if (std::ranges::none_of(asShiftJis, IsHalfWidthKana)) return false;
    const std::optional<std::u16string> asEucJp = ReadJapanese(bytes, files::FileEncoding::EucJp);
    return asEucJp && std::ranges::none_of(*asEucJp, IsHalfWidthKana) &&
           std::ranges::any_of(*asEucJp, IsKana);
}

Note LabelNote(std::string_view label, std::string_view shown) {
    const std::string name(shown);
    if (label.empty()) {
        return Note{"no charset was given: read as " + name,
                    "文字コードの指定がないため、" + name + " として読みました。"};
    }
    return Note{"the charset was said to be \"" + std::string(label) + "\": read as " + name,
                "文字コードは「" + std::string(label) + "」と書かれていましたが、" + name +
                    " として読みました。"};
}

}  // namespace

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    });
    return out;
}

CharsetText DecodeCharset(std::string_view bytes, std::string_view label) {
    const std::optional<files::FileEncoding> japanese = JapaneseCharset(label);
    std::optional<std::string> text;
    if (japanese) {
        const std::optional<std::u16string> read = ReadJapanese(bytes, *japanese);
        if (read && *japanese == files::FileEncoding::ShiftJis &&
            IsEucJpRatherThanShiftJis(bytes, *read)) {
            return {utf8::FromUtf16(*ReadJapanese(bytes, files::FileEncoding::EucJp)),
                    LabelNote(label, "EUC-JP")};
        }
        if (read) text = utf8::FromUtf16(*read);
    } else if (!label.empty() && AsciiLower(label) != "us-ascii") {
        // Through iconv even when the bytes are ASCII: UTF-7 is.
        text = DecodeOther(bytes, label);
    }
    if (!text && IsAscii(bytes) && bytes.find('\x1B') == std::string_view::npos) {
        text = std::string(bytes);
    }
    if (text) return {std::move(*text), std::nullopt};
    // The label is wrong, or missing.
    Reading guessed = GuessedReading(bytes);
    return {std::move(guessed.utf8), LabelNote(label, guessed.name)};
}

}  // namespace tabiro::mail
