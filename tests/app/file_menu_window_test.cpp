// The menu ファイル: opening and saving files in every encoding, the caption and status bar,
// the refused save, the question before closing, the recent files and the dropped file.
#include <fcntl.h>
#include <sys/stat.h>

#include <QAction>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>

#include "app/command_line.h"
#include "app/file_dialogs.h"
#include "window_fixture.h"

namespace tabiro {
namespace {

class FileMenuWindowTest : public WindowFixture {
  protected:
    std::filesystem::path Write(const char* name, const std::string& bytes) {
        const auto path = folder_ / name;
        EXPECT_TRUE(WriteFileAtomically(path, bytes).Ok());
        return path;
    }
    static QString Q(const std::filesystem::path& path) {
        return QString::fromStdString(path.string());
    }
    QString Shown() { return window_->Memo()->TextForClipboard(); }
};

// Files as they come: each encoding read whole, as one step of the history, and written back
// byte for byte when nothing changed.
struct FileCase {
    const char* name;
    std::string bytes;
    const char* text;
    const char* status;
};
const FileCase kFiles[] = {
    {"utf8.txt", "件名: 会議\n山田様\nお世話になっております。😀\n",
     "件名: 会議\n山田様\nお世話になっております。😀\n", "UTF-8  LF"},
    {"bom.txt", "\xEF\xBB\xBF本文\r\n", "本文\n", "UTF-8 (BOM)  CR LF"},
    {"sjis.txt", "\x96\x7B\x95\xB6\r\n\x87\x40\r\n", "本文\n①\n", "Shift_JIS  CR LF"},
    {"euc.txt", "\xCB\xDC\xCA\xB8\n", "本文\n", "EUC-JP  LF"},
    {"jis.txt", "Re: \x1B$BK\\J8\x1B(B\r\n", "Re: 本文\n", "ISO-2022-JP  CR LF"},
    {"ascii.txt", "Dear all,\n", "Dear all,\n", "UTF-8  LF"},
    {"invalid.txt", "a\x80\xFF\n", "a\uF780\uF7FF\n", "Shift_JIS  LF"},
};

TEST_F(FileMenuWindowTest, OpensEachEncodingAsOneStepAndSavesTheSameBytes) {
    TAffiliate& window = Open();
    window.Memo()->SetPlainText(QStringLiteral("before"));
    int position = window.HistoryPosition();
    for (const FileCase& c : kFiles) {
        const auto path = Write(c.name, c.bytes);
        ASSERT_TRUE(window.OpenFile(Q(path))) << c.name;
        EXPECT_EQ(Shown(), QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(window.HistoryPosition(), position + (position == 0 ? 2 : 1)) << c.name;
        position = window.HistoryPosition();
        EXPECT_EQ(Control<QLabel>("lblFileForm")->text(), QString::fromUtf8(c.status)) << c.name;
        EXPECT_TRUE(window.windowTitle().startsWith(QString::fromUtf8(c.name) + " - "))
            << window.windowTitle().toStdString();
        EXPECT_FALSE(window.HasUnsavedChanges());
        std::filesystem::remove(path);
        ASSERT_TRUE(window.SaveFileAs(Q(path), window.FileForm())) << c.name;
        EXPECT_EQ(ReadWholeFile(path), c.bytes) << c.name;
    }
    // One undo gives back the text the last file replaced.
    window.cmdUndoClick();
    EXPECT_EQ(Shown(), QString::fromUtf8(kFiles[std::size(kFiles) - 2].text));
}

TEST_F(FileMenuWindowTest, AChangeMarksTheCaptionUntilSavedInTheFormChosen) {
    TAffiliate& window = Open();
    const auto path = Write("mail.txt", "本文\n");
    ASSERT_TRUE(window.OpenFile(Q(path)));
    QTest::keyClicks(window.Memo(), QStringLiteral("x"));
    EXPECT_TRUE(window.HasUnsavedChanges());
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("*mail.txt - ")));
    ASSERT_TRUE(window.SaveFileAs(Q(path), window.FileForm()));
    EXPECT_EQ(ReadWholeFile(path), "x本文\n");
    EXPECT_FALSE(window.windowTitle().startsWith(u'*'));
    window.cmd_ADDClick();  // a whole-text command marks it too
    EXPECT_TRUE(window.HasUnsavedChanges());

    // 名前を付けて保存 in another encoding and line end; Ctrl+S then keeps them.
    const auto other = folder_ / "other.txt";
    QueueSaveAsAnswerForTesting(
        SaveAsChoice{Q(other), {files::FileEncoding::EucJp, files::LineEnd::CrLf, false}});
    window.mnuSaveAsClick();
    const std::string saved = *ReadWholeFile(other);
    EXPECT_NE(saved.find("\xCB\xDC\xCA\xB8"), std::string::npos);  // 本文 in EUC-JP
    EXPECT_NE(saved.find("\r\n"), std::string::npos);
    EXPECT_EQ(window.FilePath(), Q(other));
    EXPECT_EQ(Control<QLabel>("lblFileForm")->text(), QStringLiteral("EUC-JP  CR LF"));
    window.Memo()->SetPlainText(QStringLiteral("新しい\n"));
    window.mnuSaveClick();
    EXPECT_EQ(ReadWholeFile(other), "\xBF\xB7\xA4\xB7\xA4\xA4\r\n");

    for (const auto& [name, keys] :
         {std::pair{"mnuOpen", QKeySequence(Qt::CTRL | Qt::Key_O)},
          {"mnuSave", QKeySequence(Qt::CTRL | Qt::Key_S)},
          {"mnuSaveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}}) {
        EXPECT_EQ(Control<QAction>(name)->shortcut(), keys) << name;
    }
}

// 上書き保存 over a file another program changed since it was opened here asks first:
// キャンセル keeps that program's bytes, 読み直し opens them (this text one undo away), 上書き
// writes this text. A file only touched, or saved here last, is written without a question.
TEST_F(FileMenuWindowTest, SavingOverAFileChangedElsewhereAsksFirst) {
    TAffiliate& window = Open();
    const auto path = Write("reply.txt", "opened\n");
    ASSERT_TRUE(window.OpenFile(Q(path)));
    const auto setTime = [&](std::int64_t seconds) {
        const timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    setTime(2000000000);  // touched: the same bytes at a new time
    window.Memo()->SetPlainText(QStringLiteral("mine\n"));
    window.mnuSaveClick();
    EXPECT_TRUE(TakeChangedFileQuestionsForTesting().isEmpty());
    EXPECT_EQ(ReadWholeFile(path), "mine\n");

    // Another program writes as many bytes, and the clock keeps its time.
    struct stat saved {};
    ASSERT_EQ(::stat(path.c_str(), &saved), 0);
    std::ofstream(path, std::ios::binary) << "ours\n";
    setTime(saved.st_mtim.tv_sec);
    QueueChangedFileAnswerForTesting(ChangedFileAnswer::Cancel);
    window.mnuSaveClick();
    const QStringList asked = TakeChangedFileQuestionsForTesting();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(Q(path))) << asked[0].toStdString();
    EXPECT_EQ(ReadWholeFile(path), "ours\n");
    EXPECT_EQ(Shown(), QStringLiteral("mine\n"));

    QueueChangedFileAnswerForTesting(ChangedFileAnswer::Reload);
    window.mnuSaveClick();
    EXPECT_EQ(TakeChangedFileQuestionsForTesting().size(), 1);
    EXPECT_EQ(ReadWholeFile(path), "ours\n");
    EXPECT_EQ(Shown(), QStringLiteral("ours\n"));
    window.cmdUndoClick();
    EXPECT_EQ(Shown(), QStringLiteral("mine\n"));

    std::ofstream(path, std::ios::binary) << "theirs, longer\n";
    QueueChangedFileAnswerForTesting(ChangedFileAnswer::Overwrite);
    window.mnuSaveClick();
    EXPECT_EQ(TakeChangedFileQuestionsForTesting().size(), 1);
    EXPECT_EQ(ReadWholeFile(path), "mine\n");
    window.Memo()->SetPlainText(QStringLiteral("mine, again\n"));
    window.mnuSaveClick();  // as this window last wrote it
    EXPECT_TRUE(TakeChangedFileQuestionsForTesting().isEmpty());
    EXPECT_EQ(ReadWholeFile(path), "mine, again\n");
}

TEST_F(FileMenuWindowTest, ARefusedSaveNamesTheCharactersAndOffersSaveAs) {
    TAffiliate& window = Open();
    const auto path = Write("mail.txt", "\x96\x7B\x95\xB6\r\n");
    ASSERT_TRUE(window.OpenFile(Q(path)));
    window.Memo()->SetPlainText(QStringLiteral("本文\n😀 と 𠮷\n"));
    platform::TakeShownMessagesForTesting();
    platform::QueueAnswerForTesting(false);  // no 名前を付けて保存
    EXPECT_FALSE(window.SaveFileAs(Q(path), window.FileForm()));
    const QStringList shown = platform::TakeShownMessagesForTesting();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Shift_JIS")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("「😀」(U+1F600) 2 行目")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("「𠮷」(U+20BB7) 2 行目")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("名前を付けて保存")));
    EXPECT_EQ(ReadWholeFile(path), "\x96\x7B\x95\xB6\r\n");

    // Yes: the dialog, here answered with UTF-8.
    platform::QueueAnswerForTesting(true);
    QueueSaveAsAnswerForTesting(
        SaveAsChoice{Q(path), {files::FileEncoding::Utf8, files::LineEnd::CrLf, false}});
    EXPECT_TRUE(window.SaveFileAs(Q(path), window.FileForm()));
    EXPECT_EQ(ReadWholeFile(path), "本文\r\n😀 と 𠮷\r\n");
}

TEST_F(FileMenuWindowTest, ClosingWithUnsavedChangesAsksToSave) {
    const auto path = Write("mail.txt", "本文\n");
    for (const CloseAnswer answer :
         {CloseAnswer::Cancel, CloseAnswer::Discard, CloseAnswer::Save}) {
        TAffiliate& window = Open();
        ASSERT_TRUE(window.OpenFile(Q(path)));
        window.cmd_ADDClick();  // quotes the text
        platform::TakeShownMessagesForTesting();
        QueueCloseAnswerForTesting(answer);
        EXPECT_EQ(window.close(), answer != CloseAnswer::Cancel);
        // The question took the place of 終了しますか？.
        EXPECT_TRUE(platform::TakeShownMessagesForTesting().isEmpty());
        EXPECT_EQ(ReadWholeFile(path)->starts_with("> 本文\n"), answer == CloseAnswer::Save);
        ASSERT_TRUE(WriteFileAtomically(path, "本文\n").Ok());
    }
    // Saved, it closes after the question described for a text.
    TAffiliate& window = Open();
    ASSERT_TRUE(window.OpenFile(Q(path)));
    platform::TakeShownMessagesForTesting();
    EXPECT_TRUE(window.close());
    EXPECT_EQ(platform::TakeShownMessagesForTesting(),
              QStringList{QStringLiteral("終了しますか？")});
}

// Saves a picture of the widget where TABIRO_SCREENSHOTS names a folder (to look at them).
void Screenshot(QWidget* widget, const char* name) {
    if (const char* folder = std::getenv("TABIRO_SCREENSHOTS")) {
        widget->grab().save(QString::fromLocal8Bit(folder) + u'/' + QString::fromLatin1(name));
    }
}

// The real question box, answered by a click on its キャンセル.
TEST_F(FileMenuWindowTest, TheClosingQuestionOffersSaveDiscardAndCancel) {
    TAffiliate& window = Open();
    const auto path = Write("mail.txt", "本文\n");
    ASSERT_TRUE(window.OpenFile(Q(path)));
    QMenu* menu = Control<QMenu>("mnuFile");
    menu->popup(window.mapToGlobal(QPoint(0, 0)));
    QTest::qWait(50);
    Screenshot(menu, "file_menu.png");
    QStringList actions;
    for (QAction* action : menu->actions()) actions << action->text();
    menu->hide();
    EXPECT_EQ(actions.join(u'|'),
              QStringLiteral("前回終了時のテキストを開く|開く…（&O）|上書き保存（&S）|"
                             "名前を付けて保存…（&A）|最近使ったファイル（&R）||終了（&X）"));

    window.cmd_ADDClick();
    QStringList buttons;
    QString question;
    QTimer::singleShot(100, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        question = box->text();
        for (QAbstractButton* button : box->buttons()) buttons << button->text();
        Screenshot(box, "closing_question.png");
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == QStringLiteral("キャンセル")) button->click();
        }
    });
    platform::UseCannedMessageBoxes(false);
    const bool closed = window.close();
    platform::UseCannedMessageBoxes(true);
    EXPECT_FALSE(closed);
    EXPECT_EQ(question, QStringLiteral("「mail.txt」への変更を保存しますか？"));
    buttons.sort();
    QStringList expected{QStringLiteral("保存"), QStringLiteral("保存しない"),
                         QStringLiteral("キャンセル")};
    expected.sort();
    EXPECT_EQ(buttons, expected);
    Screenshot(&window, "window_with_file.png");
}

// A Japanese font of fixed width whatever the locale: a full-width character takes two columns.
TEST_F(FileMenuWindowTest, TheTextAreaFontLinesUpColumns) {
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::Japanese, QLocale::Japan)}) {
        QLocale::setDefault(locale);
        TAffiliate& window = Open();
        const QFont font = window.Memo()->font();
        const QString family = QFontInfo(font).family();
        EXPECT_TRUE(family == QStringLiteral("IPAGothic") || family == QStringLiteral("MS Gothic"))
            << family.toStdString();
        // Within the pixel the glyphs are hinted to.
        const QFontMetricsF metrics(font);
        EXPECT_NEAR(metrics.horizontalAdvance(QStringLiteral("あ")),
                    2 * metrics.horizontalAdvance(QStringLiteral("a")), 1.0);
        EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii")),
                  metrics.horizontalAdvance(QStringLiteral("WWWW")));
        // What the component itself draws with: it takes one family, by a Latin-1 name, so a
        // list that starts with a name it cannot spell or a font not installed left it drawing
        // with a proportional fallback.
        QByteArray name(128, '\0');
        window.Memo()->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, 0UL, name.data());
        EXPECT_TRUE(QFontDatabase::hasFamily(QString::fromLatin1(name.constData())))
            << name.constData();
        const auto width = [&](const char* text) {
            return window.Memo()->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, 0UL, text);
        };
        EXPECT_NEAR(static_cast<double>(width("\xE3\x81\x82")),
                    2.0 * static_cast<double>(width("a")), 1.0);  // あ
        EXPECT_EQ(width("iiii"), width("WWWW"));
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(FileMenuWindowTest, RecentFilesAreKeptInTheSettings) {
    TAffiliate& window = Open();
    const auto first = Write("一.txt", "1\n");
    const auto second = Write("second.txt", "2\n");
    ASSERT_TRUE(window.OpenFile(Q(first)));
    ASSERT_TRUE(window.OpenFile(Q(second)));
    ASSERT_TRUE(window.OpenFile(Q(first)));
    Hold(true, true);  // closes without the question
    window.close();
    Hold(false, false);
    const std::string settings = *ReadWholeFile(folder_ / "tabiro.ini");
    EXPECT_NE(settings.find("RecentFile1=file://" + folder_.string() + "/%E4%B8%80.txt\r\n"),
              std::string::npos)
        << settings;
    EXPECT_NE(settings.find("RecentFile2=file://" + folder_.string() + "/second.txt\r\n"),
              std::string::npos);
    EXPECT_EQ(settings.find("RecentFile3"), std::string::npos);

    TAffiliate& again = Open();
    const QList<QAction*> recent = Control<QMenu>("mnuRecent")->actions();
    ASSERT_EQ(recent.size(), 2);
    EXPECT_TRUE(recent[0]->text().endsWith(Q(first)));
    recent[1]->trigger();
    EXPECT_EQ(again.FilePath(), Q(second));
    EXPECT_EQ(Shown(), QStringLiteral("2\n"));
}

TEST_F(FileMenuWindowTest, ADroppedFileIsReadInItsEncodingAfterTheBackup) {
    TAffiliate& window = Open();
    for (const FileCase& c : kFiles) {
        window.Memo()->SetPlainText(QStringLiteral("kept first"));
        const auto path = Write(c.name, c.bytes);
        window.FormDropFiles({Q(path)});
        EXPECT_EQ(Shown(), QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(ReadWholeFile(folder_ / "Backup" / "Preservation0.txt"), "kept first") << c.name;
        EXPECT_TRUE(window.FilePath().isEmpty());  // a drop takes the text, not the file
    }
}

TEST_F(FileMenuWindowTest, TheCommandLineOpensTheFileGiven) {
    const auto path = Write("mail.txt", "件名\n");
    const ProgramCommandLine line = ParseProgramCommandLine({Q(path)}, false);
    EXPECT_FALSE(line.exitStatus);
    ASSERT_EQ(line.files, QStringList{Q(path)});
    TAffiliate& window = Open();
    ASSERT_TRUE(window.OpenFile(line.files.front()));
    EXPECT_EQ(Shown(), QStringLiteral("件名\n"));
    // The settings read again when the start timer fires keep it among the recent files.
    window.tmrStartTimer();
    ASSERT_EQ(Control<QMenu>("mnuRecent")->actions().size(), 1);
    EXPECT_TRUE(Control<QMenu>("mnuRecent")->actions()[0]->text().endsWith(Q(path)));
}

}  // namespace
}  // namespace tabiro
