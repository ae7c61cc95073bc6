// Signatures made by the minisign tool, checked by the program: only a prehashed signature by
// the configured key, over these very bytes, naming this file and the announced version, passes.
#include "update/signature.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "minisign_fixture.h"

namespace fs = std::filesystem;

namespace tabiro {
namespace {

using testing::MakeMinisignKey;
using testing::MinisignKey;
using testing::SignWithMinisign;

// All tests in the suite share one scratch folder and two key pairs, so the minisign tool runs
// only once per key. The process id in the folder name keeps concurrent runs from sharing a
// folder.
class SignatureTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = fs::temp_directory_path() / ("tabiro-signature-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        releaseKey_ = MakeMinisignKey(folder_, "release");
        otherKey_ = MakeMinisignKey(folder_, "other");
    }
    // Removing the folder also deletes the secret key files.
    static void TearDownTestSuite() { fs::remove_all(folder_); }

    static fs::path WriteArchive(const std::string& bytes) {
        // Every call writes to the same name, so it replaces whatever archive a previous test or
        // case left behind.
        const fs::path archive = folder_ / "TbrDL.lzh";
        std::ofstream(archive, std::ios::binary) << bytes;
        return archive;
    }
    static SignatureCheck Verify(const fs::path& archive, const std::string& signature,
                                 const std::string& version = "1.03") {
        // The release key, the file name "TbrDL.lzh" and the default version 1.03 are the values
        // kComment names.
        return VerifyFile(archive, signature, {releaseKey_.publicKey, "TbrDL.lzh", version});
    }

    static inline fs::path folder_;
    static inline MinisignKey releaseKey_, otherKey_;
};

// The explicit length keeps the embedded NUL and the 0xFF byte: 7 + 1 + 5 + 1 = 14 bytes. Built
// from the literal alone, the string would stop at the NUL after 7 bytes.
const std::string kArchiveBytes = std::string("archive\0bytes\xFF", 14);
const std::string kComment = "timestamp:1765700000\tfile:TbrDL.lzh\tversion:1.03";

TEST_F(SignatureTest, GoodSignaturePasses) {
    const fs::path archive = WriteArchive(kArchiveBytes);
    EXPECT_EQ(Verify(archive, SignWithMinisign(releaseKey_, archive, kComment)),
              SignatureCheck::Good);
}

TEST_F(SignatureTest, EachFailureIsNamed) {
    const fs::path archive = WriteArchive(kArchiveBytes);
    // Every signature in this test is made while the archive holds kArchiveBytes. The cases
    // rewrite the archive only later, inside the loop.
    const std::string good = SignWithMinisign(releaseKey_, archive, kComment);
    std::string editedComment = good;
    // The edit keeps the length at 12 characters. The expected version for that case is 1.04, so
    // the comment it names matches, and the failure can only come from the comment no longer
    // matching its signature.
    editedComment.replace(editedComment.find("version:1.03"), 12, "version:1.04");

    struct Case {
        const char* what;
        std::string signature;
        std::string archiveBytes;
        std::string expectedVersion;
        SignatureCheck expected;
    };
    std::string changed = kArchiveBytes;
    // Byte 3 is 'h' (0x68); XOR with 0x20 gives 'H' (0x48). The length stays the same and one bit
    // differs from the signed bytes.
    changed[3] ^= 0x20;
    // Trusted comments are written with tabs in kComment and with spaces in the cases below, and
    // both forms are read. The "1.031" case requires the whole version field to match, not just a
    // prefix. An empty expected version must fail even when the signature is good.
    const std::vector<Case> cases = {
        {"a changed byte", good, changed, "1.03", SignatureCheck::ArchiveChanged},
        {"another key", SignWithMinisign(otherKey_, archive, kComment), kArchiveBytes, "1.03",
         SignatureCheck::OtherKey},
        {"a legacy signature", SignWithMinisign(releaseKey_, archive, kComment, true),
         kArchiveBytes, "1.03", SignatureCheck::UnsupportedAlgorithm},
        {"no signature", "", kArchiveBytes, "1.03", SignatureCheck::NoSignature},
        {"an error page", "<html><body>404 Not Found</body></html>\n", kArchiveBytes, "1.03",
         SignatureCheck::Malformed},
        {"an edited trusted comment", editedComment, kArchiveBytes, "1.04",
         SignatureCheck::CommentChanged},
        {"an older archive offered as newer",
         SignWithMinisign(releaseKey_, archive, "file:TbrDL.lzh version:1.02"), kArchiveBytes,
         "1.03", SignatureCheck::WrongVersion},
        {"a version that only begins alike",
         SignWithMinisign(releaseKey_, archive, "file:TbrDL.lzh version:1.031"), kArchiveBytes,
         "1.03", SignatureCheck::WrongVersion},
        {"no version announced", good, kArchiveBytes, "", SignatureCheck::WrongVersion},
        {"another file's signature",
         SignWithMinisign(releaseKey_, archive, "file:Other.lzh version:1.03"), kArchiveBytes,
         "1.03", SignatureCheck::WrongFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Verify(WriteArchive(c.archiveBytes), c.signature, c.expectedVersion), c.expected);
        // Every failure outcome must come with a non-empty reason text.
        EXPECT_FALSE(SignatureFailureReason(c.expected).empty());
    }
}

TEST_F(SignatureTest, KeySettingAndFileMustBeUsable) {
    const fs::path archive = WriteArchive(kArchiveBytes);
    const std::string good = SignWithMinisign(releaseKey_, archive, kComment);
    for (const std::string& key :
         std::vector<std::string>{"", "not base64!", "RWQ=", otherKey_.publicKey.substr(0, 40)}) {
        EXPECT_EQ(VerifyFile(archive, good, {key, "TbrDL.lzh", "1.03"}),
                  SignatureCheck::BadPublicKey)
            << key;
    }
    // A missing archive is reported as unreadable even though the signature is good.
    EXPECT_EQ(Verify(folder_ / "missing.lzh", good), SignatureCheck::ArchiveUnreadable);
    // Line ends written by another system do not matter.
    std::string crlf;
    // Every LF becomes CR LF, so a signature that was valid with LF endings must still verify.
    for (char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(Verify(archive, crlf), SignatureCheck::Good);
}

}  // namespace
}  // namespace tabiro
