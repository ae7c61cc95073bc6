// The history under full disks, crashes at chosen file operations and two windows at once:
// no text the user saw is lost, and what could not be written is said.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "history/history_files.h"
#include "history_fixture.h"

namespace tabiro {
namespace {

struct Crash {};

// Arms the fault seam for one test: every change to a history file passes `fault`.
class FaultScope {
  public:
    explicit FaultScope(HistoryFault fault) { SetHistoryFaultForTesting(std::move(fault)); }
    ~FaultScope() { SetHistoryFaultForTesting(nullptr); }
};

std::error_code NoSpace() { return std::make_error_code(std::errc::no_space_on_device); }

std::uintmax_t FolderBytes(const fs::path& folder) {
    std::uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) total += entry.file_size();
    }
    return total;
}

using HistoryFaultTest = ScratchFolder;

TEST_F(HistoryFaultTest, AFullDiskKeepsTheStatesInMemoryAndWritesThemLater) {
    auto session = std::make_unique<Session>(root_, false);
    session->Type("mail");
    session->Command("> mail\r\n");
    bool full = true;
    int refused = 0;
    FaultScope scope([&](std::string_view, const fs::path&) {
        if (!full) return std::error_code();
        ++refused;
        return NoSpace();
    });
    session->Type("reply one");
    session->Enter();
    session->Type("reply two");
    session->Enter();
    const std::string reply = session->text;
    EXPECT_GT(refused, 0);
    session->Undo();
    EXPECT_EQ(session->text, "> mail\r\nreply one\r\n");
    session->Redo();
    EXPECT_EQ(session->text, reply);  // the reply was kept though no file holds it
    session->Undo();
    session->Undo();
    EXPECT_EQ(session->text, "> mail\r\n");
    session->Redo();
    session->Redo();
    EXPECT_EQ(session->text, reply);

    full = false;  // room again: the next change writes what was kept
    session->Type("!");
    session->Enter();
    session->history.Close(session->text);
    session.reset();
    Session restored(root_, true);
    EXPECT_EQ(restored.text, reply + "!\r\n");
    restored.Undo();
    EXPECT_EQ(restored.text, reply);
    restored.Undo();
    EXPECT_EQ(restored.text, "> mail\r\nreply one\r\n");
}

TEST_F(HistoryFaultTest, ALongHistoryOfABigTextStaysSmall) {
    // A 10 MB text and twenty lines typed with Enter.
    std::string text;
    const std::string line = "\x82\xA0\x82\xA2\x82\xA4 quoted line of a long mail\r\n";
    while (text.size() < 10u << 20) text += line;
    Session session(root_, false);
    session.Type(text);
    session.Command("> " + session.text);
    for (int k = 0; k < 20; ++k) {
        session.Type("typed line " + std::to_string(k));
        session.Enter();
    }
    const std::string last = session.text;
    // 23 states, and two whole copies of the text: before the quoting, and the first line
    // typed after it (a difference is one stretch of bytes, and the quoting changed the
    // start); every other state is kept as its difference.
    EXPECT_LT(FolderBytes(root_), 2 * text.size() + 64 * 1024);
    session.Undo();
    session.Undo();
    EXPECT_TRUE(last.starts_with(session.text));
    EXPECT_EQ(session.text.size(), last.size() - std::string("typed line 19\r\n").size() -
                                       std::string("typed line 18\r\n").size());
    session.Redo();
    session.Redo();
    EXPECT_EQ(session.text, last);
}

TEST_F(HistoryFaultTest, TheSizeLimitDropsTheOldestStatesNeverTheShownOrTheLatest) {
    {
        Session session(root_, false);
        session.history.SetSizeLimit(1000);
        for (int k = 0; k < 20; ++k) session.Command(std::string(100, static_cast<char>('a' + k)));
        EXPECT_LE(session.history.StoredBytes(), 1000u);
        EXPECT_GT(session.history.Oldest(), 1);
        EXPECT_FALSE(Has("Un1.txt"));
        while (session.history.CanUndo(false)) session.Undo();
        EXPECT_EQ(session.text, std::string(100, static_cast<char>('a' + 20 - 10)));
        // Standing on the oldest, nothing more goes: neither it nor the latest.
        session.history.SetSizeLimit(1);
        session.Redo();
        EXPECT_EQ(session.text, std::string(100, static_cast<char>('a' + 20 - 9)));
        session.Undo();
        session.history.Close(session.text);
    }
    Session restored(root_, true);
    EXPECT_EQ(restored.text, std::string(100, static_cast<char>('a' + 20 - 10)));
    while (restored.history.CanRedo(false)) restored.Redo();
    EXPECT_EQ(restored.text, std::string(100, 't'));
}

TEST_F(HistoryFaultTest, ASessionThatChangedNothingLeavesTheLastDraft) {
    {
        Session first(root_, false);
        first.Type("draft");
        first.Command("draft\r\n");
        first.history.Close(first.text);
    }
    {
        Session forgot(root_, false);  // started without Shift and Ctrl, closed at once
        forgot.history.Close(forgot.text);
    }
    {
        Session restored(root_, true);
        EXPECT_EQ(restored.text, "draft\r\n");
        restored.Command("draft\r\nmore");
        restored.history.Close(restored.text);
    }
    Session again(root_, true);
    EXPECT_EQ(again.text, "draft\r\nmore");
    again.Undo();
    EXPECT_EQ(again.text, "draft\r\n");
}

TEST_F(HistoryFaultTest, ACrashedWindowsStatesOutliveTheOtherWindow) {
    auto a = std::make_unique<Session>(root_, false);
    a->Type("A's mail");
    a->Command("> A's mail");
    auto b = std::make_unique<Session>(root_, false);
    b->Type("B's mail");
    b->Command("> B's mail");
    ASSERT_NE(a->history.Folder(), b->history.Folder());
    b->history.Close(b->text);
    b.reset();
    a->Type(" and the reply");
    a->Enter();
    const std::string aLatest = a->text;
    const fs::path aFolder = a->history.Folder();
    a.reset();  // killed: no close

    {
        // A start without the keys takes neither A's folder nor B's.
        Session plain(root_, false);
        EXPECT_NE(plain.history.Folder(), aFolder);
        plain.Type("new mail");
        plain.Command("> new mail");
        plain.history.Close(plain.text);
    }
    {
        Session restored(root_, true);
        EXPECT_EQ(restored.text, aLatest);
        restored.Undo();
        EXPECT_EQ(restored.text, "> A's mail");
        restored.history.Close(restored.text);
    }
    Session next(root_, true);
    EXPECT_EQ(next.text, "> A's mail");
    next.Redo();
    EXPECT_EQ(next.text, aLatest);
}

TEST_F(HistoryFaultTest, ASecondWindowWithoutAFolderOfItsOwnSharesNone) {
    auto first = std::make_unique<Session>(root_, false);
    first->Type("first");
    first->Command("> first");
    // No other folder can be made (names taken by files, as when no inode is free).
    for (int k = 2; k <= 64; ++k) Put("Window" + std::to_string(k), "");
    Session second(root_, false);
    EXPECT_FALSE(second.history.OnDisk());
    second.Type("second");
    second.Command("> second");
    second.Undo();
    EXPECT_EQ(second.text, "second");  // its history lives in memory
    second.Redo();
    EXPECT_EQ(second.text, "> second");
    first->Undo();
    EXPECT_EQ(first->text, "first");
    second.history.Close(second.text);
    first->Redo();
    EXPECT_EQ(first->text, "> first");
    first->history.Close(first->text);
    first.reset();
    Session restored(root_, true);
    EXPECT_EQ(restored.text, "> first");
}

// Runs `act` once for every file operation it makes, each time stopping the program at that
// operation, and hands the folder's restore to `check`.
template <typename Prepare, typename Act, typename Check>
void AtEveryCrashPoint(ScratchFolder& folder, const fs::path& root, Prepare prepare, Act act,
                       Check check) {
    for (int crashAt = 0;; ++crashAt) {
        folder.TearDown();
        folder.SetUp();
        auto session = std::make_unique<Session>(root, false);
        prepare(*session);
        int operations = 0;
        bool crashed = false;
        {
            FaultScope scope([&](std::string_view, const fs::path&) -> std::error_code {
                if (operations++ == crashAt) throw Crash{};
                return {};
            });
            try {
                act(*session);
            } catch (const Crash&) {
                crashed = true;
            }
        }
        session.reset();
        Session restored(root, true);
        check(restored, crashAt);
        if (!crashed) break;
    }
}

TEST_F(HistoryFaultTest, ACrashAtAnyWriteRestoresTheLatestStateShown) {
    // States 1 to 5, undone to 3; then a new change.
    AtEveryCrashPoint(
        *this, root_,
        [](Session& s) {
            s.Type("one");
            s.Command("two");
            s.Command("three");
            s.Command("four");
            s.Command("five");
            s.Undo();
            s.Undo();
        },
        [](Session& s) { s.Command("three, changed"); },
        [](Session& restored, int crashAt) {
            // Until the change is written the states undone may still be ahead.
            const std::string shown = restored.text;
            EXPECT_TRUE(shown == "three" || shown == "three, changed")
                << "crash at operation " << crashAt << ": " << shown;
            restored.Redo();
            EXPECT_TRUE(restored.text == shown || (shown == "three" && restored.text == "four"))
                << "crash at operation " << crashAt << ": " << restored.text;
        });
}

TEST_F(HistoryFaultTest, AStateAndItsCharactersChangeTogether) {
    cp932::ForeignChars table;
    auto Char = [&](char32_t c) {
        const std::uint16_t code = *table.CodeFor(c);
        return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    };
    const std::string smile = "smile " + Char(U'\U0001F600');
    const std::string hangul = "hangul " + Char(U'\uD55C');
    auto foreignOf = [&](const std::string& text) { return table.UsedIn(text).Serialize(); };
    AtEveryCrashPoint(
        *this, root_,
        [&](Session& s) {
            s.history.UseForeignChars(&table);
            s.Type(smile);
            s.Command(smile + "!");
            s.Command(smile + "!!");
            s.Undo();
        },
        [&](Session& s) { s.Command(hangul); },
        [&](Session& restored, int crashAt) {
            EXPECT_TRUE(restored.text == smile + "!" || restored.text == hangul)
                << "crash at operation " << crashAt;
            EXPECT_EQ(restored.foreign.Serialize(), foreignOf(restored.text))
                << "crash at operation " << crashAt;
            const std::string before = restored.text == hangul ? smile + "!" : smile;
            restored.Undo();
            EXPECT_EQ(restored.text, before) << "crash at operation " << crashAt;
            EXPECT_EQ(restored.foreign.Serialize(), foreignOf(before))
                << "crash at operation " << crashAt;
        });
    // A full disk at any one write leaves every state with its own characters.
    for (int failAt = 0; failAt < 6; ++failAt) {
        TearDown();
        SetUp();
        {
            Session s(root_, false);
            s.history.UseForeignChars(&table);
            s.Type(smile);
            s.Command(smile + "!");
            s.Undo();
            int operations = 0;
            FaultScope scope([&](std::string_view, const fs::path&) {
                return operations++ == failAt ? NoSpace() : std::error_code();
            });
            s.Command(hangul);
            SetHistoryFaultForTesting(nullptr);
            s.history.Close(s.text);
        }
        Session restored(root_, true);
        EXPECT_EQ(restored.text, hangul) << failAt;
        EXPECT_EQ(restored.foreign.Serialize(), foreignOf(hangul)) << failAt;
        restored.Undo();
        EXPECT_EQ(restored.text, smile) << failAt;
        EXPECT_EQ(restored.foreign.Serialize(), foreignOf(smile)) << failAt;
    }
}

}  // namespace
}  // namespace tabiro
