// Full-width letters, digits, some signs, the full-width space and katakana to half-width.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tabiro {

// One line without CR LF. Characters without a half-width form are copied unchanged, so
// converting twice gives the same as once.
std::string ToHalfWidth(std::string_view line);

// The whole command: the lines the selection touches (all lines when nothing is selected) are
// converted, every line ends in CR LF; with `discImageName` the result becomes one line
// "[DVDISO] ... .iso" without the labels 製作年 and 製作国 and without 年.
std::string ConvertToHalfWidth(std::string_view text, std::size_t selStart, std::size_t selLength,
                               bool discImageName);

}  // namespace tabiro
