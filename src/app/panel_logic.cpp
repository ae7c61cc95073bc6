/*
 * Turns the colour field's text and the held modifier keys into what the panel shows: a 24-bit
 * colour with red in the low byte, and the captions of the paste, indent and line-deletion
 * buttons. The functions keep no state, so the timer handlers can call them on every tick.
 */
#include "app/panel_logic.h"

#include <string>

#include "text/sjis.h"

namespace tabiro {

std::optional<std::uint32_t> PreviewColour(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (SjisPos(text, ",", 0) != 0) {
        // With a comma, "300,128,0" gives r 44 (300 & 0xFF), g 128 and b 0, which is 0x00802C.
        const auto r = static_cast<std::uint32_t>(ValInt(CutToken(",", text))) & 0xFF;
        const auto g = static_cast<std::uint32_t>(ValInt(CutToken(",", text))) & 0xFF;
        const auto b = static_cast<std::uint32_t>(ValInt(text)) & 0xFF;
        return r | (g << 8) | (b << 16);
    }
    // Only the raw length is checked here, and non-hex characters are dropped next. So "#FF8000"
    // keeps "FF8000", which is reordered below to "0080FF", or 0x0080FF.
    if (text.size() < 6) return std::nullopt;
    std::string hex;
    for (char c : text) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) {
            hex.push_back(c);
        }
    }
    // Web notation is red, green, blue from the left; the value wants red in the low byte.
    const std::string value = std::string(RightStr(hex, 2)) +
                              (hex.size() > 2 ? hex.substr(2, 2) : std::string()) +
                              std::string(LeftStr(hex, 2));
    // Text of six or more characters with no hex digit in it ends here as black.
    if (value.empty()) return 0u;
    return static_cast<std::uint32_t>(std::stoul(value, nullptr, 16)) & 0xFFFFFF;
}

PanelCaptions CaptionsForKeys(bool shift, bool ctrl) {
    if (!shift) return {"貼り付", false, "+TAB", "-TAB"};
    if (ctrl) return {"消　去", true, "+SP4", "-SP4"};
    return {"", false, "+SP4", "-SP4"};
}

LineDeletionCaptions LineDeletionCaptionsForKeys(bool shift) {
    if (shift) return {"を含む行の以前削除", "を含む行の以後削除"};
    return {"を含まない以前削除", "を含まない以後削除"};
}

}  // namespace tabiro
