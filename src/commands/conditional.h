// The conditional replacement: in a line holding the condition the source becomes
// replacement 1, in any other line replacement 2.
#pragma once

#include <string>
#include <string_view>

namespace tabiro {

std::string ConditionalReplace(std::string_view text, std::string_view condition,
                               std::string_view source, std::string_view replacement1,
                               std::string_view replacement2, bool ignoreCase, bool keepBlank);

}  // namespace tabiro
