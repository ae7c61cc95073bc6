/*
 * Checks the panel's pure helpers without a window: colour parsing for the preview, button
 * captions chosen from the Shift and Ctrl state, the command line taken from a desktop entry, and
 * line-break normalisation to CR LF.
 */
#include "app/panel_logic.h"

#include <gtest/gtest.h>

#include "program/desktop_entry.h"
#include "text/lines.h"

namespace tabiro {
namespace {

TEST(PreviewColour, ReadsBothNotations) {
    // The result keeps red in the low byte, so "255,128,0" and "#FF8000" both give 0x0080FF; "1,2"
    // shows a missing blue as zero, and 300 comes out as 44, which is 300 minus 256.
    const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
        {"255,128,0", 0x0080FF}, {"0,0,255", 0xFF0000}, {"300,0,0", 44},    {"#FF8000", 0x0080FF},
        {"#00FF00", 0x00FF00},   {"abc", std::nullopt}, {"", std::nullopt}, {"1,2", 0x000201},
        {"zzzzzz", 0},           {"#0000FF", 0xFF0000},
    };
    for (const auto& [text, colour] : cases) EXPECT_EQ(PreviewColour(text), colour) << text;
}

TEST(CaptionsForKeys, FollowShiftAndCtrl) {
    EXPECT_EQ(CaptionsForKeys(false, false).pasteButton, "貼り付");
    EXPECT_EQ(CaptionsForKeys(false, true).pasteButton, "貼り付");
    EXPECT_EQ(CaptionsForKeys(true, true).pasteButton, "消　去");
    EXPECT_TRUE(CaptionsForKeys(true, true).pasteInMaroon);
    EXPECT_TRUE(CaptionsForKeys(true, false).pasteButton.empty());  // left as it was
    EXPECT_EQ(CaptionsForKeys(true, false).indent, "+SP4");
    EXPECT_EQ(CaptionsForKeys(false, true).outdent, "-TAB");
    EXPECT_EQ(LineDeletionCaptionsForKeys(true).before, "を含む行の以前削除");
    EXPECT_EQ(LineDeletionCaptionsForKeys(false).after, "を含まない以後削除");
}

TEST(ExecWithoutFile, DropsTheFieldCodes) {
    EXPECT_EQ(ExecWithoutFile("[Desktop Entry]\nName=Editor\nExec=gedit %U\n"),
              (std::vector<std::string>{"gedit"}));
    EXPECT_EQ(ExecWithoutFile("[Desktop Entry]\r\nExec=\"/opt/my editor/run\" --new-window %f\r\n"),
              (std::vector<std::string>{"/opt/my editor/run", "--new-window"}));
    // Only the Exec of the [Desktop Entry] group counts, and an Exec made only of field codes
    // gives no command.
    EXPECT_EQ(ExecWithoutFile("[Desktop Action new]\nExec=other\n[Desktop Entry]\nExec=kate -b %F"),
              (std::vector<std::string>{"kate", "-b"}));
    EXPECT_EQ(ExecWithoutFile("[Desktop Entry]\nName=x\n"), std::nullopt);
    EXPECT_EQ(ExecWithoutFile("[Desktop Entry]\nExec=%F\n"), std::nullopt);
}

TEST(ToCrLf, GivesLoneBreaksTheirPartner) {
    // The lone "\n\r" at the end is two breaks, so it becomes two CR LF pairs.
    EXPECT_EQ(ToCrLf("a\rb\nc\r\nd\n\r"), "a\r\nb\r\nc\r\nd\r\n\r\n");
    EXPECT_EQ(ToCrLf(""), "");
}

}  // namespace
}  // namespace tabiro
