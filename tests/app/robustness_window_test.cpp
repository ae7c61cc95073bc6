// Hostile files and failing disks: the window neither crashes nor loses the text it holds.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "app/termination_signals.h"
#include "settings/settings.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace tabiro {
namespace {

class RobustnessTest : public WindowFixture {
  protected:
    void Put(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static QString Path(const fs::path& p) { return QString::fromStdString(p.string()); }
    // Runs `act` while files may grow to 1 KB only: every larger write fails half-way, as on a
    // full disk.
    template <typename Act>
    static void OnAFullDisk(Act&& act) {
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        UnderAFileSizeLimit(act);
        std::signal(SIGXFSZ, previous);
    }
    // The same limit, with the signal the system sends at it left as the window has it.
    template <typename Act>
    static void UnderAFileSizeLimit(Act&& act) {
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        struct rlimit small = old;
        small.rlim_cur = 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        act();
        setrlimit(RLIMIT_FSIZE, &old);
    }
};

TEST_F(RobustnessTest, HostileSettingsFilesAreReadSilently) {
    std::mt19937 random(8);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    struct Case {
        const char* name;
        std::string content;
        QString scan;  // what txtScan holds afterwards
    };
    const Case cases[] = {
        {"random bytes", noise, QString()},
        {"a zero byte in the middle", std::string("txtScan=a\0\r\ntxt_ADDx=b\r\n", 24), "a"},
        {"a line of 1 MB", "txtScan=" + std::string(1 << 20, 'x') + "\r\n", QString(1 << 20, u'x')},
        {"LF line ends", "txtScan=a\nchkCRLF=0\n", "a\u240AchkCRLF=0\u240A"},
        {"no = at all", "txtScan abc\r\ncmbSize\r\n", "abc"},
    };
    for (const Case& c : cases) {
        Put(folder_ / "tabiro.ini", c.content);
        TAffiliate& window = Open();
        window.tmrStartTimer();  // the second reading
        EXPECT_EQ(Field("txtScan")->text(), c.scan) << c.name;
        window.Memo()->SetBytes("text");
        Click("cmd_ADD");
        EXPECT_EQ(MemoBytes(), "> text\r\n") << c.name;
        EXPECT_TRUE(window.close()) << c.name;
        // What was written reads back whole.
        EXPECT_TRUE(ReadWholeFile(folder_ / "tabiro.ini")->starts_with("ReadMe=1\r\n")) << c.name;
    }
}

// A field's characters that some reader takes as a line end stay inside its value in
// tabiro.ini: the field writes no line (no key) of its own, and comes back as it was.
TEST_F(RobustnessTest, AFieldWritesNoLineOfItsOwnIntoTheSettings) {
    const QString breakers[] = {QStringLiteral("\u2028"), QStringLiteral("\u2029"),
                                QStringLiteral("\u0085"), QStringLiteral("\n"),
                                QStringLiteral("\v")};
    for (const QString& breaker : breakers) {
        SCOPED_TRACE(breaker.toUcs4().front());
        fs::remove(folder_ / "tabiro.ini");
        const QString field = QStringLiteral("a") + breaker +
                              QStringLiteral("ServerHost=evil.example") + breaker +
                              QStringLiteral("b");
        TAffiliate& window = Open();
        Field("txt_SOUSE1")->setText(field);
        ASSERT_TRUE(window.close());
        const std::optional<std::string> ini = ReadWholeFile(folder_ / "tabiro.ini");
        ASSERT_TRUE(ini.has_value());
        int hosts = 0;
        for (std::size_t start = 0; start < ini->size();) {
            std::size_t end = ini->find_first_of("\r\n\v\f", start);
            if (end == std::string::npos) end = ini->size();
            const std::string line = ini->substr(start, end - start);
            if (line.starts_with("ServerHost=")) {
                ++hosts;
                EXPECT_EQ(line.find("evil"), std::string::npos) << line;
            }
            start = end + 1;
        }
        EXPECT_EQ(hosts, 1);
        Open().tmrStartTimer();
        EXPECT_TRUE(Field("txt_SOUSE1")->text() == field)
            << Field("txt_SOUSE1")->text().toStdString();
    }
}

// Runs the dialog "返信の設定…" of `window`: `act` gets it while it shows (accepting it or not).
void WithReplySettings(TAffiliate& window, const std::function<void(QDialog&)>& act) {
    QTimer::singleShot(0, [&act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
        if (dialog->isVisible()) dialog->reject();  // a field it refused: nothing changes
    });
    window.mnuReplySettingsClick();
}

// The text of a dialog's field named `name`, or of a panel's field; nullopt when there is none.
std::optional<QString> FieldText(QWidget& parent, const QString& name) {
    if (auto* line = parent.findChild<QLineEdit*>(name)) return line->text();
    if (auto* lines = parent.findChild<QPlainTextEdit*>(name)) return lines->toPlainText();
    if (auto* combo = parent.findChild<QComboBox*>(name); combo && combo->isEditable()) {
        return combo->currentText();
    }
    return std::nullopt;
}
bool SetFieldText(QWidget& parent, const QString& name, const QString& text) {
    if (auto* line = parent.findChild<QLineEdit*>(name)) {
        line->setText(text);
    } else if (auto* lines = parent.findChild<QPlainTextEdit*>(name)) {
        lines->setPlainText(text);
    } else if (auto* combo = parent.findChild<QComboBox*>(name); combo && combo->isEditable()) {
        combo->setCurrentText(text);
    } else {
        return false;
    }
    return true;
}

// Every field a user types in, the panel's (named as its key) and the dialog's (named "txt" and
// its key), found by walking the settings table: whatever it holds, each key of tabiro.ini stays
// one line of its own, and every field comes back as it was. The update's server and key are
// reached by no field at all.
TEST_F(RobustnessTest, NoFieldOfAnyDialogWritesALineOfItsOwn) {
    const QString breakers[] = {
        QStringLiteral("\u2028"), QStringLiteral("\u2029"), QStringLiteral("\u0085"),
        QStringLiteral("\n"),     QStringLiteral("\r"),     QStringLiteral("\v"),
        QStringLiteral("\f"),     QStringLiteral("\r\n"),   QString(QChar(u'\0'))};
    for (const QString& breaker : breakers) {
        SCOPED_TRACE(breaker.toUcs4().front());
        fs::remove(folder_ / "tabiro.ini");
        // Starts with a font size, which the size field keeps.
        const QString hostile = QStringLiteral("12") + breaker +
                                QStringLiteral("ServerHost=evil.example") + breaker +
                                QStringLiteral("UpdatePublicKey=RWQFAKEKEY");
        TAffiliate& window = Open();
        std::set<std::string> reached;
        for (const SettingKey& key : kSettingsKeys) {
            if (SetFieldText(window, QString::fromLatin1(key.name), hostile)) {
                reached.insert(std::string(key.name));
            }
        }
        WithReplySettings(window, [&](QDialog& dialog) {
            std::set<std::string> filled;
            for (const SettingKey& key : kSettingsKeys) {
                const QString name = QStringLiteral("txt") + QString::fromLatin1(key.name);
                if (SetFieldText(dialog, name, hostile)) filled.insert(std::string(key.name));
            }
            EXPECT_EQ(filled.size(), 4u);  // name, company, signature, the line above a quotation
            dialog.accept();
            // A character Shift_JIS lacks (NEL, a zero) is refused as before; the others are taken.
            const bool inShiftJis = breaker != QStringLiteral("\u0085") && breaker.front() != u'\0';
            EXPECT_EQ(dialog.result() == QDialog::Accepted, inShiftJis);
            if (dialog.result() == QDialog::Accepted) reached.merge(filled);
        });
        platform::TakeShownMessagesForTesting();
        // What each field shows now, the dialog's as it shows them again.
        std::map<std::string, QString> shown;
        for (const std::string& key : reached) {
            if (auto text = FieldText(window, QString::fromStdString(key))) shown[key] = *text;
        }
        WithReplySettings(window, [&](QDialog& dialog) {
            for (const std::string& key : reached) {
                if (auto text =
                        FieldText(dialog, QStringLiteral("txt") + QString::fromStdString(key))) {
                    shown[key] = *text;
                }
            }
        });
        EXPECT_FALSE(reached.contains("ServerHost"));
        EXPECT_FALSE(reached.contains("UpdatePublicKey"));
        EXPECT_TRUE(reached.contains("txt_SOUSE1") && reached.contains("cmbSize"));
        ASSERT_TRUE(window.close());

        // Each line of the file, cut wherever any reader may cut one, is a key of its own.
        const std::optional<std::string> ini = ReadWholeFile(folder_ / "tabiro.ini");
        ASSERT_TRUE(ini.has_value());
        EXPECT_EQ(ini->find('\0'), std::string::npos);
        std::map<std::string, int> lines;
        for (std::size_t start = 0; start < ini->size();) {
            std::size_t end = ini->find_first_of("\r\n\v\f", start);
            if (end == std::string::npos) end = ini->size();
            const std::string line = ini->substr(start, end - start);
            start = end + 1;
            if (line.empty()) continue;
            ++lines[line.substr(0, line.find('='))];
            if (line.starts_with("ServerHost=") || line.starts_with("UpdatePublicKey=")) {
                EXPECT_EQ(line.substr(line.find('=') + 1),
                          SettingDefault(line.substr(0, line.find('='))));
            }
        }
        for (const auto& [key, count] : lines) {
            EXPECT_EQ(count, 1) << key;
            EXPECT_LT(SettingIndex(key), kSettingsKeys.size()) << key;
        }

        TAffiliate& again = Open();
        again.tmrStartTimer();  // the second reading
        for (const auto& [key, text] : shown) {
            const std::optional<QString> now = FieldText(again, QString::fromStdString(key));
            if (now) {
                EXPECT_TRUE(*now == text) << key << ": " << now->toStdString();
            }
        }
        WithReplySettings(again, [&](QDialog& dialog) {
            for (const auto& [key, text] : shown) {
                const QString name = QStringLiteral("txt") + QString::fromStdString(key);
                if (auto now = FieldText(dialog, name)) {
                    EXPECT_TRUE(*now == text) << key << ": " << now->toStdString();
                }
            }
        });
        ASSERT_TRUE(again.close());
    }
}

// Run as another user with the user's HOME (root under sudo -E), the window leaves the user's
// tabiro.ini as it was and says why at the close.
TEST_F(RobustnessTest, TheSettingsOfAnotherUserAreLeftAndThatIsSaid) {
    const fs::path ini = folder_ / "tabiro.ini";
    Put(ini, "ReadMe=1\r\ntxtScan=the user's\r\n");
    const uid_t other = ::geteuid() + 4242;
    if (::chown(ini.c_str(), other, static_cast<gid_t>(-1)) != 0) {
        GTEST_SKIP() << "no file can be given to another user here";
    }
    TAffiliate& window = Open();
    window.tmrStartTimer();
    EXPECT_EQ(Field("txtScan")->text(), QStringLiteral("the user's"));
    Field("txtScan")->setText(QStringLiteral("root's"));
    platform::TakeShownMessagesForTesting();
    platform::QueueAnswerForTesting(true);  // close though the settings stay unwritten
    EXPECT_TRUE(window.close());
    const QStringList shown = platform::TakeShownMessagesForTesting();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.back().contains(QStringLiteral("所有者は別のユーザー")))
        << shown.back().toStdString();
    EXPECT_TRUE(shown.back().contains(QString::fromStdString(ini.string())));
    EXPECT_EQ(ReadWholeFile(ini), "ReadMe=1\r\ntxtScan=the user's\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(ini.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, other);
}

TEST_F(RobustnessTest, SnapshotFilesChangedUnderneath) {
    TAffiliate& window = Open();
    for (const char* text : {"one", "two", "three"}) {
        window.Memo()->SetBytes(text);
        Click("cmd_ADD");  // each text, then its result
    }
    const std::string last = MemoBytes();
    ASSERT_EQ(window.HistoryPosition(), 6);
    fs::remove(folder_ / "UndoRedo" / "Un5.txt");
    Click("cmdUndo");  // the state before is gone: nothing changes
    EXPECT_EQ(MemoBytes(), last);
    EXPECT_EQ(window.HistoryPosition(), 6);

    fs::remove(folder_ / "UndoRedo" / "Un6.txt");
    fs::create_directory(folder_ / "UndoRedo" / "Un6.txt");
    fs::create_directory(folder_ / "UndoRedo" / "Un6.txt" / "inside");
    Put(folder_ / "UndoRedo" / "Un7.txt", "not a state of this window");
    window.cmdRedoClick();  // nothing is ahead
    EXPECT_EQ(MemoBytes(), last);
    Put(folder_ / "UndoRedo" / "Un4.txt", "trunc");
    Click("cmdUndo");  // Un5 is still gone
    EXPECT_EQ(MemoBytes(), last);
    window.Memo()->SetBytes("edit");
    Click("cmd_ADD");  // writes snapshots 7 and 8 beside the folder in the way
    EXPECT_EQ(Snapshot(7), "edit");
    EXPECT_EQ(Snapshot(8), "> edit\r\n");
    window.tmrEventCheckTimer();
    EXPECT_TRUE(window.close());
}

TEST_F(RobustnessTest, DroppedFilesThatCannotBeReadLoadNothing) {
    TAffiliate& window = Open();
    window.Memo()->SetBytes("kept");
    window.FormDropFiles({QStringLiteral("/proc/self/mem")});  // a file whose reading fails
    EXPECT_EQ(MemoBytes(), "kept");
    window.FormDropFiles({Path(folder_ / "missing.txt")});
    EXPECT_EQ(MemoBytes(), "kept");
    EXPECT_FALSE(fs::exists(folder_ / "Backup" / "Preservation0.txt"));
}

TEST_F(RobustnessTest, AHundredMegabyteTextDropsQuotesUndoesAndRedoes) {
    std::string big;
    const std::string line = "\x82\xA0\x82\xA2 line with \x80 bytes\r\n";
    big.reserve((100u << 20) + line.size());
    while (big.size() < (100u << 20)) big += line;
    Put(folder_ / "big.txt", big);
    // Room for the three states of the history (the default keeps 100 MB).
    Put(folder_ / "tabiro.ini", "ReadMe=1\r\nHistoryLimitMB=1000\r\n");
    TAffiliate& window = Open();
    window.Memo()->SetBytes("before");
    window.FormDropFiles({Path(folder_ / "big.txt")});
    EXPECT_EQ(window.Memo()->Bytes().bytes.size(), big.size());
    EXPECT_EQ(ReadWholeFile(folder_ / "Backup" / "Preservation0.txt"), "before");

    Click("cmd_ADD");
    const std::size_t quotedSize = big.size() + 2 * (big.size() / line.size());
    EXPECT_EQ(window.Memo()->Bytes().bytes.size(), quotedSize);
    EXPECT_EQ(Snapshot(1), "before");
    EXPECT_EQ(Snapshot(2)->size(), big.size());
    EXPECT_EQ(Snapshot(3)->size(), quotedSize);
    window.tmrEventCheckTimer();
    Click("cmdUndo");
    EXPECT_EQ(window.Memo()->Bytes().bytes, big);
    Click("cmdUndo");
    EXPECT_EQ(MemoBytes(), "before");
    window.tmrEventCheckTimer();
    Click("cmdRedo");
    Click("cmdRedo");
    EXPECT_EQ(window.Memo()->Bytes().bytes.size(), quotedSize);
}

TEST_F(RobustnessTest, FoldersThatCannotBeMadeLeaveCommandsWorking) {
    Put(folder_ / "UndoRedo", "a file where the folder should be");
    Put(folder_ / "Backup", "another one");
    TAffiliate& window = Open();
    window.Memo()->SetBytes("text");
    Click("cmd_ADD");
    EXPECT_EQ(MemoBytes(), "> text\r\n");
    // No state can be written: the history lives in memory, and the window said so.
    EXPECT_TRUE(platform::TakeShownMessagesForTesting().join(u'|').contains(
        QStringLiteral("ディスクには残りません")));
    window.tmrEventCheckTimer();
    EXPECT_TRUE(Control<QWidget>("cmdUndo")->isEnabled());
    Click("cmdUndo");
    EXPECT_EQ(MemoBytes(), "text");
    Click("cmdRedo");
    EXPECT_EQ(MemoBytes(), "> text\r\n");
    platform::QueueAnswerForTesting(false);
    EXPECT_FALSE(window.close());  // the backup fails; the window stays with its text
    EXPECT_EQ(ReadWholeFile(folder_ / "Backup"), "another one");
    platform::QueueAnswerForTesting(true);
    EXPECT_TRUE(window.close());
}

TEST_F(RobustnessTest, AFullDiskKeepsWhatWasSavedBefore) {
    TAffiliate& window = Open();
    Field("txtScan")->setText(QStringLiteral("saved"));
    ASSERT_TRUE(window.close());
    const std::string settings = *ReadWholeFile(folder_ / "tabiro.ini");

    Open();
    Field("txtScan")->setText(QString(4096, u'y'));
    window_->Memo()->SetBytes(std::string(8192, 'z'));
    // Every write of the settings, a snapshot or a backup fails.
    std::string quoted;
    bool closed = false;
    OnAFullDisk([&] {
        Click("cmd_ADD");
        quoted = MemoBytes();
        platform::QueueAnswerForTesting(false);
        window_->close();
        platform::QueueAnswerForTesting(true);
        closed = window_->close();
    });

    EXPECT_TRUE(closed);
    EXPECT_EQ(quoted.substr(0, 4), "> zz");
    EXPECT_EQ(*ReadWholeFile(folder_ / "tabiro.ini"), settings);
    for (const auto& entry : fs::directory_iterator(folder_)) {
        EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
    }
}

TEST_F(RobustnessTest, AFullDiskKeepsTheHistoryAndSaysSoOnce) {
    // A mail no compression makes small, so that no state of it fits on the full disk.
    std::mt19937 random(1);
    std::string mail;
    for (int k = 0; k < 4096; ++k) mail += static_cast<char>('a' + random() % 26);
    TAffiliate& window = Open();
    Field("txtScan")->setText(QString(2048, u'y'));  // the settings no longer fit either
    window.Memo()->SetBytes(mail);
    Click("cmd_ADD");
    const std::string quoted = MemoBytes();
    platform::TakeShownMessagesForTesting();
    const QString reason =
        QString::fromLocal8Bit(std::make_error_code(std::errc::file_too_large).message());

    std::string reply;
    OnAFullDisk([&] {
        window.Memo()->setFocus();
        window.Memo()->MoveCaretToEnd();
        QTest::keyClicks(window.Memo(), QStringLiteral("reply one"));
        QTest::keyClick(window.Memo(), Qt::Key_Return);
        QTest::keyClicks(window.Memo(), QStringLiteral("reply two"));
        QTest::keyClick(window.Memo(), Qt::Key_Return);
        reply = MemoBytes();
        Click("cmdUndo");
        Click("cmdUndo");
    });
    EXPECT_EQ(MemoBytes(), quoted);
    const QStringList shown = platform::TakeShownMessagesForTesting();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].contains(QString::fromStdString((folder_ / "UndoRedo").string())));
    EXPECT_TRUE(shown[0].contains(reason)) << shown[0].toStdString();
    window.tmrEventCheckTimer();
    Click("cmdRedo");
    Click("cmdRedo");
    EXPECT_EQ(MemoBytes(), reply);  // kept in memory though no file holds it

    // Closing while it cannot be written says so; No keeps the window and its text.
    bool closed = true;
    OnAFullDisk([&] {
        window.Memo()->MoveCaretToEnd();
        QTest::keyClicks(window.Memo(), QStringLiteral("three"));
        platform::QueueAnswerForTesting(true);   // 終了しますか？
        platform::QueueAnswerForTesting(false);  // what could not be written would be lost
        closed = window.close();
    });
    EXPECT_FALSE(closed);
    const QStringList asked = platform::TakeShownMessagesForTesting();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.back().contains(reason)) << asked.back().toStdString();
    EXPECT_TRUE(asked.back().contains(QStringLiteral("tabiro.ini"))) << asked.back().toStdString();
    EXPECT_TRUE(asked.back().contains(QString::fromStdString((folder_ / "UndoRedo").string())));
    EXPECT_EQ(MemoBytes(), reply + "three");

    // With room again the close writes it all: the next start with Shift and Ctrl has the reply.
    EXPECT_TRUE(window.close());
    Hold(true, true);
    Open();
    EXPECT_EQ(MemoBytes(), reply + "three");
    Click("cmdUndo");
    EXPECT_EQ(MemoBytes(), reply);
}

// A file-size limit (ulimit -f) is a full disk to the window: no signal ends it with the text,
// the history says why it cannot write, and no temporary is left behind.
TEST_F(RobustnessTest, AFileSizeLimitIsAFullDiskNotTheEnd) {
    std::signal(SIGXFSZ, SIG_DFL);  // as a program starts
    std::mt19937 random(2);
    std::string mail;
    for (int k = 0; k < 4096; ++k) mail += static_cast<char>('a' + random() % 26);
    TAffiliate& window = Open();
    window.Memo()->SetBytes(mail);
    platform::TakeShownMessagesForTesting();
    UnderAFileSizeLimit([&] { Click("cmd_ADD"); });
    EXPECT_EQ(MemoBytes().substr(0, 2), "> ");
    const QStringList shown = platform::TakeShownMessagesForTesting();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].contains(
        QString::fromLocal8Bit(std::make_error_code(std::errc::file_too_large).message())))
        << shown[0].toStdString();
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos)
            << entry.path();
    }
}

TEST_F(RobustnessTest, TheTextAtTheLastCloseComesBackFromTheMenu) {
    TAffiliate& first = Open();
    first.Memo()->SetBytes("previous");
    Click("cmd_ADD");
    ASSERT_TRUE(first.close());

    TAffiliate& second = Open();  // without Shift and Ctrl: an empty text
    EXPECT_EQ(MemoBytes(), "");
    second.Memo()->SetBytes("current");
    Click("cmd_ADD");
    Control<QAction>("mnuLastClosed")->trigger();
    EXPECT_EQ(MemoBytes(), "> previous\r\n");
    EXPECT_EQ(ReadWholeFile(folder_ / "Backup" / "Preservation0.txt"), "> current\r\n");
    second.tmrEventCheckTimer();
    Click("cmdUndo");
    EXPECT_EQ(MemoBytes(), "previous");
    // Held by this window now: a second open finds nothing, and says so.
    platform::TakeShownMessagesForTesting();
    Control<QAction>("mnuLastClosed")->trigger();
    EXPECT_EQ(MemoBytes(), "previous");
    EXPECT_EQ(platform::TakeShownMessagesForTesting().size(), 1);
    ASSERT_TRUE(second.close());

    Hold(true, true);
    Open();
    EXPECT_EQ(MemoBytes(), "previous");
    Click("cmdRedo");
    EXPECT_EQ(MemoBytes(), "> previous\r\n");
}

TEST_F(RobustnessTest, ABackupOnAFullDiskKeepsTheText) {
    TAffiliate& window = Open();
    window.Memo()->SetBytes(std::string(8192, 'z'));
    OnAFullDisk([&] {
        std::ofstream(folder_ / "new.txt") << "new";
        window.FormDropFiles({Path(folder_ / "new.txt")});
    });

    EXPECT_EQ(MemoBytes(), std::string(8192, 'z'));
    const QStringList shown = platform::TakeShownMessagesForTesting();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(
        QString::fromLocal8Bit(std::make_error_code(std::errc::file_too_large).message())))
        << shown[0].toStdString();
}

// An exception while a command rewrites the text reaches the user as a message; the program,
// the text and the history stay as they were.
TEST_F(RobustnessTest, ACommandThatThrowsChangesNothing) {
    TAffiliate& window = Open();
    window.Memo()->SetBytes("text");
    Click("cmd_ADD");
    ASSERT_EQ(window.HistoryPosition(), 2);
    window.SetResultCheckForTesting([](const std::string&) { throw std::bad_alloc(); });
    Click("cmd_ADD");
    const QStringList shown = platform::TakeShownMessagesForTesting();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("メモリが足りません"))) << shown[0].toStdString();
    EXPECT_EQ(MemoBytes(), "> text\r\n");
    EXPECT_EQ(window.HistoryPosition(), 2);
    EXPECT_FALSE(Snapshot(3).has_value());

    window.SetResultCheckForTesting({});
    Click("cmd_ADD");
    EXPECT_EQ(MemoBytes(), "> > text\r\n");
}

// Anything else that throws in an event handler is shown, and the event loop goes on.
TEST_F(RobustnessTest, AnExceptionInAnyHandlerIsShownAndTheLoopGoesOn) {
    TAffiliate& window = Open();
    window.Memo()->SetBytes("text");
    QTimer::singleShot(0, [] { throw std::runtime_error("broken handler"); });
    QCoreApplication::processEvents();
    const QStringList shown = platform::TakeShownMessagesForTesting();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("broken handler")));
    Click("cmd_ADD");
    EXPECT_EQ(MemoBytes(), "> text\r\n");
}

// A logout or a kill (SIGTERM, SIGHUP) ends the window as a close would: the typing since the
// last Enter is recorded, and the next start with Shift and Ctrl finds it as the last close.
TEST_F(RobustnessTest, ATerminationSignalClosesTheHistoryAsACloseWould) {
    TAffiliate& window = Open();
    window.Memo()->SetBytes("mail");
    Click("cmd_ADD");
    window.Memo()->MoveCaretToEnd();
    QTest::keyClicks(window.Memo(), QStringLiteral("typed"));
    bool ended = false;
    EndOnTerminationSignals([&] {
        window_->EndForTermination();
        ended = true;
    });
    ASSERT_EQ(::raise(SIGHUP), 0);
    for (int k = 0; k < 200 && !ended; ++k) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_TRUE(ended);
    EXPECT_TRUE(platform::TakeShownMessagesForTesting().isEmpty());  // nobody to answer
    EXPECT_FALSE(fs::exists(window.HistoryFolder() / "Open"));       // closed, not crashed
    window_.reset();
    Hold(true, true);
    Open();
    Hold(false, false);
    EXPECT_EQ(MemoBytes(), "> mail\r\ntyped");
}

// A window whose history could not go to the disk says at close that its text is not kept.
TEST_F(RobustnessTest, AWindowWithoutAHistoryOnDiskWarnsAtClose) {
    Put(folder_ / "UndoRedo", "a file where the folder should be");
    TAffiliate& window = Open();
    platform::TakeShownMessagesForTesting();
    window.Memo()->SetBytes("a reply typed here");
    platform::QueueAnswerForTesting(true);   // 終了しますか？
    platform::QueueAnswerForTesting(false);  // not kept: stay
    EXPECT_FALSE(window.close());
    const QStringList told = platform::TakeShownMessagesForTesting();
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[1].contains(QStringLiteral("復元できません"))) << told[1].toStdString();
    EXPECT_EQ(MemoBytes(), "a reply typed here");
}

}  // namespace
}  // namespace tabiro
