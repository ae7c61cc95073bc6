/*
 * Maps FileEncoding values to their display names and back. ParseEncodingName folds the given name
 * with Folded and compares it against a table of folded aliases, several of which lead to the same
 * encoding.
 */
#include "files/file_encoding.h"

#include <string>

namespace tabiro::files {
namespace {

// Lower case, without '-' and '_': "Shift_JIS" and "shift-jis" are one name.
std::string Folded(std::string_view name) {
    std::string folded;
    for (const char c : name) {
        if (c == '-' || c == '_') continue;
        // Only ASCII capitals are lowered, so "Windows-31J" folds to "windows31j".
        folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return folded;
}

}  // namespace

std::string_view EncodingName(FileEncoding encoding) {
    switch (encoding) {
        case FileEncoding::Utf8:
            return "UTF-8";
        case FileEncoding::ShiftJis:
            return "Shift_JIS";
        case FileEncoding::EucJp:
            return "EUC-JP";
        case FileEncoding::Iso2022Jp:
            return "ISO-2022-JP";
        case FileEncoding::Utf16Le:
            return "UTF-16LE";
        case FileEncoding::Utf16Be:
            return "UTF-16BE";
    }
    // Reached only for a value outside the enumerators, which falls back to the first one's name.
    return "UTF-8";
}

std::optional<FileEncoding> ParseEncodingName(std::string_view name) {
    static constexpr std::pair<std::string_view, FileEncoding> kNames[] = {
        {"utf8", FileEncoding::Utf8},           {"shiftjis", FileEncoding::ShiftJis},
        {"sjis", FileEncoding::ShiftJis},       {"cp932", FileEncoding::ShiftJis},
        {"ms932", FileEncoding::ShiftJis},      {"windows31j", FileEncoding::ShiftJis},
        {"eucjp", FileEncoding::EucJp},         {"ujis", FileEncoding::EucJp},
        {"iso2022jp", FileEncoding::Iso2022Jp}, {"jis", FileEncoding::Iso2022Jp},
        {"utf16le", FileEncoding::Utf16Le},     {"utf16be", FileEncoding::Utf16Be},
    };
    const std::string folded = Folded(name);
    for (const auto& [known, encoding] : kNames) {
        // The match is exact after folding, so "Shift_JIS", "SJIS" and "cp932" all give ShiftJis,
        // and an unknown name gives nullopt.
        if (folded == known) return encoding;
    }
    return std::nullopt;
}

std::string_view LineEndName(LineEnd lineEnd) { return lineEnd == LineEnd::CrLf ? "CR LF" : "LF"; }

}  // namespace tabiro::files
