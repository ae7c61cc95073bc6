// EUC-JP and ISO-2022-JP as other forms of the JIS X 0208 rows that Shift_JIS holds: each
// converts to and from Shift_JIS bytes by arithmetic, so the code page's tables serve all three.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabiro::files {

// nullopt when the bytes are not EUC-JP of rows 1-94 and half-width katakana (a JIS X 0212
// character, a pair cut short, a byte that starts nothing), with `badOffset` (when given) set to
// where the first such thing starts.
std::optional<std::string> SjisFromEucJp(std::string_view euc, std::size_t* badOffset = nullptr);

// nullopt when the bytes are not ISO-2022-JP (a byte above 0x7F, an escape it does not know, a
// pair cut short; `badOffset` as above). JIS X 0201 Roman is read as ASCII, its katakana set as
// half-width katakana.
std::optional<std::string> SjisFromIso2022Jp(std::string_view jis,
                                             std::size_t* badOffset = nullptr);

// Shift_JIS -> EUC-JP. What EUC-JP cannot hold (rows above 94: user-defined and IBM extension
// codes; bytes that start no character) is left out and its offset in `sjis` added to `unfit`.
std::string EucJpFromSjis(std::string_view sjis, std::vector<std::size_t>& unfit);

// Shift_JIS -> ISO-2022-JP as mail writes it: each run of double-byte characters between
// ESC $ B and ESC ( B, ASCII again before every line end and at the end. Half-width katakana
// cannot be written either.
std::string Iso2022JpFromSjis(std::string_view sjis, std::vector<std::size_t>& unfit);

}  // namespace tabiro::files
