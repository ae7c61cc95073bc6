/*
 * Checks ShellLinkTarget, which reads the local base path out of shell link bytes, and
 * ResolveDroppedPath, which follows link files on disk to what they point at. The bytes come from
 * the fixture's ShellLinkBytes, so damaged input is made by cutting or changing a known-good link.
 */
#include "program/shell_link.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "shell_link_fixture.h"

namespace fs = std::filesystem;

namespace tabiro {
namespace {

TEST(ShellLinkTarget, ReadsTheLocalBasePath) {
    EXPECT_EQ(ShellLinkTarget(testing::ShellLinkBytes("/tmp/a.txt")), "/tmp/a.txt");
    EXPECT_EQ(ShellLinkTarget(testing::ShellLinkBytes("/tmp/a.txt", false)), "/tmp/a.txt");
    // 日本.txt in the system code page, and the UTF-16 copy preferred when present.
    EXPECT_EQ(ShellLinkTarget(testing::ShellLinkBytes("/tmp/\x93\xFA\x96\x7B.txt")),
              "/tmp/日本.txt");
    EXPECT_EQ(ShellLinkTarget(testing::ShellLinkBytes("/tmp/x", true, u"/tmp/\u65E5\u672C")),
              "/tmp/日本");
}

TEST(ShellLinkTarget, RefusesDamagedLinksWithoutReadingPastTheEnd) {
    const std::string good = testing::ShellLinkBytes("/tmp/a.txt");
    EXPECT_EQ(ShellLinkTarget(""), std::nullopt);
    EXPECT_EQ(ShellLinkTarget("not a link at all, just some text"), std::nullopt);
    // Each prefix at least six bytes shorter than the link lacks the terminal block and the two
    // closing nulls of the link info, and each must be refused.
    for (std::size_t cut = 0; cut + 5 < good.size(); ++cut) {
        EXPECT_EQ(ShellLinkTarget(std::string_view(good).substr(0, cut)), std::nullopt) << cut;
    }
    std::string noPath = good;
    // Byte 0x14 starts the link flags, after the 4-byte header size and the 16-byte class ID; 0x1
    // keeps the ID list flag and clears 0x2, the link-info flag.
    noPath[0x14] = 0x1;  // no link info
    EXPECT_EQ(ShellLinkTarget(noPath), std::nullopt);
}

class ResolveDroppedPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("tabiro-lnk-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "folder");
        std::ofstream(root_ / "text.txt") << "x";
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(ResolveDroppedPathTest, FollowsChainsAndStopsAtLoops) {
    testing::WriteShellLink(root_ / "one.lnk", (root_ / "text.txt").string());
    // The upper-case extension is still followed, so two.LNK resolves through one.lnk to text.txt.
    testing::WriteShellLink(root_ / "two.LNK", (root_ / "one.lnk").string());
    testing::WriteShellLink(root_ / "a.lnk", (root_ / "b.lnk").string());
    testing::WriteShellLink(root_ / "b.lnk", (root_ / "a.lnk").string());
    std::ofstream(root_ / "broken.lnk") << "garbage";
    fs::create_directories(root_ / "dir.lnk");

    EXPECT_EQ(ResolveDroppedPath(root_ / "two.LNK"), root_ / "text.txt");
    // a.lnk and b.lnk point at each other, so resolving gives up instead of looping.
    EXPECT_EQ(ResolveDroppedPath(root_ / "a.lnk"), std::nullopt);
    EXPECT_EQ(ResolveDroppedPath(root_ / "broken.lnk"), std::nullopt);
    // A folder named like a link, a plain folder and a missing file come back unchanged, whereas
    // an unreadable link file gives nullopt.
    EXPECT_EQ(ResolveDroppedPath(root_ / "dir.lnk"), root_ / "dir.lnk");
    EXPECT_EQ(ResolveDroppedPath(root_ / "folder"), root_ / "folder");
    EXPECT_EQ(ResolveDroppedPath(root_ / "missing.txt"), root_ / "missing.txt");
}

}  // namespace
}  // namespace tabiro
