/*
 * Wraps std::from_chars and std::to_chars, which never consult the C locale, so "." is always the
 * separator; a failed read gives 0 and a failed write gives an empty string.
 */
#include "text/decimal.h"

#include <charconv>

namespace tabiro {

double ParseDecimal(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc() ? value : 0;
}

std::string FormatSignificant(double value, int digits) {
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace tabiro
