// The lines of a draft that are the writer's on purpose: the attribution line above a quotation
// and the writer's own signature. The check finds no personal data and no width there and fixes
// nothing there, since the writer's own telephone number and mail address are meant to be sent.
// Texts are Shift_JIS with CR LF.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tabiro {

struct OwnLines {
    std::vector<std::size_t> signature;  // 1-based line numbers, ascending
    // Whether the writer's part ends with a signature (the one set for replies, a "-- " or
    // rule line opening a closing block, or a closing block of contact lines).
    bool HasSignature() const { return !signature.empty(); }
    bool IsSignatureLine(std::size_t number) const;
};

// The writer's signature among the draft's unquoted lines: the lines of `setSignature` (the
// signature the settings keep) wherever they stand, and the closing block of the writer's part.
OwnLines FindOwnLines(std::string_view text, std::optional<std::string_view> setSignature);

}  // namespace tabiro
