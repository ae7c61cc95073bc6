// Unpacking update archives: what a good archive holds arrives with safe modes; an archive with
// any entry that could reach outside the folder unpacks nothing.
#include "update/archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "../scratch_folder.h"
#include "io/file_io.h"
#include "lha_writer.h"

namespace fs = std::filesystem;

namespace tabiro {
namespace {

using testing::LhaEntry;
using testing::MakeLhaArchive;

// Each test gets a fresh root holding the program folder to unpack into and a sibling outside
// folder that must stay empty. TearDown removes the whole root.
class ArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = FreshScratchFolder("tabiro-archive");
        fs::create_directories(destination_ = root_ / "program");
        fs::create_directories(outside_ = root_ / "outside");
    }
    void TearDown() override { fs::remove_all(root_); }

    // The archive is written into root_, not into destination_, so it never appears in a listing
    // of what was unpacked.
    ExtractResult Extract(const std::string& archiveBytes) {
        const fs::path archive = root_ / "TbrDL.lzh";
        std::ofstream(archive, std::ios::binary) << archiveBytes;
        return ExtractArchive(archive, destination_);
    }
    // Everything below a folder, as relative paths.
    static std::vector<std::string> Listing(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& item : fs::recursive_directory_iterator(folder)) {
            names.push_back(fs::relative(item.path(), folder).string());
        }
        // Sorting makes the comparison independent of the order in which the directory is walked.
        std::sort(names.begin(), names.end());
        return names;
    }
    // lstat reports a link's own mode, not its target's. The 07777 mask keeps the permission,
    // set-ID and sticky bits and drops the file type.
    static unsigned Mode(const fs::path& path) {
        struct stat info {};
        ::lstat(path.c_str(), &info);
        return info.st_mode & 07777;
    }

    fs::path root_, destination_, outside_;
};

TEST_F(ArchiveTest, GoodArchiveUnpacksFilesAndFoldersWithSafeModes) {
    const std::string updater = "#!/bin/sh\necho updating\n";
    // The entry with a folder and no name makes only the folder "help/deep".
    ASSERT_EQ(Extract(MakeLhaArchive({
                  {"", "TbrDL.exe", updater, 0104777},  // set-user-ID and world-writable asked
                  {"help/", "index.htm", "<html></html>", 0100666},
                  {"help/deep/", "", "", 040755},
                  {"", "ReadMe.txt", "read me\r\n", 0100600},
              })),
              kExtracted);
    EXPECT_EQ(Listing(destination_), (std::vector<std::string>{"ReadMe.txt", "TbrDL.exe", "help",
                                                               "help/deep", "help/index.htm"}));
    EXPECT_EQ(ReadWholeFile(destination_ / "TbrDL.exe"), updater);
    // The modes that were asked for are not kept. The executable ends as 0755, without set-user-ID
    // or world write, and the other files end as 0644, even the one that asked for 0600.
    EXPECT_EQ(Mode(destination_ / "TbrDL.exe"), 0755u);
    EXPECT_EQ(Mode(destination_ / "help/index.htm"), 0644u);
    EXPECT_EQ(Mode(destination_ / "ReadMe.txt"), 0644u);
}

TEST_F(ArchiveTest, UnsafeEntriesUnpackNothing) {
    const LhaEntry good{"", "TbrDL.exe", "#!/bin/sh\n", 0100755};
    struct Case {
        const char* what;
        LhaEntry entry;
    };
    // The folder field is a directory path, so it ends with a slash, like "help/".
    const std::string outsideName = outside_.string() + "/";
    const Case cases[] = {
        {"a parent folder", {"../outside/", "evil.txt", "x"}},
        {"a parent folder in the file name", {"", "../outside/evil.txt", "x"}},
        {"an absolute file name", {"", outside_.string() + "/evil.txt", "x"}},
        {"a parent folder inside the path", {"help/../../outside/", "evil.txt", "x"}},
        {"an absolute path", {outsideName, "evil.txt", "x"}},
        {"a symbolic link", {"", "link", "", 0120777, outside_.string()}},
        {"a character device", {"", "tty", "", 020666}},
        {"a named pipe", {"", "fifo", "", 010644}},
        {"a file without a name", {"help/", "", "x", 0100644}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The destination is remade in each round, so a leftover from an earlier case can neither
        // hide nor fake a result.
        fs::remove_all(destination_);
        fs::create_directories(destination_);
        // The unsafe entry comes last, so a one-pass unpacker would already have written.
        EXPECT_EQ(Extract(MakeLhaArchive({good, c.entry})), kUnsafeOrDamaged);
        EXPECT_EQ(Listing(destination_), std::vector<std::string>{});
        // The outside folder must stay empty as well, so nothing was written through an escaping
        // path.
        EXPECT_EQ(Listing(outside_), std::vector<std::string>{});
    }
}

TEST_F(ArchiveTest, DamagedDataOrNoArchive) {
    std::string archive = MakeLhaArchive({{"", "TbrDL.exe", "#!/bin/sh\nexit 0\n", 0100755}});
    // The last byte is the archive's end mark, so size - 3 falls inside the file data.
    archive[archive.size() - 3] ^= 0x01;  // a byte of the data: the stored CRC no longer fits
    EXPECT_EQ(Extract(archive), kUnsafeOrDamaged);
    // Any text that is not an archive, such as an error page, is treated as damaged and writes
    // nothing.
    EXPECT_EQ(Extract("<html>404</html>"), kUnsafeOrDamaged);
    EXPECT_EQ(Listing(destination_), std::vector<std::string>{});
    // A missing archive file gets its own result, apart from a damaged one.
    EXPECT_EQ(ExtractArchive(root_ / "missing.lzh", destination_), kNoArchive);
}

TEST_F(ArchiveTest, LinkAtATargetNameIsReplacedNotFollowed) {
    // Links planted at the names the archive will write point into the outside folder.
    fs::create_symlink(outside_ / "victim.txt", destination_ / "TbrDL.exe");
    fs::create_directory_symlink(outside_, destination_ / "help");
    EXPECT_EQ(Extract(MakeLhaArchive({{"", "TbrDL.exe", "new", 0100755}})), kExtracted);
    // The link itself is replaced by a regular file, so the write never reaches its target.
    EXPECT_FALSE(fs::is_symlink(destination_ / "TbrDL.exe"));
    EXPECT_EQ(ReadWholeFile(destination_ / "TbrDL.exe"), "new");
    // A folder that is a link is not walked into.
    EXPECT_EQ(Extract(MakeLhaArchive({{"help/", "index.htm", "x", 0100644}})), kWriteFailed);
    EXPECT_EQ(Listing(outside_), std::vector<std::string>{});
}

}  // namespace
}  // namespace tabiro
