/*
 * Tests the layer that turns file bytes into UTF-16 text plus the TextForm they were read in,
 * meaning encoding, line end and byte-order mark, and turns text back into bytes for a given form.
 * Decoding detects the form. Encoding lists every character the target cannot hold, with its line,
 * rather than writing partial bytes. SaveFile and WriteFileAtomically then put the bytes on disk.
 * The tests require that decoding and re-encoding reproduce the input exactly, that every saved
 * encoding round-trips, and that saving keeps permissions and links and leaves no temporary file.
 */
#include "files/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "files/saving.h"
#include "io/file_io.h"
#include "text/utf8.h"

namespace tabiro::files {
namespace {

// Dereferences the conversion directly, because every literal passed to it is valid UTF-8.
std::u16string U16(std::string_view utf8) { return *utf8::ToUtf16(utf8); }

// One table of files, each read and then written back in the form it was read in.
struct DetectionCase {
    const char* name;
    // The exact file contents, which encoding back must reproduce byte for byte.
    std::string bytes;
    FileEncoding encoding;
    LineEnd lineEnd;
    // Whether a byte-order mark was found and must be written again.
    bool byteOrderMark;
    std::string text;  // UTF-8, '\n' between lines
};

// Plain ASCII and empty input are reported as UTF-8, and text with no line end defaults to LF.
// Bytes that no encoding accepts fall back to Shift_JIS, where each bad byte b becomes U+F700 + b
// (0x80 becomes U+F780), and encoding turns it back into b.
std::vector<DetectionCase> DetectionCases() {
    using E = FileEncoding;
    return {
        {"UTF-8 mark", "\xEF\xBB\xBF\xE3\x83\xA1\r\nx", E::Utf8, LineEnd::CrLf, true, "メ\nx"},
        {"UTF-16LE mark", std::string("\xFF\xFE\xE1\x30\n\0", 6), E::Utf16Le, LineEnd::Lf, true,
         "メ\n"},
        {"UTF-16BE mark", std::string("\xFE\xFF\x30\xE1", 4), E::Utf16Be, LineEnd::Lf, true, "メ"},
        {"UTF-8", "\xE3\x83\xA1\xE3\x83\xBC\xE3\x83\xAB\n", E::Utf8, LineEnd::Lf, false,
         "メール\n"},
        {"Shift_JIS", "\x83\x81\x81\x5B\x83\x8B\r\n\x96\x7B\r\n", E::ShiftJis, LineEnd::CrLf, false,
         "メール\n本\n"},
        {"EUC-JP", "\xA5\xE1\xA1\xBC\xA5\xEB\n\x8E\xB1", E::EucJp, LineEnd::Lf, false, "メール\nｱ"},
        {"ISO-2022-JP", "Re: \x1B$B%a!<%k\x1B(B\r\n", E::Iso2022Jp, LineEnd::CrLf, false,
         "Re: メール\n"},
        {"ISO-2022-JP ending in kanji", "\x1B$B%a!<%k\x1B(B", E::Iso2022Jp, LineEnd::Lf, false,
         "メール"},
        {"ASCII", "Dear all,\n", E::Utf8, LineEnd::Lf, false, "Dear all,\n"},
        // A CR alone inside lines ended by CR LF is a character of its line.
        {"a lone CR among CR LF", "a\r\nb\rc\r\n", E::Utf8, LineEnd::CrLf, false, "a\nb\rc\n"},
        {"empty", "", E::Utf8, LineEnd::Lf, false, ""},
        // Bytes that are no encoding's: read as Shift_JIS, the bad bytes as stand-ins.
        {"invalid bytes", "a\x80\xFF\n", E::ShiftJis, LineEnd::Lf, false, "a\uF780\uF7FF\n"},
    };
}

// DecodeText and DetectEncoding must agree on every case. Comparing by EncodingName prints
// readable names when a case fails. The re-encode must report nothing unfit and give identical
// bytes, so decoding must keep every detail, such as the final escape of ISO-2022-JP.
TEST(TextFile, DetectsEachEncodingAndWritesTheSameBytesBack) {
    for (const DetectionCase& c : DetectionCases()) {
        const DecodedText decoded = DecodeText(c.bytes);
        EXPECT_EQ(EncodingName(decoded.form.encoding), EncodingName(c.encoding)) << c.name;
        EXPECT_EQ(EncodingName(DetectEncoding(c.bytes)), EncodingName(c.encoding)) << c.name;
        EXPECT_EQ(decoded.form.lineEnd, c.lineEnd) << c.name;
        EXPECT_EQ(decoded.form.byteOrderMark, c.byteOrderMark) << c.name;
        EXPECT_EQ(utf8::FromUtf16(decoded.text), c.text) << c.name;
        const EncodedText again = EncodeText(decoded.text, decoded.form);
        EXPECT_TRUE(again.unfit.empty()) << c.name;
        EXPECT_EQ(again.bytes, c.bytes) << c.name;
    }
}

// Every encoding in kSavedEncodings must hold this whole text with nothing unfit.
TEST(TextFile, RoundTripsInEveryEncodingAndLineEnd) {
    const std::u16string text = U16("件名: 打ち合わせ\n\n山田様\n①～㈱ 高橋 end\n");
    for (const FileEncoding encoding : kSavedEncodings) {
        for (const LineEnd lineEnd : {LineEnd::Lf, LineEnd::CrLf}) {
            const TextForm form{encoding, lineEnd, false};
            const EncodedText encoded = EncodeText(text, form);
            const std::string name =
                std::string(EncodingName(encoding)) + " " + std::string(LineEndName(lineEnd));
            ASSERT_TRUE(encoded.unfit.empty()) << name;
            // With LF endings no CR LF pair may appear in the output.
            EXPECT_EQ(encoded.bytes.find(lineEnd == LineEnd::Lf ? "\r\n" : "x\n"),
                      std::string::npos)
                << name;
            const DecodedText decoded = DecodeText(encoded.bytes);
            // The detected form must match the one written, so detection must recognise each
            // encoding from this text without a byte-order mark.
            EXPECT_EQ(decoded.form, form) << name;
            EXPECT_EQ(utf8::FromUtf16(decoded.text), utf8::FromUtf16(text)) << name;
        }
    }
}

// Each Unfit pairs a whole code point, so characters beyond the BMP are not split into halves,
// with its 1-based line. A line with two unfit characters lists both in order.
TEST(TextFile, NamesEveryCharacterAnEncodingCannotHoldWithItsLine) {
    const std::u16string text = U16("a😀\nｶﾞ①\n髙\n𠮷 and 😀\ue000\n");
    const std::pair<FileEncoding, std::vector<Unfit>> cases[] = {
        {FileEncoding::Utf8, {}},
        {FileEncoding::ShiftJis, {{U'😀', 1}, {U'𠮷', 4}}},
        {FileEncoding::EucJp, {{U'😀', 1}, {U'髙', 3}, {U'𠮷', 4}, {U'\ue000', 4}}},
        {FileEncoding::Iso2022Jp,
         {{U'😀', 1}, {U'ｶ', 2}, {U'ﾞ', 2}, {U'髙', 3}, {U'𠮷', 4}, {U'\ue000', 4}}},
    };
    for (const auto& [encoding, unfit] : cases) {
        const EncodedText encoded = EncodeText(text, {encoding, LineEnd::CrLf, false});
        EXPECT_EQ(encoded.unfit, unfit) << EncodingName(encoding);
        // Whenever anything is unfit, no bytes are produced at all.
        EXPECT_EQ(encoded.bytes.empty(), !unfit.empty()) << EncodingName(encoding);
    }
}

// Saved in a Japanese encoding, a character the code page writes under another's code takes
// that code, as every Japanese mail and editor writes it, instead of being refused.
TEST(TextFile, WritesTheJapaneseFormOfVariants) {
    // Each of these characters must encode with nothing unfit into exactly the bytes below, and ¥
    // becomes the single backslash byte in both encodings.
    const std::u16string text = U16("10時〜12時 ¥100 −5\n");
    const std::pair<FileEncoding, std::string> cases[] = {
        {FileEncoding::ShiftJis,
         "10\x8E\x9E\x81\x60"
         "12\x8E\x9E \\100 \x81\x7C"
         "5\r\n"},
        {FileEncoding::EucJp,
         "10\xBB\xFE\xA1\xC1"
         "12\xBB\xFE \\100 \xA1\xDD"
         "5\r\n"},
    };
    for (const auto& [encoding, bytes] : cases) {
        const EncodedText encoded = EncodeText(text, {encoding, LineEnd::CrLf, false});
        EXPECT_TRUE(encoded.unfit.empty()) << EncodingName(encoding);
        EXPECT_EQ(encoded.bytes, bytes) << EncodingName(encoding);
    }
}

// Older JIS mail switches back with ESC ( J (JIS X 0201 Roman), which reads as ASCII.
TEST(TextFile, ReadsIso2022JpThatReturnsToRomanLetters) {
    // Detection must still pick ISO-2022-JP when the escapes return with ESC ( J instead of ESC (
    // B.
    const std::string jis = "\x1B$B%a!<%k\x1B(J Re\n\x1B$B%a\x1B(J\n";
    EXPECT_EQ(DecodeAs(jis, FileEncoding::Iso2022Jp), U16("メール Re\nメ\n"));
    EXPECT_EQ(EncodingName(DetectEncoding(jis)), EncodingName(FileEncoding::Iso2022Jp));
}

// DecodeAs returns nothing when the bytes are not valid in the named encoding, but Shift_JIS
// decoding never fails and maps bad bytes into U+F7xx. ParseEncodingName accepts any case and
// hyphen spelling of a known name and returns nothing for an unknown one.
TEST(TextFile, ReadsAsAGivenEncodingOrSaysItIsNot) {
    EXPECT_EQ(DecodeAs("\xA5\xE1", FileEncoding::EucJp), U16("メ"));
    EXPECT_FALSE(DecodeAs("\x8F\xB0\xA1", FileEncoding::EucJp));  // JIS X 0212
    EXPECT_FALSE(DecodeAs("\x1B$B%", FileEncoding::Iso2022Jp));   // a pair cut short
    EXPECT_FALSE(DecodeAs("\xE3\x83", FileEncoding::Utf8));
    EXPECT_EQ(DecodeAs("\xE3\x83\x80", FileEncoding::ShiftJis), U16("繝\uF780"));
    EXPECT_EQ(ParseEncodingName("shift-jis"), FileEncoding::ShiftJis);
    EXPECT_EQ(ParseEncodingName("EUCJP"), FileEncoding::EucJp);
    EXPECT_EQ(ParseEncodingName("utf8"), FileEncoding::Utf8);
    EXPECT_FALSE(ParseEncodingName("latin1"));
}

class SaveFileTest : public ::testing::Test {
  protected:
    // Each process gets its own folder, cleared first, so leftovers from an earlier run cannot
    // change the directory counts the tests check.
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("tabiro_save_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    static mode_t Mode(const std::filesystem::path& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        // Keeps the permission bits together with setuid, setgid and sticky. The zeroed stat gives
        // 0 if the call fails.
        return info.st_mode & 07777;
    }
    std::filesystem::path folder_;
};

// The steps run in order: an existing file keeps mode 0640, and a save through a symlink writes
// the target and keeps the link. A new file gets 0666 with the umask removed, so 0666 & ~027 =
// 0640. Exactly three entries (mail, link, fresh) show that no temporary file is left. A missing
// parent folder makes the save fail.
TEST_F(SaveFileTest, KeepsPermissionsAndLinksAndLeavesNothingBehind) {
    const auto mail = folder_ / "mail.txt";
    ASSERT_TRUE(WriteFileAtomically(mail, "old").Ok());
    ::chmod(mail.c_str(), 0640);
    ASSERT_TRUE(SaveFile(mail, "new").Ok());
    EXPECT_EQ(ReadWholeFile(mail), "new");
    EXPECT_EQ(Mode(mail), 0640u);

    const auto link = folder_ / "link.txt";
    std::filesystem::create_symlink(mail, link);
    ASSERT_TRUE(SaveFile(link, "through the link").Ok());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(mail), "through the link");
    EXPECT_EQ(Mode(mail), 0640u);

    // umask returns the previous mask so that it can be put back after this one save.
    const mode_t mask = ::umask(027);
    const auto fresh = folder_ / "fresh.txt";
    ASSERT_TRUE(SaveFile(fresh, "x").Ok());
    ::umask(mask);
    EXPECT_EQ(Mode(fresh), 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                            std::filesystem::directory_iterator()),
              3);

    EXPECT_FALSE(SaveFile(folder_ / "missing" / "x.txt", "x").Ok());
}

// A save that fails after its temporary was made (here the rename onto a folder) removes it.
TEST_F(SaveFileTest, AFailedSaveLeavesNoTemporary) {
    // A non-empty folder at the target path makes the final rename fail.
    const auto taken = folder_ / "taken";
    std::filesystem::create_directories(taken / "inside");
    EXPECT_FALSE(SaveFile(taken, "text").Ok());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"taken"});
}

}  // namespace
}  // namespace tabiro::files
