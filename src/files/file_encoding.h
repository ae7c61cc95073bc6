// The encodings a text file is read and written in, and their names.
#pragma once

#include <optional>
#include <string_view>

namespace tabiro::files {

enum class FileEncoding { Utf8, ShiftJis, EucJp, Iso2022Jp, Utf16Le, Utf16Be };

// The four a file may be saved in by choice, in the order they are offered.
inline constexpr FileEncoding kSavedEncodings[] = {FileEncoding::Utf8, FileEncoding::ShiftJis,
                                                   FileEncoding::EucJp, FileEncoding::Iso2022Jp};

// "UTF-8", "Shift_JIS", "EUC-JP", "ISO-2022-JP", "UTF-16LE", "UTF-16BE".
std::string_view EncodingName(FileEncoding encoding);

// A name as users and locales write it, case and "-"/"_" aside: the names above and "utf8",
// "sjis", "cp932", "ms932", "windows-31j", "eucjp", "ujis", "jis", "iso2022jp".
std::optional<FileEncoding> ParseEncodingName(std::string_view name);

enum class LineEnd { Lf, CrLf };

// "LF" or "CR LF".
std::string_view LineEndName(LineEnd lineEnd);

}  // namespace tabiro::files
