// Decimal numbers read and written the same way whatever the user's locale: always with a "."
// (Qt sets the C library's numeric locale from the environment at start).
#pragma once

#include <string>
#include <string_view>

namespace tabiro {

// The decimal number at the front of the text ("1.03", "12", "1."), as strtod reads it in the
// C locale; 0 when the text starts with none.
double ParseDecimal(std::string_view text);

// The number rounded to `digits` significant digits, as printf's "%.*g" writes it in the C
// locale.
std::string FormatSignificant(double value, int digits);

}  // namespace tabiro
