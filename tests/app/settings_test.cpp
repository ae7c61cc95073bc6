/*
 * Checks the settings reader and writer against each other. ParseSettings turns file content into
 * values whose key is an index into kSettingsKeys. FormatSettings writes one line per key in table
 * order, each ending in CR LF. The round trip in the second test ties the two together.
 * NormalizeFontSize keeps a size only when its leading number lies from 7 to 20, and otherwise
 * gives "10".
 */
#include "app/settings.h"

#include <gtest/gtest.h>

namespace tabiro {
namespace {

// Turns the key index back into its table name, so each case can list what it expects as plain
// name and value strings.
std::string NameOf(const SettingValue& v) { return std::string(kSettingsKeys[v.key].name); }

TEST(ParseSettings, FollowsTheFileRules) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    // Results come in file order and a repeated key gives one entry per line, so picking the later
    // one is left to the caller. A lone LF ends no line, so everything after it joins the value.
    const Case cases[] = {
        {"one check", "chkCRLF=0\r\n", {{"chkCRLF", "0"}}},
        {"other check values ignored", "chk_Esc3=yes\r\n", {}},
        {"font size out of range", "cmbSize=30\r\n", {{"cmbSize", "10"}}},
        {"empty value", "txt_SOUSE1=\r\n", {{"txt_SOUSE1", ""}}},
        {"any byte after the key", "txt_SOUSE1:abc\r\n", {{"txt_SOUSE1", "abc"}}},
        {"value with =", "txt_CHANGE2=a=b\r\n", {{"txt_CHANGE2", "a=b"}}},
        {"later lines win", "txtScan=a\r\ntxtScan=b\r\n", {{"txtScan", "a"}, {"txtScan", "b"}}},
        {"LF only is one line", "txtScan=a\nchkCRLF=0\n", {{"txtScan", "a\nchkCRLF=0\n"}}},
        {"unknown and indented lines", "other=1\r\n txtScan=a\r\n\r\n", {}},
        {"up to the first zero byte",
         std::string("txtScan=a\0\r\nchkCRLF=0\r\n", 24),
         {{"txtScan", "a"}}},
        {"key alone", "txtScan", {{"txtScan", ""}}},
        {"no final CR LF", "ReadMe=1", {{"ReadMe", "1"}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> got;
        for (const SettingValue& v : ParseSettings(c.content)) got.emplace_back(NameOf(v), v.value);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(FormatSettings, WritesEveryKeyInOrder) {
    // Starting from each key's default makes the expected text the file a fresh install would
    // write.
    std::array<std::string, kSettingsKeys.size()> values;
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = kSettingsKeys[k].defaultValue;
    const std::string content = FormatSettings(values);
    EXPECT_TRUE(
        content.starts_with("ReadMe=\r\nchk_AddAll=1\r\nchkCRLF=1\r\ntxt_DelGyoBubun=\r\n"));
    EXPECT_TRUE(content.ends_with(
        "cmbSize=10\r\nchk_Esc1=0\r\nchk_Esc2=0\r\nchk_Esc3=0\r\n"
        "chk_Esc4=0\r\nchk_Esc5=0\r\nchk_Esc6=0\r\nchk_Esc7=0\r\n"
        "ServerHost=\r\n"
        "UpdatePublicKey=RWTxvEHvF33Serze7nQLYl/CEqVOuIGNrM/D/LRcAtnY3mzoct241FRq\r\n"
        "ReflowWidth=70\r\n"
        "HistoryLimitMB=100\r\n"));
    // What is written reads back as it was; the characters beyond the code page only when a
    // field holds one.
    values.back() = "F0FA=1F600";
    const std::vector<SettingValue> read = ParseSettings(FormatSettings(values));
    // Every key comes back once, in index order, so the index and the value can be checked
    // position by position.
    ASSERT_EQ(read.size(), kSettingsKeys.size());
    for (std::size_t k = 0; k < read.size(); ++k) {
        EXPECT_EQ(read[k].key, k);
        EXPECT_EQ(read[k].value, values[k]);
    }
}

// 5, 21 and an empty string fall back to "10", while 7 stays, so both bounds are inclusive; "20pt"
// is kept as given.
TEST(NormalizeFontSize, KeepsSevenToTwenty) {
    EXPECT_EQ(NormalizeFontSize("5"), "10");
    EXPECT_EQ(NormalizeFontSize("7"), "7");
    EXPECT_EQ(NormalizeFontSize("20pt"), "20pt");
    EXPECT_EQ(NormalizeFontSize("21"), "10");
    EXPECT_EQ(NormalizeFontSize(""), "10");
}

}  // namespace
}  // namespace tabiro
