// The version check on its schedule and the update run, through the window and a real HTTP
// server on 127.0.0.1, with the intervals shortened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <functional>

#include "app/waits.h"
#include "lha_writer.h"
#include "minisign_fixture.h"
#include "test_http_server.h"
#include "update/check_thread.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace tabiro {
namespace {

using testing::LhaEntry;
using testing::Route;
using testing::TestHttpServer;
using Clock = std::chrono::steady_clock;

const std::string kVersionPath = "/soft/Attestation/Tabiro/Version.txt";
const QString kQuestion = QStringLiteral(
    "「タビロ」の新しいバージョンが出ています\n自動ダウンロード出来ます！！\nダウンロードしますか"
    "？");
// The updater records the arguments it was started with.
const std::string kUpdater = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n";

class UpdateWindowTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Saved after the base set-up, so the values restored in TearDown are the ones main
        // installs with waits::UseNoWaits before any test runs.
        savedWaits_ = waits::Current();
    }
    void TearDown() override {
        // The base tear-down destroys the window first, so its check threads are told to stop
        // before the wait on them below.
        WindowFixture::TearDown();
        // Checks the closed windows told to stop end by themselves; let them go before the next.
        EXPECT_TRUE(CheckVerThread::WaitForAll(5000));
        // Carries out deletions queued with deleteLater now, because no event loop runs between
        // tests to deliver them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Restored only after the window and its threads are gone, so the next test starts from
        // the waits main installed.
        waits::Current() = savedWaits_;
    }

    // Writes into the shared waits::Current() object that the window reads. The tests here treat
    // verCheckMs as the delay of the start-up check, newVersionQuestionMs as the delay from a
    // check to the question, and verCheck2Ms as the periodic interval.
    void UseIntervals(int verCheck, int close, int verCheck2, int question) {
        waits::Waits& w = waits::Current();
        w.verCheckMs = verCheck;
        w.closeMs = close;
        w.verCheck2Ms = verCheck2;
        w.newVersionQuestionMs = question;
    }
    // Writes tabiro.ini with CRLF line ends and points ServerHost at this fixture's server. Tests
    // that never verify a signature keep the default key.
    void WriteSettings(const std::string& publicKey = "RWQunused") {
        std::ofstream(folder_ / "tabiro.ini") << "ReadMe=1\r\nServerHost=" << server_.Host()
                                              << "\r\nUpdatePublicKey=" << publicKey << "\r\n";
    }
    // Polls every 10 ms. QTest::qWait processes events meanwhile, so the window's timers and
    // queued signals from its threads are delivered. It returns false only once the deadline has
    // passed with the condition still false; a 3000 ms timeout allows roughly 300 polls.
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!condition()) {
            if (Clock::now() > deadline) return false;
            QTest::qWait(10);
        }
        return true;
    }
    // Counts the version checks the server has seen under "/soft/"; the Stall route in
    // ClosingStopsARunningCheck is served at that same target.
    int Checks() const { return server_.CountRequests("/soft/"); }

    waits::Waits savedWaits_;
    TestHttpServer server_;
};

// Start-up check after 300 ms and the question 100 ms after it. No is queued as the answer, so the
// run ends at the question.
TEST_F(UpdateWindowTest, StartupCheckAsksOnceASecondLater) {
    UseIntervals(300, 5000, 60000, 100);
    server_.Serve(kVersionPath, {Route::Kind::Normal, 200, "1.03\r\n"});
    WriteSettings();
    // Queued before Open, because the question comes from the window's own timers while WaitFor
    // processes events.
    platform::QueueAnswerForTesting(false);
    const auto start = Clock::now();
    TAffiliate& window = Open();
    QStringList shown;
    // TakeShownMessagesForTesting hands over what has been shown since the last call, so the
    // messages are accumulated across polls.
    ASSERT_TRUE(WaitFor(
        [&] {
            shown += platform::TakeShownMessagesForTesting();
            return !shown.isEmpty();
        },
        3000));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(390));  // the check, then 100 ms
    EXPECT_EQ(shown, QStringList{kQuestion});
    EXPECT_EQ(window.ServerVersionText(), "1.03");
    // One request only: the question and its No answer start no second check.
    EXPECT_EQ(Checks(), 1);
    EXPECT_EQ(server_.CountRequests("/soft/download/Tabiro/TbrDL.lzh"), 0);  // No: nothing fetched
    // No to the question leaves the window open.
    EXPECT_TRUE(window.isVisible());
}

TEST_F(UpdateWindowTest, OpeningTheVersionPageEarlyMovesTheFirstCheck) {
    // The real schedule shortened: the page opened well before the start-up check means no check
    // when it was due, and the first one a periodic interval after the page.
    UseIntervals(1000, 1700, 1600, 100);
    server_.Serve(kVersionPath, {Route::Kind::Normal, 200, "1.02\r\n"});
    WriteSettings();
    const auto start = Clock::now();
    TAffiliate& window = Open();
    QTest::qWait(200);
    // The version page is opened at about 200 ms, well before the 1000 ms start-up check is due.
    window.mnuVERClick();
    QTest::qWait(1300);
    // At about 1500 ms the start-up check would already have run; no request has reached the
    // server.
    EXPECT_EQ(Checks(), 0);
    ASSERT_TRUE(WaitFor([&] { return Checks() == 1; }, 3000));
    // The first check comes one periodic interval after the page: 200 + 1600 = 1800 ms, with 50 ms
    // allowed for timer slack.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1750));
    // Periodic from then on.
    ASSERT_TRUE(WaitFor([&] { return Checks() == 2; }, 3000));
    EXPECT_TRUE(platform::TakeShownMessagesForTesting().isEmpty());  // 1.02 is not newer
}

TEST_F(UpdateWindowTest, ThePeriodicRhythmStaysWhenPagesOpen) {
    UseIntervals(60000, 60000, 2000, 100);  // no server is set: nothing is asked
    TAffiliate& window = Open();
    window.mnuVERClick();  // ends the start-up phase: the periodic checks begin
    // Control looks the timer up by its object name and records a failure if it is missing.
    auto* periodic = Control<QTimer>("tmrVerCheck2");
    ASSERT_TRUE(periodic->isActive());
    // 800 ms of the 2000 ms interval pass, so about 1200 ms should remain whatever pages are
    // opened now.
    QTest::qWait(800);
    window.mnuReadMeClick();
    window.mnuVERClick();
    // Started again it would have its whole interval left.
    EXPECT_LT(periodic->remainingTime(), 1500);
}

TEST_F(UpdateWindowTest, ClosingStopsARunningCheck) {
    UseIntervals(10, 5000, 60000, 10);
    // The stalled route keeps the request open, so the check thread is still blocked in its
    // request when the window closes.
    server_.Serve("/soft/", {Route::Kind::Stall});
    WriteSettings();
    TAffiliate& window = Open();
    ASSERT_TRUE(WaitFor([&] { return Checks() == 1; }, 3000));
    const auto start = Clock::now();
    // Closing with empty text asks nothing, so close returns true without a queued answer.
    ASSERT_TRUE(window.close());
    // The window is destroyed while its check is still running.
    window_.reset();
    // Not waited for by the close, and gone soon after it without reaching the window.
    EXPECT_TRUE(CheckVerThread::WaitForAll(3000));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    // The override cursor stack is left empty once the check has ended.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The full update: version file, archive and signature on the test server.
class UpdateRunTest : public UpdateWindowTest {
  protected:
    void SetUp() override {
        UpdateWindowTest::SetUp();
        // The keys folder sits beside the program folder, never inside it, so signing leaves no
        // TbrDL.lzh where the tests check that none exists.
        keys_ = folder_.parent_path() / (folder_.filename().string() + "-keys");
        fs::create_directories(keys_);
        // Its public key goes into tabiro.ini through RunUpdate; the refused cases sign with a
        // second key to compare against it.
        releaseKey_ = testing::MakeMinisignKey(keys_, "release");
        // The start-up check and the question come after 10 ms each, so the update starts almost
        // at once. The periodic check is pushed a minute away, out of each test's span.
        UseIntervals(10, 5000, 60000, 10);
    }
    void TearDown() override {
        UpdateWindowTest::TearDown();
        // Removed after the base tear-down, which deletes the program folder beside it.
        fs::remove_all(keys_);
    }

    // Serves the version file naming the archive, the archive and its signature.
    void Publish(const std::string& archive, const std::string& signature,
                 const std::string& version = "1.03") {
        // The version file carries a version line, then the archive URL, with CRLF line ends. The
        // signature is served at the archive URL plus ".minisig".
        server_.Serve(kVersionPath, {Route::Kind::Normal, 200,
                                     version + "\r\n" + server_.Url("/files/TbrDL.lzh") + "\r\n"});
        server_.Serve("/files/TbrDL.lzh", {Route::Kind::Normal, 200, archive});
        server_.Serve("/files/TbrDL.lzh.minisig", {Route::Kind::Normal, 200, signature});
    }
    // Writes the archive into the keys folder and signs it there. The comment names the file and
    // version, which the refused cases vary. legacy asks for the older signature form.
    std::string Sign(const std::string& archive, const testing::MinisignKey& key,
                     const std::string& comment = "file:TbrDL.lzh version:1.03",
                     bool legacy = false) {
        const fs::path file = keys_ / "TbrDL.lzh";
        std::ofstream(file, std::ios::binary) << archive;
        return testing::SignWithMinisign(key, file, comment, legacy);
    }
    static std::string UpdaterArchive(std::vector<LhaEntry> extra = {}) {
        // The updater goes first, with mode 0100755 (a regular file, rwxr-xr-x), so that after
        // unpacking it can be run and the test can check its 0755 permissions.
        extra.insert(extra.begin(), LhaEntry{"", "TbrDL.exe", kUpdater, 0100755});
        return testing::MakeLhaArchive(extra);
    }
    // Runs the schedule until the update has ended one way or the other.
    QStringList RunUpdate() {
        // Written on every run, so each new window reads the release key.
        WriteSettings(releaseKey_.publicKey);
        // Open drops any earlier window, so each call is a new run of the program.
        Open();
        QStringList shown;
        WaitFor(
            [&] {
                shown += platform::TakeShownMessagesForTesting();
                // Stops at two messages (the question and a report) or when the window hides,
                // which is what a good update does. A timeout is not asserted here; callers judge
                // from what was shown.
                return shown.size() >= 2 || !window_->isVisible();
            },
            10000);
        return shown;
    }

    fs::path keys_;
    testing::MinisignKey releaseKey_;
};

TEST_F(UpdateRunTest, GoodUpdateStartsTheUpdaterAndCloses) {
    const std::string archive = UpdaterArchive({{"help/", "index.htm", "<html>new</html>"}});
    Publish(archive, Sign(archive, releaseKey_));
    const QStringList shown = RunUpdate();
    // Only the question: a good update reports nothing.
    EXPECT_EQ(shown, QStringList{kQuestion});
    EXPECT_FALSE(window_->isVisible());
    // The updater script writes args.txt; the wait is for its content, since the file can exist
    // before the write ends. "1.03\n1.03\n" means it was started with two arguments, both 1.03.
    ASSERT_TRUE(WaitFor([&] { return fs::exists(folder_ / "args.txt"); }, 5000));
    ASSERT_TRUE(
        WaitFor([&] { return ReadWholeFile(folder_ / "args.txt") == "1.03\n1.03\n"; }, 2000))
        << *ReadWholeFile(folder_ / "args.txt");
    // The downloaded archive is removed after unpacking.
    EXPECT_FALSE(fs::exists(folder_ / "TbrDL.lzh"));
    EXPECT_EQ(ReadWholeFile(folder_ / "help" / "index.htm"), "<html>new</html>");
    // The bar showed the download against its length and is hidden again.
    auto* bar = Control<QProgressBar>("ProgressBar1");
    // The bar's range is the archive's length in bytes, and its value reached that length.
    EXPECT_EQ(bar->maximum(), static_cast<int>(archive.size()));
    EXPECT_EQ(bar->value(), static_cast<int>(archive.size()));
    EXPECT_FALSE(bar->isVisible());
    struct stat info {};
    ASSERT_EQ(::stat((folder_ / "TbrDL.exe").c_str(), &info), 0);
    // Masking with 07777 keeps only the permission and special bits of st_mode.
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    const auto requests = server_.Requests();
    EXPECT_EQ(server_.CountRequests("/files/TbrDL.lzh"), 1);
    for (const auto& request : requests) {
        if (request.target.starts_with("/files/")) {
            // Every archive and signature request carries this user agent.
            EXPECT_EQ(request.agent, "TabiroGet_");
        }
    }
}

// The question runs an event loop of its own, where a periodic check may land and name another
// version and archive (here an older one): Yes fetches and installs what the question was
// asked about.
TEST_F(UpdateRunTest, ACheckLandingWhileTheQuestionIsOpenChangesNothingAnswered) {
    const std::string archive = UpdaterArchive({{"help/", "index.htm", "<html>asked</html>"}});
    Publish(archive, Sign(archive, releaseKey_));
    const std::string older = UpdaterArchive({{"help/", "index.htm", "<html>older</html>"}});
    const std::string olderUrl = server_.Url("/files/Older.lzh");
    bool landed = false;
    // Runs while the question is open. It swaps the server to version 1.02 with an older archive,
    // fires the periodic check by hand, and waits until the window holds the older URL.
    platform::RunWhileNextAskedForTesting([&] {
        server_.Serve(kVersionPath, {Route::Kind::Normal, 200, "1.02\r\n" + olderUrl + "\r\n"});
        server_.Serve("/files/Older.lzh", {Route::Kind::Normal, 200, older});
        server_.Serve(
            "/files/Older.lzh.minisig",
            {Route::Kind::Normal, 200, Sign(older, releaseKey_, "file:TbrDL.lzh version:1.02")});
        window_->tmrVerCheck2Timer();
        landed = WaitFor([&] { return window_->UpdateArchiveUrl() == olderUrl; }, 5000);
    });
    const QStringList shown = RunUpdate();
    ASSERT_TRUE(landed);
    // The later check did change the window's version text.
    EXPECT_EQ(window_->ServerVersionText(), "1.02");  // the check did land
    EXPECT_EQ(shown, QStringList{kQuestion});
    // Yes fetched only the archive the question was asked about; the older one was never
    // requested.
    EXPECT_EQ(server_.CountRequests("/files/TbrDL.lzh"), 1);
    EXPECT_EQ(server_.CountRequests("/files/Older.lzh"), 0);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(folder_ / "args.txt"); }, 5000));
    ASSERT_TRUE(
        WaitFor([&] { return ReadWholeFile(folder_ / "args.txt") == "1.03\n1.03\n"; }, 2000))
        << *ReadWholeFile(folder_ / "args.txt");
    EXPECT_EQ(ReadWholeFile(folder_ / "help" / "index.htm"), "<html>asked</html>");
}

TEST_F(UpdateRunTest, RefusedUpdatesUnpackAndStartNothingAndKeepTheWindow) {
    const std::string archive = UpdaterArchive();
    std::string changed = archive;
    // Flips the low bit of the middle byte. The signature below is still made over the unchanged
    // archive.
    changed[changed.size() / 2] ^= 0x01;
    const testing::MinisignKey otherKey = testing::MakeMinisignKey(keys_, "other");
    struct Case {
        const char* what;
        std::string served;
        std::string signature;
        const char* reasonPart;
    };
    // Beside the program folder, so a path escaping it would create this entry.
    const std::string outside = (folder_.parent_path() / "tabiro-outside").string();
    const auto unsafe = [&](LhaEntry entry) {
        const std::string bytes = UpdaterArchive({std::move(entry)});
        // Properly signed with the release key, so only the entry's path or kind can stop it. The
        // description is filled in after push_back.
        return Case{"", bytes, Sign(bytes, releaseKey_), "展開できない項目"};
    };
    std::vector<Case> cases = {
        {"a changed byte", changed, Sign(archive, releaseKey_), "署名と一致しません"},
        {"another key", archive, Sign(archive, otherKey), "別の鍵"},
        {"a legacy signature", archive,
         Sign(archive, releaseKey_, "file:TbrDL.lzh version:1.03", true), "対応していない"},
        {"a missing signature", archive, "", "取得できませんでした"},
        {"an error page for the archive", "<html><body>404 Not Found</body></html>",
         Sign(archive, releaseKey_), "署名と一致しません"},
        {"an older archive offered as newer", archive,
         Sign(archive, releaseKey_, "file:TbrDL.lzh version:1.02"), "バージョン"},
    };
    cases.push_back(unsafe({"../", "escaped.txt", "x"}));
    cases.back().what = "a parent folder";
    cases.push_back(unsafe({outside + "/", "escaped.txt", "x"}));
    cases.back().what = "an absolute path";
    // Mode 0120777 makes the entry a symbolic link, whose target is the outside path.
    cases.push_back(unsafe({"", "link", "", 0120777, outside}));
    cases.back().what = "a symbolic link";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Publish replaces the routes of the previous case, and RunUpdate opens a new window.
        Publish(c.served, c.signature);
        const QStringList shown = RunUpdate();
        // Exactly the question and one report naming the reason.
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[0], kQuestion);
        EXPECT_TRUE(shown[1].contains(QString::fromUtf8(c.reasonPart))) << shown[1].toStdString();
        EXPECT_TRUE(window_->isVisible());
        EXPECT_FALSE(fs::exists(folder_ / "TbrDL.lzh"));
        EXPECT_FALSE(fs::exists(folder_ / "TbrDL.exe"));
        EXPECT_FALSE(fs::exists(folder_ / "escaped.txt"));
        EXPECT_FALSE(fs::exists(folder_.parent_path() / "escaped.txt"));
        EXPECT_FALSE(fs::exists(outside));
        // With empty text the window closes without a question.
        window_->close();
    }
    QTest::qWait(300);  // an updater started by mistake would have written by now
    EXPECT_FALSE(fs::exists(folder_ / "args.txt"));
}

TEST_F(UpdateRunTest, AVerifiedArchiveThatFailsLaterIsReportedBeforeClosing) {
    struct Case {
        const char* what;
        std::string archive;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"no updater inside", testing::MakeLhaArchive({{"help/", "index.htm", "<html></html>"}}),
         "TbrDL.exe"},
        // A folder stands where the updater is to be unpacked.
        {"an unpacking failure", UpdaterArchive(), "展開できませんでした"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared at each case, so the first case never meets a folder left from elsewhere.
        fs::remove_all(folder_ / "TbrDL.exe");
        // The unpacking case is picked by its reason. It puts a folder, with content, where the
        // updater file is to be written.
        if (c.reasonPart == std::string("展開できませんでした")) {
            fs::create_directories(folder_ / "TbrDL.exe" / "inside");
        }
        Publish(c.archive, Sign(c.archive, releaseKey_));
        const QStringList shown = RunUpdate();
        ASSERT_EQ(shown.size(), 2);
        EXPECT_TRUE(shown[1].contains(QString::fromUtf8(c.reasonPart))) << shown[1].toStdString();
        // Both reports add that nothing was started.
        EXPECT_TRUE(shown[1].contains(QStringLiteral("起動していません")));
        // After the report the window closes on its own.
        WaitFor([&] { return !window_->isVisible(); }, 2000);
        EXPECT_FALSE(window_->isVisible());
        EXPECT_FALSE(fs::exists(folder_ / "args.txt"));
    }
}

TEST_F(UpdateRunTest, NoAnswerForTheArchiveIsTold) {
    server_.Serve(kVersionPath,
                  {Route::Kind::Normal, 200, "1.03\r\nhttp://127.0.0.1:1/TbrDL.lzh\r\n"});
    WriteSettings(releaseKey_.publicKey);
    Open();
    // The version check comes first; the two messages follow.
    ASSERT_TRUE(WaitFor([&] { return server_.CountRequests(kVersionPath) == 1; }, 3000));
    QStringList shown;
    WaitFor(
        [&] {
            shown += platform::TakeShownMessagesForTesting();
            return shown.size() >= 2;
        },
        5000);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], kQuestion);
    EXPECT_TRUE(shown[1].contains(QStringLiteral("応答がありませんでした")))
        << shown[1].toStdString();
    EXPECT_TRUE(shown[1].contains(QStringLiteral("http://127.0.0.1:1/TbrDL.lzh")));
    EXPECT_TRUE(window_->isVisible());
    // The failed URL stays as the window's archive URL.
    EXPECT_EQ(window_->UpdateArchiveUrl(), "http://127.0.0.1:1/TbrDL.lzh");
}

// The download runs off the window's thread: the window's timers keep firing while a dialog
// shows the size and speed, and the dialog's button stops the download with nothing written.
// With TABIRO_SCREENSHOT set, the screen is saved there while the dialog shows.
TEST_F(UpdateRunTest, TheDownloadShowsItsProgressAndCanBeCancelled) {
    const std::string archive = UpdaterArchive({{"help/", "index.htm", std::string(200, 'h')}});
    server_.Serve(kVersionPath, {Route::Kind::Normal, 200,
                                 "1.03\r\n" + server_.Url("/files/TbrDL.lzh") + "\r\n"});
    // The archive route is a Trickle route; the watcher's 15 ticks below need the dialog to stay
    // up for them.
    server_.Serve("/files/TbrDL.lzh", {Route::Kind::Trickle, 200, archive});
    WriteSettings(releaseKey_.publicKey);
    int ticks = 0;  // of a timer of the window's thread, while the dialog shows the speed
    bool cancelled = false;
    QString label;
    QTimer watcher;
    watcher.setInterval(50);
    // The watcher runs on the window's thread. It counts only ticks that land while the dialog
    // shows a speed, which proves that thread stays free during the download.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* dialog = window_ ? window_->findChild<QProgressDialog*>() : nullptr;
        if (cancelled || dialog == nullptr || !dialog->isVisible()) return;
        if (!dialog->labelText().contains(QStringLiteral("KB/秒"))) return;
        // 15 ticks of 50 ms is about 750 ms of showing the speed before the cancel.
        if (++ticks < 15) return;
        label = dialog->labelText();
        if (const QString file = qEnvironmentVariable("TABIRO_SCREENSHOT"); !file.isEmpty()) {
            QGuiApplication::primaryScreen()->grabWindow(0).save(file);
        }
        cancelled = true;
        dialog->findChild<QPushButton*>()->click();  // the dialog's own button
    });
    watcher.start();
    Open();
    ASSERT_TRUE(WaitFor([&] { return cancelled; }, 20000));
    QTest::qWait(500);  // the run ends at the stop
    EXPECT_GE(ticks, 15);
    // The label shows the total in KB with one decimal; for example, a 2048-byte archive would
    // read " / 2.0 KB".
    EXPECT_TRUE(label.contains(
        QStringLiteral(" / %1 KB").arg(static_cast<double>(archive.size()) / 1024.0, 0, 'f', 1)))
        << label.toStdString();
    // A cancelled download shows no report after the question.
    EXPECT_EQ(platform::TakeShownMessagesForTesting(), QStringList{kQuestion});
    EXPECT_TRUE(window_->isVisible());
    EXPECT_FALSE(fs::exists(folder_ / "TbrDL.exe"));
    EXPECT_FALSE(fs::exists(folder_ / "TbrDL.lzh"));
}

}  // namespace
}  // namespace tabiro
