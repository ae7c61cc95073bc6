// The history under full disks, crashes at chosen file operations and two windows at once:
// no text the user saw is lost, and what could not be written is said.
#include <gtest/gtest.h>
#include <sys/wait.h>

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

// One byte changed in a whole state of a big text: the state, and every state kept as a
// difference from it, cannot be read. The damage is told, the nearest readable state is shown,
// and no file is removed for it: the original stays after the next change.
class DamagedStateTest : public HistoryFaultTest {
  protected:
    static std::string BigText(const std::string& word) {
        std::string text;
        while (text.size() < 64 * 1024) text += word + " line of a long mail\r\n";
        return text;
    }
    void Damage(const std::string& name) {
        std::string bytes = Read(name);
        ASSERT_GT(bytes.size(), 100u);
        bytes[bytes.size() / 2] ^= 0x01;
        Put(name, bytes);
    }
    // Un1 the original, Un2 the quoted mail (whole), Un3 and Un4 typing kept on Un2.
    std::string Answered() {
        Session session(root_, false);
        session.Type(BigText("original"));
        session.Command(BigText("> quoted"));
        session.Type("reply");
        session.Enter();
        session.Type("more");
        session.Enter();
        session.history.Close(session.text);
        return session.text;
    }
};

TEST_F(DamagedStateTest, TheNearestReadableStateIsShownAndTheOriginalStays) {
    Answered();
    Damage("Un2.txt");
    {
        Session restored(root_, true);
        EXPECT_EQ(restored.text, BigText("original"));
        EXPECT_EQ(restored.history.Position(), 1);
        EXPECT_EQ(restored.history.TakeDamagedState(), 4);
        EXPECT_EQ(restored.history.TakeDamagedState(), std::nullopt);  // told once
        restored.Type("new reply");
        restored.Enter();
        restored.history.Close(restored.text);
    }
    EXPECT_EQ(Read("Un1.txt"), BigText("original"));
    Session again(root_, true);
    EXPECT_EQ(again.text, BigText("original") + "new reply\r\n");
    again.Undo();
    EXPECT_EQ(again.text, BigText("original"));
}

TEST_F(DamagedStateTest, AStepOverADamagedStateShowsTheNextReadableOne) {
    const std::string answered = Answered();
    Session restored(root_, true);
    ASSERT_EQ(restored.text, answered);
    Damage("Un2.txt");
    restored.Undo();  // Un3 is kept on Un2: both are stepped over
    EXPECT_EQ(restored.text, BigText("original"));
    EXPECT_EQ(restored.history.TakeDamagedState(), 3);
}

TEST_F(DamagedStateTest, WithNothingReadableTheFilesStayAndNewStatesFollowThem) {
    Answered();
    Damage("Un1.txt");
    Damage("Un2.txt");
    const std::string first = Read("Un1.txt");
    const std::string second = Read("Un2.txt");
    {
        Session restored(root_, true);
        EXPECT_EQ(restored.text, "");
        EXPECT_EQ(restored.history.TakeDamagedState(), 4);
        restored.Type("typed anew");
        restored.Enter();
        restored.history.Close(restored.text);
    }
    EXPECT_EQ(Read("Un1.txt"), first);
    EXPECT_EQ(Read("Un2.txt"), second);
    Session again(root_, true);
    EXPECT_EQ(again.text, "typed anew\r\n");
    again.Undo();
    EXPECT_EQ(again.text, "");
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

// On a full disk the states wait in memory: the limit counts them there too.
TEST_F(HistoryFaultTest, TheSizeLimitHoldsForStatesKeptInMemory) {
    Session session(root_, false);
    session.history.SetSizeLimit(1000);
    FaultScope scope([](std::string_view, const fs::path&) { return NoSpace(); });
    for (int k = 0; k < 20; ++k) session.Command(std::string(100, static_cast<char>('a' + k)));
    EXPECT_LE(session.history.StoredBytes(), 1000u);
    EXPECT_GT(session.history.Oldest(), 1);
    while (session.history.CanUndo(false)) session.Undo();
    EXPECT_EQ(session.text, std::string(100, static_cast<char>('a' + 20 - 10)));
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
        // The newest text comes back first: the close after the crash. While its window runs,
        // the next start with Shift and Ctrl finds the crashed window's.
        Session newest(root_, true);
        EXPECT_EQ(newest.text, "> new mail");
        Session restored(root_, true);
        EXPECT_EQ(restored.text, aLatest);
        restored.Undo();
        EXPECT_EQ(restored.text, "> A's mail");
        restored.history.Close(restored.text);
        newest.history.Close(newest.text);  // left as it was: changes nothing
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

// A close names its folder as the last closed before taking its open mark away: a crash at
// any step of it leaves the text at close to the next restore, never the draft before.
TEST_F(HistoryFaultTest, ACrashAtAnyStepOfACloseRestoresTheTextAtClose) {
    for (int crashAt = 0;; ++crashAt) {
        TearDown();
        SetUp();
        {
            Session earlier(root_, false);
            earlier.Type("earlier draft");
            earlier.Command("> earlier draft");
            earlier.history.Close(earlier.text);
        }
        auto session = std::make_unique<Session>(root_, false);
        session->Type("new draft");
        session->Command("> new draft");
        int operations = 0;
        bool crashed = false;
        {
            FaultScope scope([&](std::string_view, const fs::path&) -> std::error_code {
                if (operations++ == crashAt) throw Crash{};
                return {};
            });
            try {
                session->history.Close(session->text);
            } catch (const Crash&) {
                crashed = true;
            }
        }
        session.reset();
        Session restored(root_, true);
        EXPECT_EQ(restored.text, "> new draft") << "crash at operation " << crashAt;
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

TEST_F(HistoryFaultTest, TemporariesAKilledWindowLeftGoWhenItsFolderIsTaken) {
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    fs::create_directories(root_ / "Window2");
    const std::string left = "Un3.txt.tmp." + std::to_string(dead) + ".AbCdEf";
    std::ofstream(root_ / "Window2" / left) << "half a state";
    Session first(root_, false);
    Session second(root_, false);
    ASSERT_EQ(second.history.Folder(), root_ / "Window2");
    EXPECT_FALSE(fs::exists(root_ / "Window2" / left));
}

// Windows that never close (a crash, a logout, a kill) each leave a folder: past the newest few,
// each one's text becomes a backup generation as new windows start, so a new window always
// has a folder of its own.
TEST_F(HistoryFaultTest, OldCrashesBecomeBackupsAndNewWindowsAlwaysGetAFolder) {
    const BackupRotation backup(root_ / "Backup");
    fs::create_directories(root_ / "Backup");
    constexpr int kCrashes = 70;
    for (int k = 0; k < kCrashes; ++k) {
        (void)EditHistory::MergeOldCrashes(root_, backup);
        Session crashed(root_, false);
        ASSERT_TRUE(crashed.history.OnDisk()) << k;
        crashed.Type("mail " + std::to_string(k));
        crashed.Command("> mail " + std::to_string(k));
    }
    // Before the last window started, the crash 17 back went to the backup.
    const int merged = kCrashes - 1 - EditHistory::kKeptCrashes - 1;
    EXPECT_EQ(*ReadWholeFile(backup.GenerationPath(0)), "> mail " + std::to_string(merged));
    EXPECT_EQ(*ReadWholeFile(backup.GenerationPath(1)), "> mail " + std::to_string(merged - 1));
    // The newest first, each while the ones before it are still open.
    std::vector<std::unique_ptr<Session>> open;
    for (int k = kCrashes - 1; k > kCrashes - 1 - EditHistory::kKeptCrashes; --k) {
        open.push_back(std::make_unique<Session>(root_, true));
        EXPECT_EQ(open.back()->text, "> mail " + std::to_string(k));
    }
}

}  // namespace
}  // namespace tabiro
