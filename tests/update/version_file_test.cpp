#include "update/version_file.h"

#include <gtest/gtest.h>

#include "app/program_version.h"

namespace tabiro {
namespace {

TEST(ServerVersionValue, KeepsDigitsAndLaterPoints) {
    EXPECT_EQ(ServerVersionValue("1.03"), 1.03f);
    EXPECT_EQ(ServerVersionValue("v1.03"), 1.03f);
    EXPECT_EQ(ServerVersionValue(".5"), 5.0f);  // a point before any digit is dropped
    EXPECT_EQ(ServerVersionValue("abc"), std::nullopt);
    EXPECT_EQ(ServerVersionValue("1.0.2"), std::nullopt);
}

TEST(ReadVersionFile, ComparesLineOneWithTheProgramsVersion) {
    const float own = ComputeProgramVersion("1.0.2.0").value;  // 1.02 + 0.0005
    struct Case {
        const char* name;
        std::string body;
        bool newer;
    };
    const Case cases[] = {
        {"1.021", "1.021\r\nhttp://x.jp/a.lzh\r\n", true},
        {"1.1", "1.1\r\n", true},
        {"1.02", "1.02\r\n", false},
        {"1.020", "1.020\r\n", false},
        {"v1.03 is read", "v1.03\r\n", true},
        {"Ver 1.03 is too long", "Ver 1.03\r\n", false},
        {"no CR LF", "1.03", true},
        {"201 bytes", "1.03\r\n" + std::string(195, 'x'), false},
        {"200 bytes", "1.03\r\n" + std::string(194, 'x'), true},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadVersionFile(c.body, own).newer, c.newer) << c.name;
    }
}

TEST(ReadVersionFile, KeepsLineOneAndTheArchiveAddress) {
    const VersionFile file = ReadVersionFile("1.03\r\nhttps://x.jp/TbrDL.lzh\r\nnote\r\n", 1.0205f);
    EXPECT_EQ(file.serverVersionText, "1.03");
    EXPECT_EQ(file.archiveUrl, "https://x.jp/TbrDL.lzh");
    EXPECT_EQ(ReadVersionFile("1.03\r\nhttps://x.jp/no-crlf", 1.0205f).archiveUrl, std::nullopt);
    EXPECT_EQ(ReadVersionFile("1.03", 1.0205f).serverVersionText, "1.03");
}

}  // namespace
}  // namespace tabiro
