// Pure rules of the panel: the colour preview and the captions that follow the modifier keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tabiro {

// The colour that "r,g,b" or a six-digit hexadecimal text ("#FF8000") names, as a 24-bit value
// with red in the low byte; nullopt when the text leaves the preview as it is.
std::optional<std::uint32_t> PreviewColour(std::string_view text);

struct PanelCaptions {
    std::string_view pasteButton;  // UTF-8; empty: left as it is
    bool pasteInMaroon;
    std::string_view indent;
    std::string_view outdent;
};
PanelCaptions CaptionsForKeys(bool shift, bool ctrl);

struct LineDeletionCaptions {
    std::string_view before;
    std::string_view after;
};
LineDeletionCaptions LineDeletionCaptionsForKeys(bool shift);

}  // namespace tabiro
