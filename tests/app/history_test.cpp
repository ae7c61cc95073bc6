/*
 * Checks the snapshot history kept on disk and the rotation of backup generations, each test in a
 * scratch folder of its own. HistoryStore keeps one Un<n>.txt per position. UndoStep and RedoStep
 * move through those files and report when a button must be disabled, and HistoryButtons derives
 * both button states from a position and a file count. BackupRotation keeps Preservation<n>.txt
 * generations, 0 being the newest.
 */
#include "app/history.h"

#include <gtest/gtest.h>

#include <fstream>

#include "io/file_io.h"

namespace fs = std::filesystem;

namespace tabiro {
namespace {

// The folder name joins the test's name and the process id, so concurrent test processes do not
// share it. Anything a previous run left behind is removed before the folder is made again.
class ScratchFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("tabiro-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    void Put(const std::string& name, const std::string& bytes) {
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }
    bool Has(const std::string& name) const { return fs::exists(root_ / name); }
    // The file must exist: the optional from ReadWholeFile is dereferenced unchecked.
    std::string Read(const std::string& name) const { return *ReadWholeFile(root_ / name); }

    fs::path root_;
};

using HistoryStoreTest = ScratchFolder;

// After two writes the position is 2. Undo from 2 gives position 1 and T0, and redo from 1 gives 2
// and T1. Redo from 2 finds nothing ahead, keeps 2 and disables redo. Two undos reach position 0,
// whose text is empty, with undo disabled.
TEST_F(HistoryStoreTest, FollowsTheDocumentedSequence) {
    HistoryStore store(root_);
    int position = 0;
    // Command A on T0 gives T1, command B gives T2: each snapshot holds the text before.
    store.WriteSnapshot(++position, "T0");
    store.WriteSnapshot(++position, "T1");
    EXPECT_EQ(store.CountHistoryFiles(), 2);

    HistoryStep step = UndoStep(store, position);
    EXPECT_EQ(step.position, 1);
    EXPECT_EQ(step.text, "T0");
    step = RedoStep(store, step.position);
    EXPECT_EQ(step.position, 2);
    EXPECT_EQ(step.text, "T1");
    step = RedoStep(store, step.position);
    EXPECT_EQ(step.position, 2);
    EXPECT_FALSE(step.text.has_value());
    EXPECT_TRUE(step.disableRedo);
    step = UndoStep(store, UndoStep(store, step.position).position);
    EXPECT_EQ(step.position, 0);
    EXPECT_EQ(step.text, "");
    EXPECT_TRUE(step.disableUndo);
}

// With Un1 to Un10 but no Un7, writing position 4 replaces Un4. It deletes Un5 and Un6 up to the
// gap, plus Un8 just past it, and leaves Un9 and Un10.
TEST_F(HistoryStoreTest, PrunesTheRunAfterTheSnapshotAndOneMore) {
    HistoryStore store(root_);
    for (int n = 1; n <= 10; ++n) {
        if (n != 7) Put("Un" + std::to_string(n) + ".txt", "x");
    }
    store.WriteSnapshot(4, "new");
    for (int n : {5, 6, 8}) EXPECT_FALSE(Has("Un" + std::to_string(n) + ".txt")) << n;
    for (int n : {1, 2, 3, 4, 9, 10}) EXPECT_TRUE(Has("Un" + std::to_string(n) + ".txt")) << n;
    EXPECT_EQ(Read("Un4.txt"), "new");
}

TEST_F(HistoryStoreTest, KeepsAnEmptyTextAsAnEmptyFile) {
    HistoryStore store(root_);
    store.WriteSnapshot(1, "");
    EXPECT_TRUE(Has("Un1.txt"));
    // An empty file loads as an empty string; a missing file loads as no value.
    EXPECT_EQ(store.LoadSnapshot(1), "");
    EXPECT_FALSE(store.LoadSnapshot(2).has_value());
}

// Only regular files ending in lower-case .txt count: Un1.txt and notes.txt make 2. UPPER.TXT and
// the folder.txt directory do not count, and a missing folder counts 0.
TEST_F(HistoryStoreTest, CountsFilesEndingInDotTxtOnly) {
    HistoryStore store(root_);
    Put("Un1.txt", "a");
    Put("notes.txt", "b");
    Put("UPPER.TXT", "c");
    fs::create_directory(root_ / "folder.txt");
    EXPECT_EQ(store.CountHistoryFiles(), 2);
    EXPECT_EQ(HistoryStore(root_ / "missing").CountHistoryFiles(), 0);
}

TEST_F(HistoryStoreTest, RestoresUpToTheFirstGap) {
    HistoryStore store(root_);
    EXPECT_EQ(store.RestorablePosition(), 0);
    for (int n : {1, 2, 3, 5}) Put("Un" + std::to_string(n) + ".txt", std::to_string(n));
    // Files 1, 2, 3 and 5 restore to 3, since counting stops at the first missing number, 4.
    EXPECT_EQ(store.RestorablePosition(), 3);
}

TEST(HistoryButtons, FollowPositionAndFileCount) {
    struct Case {
        int position, files;
        bool undo, redo;
    };
    // Undo is off at position 0, and at position 1 with no files. Redo is on only where the
    // position is below the file count, as in 1/3 but not 3/3.
    const Case cases[] = {{0, 0, false, false}, {1, 0, false, false}, {1, 1, true, false},
                          {2, 0, true, false},  {1, 3, true, true},   {3, 3, true, false}};
    for (const Case& c : cases) {
        HistoryButtonStates states = HistoryButtons(c.position, c.files);
        EXPECT_EQ(states.undo, c.undo) << c.position << "/" << c.files;
        EXPECT_EQ(states.redo, c.redo) << c.position << "/" << c.files;
    }
}

using BackupRotationTest = ScratchFolder;

TEST_F(BackupRotationTest, KeepsTenGenerationsNewestFirst) {
    BackupRotation backup(root_);
    // Twelve saves leave ten generations: Preservation<g> holds save 11 − g, so saves 0 and 1 are
    // dropped.
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(backup.Save("text " + std::to_string(i)).Ok());
    for (int g = 0; g < 10; ++g) {
        EXPECT_EQ(Read("Preservation" + std::to_string(g) + ".txt"),
                  "text " + std::to_string(11 - g));
    }
    EXPECT_FALSE(Has("Preservation10.txt"));
}

TEST_F(BackupRotationTest, AnEmptyTextTouchesNothing) {
    BackupRotation backup(root_);
    EXPECT_TRUE(backup.Save("kept").Ok());
    // An empty text reports success but shifts no generation.
    EXPECT_TRUE(backup.Save("").Ok());
    EXPECT_EQ(Read("Preservation0.txt"), "kept");
    EXPECT_FALSE(Has("Preservation1.txt"));
}

TEST_F(BackupRotationTest, NeverRenamesOntoAFileThatIsStillThere) {
    BackupRotation backup(root_);
    // A non-empty directory named Preservation9.txt cannot be removed. The save still succeeds,
    // and Preservation8 keeps its text instead of being renamed onto it.
    fs::create_directory(root_ / "Preservation9.txt");  // cannot be deleted as a file
    fs::create_directory(root_ / "Preservation9.txt" / "inside");
    Put("Preservation8.txt", "eight");
    EXPECT_TRUE(backup.Save("new").Ok());
    EXPECT_EQ(Read("Preservation8.txt"), "eight");
    EXPECT_EQ(Read("Preservation0.txt"), "new");
}

TEST_F(BackupRotationTest, SaysWhyTheNewestGenerationCouldNotBeWritten) {
    // A plain file named Backup stands where the folder goes, so the save fails with
    // not_a_directory.
    Put("Backup", "a file where the folder should be");
    const WriteOutcome saved = BackupRotation(root_ / "Backup").Save("text");
    EXPECT_EQ(saved.error, std::errc::not_a_directory);
}

}  // namespace
}  // namespace tabiro
