#include "commands/change_preview.h"

#include <gtest/gtest.h>

#include "text/cp932.h"

namespace tabiro {
namespace {

std::string S(std::string_view utf8) { return SjisFromUtf8(utf8); }

// A block as "line: before -> after" with the marked parts in [ ].
std::string Shown(const PreviewBlock& b) {
    const auto marked = [](const std::string& s, std::size_t from, std::size_t to) {
        return cp932::DecodeToUtf8(s.substr(0, from)) + "[" +
               cp932::DecodeToUtf8(s.substr(from, to - from)) + "]" +
               cp932::DecodeToUtf8(s.substr(to));
    };
    return std::to_string(b.line) + ": " + marked(b.before, b.beforeMarkStart, b.beforeMarkEnd) +
           " -> " + marked(b.after, b.afterMarkStart, b.afterMarkEnd);
}

std::vector<std::string> Preview(std::string_view before, std::string_view after) {
    std::vector<std::string> shown;
    for (const PreviewBlock& b : PreviewChanges(S(before), S(after))) shown.push_back(Shown(b));
    return shown;
}

TEST(ChangePreview, ChangedLinesWithTheirChangedCharacters) {
    EXPECT_EQ(Preview("a\r\n山田部長様\r\nb\r\n各位様です\r\nc\r\n",
                      "a\r\n山田部長\r\nb\r\n各位です\r\nc\r\n"),
              (std::vector<std::string>{"2: 山田部長[様] -> 山田部長[]",
                                        "4: 各位[様]です -> 各位[]です"}));
    // Characters sharing a lead byte are marked whole: 様 (976C) and 容 (9765).
    EXPECT_EQ(Preview("様\r\n", "容\r\n"), (std::vector<std::string>{"1: [様] -> [容]"}));
    // A reflow: one line becomes two.
    EXPECT_EQ(Preview("x\r\nあいうえお\r\ny\r\n", "x\r\nあいう\r\nえお\r\ny\r\n"),
              (std::vector<std::string>{"2: あいう[]えお -> あいう[\r\n]えお"}));
    EXPECT_EQ(Preview("a\r\n", "a\r\n"), std::vector<std::string>{});
    // Neighbouring lines changed in place are marked each on its own.
    EXPECT_EQ(Preview("x\r\n①と\r\nｶﾞ\r\ny\r\n", "x\r\n(1)と\r\nガ\r\ny\r\n"),
              (std::vector<std::string>{"2: [①]と -> [(1)]と", "3: [ｶﾞ] -> [ガ]"}));
    // Fixes in place, then a reflow just below them.
    EXPECT_EQ(Preview("①\r\nあいうえお\r\n\r\n", "(1)\r\nあいう\r\nえお\r\n\r\n"),
              (std::vector<std::string>{"1: [①] -> [(1)]", "2: あいう[]えお -> あいう[\r\n]えお"}));
}

}  // namespace
}  // namespace tabiro
