#include "io/file_io.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../scratch_folder.h"
#include "io/private_folders.h"

namespace fs = std::filesystem;

namespace tabiro {
namespace {

class FileIoTest : public ::testing::Test {
  protected:
    void SetUp() override { folder_ = FreshScratchFolder("tabiro-io"); }
    void TearDown() override { fs::remove_all(folder_); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static unsigned Mode(const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    }

    fs::path folder_;
};

// Two windows closing at once write the same file: a reader must only ever see one writer's
// whole text, never an empty or a spliced file.
TEST_F(FileIoTest, TwoWritersAtOnceNeverSpliceTheFile) {
    const fs::path file = folder_ / "tabiro.ini";
    const std::string a(1 << 16, 'a');
    const std::string b(1 << 16, 'b');
    ASSERT_TRUE(WriteFileAtomically(file, a).Ok());
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    const auto writer = [&](const std::string& text) {
        for (int n = 0; n < 300; ++n) {
            if (!WriteFileAtomically(file, text).Ok()) ++failures;
        }
    };
    std::thread first(writer, a);
    std::thread second(writer, b);
    std::thread stopper([&] {
        first.join();
        second.join();
        done = true;
    });
    int damaged = 0;
    int reads = 0;
    while (!done) {
        const std::optional<std::string> seen = ReadWholeFile(file);
        ++reads;
        if (!seen || (*seen != a && *seen != b)) ++damaged;
    }
    stopper.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(damaged, 0) << "of " << reads << " reads";
    EXPECT_EQ(Names(), std::vector<std::string>{"tabiro.ini"});  // no temporary left
}

TEST_F(FileIoTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    const fs::path file = folder_ / "Preservation0.txt";
    ASSERT_TRUE(WriteFileAtomically(file, "old").Ok());
    // A folder where the file should be: the last step, the rename, fails.
    const fs::path blocked = folder_ / "blocked";
    fs::create_directories(blocked / "inside");
    EXPECT_FALSE(WriteFileAtomically(blocked, "new").Ok());
    EXPECT_EQ(ReadWholeFile(file), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Preservation0.txt", "blocked"}));
    // A folder that is not there: nothing is made.
    EXPECT_FALSE(WriteFileAtomically(folder_ / "missing" / "x.txt", "new").Ok());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Preservation0.txt", "blocked"}));
}

// Mail text is private: a new file is the owner's alone; a file already there keeps its mode.
TEST_F(FileIoTest, NewFilesArePrivateAndOldOnesKeepTheirMode) {
    const fs::path fresh = folder_ / "Un1.txt";
    ASSERT_TRUE(WriteFileAtomically(fresh, "text").Ok());
    EXPECT_EQ(Mode(fresh), 0600u);
    const fs::path shared = folder_ / "tabiro.ini";
    std::ofstream(shared) << "old";
    ASSERT_EQ(::chmod(shared.c_str(), 0644), 0);
    ASSERT_TRUE(WriteFileAtomically(shared, "new").Ok());
    EXPECT_EQ(Mode(shared), 0644u);
    ASSERT_EQ(::chmod(shared.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(shared, "newer").Ok());
    EXPECT_EQ(Mode(shared), 0640u);
    EXPECT_EQ(ReadWholeFile(shared), "newer");
}

// A run as another user (root with the user's HOME) leaves the user's files alone: replaced,
// each would be the runner's own 0600 file, which its owner could not read.
TEST_F(FileIoTest, AFileAnotherUserOwnsIsNotReplaced) {
    const fs::path file = folder_ / "tabiro.ini";
    std::ofstream(file) << "the user's settings";
    const uid_t other = ::geteuid() + 4242;
    if (::chown(file.c_str(), other, static_cast<gid_t>(-1)) != 0) {
        GTEST_SKIP() << "no file can be given to another user here";
    }
    EXPECT_EQ(WriteFileAtomically(file, "defaults").error, OwnedByAnotherUserError());
    EXPECT_EQ(ReadWholeFile(file), "the user's settings");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, other);
    EXPECT_EQ(Names(), std::vector<std::string>{"tabiro.ini"});  // no temporary either
    // Its own files, and new ones, are written as ever.
    ASSERT_EQ(::chown(file.c_str(), ::geteuid(), static_cast<gid_t>(-1)), 0);
    EXPECT_TRUE(WriteFileAtomically(file, "defaults").Ok());
    EXPECT_TRUE(WriteFileAtomically(folder_ / "new.txt", "new").Ok());
}

// A write killed before its rename leaves its temporary; the next start removes those of
// processes that are gone, and never one a running process may still rename.
TEST_F(FileIoTest, TemporariesOfEndedProcessesAreRemovedAtStart) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed in the middle of a write (by the file size limit's signal): the temporary is
        // made, never renamed.
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        (void)WriteFileAtomically(folder_ / "Un3.txt", std::string(1 << 20, 'x'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::vector<std::string> left = Names();
    bool temporaryLeft = false;
    for (const std::string& name : left) temporaryLeft |= name.starts_with("Un3.txt.");
    ASSERT_TRUE(temporaryLeft);

    // A temporary of this process (still running) and files that only look alike stay.
    const std::string own = "tabiro.ini.tmp." + std::to_string(::getpid()) + ".abcdef";
    for (const std::string& name :
         {own, std::string("notes.tmp"), std::string("a.tmp.12x.abcdef"), std::string("Un4.txt")}) {
        std::ofstream(folder_ / name) << "kept";
    }
    RemoveLeftTemporaries(folder_);
    std::vector<std::string> expected = {"Un4.txt", "a.tmp.12x.abcdef", "notes.tmp", own};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
}

TEST_F(FileIoTest, FoldersAreMadeForTheOwnerAloneAndOldOnesKeepTheirMode) {
    const fs::path deep = folder_ / "config" / "tabiro" / "UndoRedo";
    EXPECT_FALSE(CreatePrivateFolders(deep));
    for (const fs::path& made : {folder_ / "config", folder_ / "config" / "tabiro", deep}) {
        EXPECT_EQ(Mode(made), 0700u) << made;
    }
    ASSERT_EQ(::chmod(deep.c_str(), 0755), 0);
    EXPECT_FALSE(CreatePrivateFolders(deep));
    EXPECT_EQ(Mode(deep), 0755u);  // never widened, nor narrowed behind the user's back
    std::ofstream(folder_ / "file") << "x";
    EXPECT_TRUE(CreatePrivateFolders(folder_ / "file" / "below"));  // the reason it failed
}

}  // namespace
}  // namespace tabiro
