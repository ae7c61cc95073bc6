// The main window driven offscreen: its controls, the edit frame, history and closing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/affiliate.h"
#include "app/guarded_application.h"
#include "app/japanese_ui.h"
#include "app/memo_edit.h"
#include "app/platform.h"
#include "app/waits.h"
#include "io/file_io.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace tabiro {
namespace {

// Adds lookups by accessible name, which the quote buttons' tests use.
class WindowTest : public WindowFixture {
  protected:
    // Returns the first button whose accessible name matches; if none does, it records a failure
    // naming it and returns nullptr.
    QAbstractButton* ButtonNamed(const QString& accessibleName) {
        for (auto* button : window_->findChildren<QAbstractButton*>()) {
            if (button->accessibleName() == accessibleName) return button;
        }
        ADD_FAILURE() << accessibleName.toStdString();
        return nullptr;
    }
    // Goes through the platform clipboard and the text area's own paste, the path a user's paste
    // takes.
    void Paste(const QString& text) {
        platform::SetClipboardText(text);
        window_->Memo()->paste();
    }
};

TEST_F(WindowTest, PasteQuoteUndoAndRedoThroughTheSnapshotFiles) {
    TAffiliate& window = Open();
    // Open creates both folders under the program folder.
    EXPECT_TRUE(fs::is_directory(folder_ / "UndoRedo"));
    EXPECT_TRUE(fs::is_directory(folder_ / "Backup"));

    Paste(QStringLiteral("山田様\r\nお元気ですか\r\n\r\n本文"));
    const std::string pasted = MemoBytes();
    // The text area holds its text as bytes in the program's own encoding, with the CRLF line ends
    // kept.
    ASSERT_EQ(pasted,
              "\x8E\x52\x93\x63\x97\x6C\r\n\x82\xA8\x8C\xB3\x8B\x43\x82\xC5\x82\xB7\x82\xA9"
              "\r\n\r\n\x96\x7B\x95\xB6");

    // The expected bytes show the first line unchanged, "> " before every later line (even the
    // empty one), and a CRLF added at the end.
    ButtonNamed(QStringLiteral("> 追加"))->click();
    const std::string quoted = MemoBytes();
    EXPECT_EQ(quoted,
              "\x8E\x52\x93\x63\x97\x6C\r\n> \x82\xA8\x8C\xB3\x8B\x43\x82\xC5\x82\xB7\x82\xA9"
              "\r\n> \r\n> \x96\x7B\x95\xB6\r\n");
    // One snapshot from before the quote and one from after it, numbered from 1.
    EXPECT_EQ(window.HistoryPosition(), 2);
    EXPECT_EQ(Snapshot(1), pasted);
    EXPECT_EQ(Snapshot(2), quoted);
    EXPECT_EQ(window.Memo()->Selection().start, 0u);

    // Runs the timer's handler by hand, because the undo and redo buttons' enabled states are
    // refreshed there.
    window.tmrEventCheckTimer();
    auto* undo = Control<QAbstractButton>("cmdUndo");
    auto* redo = Control<QAbstractButton>("cmdRedo");
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    undo->click();  // ◀: the text from before "> 追加"
    EXPECT_EQ(window.HistoryPosition(), 1);
    EXPECT_EQ(MemoBytes(), pasted);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());

    window.tmrEventCheckTimer();
    ASSERT_TRUE(redo->isEnabled());
    redo->click();  // ▶: the quoted text
    EXPECT_EQ(window.HistoryPosition(), 2);
    EXPECT_EQ(MemoBytes(), quoted);
    EXPECT_FALSE(redo->isEnabled());

    // Ctrl+Z undoes the typing first, as the text area's own step, then goes on through the
    // same history.
    window.Memo()->setFocus();
    window.Memo()->MoveCaretToEnd();
    QTest::keyClicks(window.Memo(), QStringLiteral("x"));
    EXPECT_EQ(MemoBytes(), quoted + "x");
    QTest::keyClick(window.Memo(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(MemoBytes(), quoted);
    EXPECT_EQ(window.HistoryPosition(), 2);
    QTest::keyClick(window.Memo(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(MemoBytes(), pasted);
    EXPECT_EQ(window.HistoryPosition(), 1);
    QTest::keyClick(window.Memo(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(MemoBytes(), quoted);
    QTest::keyClick(window.Memo(), Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z acts as redo: back from the pasted text to the quoted one.
    QTest::keyClick(window.Memo(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(MemoBytes(), quoted);

    ButtonNamed(QStringLiteral("> 削除"))->click();
    // Removing the marks keeps the CRLF the quote added.
    EXPECT_EQ(MemoBytes(), pasted + "\r\n");
    // The removal is a step of its own in the history, undone before the quote.
    undo->click();
    EXPECT_EQ(MemoBytes(), quoted);
    undo->click();
    EXPECT_EQ(MemoBytes(), pasted);
}

TEST_F(WindowTest, TheContextMenusUndoGoesOnIntoTheHistory) {
    TAffiliate& window = Open();
    window.Memo()->SetBytes("text");
    Click("cmd_ADD");
    window.Memo()->MoveCaretToEnd();
    QTest::keyClicks(window.Memo(), QStringLiteral("x"));
    const auto trigger = [&](const char* name) {
        // The menu is returned owned by the caller; its actions are found by object name. An
        // ASSERT in the lambda leaves only the lambda.
        std::unique_ptr<QMenu> menu = window.Memo()->ContextMenu(QPoint(1, 1));
        QAction* action = menu->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    };
    trigger("edit-undo");  // the typing, the text area's own step
    EXPECT_EQ(MemoBytes(), "> text\r\n");
    trigger("edit-undo");  // then the history
    EXPECT_EQ(MemoBytes(), "text");
    trigger("edit-redo");
    EXPECT_EQ(MemoBytes(), "> text\r\n");
}

TEST_F(WindowTest, EnterRecordsTheTypingUpToTheLineBreak) {
    TAffiliate& window = Open();
    window.Memo()->SetBytes("ab");
    window.Memo()->SelectBytes("ab", 1, 0);
    QTest::keyClick(window.Memo(), Qt::Key_Return);
    EXPECT_EQ(MemoBytes(), "a\r\nb");
    // The history's first snapshot is the state before the Enter.
    EXPECT_EQ(Snapshot(1), "");  // the text area started empty
    EXPECT_EQ(Snapshot(2), "a\r\nb");
    EXPECT_EQ(window.HistoryPosition(), 2);

    // Shift+Return also records a snapshot, as the undo below shows.
    QTest::keyClick(window.Memo(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(MemoBytes(), "a\r\n\r\nb");
    EXPECT_EQ(Snapshot(3), "a\r\n\r\nb");
    Click("cmdUndo");
    EXPECT_EQ(MemoBytes(), "a\r\nb");
}

TEST_F(WindowTest, QuoteMarkGoesInAtTheCaretAfterASnapshot) {
    TAffiliate& window = Open();
    window.Memo()->SetBytes("abc");
    // One byte selected at offset 1, the "b".
    window.Memo()->SelectBytes("abc", 1, 1);
    // Shift and Ctrl held: the mark replaces the selection.
    Hold(true, true);
    ButtonNamed(QStringLiteral("> "))->click();
    EXPECT_EQ(MemoBytes(),
              "a\x81\x84"
              "c");
    EXPECT_EQ(Snapshot(1), "abc");
    // The caret ends after the two-byte mark: 1 + 2 = 3.
    EXPECT_EQ(window.Memo()->Selection().start, 3u);
    EXPECT_EQ(window.Memo()->Selection().length, 0u);

    // Ctrl only: the mark is inserted again at the caret, followed by a space.
    Hold(false, true);
    ButtonNamed(QStringLiteral("> "))->click();
    EXPECT_EQ(MemoBytes(), "a\x81\x84\x81\x84 c");
    // Inserting the marks leaves nothing in the text area's own undo.
    EXPECT_FALSE(window.Memo()->isUndoAvailable());
}

TEST_F(WindowTest, BytesWithoutACharacterSurviveTheTextArea) {
    TAffiliate& window = Open();
    // The length argument keeps the leading NUL. The eight bytes include a lone CR and a lone LF,
    // and the string ends on a byte with nothing after it.
    const std::string odd("\x00\x80\r\x87\x90\n\xFF\x82", 8);
    window.Memo()->SetBytes(odd);
    EXPECT_EQ(MemoBytes(), odd);
}

TEST_F(WindowTest, ShiftAndCtrlAtStartRestoreTheTextAtClose) {
    // A folder written before the text at close was kept: restored up to the first gap.
    fs::create_directories(folder_ / "UndoRedo");
    // Un4 is missing, so the history ends at 3.
    for (int n : {1, 2, 3, 5}) {
        std::ofstream(folder_ / "UndoRedo" / ("Un" + std::to_string(n) + ".txt")) << "s" << n;
    }
    Hold(true, true);
    TAffiliate& window = Open();
    EXPECT_EQ(window.HistoryPosition(), 3);
    EXPECT_EQ(MemoBytes(), "s3");
    // The file after the gap is left on disk.
    EXPECT_TRUE(fs::exists(folder_ / "UndoRedo" / "Un5.txt"));
    Hold(false, false);
    Click("cmd_ADD");
    window.Memo()->MoveCaretToEnd();
    QTest::keyClicks(window.Memo(), QStringLiteral("typed"));
    // Yes to the closing question.
    platform::QueueAnswerForTesting(true);
    ASSERT_TRUE(window.close());

    Hold(true, true);
    TAffiliate& restored = Open();
    // The text at close comes back, including typing no snapshot held; undo then walks the
    // history.
    EXPECT_EQ(MemoBytes(), "> s3\r\ntyped");
    Hold(false, false);
    Click("cmdUndo");
    EXPECT_EQ(MemoBytes(), "> s3\r\n");
    Click("cmdUndo");
    EXPECT_EQ(MemoBytes(), "s3");
    platform::QueueAnswerForTesting(true);
    ASSERT_TRUE(restored.close());

    TAffiliate& plain = Open();  // without the keys: an empty start with no history
    EXPECT_EQ(plain.HistoryPosition(), 0);
    EXPECT_EQ(MemoBytes(), "");
    plain.tmrEventCheckTimer();
    EXPECT_FALSE(Control<QAbstractButton>("cmdRedo")->isEnabled());
    EXPECT_FALSE(Control<QAbstractButton>("cmdUndo")->isEnabled());
}

TEST_F(WindowTest, TwoWindowsOnOneFolderKeepTheirOwnHistories) {
    TAffiliate& first = Open();
    // A second window, not shown, on the same folder; it lives on the stack until the end of the
    // test, before the fixture tears down.
    TAffiliate second(QString::fromStdString(folder_.string()));
    // The first window takes the folder's UndoRedo, so the second must use another.
    EXPECT_EQ(first.HistoryFolder(), folder_ / "UndoRedo");
    EXPECT_NE(second.HistoryFolder(), first.HistoryFolder());
    first.Memo()->SetBytes("first");
    Click("cmd_ADD");
    second.Memo()->SetBytes("second");
    second.findChild<QAbstractButton*>(QStringLiteral("cmd_ADD"))->click();
    Click("cmdUndo");
    EXPECT_EQ(MemoBytes(), "first");
    second.findChild<QAbstractButton*>(QStringLiteral("cmdUndo"))->click();
    EXPECT_EQ(second.Memo()->Bytes().bytes, "second");
}

TEST_F(WindowTest, ClosingAsksKeepsABackupOnNoAndClosesOnYes) {
    TAffiliate& window = Open();
    window.show();
    EXPECT_TRUE(window.close());  // empty text: no question
    EXPECT_TRUE(platform::TakeShownMessagesForTesting().isEmpty());

    window.show();
    window.Memo()->SetBytes("draft");
    platform::QueueAnswerForTesting(false);
    // No keeps the window and writes a backup of the text.
    EXPECT_FALSE(window.close());
    EXPECT_EQ(platform::TakeShownMessagesForTesting(),
              QStringList{QStringLiteral("終了しますか？")});
    EXPECT_EQ(ReadWholeFile(folder_ / "Backup" / "Preservation0.txt"), "draft");
    EXPECT_EQ(MemoBytes(), "draft");

    platform::QueueAnswerForTesting(true);
    EXPECT_TRUE(window.close());

    window.show();
    Hold(true, true);
    // With Shift and Ctrl held, closing asks nothing: only the one earlier question was shown.
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(platform::TakeShownMessagesForTesting().size() == 1);  // only the Yes above
}

// Records the background colour of each paint of a control.
class PaintRecorder : public QObject {
  public:
    // Background colours in the order the paints came.
    QList<QColor> colours;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            colours << static_cast<QWidget*>(watched)->palette().color(QPalette::Base);
        }
        // Returning false lets every paint go through.
        return false;
    }
};

TEST_F(WindowTest, FlashControlBlinksTwiceAndGivesTheFocus) {
    TAffiliate& window = Open();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Made active so that FlashControl can give the field focus.
    QApplication::setActiveWindow(&window);
    auto* field = Control<QLineEdit>("txt_SOUSE1");
    const QColor own = field->palette().color(QPalette::Base);
    PaintRecorder recorder;
    field->installEventFilter(&recorder);
    // The filter is removed right after the call, so the blink has finished by the time it
    // returns.
    platform::FlashControl(Qt::yellow, field);
    field->removeEventFilter(&recorder);
    // Two blinks give yellow, own, yellow, own, then one more paint in its own colour.
    EXPECT_EQ(recorder.colours, (QList<QColor>{Qt::yellow, own, Qt::yellow, own, own}));
    EXPECT_EQ(field->palette().color(QPalette::Base), own);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST_F(WindowTest, CaptionCarriesTheVersionLabel) {
    TAffiliate& window = Open();
    EXPECT_EQ(window.windowTitle(),
              QStringLiteral("タビロ Ver ") + QString::fromStdString(window.Version().label));
    EXPECT_EQ(window.Version().label, "1.02");
}

TEST_F(WindowTest, PanelHasEveryControlReadableAndApart) {
    TAffiliate& window = Open();
    window.show();
    // The window's and panel's sizes are fixed pixel values.
    EXPECT_EQ(window.size(), QSize(1216, 594));
    auto* panel = Control<QWidget>("Panel1");
    EXPECT_EQ(panel->height(), 209);
    auto* progress = Control<QProgressBar>("ProgressBar1");
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(progress->maximumHeight(), 9);
    EXPECT_EQ(window.Memo()->wrapMode(), QsciScintilla::WrapNone);

    const std::pair<const char*, const char*> captions[] = {
        {"cmd_ADD", "> 追加"},
        {"cmd_DEL", "> 削除"},
        {"cmd_KU", "> "},
        {"chk_AddAll", "空白も含む"},
        {"cmd_ADDx", "+? ADD"},
        {"cmdCut", "Cut"},
        {"cmdArrangesCopies", "Copy"},
        {"cmd_ADDy", "ADD +?"},
        {"cmdPTAB", "+TAB"},
        {"cmdMTAB", "-TAB"},
        {"cmd_Copy", "コピー"},
        {"cmd_Pest", "貼り付"},
        {"cmd_Clear", "全クリヤー"},
        {"BitBtn1", "メモ帳起動"},
        {"cmd_CopyMail", "メールを抜粋"},
        {"cmd_CopyURL", "URLを抜粋"},
        {"cmdZenHan", "全角→半角"},
        {"cmd_Mask", "マスク文字"},
        {"cmd_URLEncode", "URLEnc"},
        {"cmdURLDecode", "URLDec"},
        {"cmdTagUrlEnc", "TagUrlEnc"},
        {"cmdUrlEnc", "UrlEnc"},
        {"cmdUrlDec", "UrlDec"},
        {"cmdToBase64", "To Base64"},
        {"cmdFromBase64", "From Base64"},
        {"cmdToEUCJP", "To EUCJP"},
        {"cmdFromEUCJP", "From EUCJP"},
        {"cmd_DelGyoContains", "を含む行を削除"},
        {"cmd_DelGyoIzen", "を含む行の以前削除"},
        {"cmd_DelGyoBubun", "を含む行の以後削除"},
        {"cmdEndDel", "の文字を削除"},
        {"cmd_CdChange", "に変換する"},
        {"cmd_TxtCount", "の文字をカウント"},
        {"cmdCountUp", "含む数値をカウント↑"},
        {"cmdCountDw", "↓"},
        {"cmdScan", "検索"},
        {"chkNoOperator", "比較演算子はカウント無し"},
        {"chkCRLF", "改行"},
        {"cmdAisatu", "時間帯挨拶"},
        {"cmdSama", "　様"},
        {"cmdGokounyuu", "ご購入..."},
        {"cmdE_to", "え～と、"},
        {"cmdU_n", "う～ん"},
        {"cmdOsewani", "お世話に.."},
        {"cmdArigato", "ありがとう.."},
        {"cmdToIukoto", "と言う事で.."},
        {"cmdYorosiku", "よろしくお願.."},
    };
    for (const auto& [name, caption] : captions) {
        auto* button = Control<QAbstractButton>(name);
        // A missing control has already failed in Control; it is skipped so nothing is read from
        // nullptr.
        if (button == nullptr) continue;
        EXPECT_EQ(button->text(), QString::fromUtf8(caption)) << name;
        EXPECT_EQ(button->accessibleName(), QString::fromUtf8(caption)) << name;
    }
    // Seven replacement rows, each with two arrow buttons, an esc box and two fields.
    for (int n = 1; n <= 7; ++n) {
        const std::string row = std::to_string(n);
        EXPECT_EQ(Control<QAbstractButton>(("cmd_Cgange" + row).c_str())->text(), "->");
        EXPECT_EQ(Control<QAbstractButton>(("cmd_CgangeR" + row).c_str())->text(), "<-");
        EXPECT_EQ(Control<QAbstractButton>(("chk_Esc" + row).c_str())->text(), "esc");
        // Looked up only so Control fails if the field is missing.
        Control<QLineEdit>(("txt_SOUSE" + row).c_str());
        Control<QLineEdit>(("txt_CHANGE" + row).c_str());
    }
    for (const char* name : {"cmdKao1",
                             "cmdKao6",
                             "txt_ADDx",
                             "txt_ADDy",
                             "txt_DelGyoContains",
                             "txt_DelGyoBubun",
                             "txt_EndDel",
                             "txt_CdChangeCondition",
                             "txt_CdChangeMoto",
                             "txt_CdChange1",
                             "txt_CdChange2",
                             "chk_CdChange2",
                             "txt_TxtCount",
                             "txt_ChangeInc",
                             "txtScan",
                             "lblMojiSU",
                             "chkEscMojiSU",
                             "txtGetColor",
                             "txtSetColor",
                             "txtURLDECENC",
                             "cmbSize",
                             "cmd_GetFile"}) {
        Control<QWidget>(name);
    }
    EXPECT_EQ(Control<QLineEdit>("txt_ChangeInc")->text(), "2");
    EXPECT_TRUE(Control<QCheckBox>("chk_AddAll")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>("chkCRLF")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>("chkNoOperator")->isChecked());
    EXPECT_FALSE(Control<QWidget>("cmd_GetFile")->isVisible());
    EXPECT_EQ(Control<QWidget>("cmdUndo")->size(), QSize(25, 25));
    EXPECT_EQ(Control<QWidget>("cmdUndo")->toolTip(), QStringLiteral("やり直し"));
    EXPECT_EQ(Control<QWidget>("cmdRedo")->toolTip(), QStringLiteral("元に戻す"));
    EXPECT_EQ(Control<QWidget>("cmdKao1")->width(), 89);

    // Nothing overlaps, nothing leaves the panel, and every caption fits its control.
    const QList<QWidget*> controls = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < controls.size(); ++i) {
        QWidget* a = controls[i];
        if (!a->isVisible()) continue;
        // Each visible control lies inside the panel and has an accessible name.
        EXPECT_TRUE(panel->rect().contains(a->geometry())) << a->objectName().toStdString();
        EXPECT_FALSE(a->accessibleName().isEmpty()) << a->objectName().toStdString();
        for (int j = i + 1; j < controls.size(); ++j) {
            QWidget* b = controls[j];
            if (b->isVisible() && a->geometry().intersects(b->geometry())) {
                ADD_FAILURE() << a->objectName().toStdString() << " overlaps "
                              << b->objectName().toStdString();
            }
        }
        QString text;
        int room = a->width();
        if (auto* button = qobject_cast<QPushButton*>(a)) {
            text = button->text();
            // The caption must fit the width less 8 px for a button or 20 px for a check box. An
            // 89 px button leaves 81 px for its caption.
            room -= 8;
        } else if (auto* box = qobject_cast<QCheckBox*>(a)) {
            text = box->text();
            room -= 20;
        } else if (auto* label = qobject_cast<QLabel*>(a)) {
            text = label->text();
        }
        // The cmdKao buttons are left out of the fit check.
        if (!text.isEmpty() && !a->objectName().startsWith(QStringLiteral("cmdKao"))) {
            EXPECT_LE(a->fontMetrics().horizontalAdvance(text), room)
                << a->objectName().toStdString() << " cuts its caption";
        }
    }

    const QStringList menus = {QStringLiteral("ファイル（&F）"), QStringLiteral("表示（&V）"),
                               QStringLiteral("整形(&S)"), QStringLiteral("ヘルプ（&H）")};
    QStringList titles;
    for (QAction* action : window.menuBar()->actions()) titles << action->text();
    EXPECT_EQ(titles, menus);
    // The window's timers must exist under these object names.
    for (const char* timer :
         {"tmrStart", "tmr_SetFocus", "tmrEventCheck", "tmrNewVerDLQS", "tmrVerCheck2"}) {
        EXPECT_NE(window.findChild<QObject*>(QString::fromLatin1(timer)), nullptr) << timer;
    }
}

// Installed under a prefix, the program writes only under the user's XDG folders.
TEST_F(WindowTest, InstalledItWritesOnlyUnderTheUsersFolders) {
    const fs::path program = folder_ / "prefix" / "bin";
    const fs::path home = folder_ / "home";
    fs::create_directories(program);
    // The fields are the installed flag, the program folder, the configuration folder, the data
    // folder and the shared folder, going by where the checks below find each file.
    const ProgramPaths paths{true, program, home / ".config" / "tabiro",
                             home / ".local" / "share" / "tabiro",
                             folder_ / "prefix" / "share" / "tabiro"};
    {
        // Scoped, so the window is destroyed before the folders are checked.
        TAffiliate window(paths);
        window.show();
        window.Memo()->SetBytes("text");
        window.findChild<QAbstractButton*>(QStringLiteral("cmd_ADD"))->click();
        window.mnuVERClick();
        // Run by hand; an installed program only refers to the package manager and offers no
        // download.
        window.tmrNewVerDLQSTimer();  // a newer version: no download offered
        const QStringList shown = platform::TakeShownMessagesForTesting();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QStringLiteral("パッケージマネージャー")));
        platform::QueueAnswerForTesting(false);
        // No keeps a backup, which must land in the data folder.
        EXPECT_FALSE(window.close());  // No: a backup is kept
        platform::QueueAnswerForTesting(true);
        EXPECT_TRUE(window.close());
    }
    // Nothing was written beside the program.
    EXPECT_TRUE(fs::is_empty(program));
    EXPECT_TRUE(fs::exists(home / ".config" / "tabiro" / "tabiro.ini"));
    EXPECT_TRUE(fs::exists(home / ".local" / "share" / "tabiro" / "UndoRedo" / "Un2.txt"));
    EXPECT_TRUE(fs::exists(home / ".local" / "share" / "tabiro" / "Backup" / "Preservation0.txt"));
}

// Depth-first, returning the first node whose name matches; a null child simply ends that branch.
QAccessibleInterface* FindByName(QAccessibleInterface* node, const QString& name) {
    if (node == nullptr) return nullptr;
    if (node->text(QAccessible::Name) == name) return node;
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* found = FindByName(node->child(i), name)) return found;
    }
    return nullptr;
}

// Assistive technology finds the text area by its name, reads its text and sets it; nothing of
// the component's own accessible is made while none listens.
TEST_F(WindowTest, AssistiveTechnologyReadsAndSetsTheText) {
    TAffiliate& window = Open();
    window.show();
    window.Memo()->SetBytes("\x96\x7B\x95\xB6\r\n\x82\xA0");  // 本文 CR LF あ
    // While assistive technology is off, the text area has no text interface.
    ASSERT_EQ(QAccessible::queryAccessibleInterface(window.Memo())->textInterface(), nullptr);

    QAccessible::setActive(true);
    QAccessibleInterface* area =
        FindByName(QAccessible::queryAccessibleInterface(&window), QStringLiteral("本文"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->role(), QAccessible::EditableText);
    EXPECT_TRUE(area->state().multiLine);
    EXPECT_TRUE(area->state().editable);
    QAccessibleTextInterface* text = area->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("本文\r\nあ"));
    ASSERT_NE(area->editableTextInterface(), nullptr);
    // Replaces the whole text; the text area stores it back in its own encoding.
    area->editableTextInterface()->replaceText(0, text->characterCount(), QStringLiteral("新しい"));
    EXPECT_EQ(MemoBytes(), "\x90\x56\x82\xB5\x82\xA2");
    // Turned off again so the following tests start with it inactive.
    QAccessible::setActive(false);
}

// Qt's own texts are Japanese: the answers of the closing question and the text area's menu.
TEST_F(WindowTest, QtsOwnTextsAreJapanese) {
    // Returns true once the Japanese texts are installed, which the translate checks below rely
    // on.
    ASSERT_TRUE(UseJapaneseQtTexts(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("はい(&Y)"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("いいえ(&N)"));
    TAffiliate& window = Open();
    std::unique_ptr<QMenu> menu = window.Memo()->ContextMenu(QPoint(1, 1));
    QStringList captions;
    // section drops the shortcut text after the tab.
    for (QAction* action : menu->actions()) captions << action->text().section(u'\t', 0, 0);
    EXPECT_TRUE(captions.contains(QStringLiteral("元に戻す(&U)")))
        << captions.join(u'|').toStdString();
}

TEST(TextAreaLongLine, TheCaretStaysOnWithoutBlinkingOnlyOnAVeryLongLine) {
    MemoEdit memo;
    memo.show();  // the component tells of caret moves when it paints
    // The normal blink period, which must be above 0 for the comparisons to mean anything.
    const long blinking = memo.SendScintilla(QsciScintillaBase::SCI_GETCARETPERIOD);
    ASSERT_GT(blinking, 0);
    // One byte over kSteadyCaretLine, so the second line counts as very long.
    const std::string longLine(MemoEdit::kSteadyCaretLine + 1, 'Q');
    memo.SetBytes("short\r\n" + longLine);
    const auto caretAt = [&](unsigned long position) {
        memo.SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, position);
        QCoreApplication::processEvents();
        return memo.SendScintilla(QsciScintillaBase::SCI_GETCARETPERIOD);
    };
    EXPECT_EQ(caretAt(0), blinking);
    // "short\r\n" is 7 bytes, so position 9 lies in the long line, where the period is 0.
    EXPECT_EQ(caretAt(9), 0);
    // Back on the short line, the caret blinks again.
    EXPECT_EQ(caretAt(2), blinking);
}

}  // namespace
}  // namespace tabiro

int main(int argc, char** argv) {
    // The window tests never need a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application must exist before any widget or test is made.
    tabiro::GuardedApplication app(argc, argv);
    tabiro::UseJapaneseQtTexts(app);
    // No waits by default; UpdateWindowTest sets its own intervals and restores these afterwards.
    tabiro::waits::UseNoWaits();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
