#include "settings/settings.h"

#include <gtest/gtest.h>

#include "settings/reply_settings.h"
#include "text/cp932.h"

namespace tabiro {
namespace {

std::string NameOf(const SettingValue& v) { return std::string(kSettingsKeys[v.key].name); }

TEST(ParseSettings, FollowsTheFileRules) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::pair<std::string, std::string>> expected;
    };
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
        "ReflowWidth=70\r\nReflowHang=0\r\n"
        "QuoteDepth=2\r\nReplyName=\r\nReplyCompany=\r\nReplySignature=\r\nReplyStyle=0\r\n"
        "SendCheckKinds=mail-unsafe,width,mixed,personal,honorific,frame,quotation\r\n"
        "SendCheckFixQuoted=0\r\n"
        "HistoryLimitMB=100\r\n" +
        SjisFromUtf8("ReplyAttribution=%Y年%m月%d日(%a) %H:%M、%n 様 <%e> からのメール:\r\n")));
    // What is written reads back as it was; the characters beyond the code page and the recent
    // files only when there are some.
    values.back() = "F0FA=1F600";
    for (const std::string_view key : kRecentFileKeys) {
        values[SettingIndex(key)] = "file:///home/user/%E4%B8%80" + std::string(key) + ".txt";
    }
    const std::vector<SettingValue> read = ParseSettings(FormatSettings(values));
    ASSERT_EQ(read.size(), kSettingsKeys.size());
    for (std::size_t k = 0; k < read.size(); ++k) {
        EXPECT_EQ(read[k].key, k);
        EXPECT_EQ(read[k].value, values[k]);
    }
}

TEST(ReplySettings, ASignatureOfSeveralLinesIsOneLineOfTheFile) {
    const std::pair<const char*, const char*> cases[] = {
        {"--\r\nSato\r\nTEL 03", "--\\nSato\\nTEL 03"},
        {"C:\\temp\\n", "C:\\\\temp\\\\n"},  // a backslash before n is no line break
        {"a\r\n\r\n", "a\\n\\n"},
        {"", ""},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(JoinLinesForSettings(text), value) << text;
        EXPECT_EQ(SplitLinesFromSettings(value), text) << value;
    }
    const ReplySettings settings{"Sato", "Test", "--\\nSato", "1", "x", ""};
    const ReplyProfile profile = ProfileOf(settings);
    EXPECT_EQ(profile.signature, "--\r\nSato");
    EXPECT_TRUE(profile.formal);
    EXPECT_EQ(QuoteDepthOf(settings), 2);  // none in range: the default
    EXPECT_EQ(QuoteDepthOf({"", "", "", "0", "3", ""}), 3);
}

// Whatever a field holds stays on its own line of the file: no character of it ends the line or
// starts a key there, and it reads back as it was.
TEST(FieldForFile, NoCharacterOfAFieldEndsItsLine) {
    const std::u16string breakers[] = {u"\u2028", u"\u2029", u"\u0085", u"\r",          u"\n",
                                       u"\v",     u"\f",     u"\r\n",   u"\u240D\u240A"};
    for (const std::u16string& breaker : breakers) {
        const std::u16string field = u"a" + breaker + u"ServerHost=evil.example" + breaker + u"b";
        std::array<std::string, kSettingsKeys.size()> values;
        for (std::size_t k = 0; k < values.size(); ++k) values[k] = kSettingsKeys[k].defaultValue;
        cp932::ForeignChars foreign;
        const std::optional<std::string> stored = FieldForFile(field, foreign);
        ASSERT_TRUE(stored.has_value());
        for (const char c : *stored) {
            EXPECT_TRUE(c != '\r' && c != '\n' && c != '\v' && c != '\f') << int(c);
        }
        values[SettingIndex("txt_SOUSE1")] = *stored;
        values[kForeignCharactersKey] = foreign.Serialize();
        const std::vector<SettingValue> read = ParseSettings(FormatSettings(values));
        std::size_t hosts = 0;
        for (const SettingValue& v : read) {
            if (NameOf(v) == "ServerHost") {
                ++hosts;
                EXPECT_EQ(v.value, "");
            }
            if (NameOf(v) == "txt_SOUSE1") {
                const auto table = cp932::ForeignChars::Parse(values[kForeignCharactersKey]);
                ASSERT_TRUE(table.has_value());
                EXPECT_TRUE(FieldFromFile(v.value, *table) == field);
            }
        }
        EXPECT_EQ(hosts, 1u);
        std::size_t written = 0;  // a key written only with a value is left out when empty
        for (std::size_t k = 0; k < values.size(); ++k) {
            written += !(kSettingsKeys[k].writtenOnlyWithValue && values[k].empty());
        }
        EXPECT_EQ(read.size(), written);
    }
    // A file written before reads as it always did: a stand-in of a control byte, an emoji
    // under a user-defined code, a backslash kept as typed.
    const auto old = cp932::ForeignChars::Parse("F0FA=1F600");
    ASSERT_TRUE(old.has_value());
    EXPECT_TRUE(FieldFromFile("a\x0B\xF0\xFA\\n", *old) == u"a\u240B\U0001F600\\n");
    cp932::ForeignChars table;
    EXPECT_EQ(FieldForFile(u"\u3042\\n\t", table), "\x82\xA0\\n\t");  // as ever
    EXPECT_TRUE(table.empty());
}

// Every key of the table, whatever its value holds, stays one line of its own: neither the writer
// of a control's text nor that of a value kept without a control (a dialog's field) writes a line
// end, or a zero byte where the reading stops, and both read back as they were.
TEST(SettingsFile, NoValueOfAnyKeyAddsOrHidesAKey) {
    // With a zero and the stand-in of a zero byte, where a reader stops reading.
    const std::u16string breakers[] = {
        u"\u2028", u"\u2029", u"\u0085",           u"\r", u"\n", u"\v", u"\f", u"\r\n",
        u"\u2400", u"\u240A", std::u16string(1, 0)};
    for (const std::u16string& breaker : breakers) {
        // Starts with a font size, so that no kind of key turns it into its default.
        const std::u16string text =
            u"12" + breaker + u"ServerHost=evil.example" + breaker + u"UpdatePublicKey=RWQFAKE";
        for (std::size_t target = 0; target < kSettingsKeys.size(); ++target) {
            if (target == kForeignCharactersKey ||
                kSettingsKeys[target].kind == SettingKind::Check) {
                continue;  // the codes the others take; "1" or "0" from a check box
            }
            for (const bool kept : {false, true}) {
                SCOPED_TRACE(std::string(kSettingsKeys[target].name) + (kept ? " kept" : " field") +
                             " U+" + std::to_string(int(breaker.front())));
                const cp932::Encoded bytes = cp932::Encode(text);
                if (kept && bytes.error) continue;  // NEL: no dialog keeps it as Shift_JIS
                std::array<std::string, kSettingsKeys.size()> values;
                for (std::size_t k = 0; k < values.size(); ++k) {
                    values[k] = kSettingsKeys[k].defaultValue;
                }
                cp932::ForeignChars foreign;
                const std::optional<std::string> stored =
                    kept ? KeptForFile(bytes.bytes, foreign) : FieldForFile(text, foreign);
                ASSERT_TRUE(stored.has_value());
                values[target] = *stored;
                values[kForeignCharactersKey] = foreign.Serialize();

                const std::vector<SettingValue> read = ParseSettings(FormatSettings(values));
                std::vector<std::size_t> expectedKeys;  // one line each, in the table's order
                for (std::size_t k = 0; k < values.size(); ++k) {
                    if (!(kSettingsKeys[k].writtenOnlyWithValue && values[k].empty())) {
                        expectedKeys.push_back(k);
                    }
                }
                std::vector<std::size_t> readKeys;
                for (const SettingValue& v : read) readKeys.push_back(v.key);
                ASSERT_EQ(readKeys, expectedKeys);
                const auto table = cp932::ForeignChars::Parse(values[kForeignCharactersKey]);
                ASSERT_TRUE(table.has_value());
                for (const SettingValue& v : read) {
                    if (v.key != target) {
                        EXPECT_EQ(v.value, values[v.key]) << NameOf(v);
                    } else if (kept) {
                        EXPECT_EQ(KeptFromFile(v.value, *table), bytes.bytes);
                    } else {
                        EXPECT_TRUE(FieldFromFile(v.value, *table) == text);
                    }
                }
            }
        }
    }
    // Values written verbatim before read as they were, a signature's \n included.
    const cp932::ForeignChars none;
    for (const std::string value : {"\x8D\xB2\x93\xA1", "--\\nSato\\\\", "a\tb", "file:///a%0Ab"}) {
        EXPECT_EQ(KeptFromFile(value, none), value);
        cp932::ForeignChars table;
        EXPECT_EQ(KeptForFile(value, table), value);
        EXPECT_TRUE(table.empty());
    }
}

TEST(NormalizeFontSize, KeepsSevenToTwenty) {
    EXPECT_EQ(NormalizeFontSize("5"), "10");
    EXPECT_EQ(NormalizeFontSize("7"), "7");
    EXPECT_EQ(NormalizeFontSize("20pt"), "20pt");
    EXPECT_EQ(NormalizeFontSize("21"), "10");
    EXPECT_EQ(NormalizeFontSize(""), "10");
}

}  // namespace
}  // namespace tabiro
