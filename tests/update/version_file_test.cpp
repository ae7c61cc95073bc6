/*
 * Checks that the program's version number and its texts are the same under a locale whose decimal
 * point is a comma. It also checks how ServerVersionValue reads digits and points, and how
 * ReadVersionFile compares line one with the program's value and keeps line one and the archive
 * address. DecimalCommaLocale builds the locale with localedef in a temp folder, points LOCPATH at
 * it and switches the C locale until it is destroyed.
 */
#include "update/version_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "program/program_version.h"

namespace tabiro {
namespace {

// A locale that writes decimals with a comma, made with localedef in a scratch folder, in force
// for the life of the object.
class DecimalCommaLocale {
  public:
    DecimalCommaLocale() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("tabiro-locale-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        // localedef's error output is discarded. made_ records whether it succeeded.
        const std::string make =
            "localedef -i de_DE -f UTF-8 " + (folder_ / "de_DE.UTF-8").string() + " 2>/dev/null";
        made_ = std::system(make.c_str()) == 0;
        ::setenv("LOCPATH", folder_.c_str(), 1);
        active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~DecimalCommaLocale() {
        // The C locale is restored before the folder is deleted, so later tests run with a point.
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
        std::filesystem::remove_all(folder_);
    }
    // The decimal point must really be ','. Otherwise the test fails with the message at 630
    // instead of passing under a locale that uses a point.
    bool Active() const { return made_ && active_ && *std::localeconv()->decimal_point == ','; }

  private:
    std::filesystem::path folder_;
    bool made_ = false;
    bool active_ = false;
};

TEST(VersionNumbers, AreTheSameUnderADecimalCommaLocale) {
    const DecimalCommaLocale comma;
    ASSERT_TRUE(comma.Active()) << "localedef could not make de_DE.UTF-8";
    const ProgramVersionInfo info = ComputeProgramVersion("1.0.0.0");
    // Both texts must use a point even though the current locale writes a comma.
    EXPECT_EQ(info.decimal, "1.00049996376038");
    EXPECT_EQ(info.label, "1.00");
    EXPECT_EQ(ServerVersionValue("1.03"), 1.03f);
    EXPECT_TRUE(ReadVersionFile("1.03\r\n", info.value).newer);
}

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
    // These bodies are compared with own = 1.0205: 1.020 is lower and 1.021 is higher. The size
    // cases are 6 + 195 = 201 bytes, which is refused, and 6 + 194 = 200 bytes, which is read.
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
    // A second line that does not end in CR LF yields no archive address, but line one is kept
    // even without CR LF.
    EXPECT_EQ(ReadVersionFile("1.03\r\nhttps://x.jp/no-crlf", 1.0205f).archiveUrl, std::nullopt);
    EXPECT_EQ(ReadVersionFile("1.03", 1.0205f).serverVersionText, "1.03");
}

}  // namespace
}  // namespace tabiro
