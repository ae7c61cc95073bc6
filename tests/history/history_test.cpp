/*
 * Checks the undo history kept as numbered snapshot files in a folder, and the rotating backup
 * generations. HistoryStore tests write and read the files directly through the ScratchFolder
 * helpers Put, Has and Read. Session tests drive typing, commands, Enter, undo and redo, then
 * check the shown text, the history position and the files left behind. Restore is exercised by
 * building a Session on the same folder with its second argument true: after a Close, after no
 * Close, or after files were removed. BackupRotation tests check ten generations kept newest
 * first, including many savers writing at once.
 */
#include "history/history.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "history_fixture.h"

namespace fs = std::filesystem;

namespace tabiro {
namespace {

using HistoryStoreTest = ScratchFolder;

// Snapshots 1 to 10 stand except 7. Writing snapshot 4 must remove 5 and 6, the run up to the gap,
// plus 8, the first file beyond the gap. Snapshots 1 to 4, 9 and 10 stay.
TEST_F(HistoryStoreTest, PrunesTheRunAfterTheSnapshotAndOneMore) {
    HistoryStore store(root_);
    for (int n = 1; n <= 10; ++n) {
        if (n != 7) Put("Un" + std::to_string(n) + ".txt", "x");
    }
    store.WriteSnapshot(4, "new");
    for (int n : {5, 6, 8}) EXPECT_FALSE(Has("Un" + std::to_string(n) + ".txt")) << n;
    for (int n : {1, 2, 3, 4, 9, 10}) EXPECT_TRUE(Has("Un" + std::to_string(n) + ".txt")) << n;
    // The written snapshot replaces the old text of 4.
    EXPECT_EQ(Read("Un4.txt"), "new");
}

// A snapshot is marked by its file being there, not by its content. An empty text still leaves
// Un1.txt and loads as empty bytes, while a number with no file loads as nothing.
TEST_F(HistoryStoreTest, KeepsAnEmptyTextAsAnEmptyFile) {
    HistoryStore store(root_);
    store.WriteSnapshot(1, "");
    EXPECT_TRUE(Has("Un1.txt"));
    EXPECT_EQ(store.LoadSnapshot(1)->bytes, "");
    EXPECT_FALSE(store.LoadSnapshot(2).has_value());
}

// The restorable position counts snapshots from 1 up to the first missing number. An empty folder
// gives 0. With 1, 2, 3 and 5 present, the gap at 4 stops the count at 3, so 5 is never reached.
TEST_F(HistoryStoreTest, RestoresUpToTheFirstGap) {
    HistoryStore store(root_);
    EXPECT_EQ(store.RestorablePosition(), 0);
    for (int n : {1, 2, 3, 5}) Put("Un" + std::to_string(n) + ".txt", std::to_string(n));
    EXPECT_EQ(store.RestorablePosition(), 3);
}

using EditHistoryTest = ScratchFolder;

// The rows run in order on one session, each starting from the state the row before left. Typing
// alone records nothing, so the paste keeps position 0. The first command records both the text
// before it and its result, giving position 2. Undo stops at position 1 because no state lies
// before the first one.
TEST_F(EditHistoryTest, StepsOneChangeAtATimeThroughEveryState) {
    auto session = std::make_unique<Session>(root_, false);
    struct Step {
        const char* what;
        std::function<void(Session&)> act;
        const char* text;  // shown afterwards
        // The history position expected after the row: the number of the snapshot that stands for
        // the shown text.
        int position;
        bool canUndo, canRedo;
    };
    // A command issued at position 2 after an undo is written as 3 and drops the old 3. Clearing
    // to an empty text is recorded like any other command.
    const Step steps[] = {
        {"nothing yet", [](Session&) {}, "", 0, false, false},
        {"undo with no history", [](Session& s) { s.Undo(); }, "", 0, false, false},
        {"paste", [](Session& s) { s.Type("mail"); }, "mail", 0, false, false},
        {"command A", [](Session& s) { s.Command("> mail"); }, "> mail", 2, true, false},
        {"command B", [](Session& s) { s.Command("> > mail"); }, "> > mail", 3, true, false},
        {"undo", [](Session& s) { s.Undo(); }, "> mail", 2, true, true},
        {"undo", [](Session& s) { s.Undo(); }, "mail", 1, false, true},
        {"undo at the oldest", [](Session& s) { s.Undo(); }, "mail", 1, false, true},
        {"redo", [](Session& s) { s.Redo(); }, "> mail", 2, true, true},
        {"redo", [](Session& s) { s.Redo(); }, "> > mail", 3, true, false},
        {"redo at the newest", [](Session& s) { s.Redo(); }, "> > mail", 3, true, false},
        {"undo", [](Session& s) { s.Undo(); }, "> mail", 2, true, true},
        {"a command after an undo drops what was ahead", [](Session& s) { s.Command("mail!"); },
         "mail!", 3, true, false},
        {"clear all", [](Session& s) { s.Command(""); }, "", 4, true, false},
        {"undo the clearing", [](Session& s) { s.Undo(); }, "mail!", 3, true, true},
        {"typing, then a dropped file",
         [](Session& s) {
             // Typing not yet recorded is written as its own step, 4, before the command's result,
             // 5. One undo therefore returns to the typing.
             s.Type(" typed");
             s.Command("dropped file");
         },
         "dropped file", 5, true, false},
        {"undo keeps the typing as its own step", [](Session& s) { s.Undo(); }, "mail! typed", 4,
         true, true},
        {"typing and Enter",
         [](Session& s) {
             // Enter records one step holding the line with its CR LF. Undoing it returns to
             // position 4, the state before the typed x, so this x is not kept as a step of its
             // own.
             s.Type("x");
             s.Enter();
         },
         "mail! typedx\r\n", 5, true, false},
        {"undo of the line", [](Session& s) { s.Undo(); }, "mail! typed", 4, true, true},
        {"typing, then undo: the typing can be redone",
         [](Session& s) {
             // Undo with unrecorded typing first records the typing as 5 and then steps back to 4.
             // That is why redo is open and brings the question mark back.
             s.Type("?");
             s.Undo();
         },
         "mail! typed", 4, true, true},
        {"redo brings the typing back", [](Session& s) { s.Redo(); }, "mail! typed?", 5, true,
         false},
    };
    for (const Step& step : steps) {
        step.act(*session);
        EXPECT_EQ(session->text, step.text) << step.what;
        EXPECT_EQ(session->history.Position(), step.position) << step.what;
        EXPECT_EQ(session->history.CanUndo(false), step.canUndo) << step.what;
        EXPECT_EQ(session->history.CanRedo(false), step.canRedo) << step.what;
    }
    // Each state is written once: the snapshot files are the states in order.
    EXPECT_EQ(Read("Un1.txt"), "mail");
    EXPECT_EQ(Read("Un2.txt"), "> mail");
    // Position 5 was written three times, each time after an undo dropped what stood ahead, so
    // only the last text written there remains.
    EXPECT_EQ(Read("Un5.txt"), "mail! typed?");
    // Nothing past the newest position is left behind.
    EXPECT_FALSE(Has("Un6.txt"));
}

// Close records the text shown at that moment and where the history stands, and a start that asks
// for restore brings both back.
TEST_F(EditHistoryTest, TheTextAtCloseComesBackWithItsHistory) {
    {
        Session first(root_, false);
        first.Type("draft");
        first.Command("> draft");
        first.Type(" and more");  // never recorded until the close
        first.history.Close(first.text);
    }
    {
        Session plain(root_, false);  // without Shift and Ctrl: an empty start, no history
        EXPECT_EQ(plain.text, "");
        EXPECT_EQ(plain.history.Position(), 0);
        EXPECT_FALSE(plain.history.CanRedo(false));
    }  // closed without Close, as after a crash: nothing of it was recorded
    {
        // The plain start above left the closed history in place. The typing recorded at close is
        // now the newest state, with the states of the two earlier steps behind it.
        Session restored(root_, true);
        EXPECT_EQ(restored.text, "> draft and more");
        restored.Undo();
        EXPECT_EQ(restored.text, "> draft");
        restored.Undo();
        EXPECT_EQ(restored.text, "draft");
        restored.Undo();
        restored.history.Close(restored.text);  // closed standing on an older state
    }
    Session again(root_, true);
    // Closing on an older state restores that state, not the newest, and the states ahead of it
    // stay open to redo.
    EXPECT_EQ(again.text, "draft");
    again.Redo();
    EXPECT_EQ(again.text, "> draft");
}

// Without Close, restore returns the state the history stood on when the session ended: position
// 1, after the undo. The typing done afterwards is lost, and the undone command stays open to
// redo.
TEST_F(EditHistoryTest, AfterACrashTheStateShownLastComesBack) {
    {
        Session crashed(root_, false);
        crashed.Type("a");
        crashed.Command("b");
        crashed.Undo();
        crashed.Type("typing that is lost");
    }
    // Not "b": the user had undone it.
    Session restored(root_, true);
    EXPECT_EQ(restored.text, "a");
    EXPECT_EQ(restored.history.Position(), 1);
    restored.Redo();
    EXPECT_EQ(restored.text, "b");
}

// These steps remove and truncate snapshot files. An undo or redo whose target file is gone leaves
// both the text and the position unchanged. A file that is there is shown with whatever it holds.
TEST_F(EditHistoryTest, MissingAndDamagedSnapshots) {
    auto owned = std::make_unique<Session>(root_, false);
    Session& session = *owned;
    session.Type("one");
    session.Command("two");
    session.Command("three");
    fs::remove(root_ / "Un2.txt");
    session.Undo();  // the state before is gone: nothing changes
    EXPECT_EQ(session.text, "three");
    EXPECT_EQ(session.history.Position(), 3);
    Put("Un2.txt", "tw");  // a truncated file is shown as it is
    session.Undo();
    EXPECT_EQ(session.text, "tw");
    // With the snapshot ahead removed, redo does nothing, so the session stays at 2 showing the
    // truncated text.
    fs::remove(root_ / "Un3.txt");
    session.Redo();
    EXPECT_EQ(session.text, "tw");
    EXPECT_EQ(session.history.Position(), 2);

    // A folder of snapshots without a recorded close restores up to the first gap.
    session.history.Close(session.text);
    owned.reset();
    // With the Position file gone the recorded close is lost, so restore falls back to the first
    // gap. Snapshots 1 and 2 stand and 3 was removed, giving position 2 and its text.
    fs::remove(root_ / "Position");
    Session restored(root_, true);
    EXPECT_EQ(restored.text, "tw");
    EXPECT_EQ(restored.history.Position(), 2);
}

// The first session on a folder uses that folder directly. A second session running at the same
// time is given another folder, so the two undo chains never mix.
TEST_F(EditHistoryTest, TwoWindowsKeepHistoriesOfTheirOwn) {
    auto first = std::make_unique<Session>(root_, false);
    auto second = std::make_unique<Session>(root_, false);
    EXPECT_EQ(first->history.Folder(), root_);
    EXPECT_NE(second->history.Folder(), root_);
    first->Type("first mail");
    first->Command("> first mail");
    second->Type("second mail");
    second->Command("> second mail");
    first->Undo();
    EXPECT_EQ(first->text, "first mail");
    second->Undo();
    EXPECT_EQ(second->text, "second mail");
    // The second window's redo brings back its command's result, which its Close then records.
    second->Redo();

    first->history.Close(first->text);
    first.reset();
    second->history.Close(second->text);  // closes last
    second.reset();
    Session restored(root_, true);
    // With both windows closed, restore follows the window that closed last.
    EXPECT_EQ(restored.text, "> second mail");
    restored.Undo();
    EXPECT_EQ(restored.text, "second mail");

    // While the restored window runs, a second start takes a folder of its own.
    Session other(root_, true);
    EXPECT_NE(other.history.Folder(), restored.history.Folder());
    // The extra start shows an empty text, so it did not take up the history the running window
    // already holds.
    EXPECT_EQ(other.text, "");
}

using BackupRotationTest = ScratchFolder;

// Twelve saves go into ten generations. Generation g holds save 11 - g, so generation 0 has the
// newest text and the two oldest saves are gone.
TEST_F(BackupRotationTest, KeepsTenGenerationsNewestFirst) {
    BackupRotation backup(root_);
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(backup.Save("text " + std::to_string(i)).Ok());
    for (int g = 0; g < 10; ++g) {
        EXPECT_EQ(Read("Preservation" + std::to_string(g) + ".txt"),
                  "text " + std::to_string(11 - g));
    }
    // Only generations 0 to 9 exist.
    EXPECT_FALSE(Has("Preservation10.txt"));
}

// An empty text counts as saved but neither writes nor shifts any generation.
TEST_F(BackupRotationTest, AnEmptyTextTouchesNothing) {
    BackupRotation backup(root_);
    EXPECT_TRUE(backup.Save("kept").Ok());
    EXPECT_TRUE(backup.Save("").Ok());
    EXPECT_EQ(Read("Preservation0.txt"), "kept");
    EXPECT_FALSE(Has("Preservation1.txt"));
}

// The oldest slot is a folder with an entry inside, so it cannot be removed as a file. The
// rotation must leave generation 8 where it is rather than rename it onto that slot, and must
// still put the new text at 0.
TEST_F(BackupRotationTest, NeverRenamesOntoAFileThatIsStillThere) {
    BackupRotation backup(root_);
    fs::create_directory(root_ / "Preservation9.txt");  // cannot be deleted as a file
    fs::create_directory(root_ / "Preservation9.txt" / "inside");
    Put("Preservation8.txt", "eight");
    EXPECT_TRUE(backup.Save("new").Ok());
    EXPECT_EQ(Read("Preservation8.txt"), "eight");
    EXPECT_EQ(Read("Preservation0.txt"), "new");
}

// Windows closing at the same moment (threads of one process, or processes) each save a text:
// every save that says it kept its text did, and none pushes another's out.
TEST_F(BackupRotationTest, SaversAtOnceKeepEveryGeneration) {
    // There are as many savers as generations, so every saved text fits. Any text missing at the
    // end was pushed out by another save.
    constexpr int kSavers = BackupRotation::kGenerations;
    const auto text = [](int saver) { return "text of saver " + std::to_string(saver); };
    for (const bool processes : {false, true}) {
        SCOPED_TRACE(processes ? "processes" : "threads");
        // Each pass starts from an empty Backup folder, so the thread pass leaves nothing behind
        // for the process pass.
        fs::remove_all(root_ / "Backup");
        fs::create_directory(root_ / "Backup");
        const BackupRotation backup(root_ / "Backup");
        // All start together, a moment from now.
        const auto start = std::chrono::system_clock::now() + std::chrono::milliseconds(200);
        const auto save = [&](int saver) {
            // Every saver waits for one shared moment, so the saves overlap as closely as sleeping
            // allows.
            std::this_thread::sleep_until(start);
            return backup.Save(text(saver)).Ok();
        };
        if (processes) {
            std::vector<pid_t> children;
            for (int saver = 0; saver < kSavers; ++saver) {
                const pid_t child = ::fork();
                ASSERT_GE(child, 0);
                // The child reports its save through its exit status. _exit ends the child without
                // running exit handlers or flushing the stdio buffers copied from the parent.
                if (child == 0) ::_exit(save(saver) ? 0 : 1);
                children.push_back(child);
            }
            for (const pid_t child : children) {
                int status = 0;
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                // A child that ended by a signal or whose save failed makes this check fail.
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            }
        } else {
            std::vector<std::thread> threads;
            std::atomic<int> saved = 0;
            for (int saver = 0; saver < kSavers; ++saver) {
                threads.emplace_back([&, saver] { saved += save(saver) ? 1 : 0; });
            }
            for (std::thread& thread : threads) thread.join();
            EXPECT_EQ(saved, kSavers);
        }
        std::set<std::string> kept;
        for (int g = 0; g < BackupRotation::kGenerations; ++g) {
            // Generations with no file are skipped. With ten slots and ten distinct texts, the set
            // equality below means each text was kept exactly once.
            if (auto generation = ReadWholeFile(backup.GenerationPath(g))) kept.insert(*generation);
        }
        std::set<std::string> expected;
        for (int saver = 0; saver < kSavers; ++saver) expected.insert(text(saver));
        EXPECT_EQ(kept, expected);
    }
}

// A plain file named Backup stands where the folder should be, so the save fails and its outcome
// carries the not_a_directory error.
TEST_F(BackupRotationTest, SaysWhyTheNewestGenerationCouldNotBeWritten) {
    Put("Backup", "a file where the folder should be");
    const WriteOutcome saved = BackupRotation(root_ / "Backup").Save("text");
    EXPECT_EQ(saved.error, std::errc::not_a_directory);
}

}  // namespace
}  // namespace tabiro
