// The panel's own behaviour, driven through the window offscreen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <fstream>
#include <map>
#include <set>

#include "../program/shell_link_fixture.h"
#include "commands/phrases.h"
#include "text/cp932.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace tabiro {
namespace {

// Adds helpers to the window fixture: reading a button caption, sending a middle-button press
// under a chosen Ctrl state, and writing fixture files byte for byte.
class PanelWindowTest : public WindowFixture {
  protected:
    QString Caption(const char* name) { return Control<QAbstractButton>(name)->text(); }
    // The key state is overridden before the press, so the handler sees Ctrl as given; Hold(false,
    // false) afterwards keeps the override from reaching the next step.
    void MiddleClick(QWidget* target, bool ctrl) {
        platform::OverrideKeyStateForTesting(platform::KeyState{false, ctrl, true});
        // Only a press is sent, with no release, so the test sees what the press alone does.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::MiddleButton,
                          Qt::MiddleButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        Hold(false, false);
    }
    fs::path Put(const std::string& name, const std::string& bytes) {
        // Binary mode keeps CR and LF as written; the stream is a temporary, so it is flushed and
        // closed at the end of this statement, before the path is returned.
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
        return folder_ / name;
    }
    static QString Path(const fs::path& p) { return QString::fromStdString(p.string()); }
};

TEST_F(PanelWindowTest, CaptionsFollowTheModifierKeys) {
    TAffiliate& window = Open();
    struct Case {
        bool shift, ctrl;
        const char *paste, *indent, *before, *after;
    };
    const Case cases[] = {
        {true, false, "貼り付", "+SP4", "を含む行の以前削除", "を含む行の以後削除"},
        {true, true, "消　去", "+SP4", "を含む行の以前削除", "を含む行の以後削除"},
        {true, false, "消　去", "+SP4", "を含む行の以前削除", "を含む行の以後削除"},
        {false, true, "貼り付", "+TAB", "を含まない以前削除", "を含まない以後削除"},
        {false, false, "貼り付", "+TAB", "を含まない以前削除", "を含まない以後削除"},
    };
    for (const Case& c : cases) {
        Hold(c.shift, c.ctrl);
        // Both timer handlers run by hand here, as the window's timers would run them, before any
        // caption is read.
        window.tmr_SetFocusTimer();
        window.tmrEventCheckTimer();
        EXPECT_EQ(Caption("cmd_Pest"), QString::fromUtf8(c.paste)) << c.shift << c.ctrl;
        EXPECT_EQ(Caption("cmdPTAB"), QString::fromUtf8(c.indent));
        // The outdent caption is the indent one with its sign turned, e.g. "+SP4" becomes "-SP4".
        EXPECT_EQ(Caption("cmdMTAB"), QString(QString::fromUtf8(c.indent)).replace(u'+', u'-'));
        EXPECT_EQ(Caption("cmd_DelGyoIzen"), QString::fromUtf8(c.before));
        EXPECT_EQ(Caption("cmd_DelGyoBubun"), QString::fromUtf8(c.after));
        const bool maroon = Caption("cmd_Pest") == QStringLiteral("消　去");
        EXPECT_EQ(Control<QAbstractButton>("cmd_Pest")->palette().color(QPalette::ButtonText) ==
                      QColor(128, 0, 0),
                  maroon);
    }
}

TEST_F(PanelWindowTest, EmoticonButtonsInsertTheirLastRefreshedCaption) {
    TAffiliate& window = Open();
    // With chkCRLF off an insertion adds no line break, so the expected text is a plain
    // concatenation of the inserted bytes.
    Box("chkCRLF")->setChecked(false);
    const std::pair<bool, bool> keys[] = {
        {false, false}, {true, false}, {false, true}, {true, true}};
    std::string expected;
    for (const auto& [shift, ctrl] : keys) {
        Hold(shift, ctrl);
        window.tmrEventCheckTimer();
        // The emoticon texts are code-page bytes; the caption is their decoded form, and the
        // tooltip and accessible name repeat it.
        const std::string& text = EmoticonTexts(EmoticonSetForKeys(shift, ctrl))[1];
        auto* button = Control<QAbstractButton>("cmdKao2");
        EXPECT_EQ(button->text(), FromU16(cp932::Decode(text)));
        EXPECT_EQ(button->toolTip(), button->text());
        EXPECT_EQ(button->accessibleName(), button->text());
        // The click inserts the caption set at the last timer tick, not one chosen from the keys
        // held at the click.
        Hold(false, false);  // released before the click: the caption still counts
        Click("cmdKao2");
        expected += text;
        EXPECT_EQ(MemoBytes(), expected);
    }
    // Five steps: the empty start, then one for each of the four insertions.
    EXPECT_EQ(window.HistoryPosition(), 5);  // the empty start, then each insertion
}

TEST_F(PanelWindowTest, PhrasesFollowTheKeysAndAreStepsOfTheHistory) {
    TAffiliate& window = Open();
    window.Memo()->SetBytes("ab");
    // The result below shows the phrase taking the place of "b", with "a" kept in front of it.
    window.Memo()->SelectBytes("ab", 1, 1);
    Hold(false, true);
    Click("cmdSama");  // Ctrl: 　さん, with CR LF
    const std::string withSama = "a" + SjisFromUtf8("　さん") + "\r\n";
    EXPECT_EQ(MemoBytes(), withSama);
    // The click records two snapshots, the text before it and the text after it.
    EXPECT_EQ(Snapshot(1), "ab");
    EXPECT_EQ(Snapshot(2), withSama);
    // Unchecked, the next phrase is added with no CR LF after it.
    Box("chkCRLF")->setChecked(false);
    Hold(true, true);
    Click("cmdArigato");
    EXPECT_EQ(MemoBytes(), withSama + SjisFromUtf8("ありがとうございました"));
    EXPECT_EQ(window.HistoryPosition(), 3);
    Hold(false, false);
    Click("cmdAisatu");
    EXPECT_EQ(window.HistoryPosition(), 4);
    // Two undos step back from position 4 to position 2, the text right after the first phrase.
    Click("cmdUndo");
    Click("cmdUndo");
    EXPECT_EQ(MemoBytes(), withSama);
}

TEST_F(PanelWindowTest, ColourPreviewShowsBothNotations) {
    TAffiliate& window = Open();
    auto* preview = Field("txtSetColor");
    // The cases run in order: "abc" cannot be read, so the preview keeps the green of the case
    // before it; 300 shows as 44 as PreviewColour gives it.
    const std::pair<const char*, QColor> cases[] = {
        {"0,0,255", QColor(0, 0, 255)},     {"300,0,0", QColor(44, 0, 0)},
        {"#00FF00", QColor(0, 255, 0)},     {"abc", QColor(0, 255, 0)},  // unchanged
        {"255,128,0", QColor(255, 128, 0)}, {"#FF8000", QColor(255, 128, 0)},
    };
    for (const auto& [text, colour] : cases) {
        Field("txtGetColor")->setText(QString::fromUtf8(text));
        window.tmrEventCheckTimer();
        EXPECT_EQ(preview->palette().color(QPalette::Base), colour) << text;
    }
}

TEST_F(PanelWindowTest, MiddleButtonCopiesOrReplacesWholeTexts) {
    TAffiliate& window = Open();
    platform::SetClipboardText(QStringLiteral("abc"));
    // Without Ctrl the middle button puts the clipboard into the field; with Ctrl it copies the
    // field's whole text to the clipboard.
    MiddleClick(Field("txt_SOUSE1"), false);
    EXPECT_EQ(Field("txt_SOUSE1")->text(), QStringLiteral("abc"));
    Field("txt_CHANGE7")->setText(QStringLiteral("右の値"));
    MiddleClick(Field("txt_CHANGE7"), true);
    EXPECT_EQ(platform::ClipboardText(), QStringLiteral("右の値"));

    window.Memo()->SetBytes("before");
    Click("cmd_ADD");  // snapshots 1 and 2: the text before and after
    platform::SetClipboardText(QStringLiteral("pasted\r\ntext"));
    // On the text area the middle button replaces the whole text and takes one history step, the
    // third after cmd_ADD's two.
    MiddleClick(window.Memo()->viewport(), false);
    EXPECT_EQ(MemoBytes(), "pasted\r\ntext");
    EXPECT_EQ(window.HistoryPosition(), 3);
    EXPECT_EQ(Snapshot(3), "pasted\r\ntext");
    MiddleClick(window.Memo()->viewport(), true);
    // Copied out, the text's CR LF comes back as a bare LF.
    EXPECT_EQ(platform::ClipboardText(), QStringLiteral("pasted\ntext"));
    Click("cmdUndo");  // the replaced text comes back
    // Undo returns to the text cmd_ADD left, with its "> " quotation and CR LF.
    EXPECT_EQ(MemoBytes(), "> before\r\n");

    // Without the middle button a press is the field's own.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Field("txt_SOUSE2"), &press);
    EXPECT_TRUE(Field("txt_SOUSE2")->text().isEmpty());
}

// X11 desktops paste their primary selection when the middle button is let go; here the middle
// button gives the clipboard alone. Needs a display with a primary selection (run under Xvfb).
TEST_F(PanelWindowTest, MiddleButtonNeverAddsThePrimarySelection) {
    if (!QGuiApplication::clipboard()->supportsSelection()) {
        GTEST_SKIP() << "no primary selection on this display; the Xvfb run covers it";
    }
    TAffiliate& window = Open();
    QGuiApplication::clipboard()->setText(QStringLiteral("CLIPテキスト"));
    QGuiApplication::clipboard()->setText(QStringLiteral("PRIMARYテキスト"), QClipboard::Selection);
    window.Memo()->SetBytes("old");
    // Each target gets the override afresh because MiddleClick is not used here; QTest::mouseClick
    // sends the release too, where an X11 desktop would paste the primary selection.
    for (QWidget* target :
         {static_cast<QWidget*>(Field("txt_SOUSE1")), window.Memo()->viewport()}) {
        platform::OverrideKeyStateForTesting(platform::KeyState{false, false, true});
        QTest::mouseClick(target, Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
        Hold(false, false);
    }
    EXPECT_EQ(Field("txt_SOUSE1")->text(), QStringLiteral("CLIPテキスト"));
    // Both the field and the text area hold the clipboard text alone, with no part of the primary
    // selection.
    EXPECT_EQ(window.Memo()->TextForClipboard(), QStringLiteral("CLIPテキスト"));
}

TEST_F(PanelWindowTest, PasteAndClearAreStepsOfTheHistory) {
    TAffiliate& window = Open();
    // Examples: "a" with "b" gives "a\r\nb"; a text already ending in CR LF gets no second one; an
    // empty clipboard still adds CR LF; an empty text with "b" gives "b\r\n".
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"a", "b", "a\r\nb"},
        {"a\r\n", "b", "a\r\nb\r\n"},
        {"a", "", "a\r\n"},
        {"", "b", "b\r\n"},
    };
    for (const auto& [text, clip, expected] : cases) {
        window.Memo()->SetBytes(text);
        platform::SetClipboardText(QString::fromUtf8(clip));
        Click("cmd_Pest");
        EXPECT_EQ(MemoBytes(), expected) << text << "+" << clip;
        // Each paste is one history step: the newest snapshot is the result and the one before is
        // the text it replaced.
        EXPECT_EQ(Snapshot(window.HistoryPosition()), expected);
        EXPECT_EQ(Snapshot(window.HistoryPosition() - 1), text);
    }
    const int position = window.HistoryPosition();
    Hold(false, true);
    Click("cmd_Pest");  // Ctrl alone: nothing changes, and no step is taken
    EXPECT_EQ(MemoBytes(), "b\r\n");
    EXPECT_EQ(window.HistoryPosition(), position);
    Hold(true, true);
    // Shift with Ctrl empties the text, and that counts as one more step.
    Click("cmd_Pest");
    EXPECT_EQ(MemoBytes(), "");
    EXPECT_EQ(Snapshot(position + 1), "");

    Hold(false, false);
    window.Memo()->SetBytes("x");
    // Clearing takes a step of its own, so undo brings back "x".
    Click("cmd_Clear");
    EXPECT_EQ(MemoBytes(), "");
    EXPECT_EQ(Snapshot(position + 2), "x");
    EXPECT_EQ(Snapshot(position + 3), "");
    Click("cmdUndo");
    EXPECT_EQ(MemoBytes(), "x");
    Click("cmd_Copy");
    EXPECT_EQ(platform::ClipboardText(), QStringLiteral("x"));
}

TEST_F(PanelWindowTest, DroppedFilesReplaceTheTextAfterABackup) {
    TAffiliate& window = Open();
    const fs::path one = Put("one.txt", "first");
    const fs::path two = Put("two.txt", "second");
    const fs::path three = Put("three.txt", "third\rline\nend");
    window.Memo()->SetBytes("draft");
    // Of several dropped files the text ends as the last one's, with its lone CR and LF turned
    // into CR LF, and a single backup of the text it replaced.
    window.FormDropFiles({Path(one), Path(two), Path(three)});
    EXPECT_EQ(MemoBytes(), "third\r\nline\r\nend");
    EXPECT_EQ(ReadWholeFile(folder_ / "Backup" / "Preservation0.txt"), "draft");
    EXPECT_EQ(window.HistoryPosition(), 2);
    Click("cmdUndo");  // the text it replaced
    EXPECT_EQ(MemoBytes(), "draft");
    Click("cmdRedo");

    testing::WriteShellLink(folder_ / "link.lnk", one.string());
    // A dropped shell link opens the file it points to.
    window.FormDropFiles({Path(folder_ / "link.lnk")});
    EXPECT_EQ(MemoBytes(), "first");

    testing::WriteShellLink(folder_ / "a.lnk", (folder_ / "b.lnk").string());
    testing::WriteShellLink(folder_ / "b.lnk", (folder_ / "a.lnk").string());
    // Neither links pointing at each other, nor the UndoRedo path, nor a list holding a missing
    // file changes the text.
    window.FormDropFiles({Path(folder_ / "a.lnk")});
    EXPECT_EQ(MemoBytes(), "first");
    window.FormDropFiles({Path(folder_ / "UndoRedo")});
    EXPECT_EQ(MemoBytes(), "first");
    window.FormDropFiles({Path(two), Path(folder_ / "missing.txt")});
    EXPECT_EQ(MemoBytes(), "first");
    // The newest backup is Preservation0 and older ones move up a number; that Preservation0 holds
    // the text from before the link drop shows the refused drops wrote no backup.
    EXPECT_EQ(ReadWholeFile(folder_ / "Backup" / "Preservation1.txt"), "draft");
    EXPECT_EQ(ReadWholeFile(folder_ / "Backup" / "Preservation0.txt"), "third\r\nline\r\nend");
}

TEST_F(PanelWindowTest, ATextBeyondTheCodePageIsBackedUpAsUtf8) {
    TAffiliate& window = Open();
    // The emoji has no place in the code page, so the backup is written as UTF-8 with its byte
    // order mark and CR LF line ends.
    window.Memo()->SetPlainText(QStringLiteral("keep \U0001F600\n本文"));
    window.FormDropFiles({Path(Put("new.txt", "new"))});
    EXPECT_EQ(window.Memo()->TextForClipboard(), QStringLiteral("new"));
    EXPECT_EQ(ReadWholeFile(folder_ / "Backup" / "Preservation0.txt"),
              "\xEF\xBB\xBFkeep \U0001F600\r\n本文");
    Click("cmdUndo");
    EXPECT_EQ(window.Memo()->TextForClipboard(), QStringLiteral("keep \U0001F600\n本文"));
}

TEST_F(PanelWindowTest, ABackupThatCannotBeWrittenKeepsTheTextAndSaysWhy) {
    TAffiliate& window = Open();
    fs::remove_all(folder_ / "Backup");
    // A file named Backup stands where the backup folder goes, so writing the backup fails with
    // not_a_directory.
    Put("Backup", "a file where the folder should be");
    window.Memo()->SetBytes("draft");
    window.FormDropFiles({Path(Put("new.txt", "new"))});
    // The drop is refused: the text stays and one message names the failure with the system's own
    // reason.
    EXPECT_EQ(MemoBytes(), "draft");
    QStringList shown = platform::TakeShownMessagesForTesting();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("バックアップを書き込めませんでした")));
    EXPECT_TRUE(shown[0].contains(
        QString::fromLocal8Bit(std::make_error_code(std::errc::not_a_directory).message())))
        << shown[0].toStdString();

    // No to the closing question: the window stays and says the text was not kept.
    platform::QueueAnswerForTesting(false);
    // With the answer queued as no, close returns false; of the two messages now, the second
    // repeats the backup failure.
    EXPECT_FALSE(window.close());
    shown = platform::TakeShownMessagesForTesting();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].contains(QStringLiteral("バックアップを書き込めませんでした")));
    EXPECT_EQ(MemoBytes(), "draft");
}

TEST_F(PanelWindowTest, CharacterCounterAndSearchColourFollowTheTicks) {
    TAffiliate& window = Open();
    const std::string text =
        "\x82\xA0"
        "a\\nb\r\n\x80";
    window.Memo()->SetBytes(text);
    for (bool escapes : {false, true}) {
        Box("chkEscMojiSU")->setChecked(escapes);
        window.tmr_SetFocusTimer();
        // Reading escapes turns the two-character \n into one character, so the count drops from 8
        // to 7.
        EXPECT_EQ(
            Control<QLabel>("lblMojiSU")->text(),
            QString::fromStdString(std::to_string(escapes ? 7 : 8)) + QStringLiteral(" 文字"));
    }
    // After an edit the count is taken again with escapes on: two escapes, two characters.
    window.Memo()->SetBytes("\\t\\n");  // an edit: the escapes are counted anew
    window.tmr_SetFocusTimer();
    EXPECT_EQ(Control<QLabel>("lblMojiSU")->text(), QStringLiteral("2 文字"));
    window.Memo()->clear();
    window.tmr_SetFocusTimer();
    // An empty text leaves the label empty rather than showing 0.
    EXPECT_TRUE(Control<QLabel>("lblMojiSU")->text().isEmpty());

    Field("txtScan")->setText(QStringLiteral("zz"));
    Click("cmdScan");
    for (int tick = 1; tick <= 4; ++tick) {
        window.tmr_SetFocusTimer();
        // After cmdScan the field stays yellow for three ticks and returns to its own colour on
        // the fourth.
        EXPECT_EQ(Field("txtScan")->palette().color(QPalette::Base) == QColor(Qt::yellow), tick < 4)
            << tick;
    }
}

TEST_F(PanelWindowTest, OnlyTheUsersChangeOfTheSizeBoxSetsTheFont) {
    TAffiliate& window = Open();
    auto* size = Control<QComboBox>("cmbSize");
    size->lineEdit()->selectAll();
    QTest::keyClicks(size->lineEdit(), QStringLiteral("14"));
    EXPECT_EQ(window.Memo()->font().pointSize(), 14);
    // A change made by the program, not typed or picked, leaves the font as it was.
    size->setCurrentText(QStringLiteral("9"));  // the program's own change
    EXPECT_EQ(window.Memo()->font().pointSize(), 14);
    QTest::keyClick(size, Qt::Key_Down);  // a pick from the list
    EXPECT_NE(size->currentText(), QStringLiteral("9"));
    EXPECT_EQ(window.Memo()->font().pointSize(), size->currentText().toInt());

    // Saving puts an out-of-range size right in the box, not in the font.
    size->lineEdit()->selectAll();
    QTest::keyClicks(size->lineEdit(), QStringLiteral("30"));
    // Closing saves the settings: the box is corrected to 10 while the font keeps the 30 typed.
    ASSERT_TRUE(window.close());
    EXPECT_EQ(size->currentText(), QStringLiteral("10"));
    EXPECT_EQ(window.Memo()->font().pointSize(), 30);
}

TEST_F(PanelWindowTest, ShiftDoubleClickNarrowsOnlyOnTheBarePanel) {
    TAffiliate& window = Open();
    auto* panel = Control<QWidget>("Panel1");
    auto* label = Control<QLabel>("lblSize");
    const auto doubleClick = [](QWidget* target, QPoint at) {
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(at),
                          target->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                          Qt::ShiftModifier);
        QApplication::sendEvent(target, &event);
    };
    // Shift on the label, then no Shift on the panel, both leave the width at 1216.
    Hold(true, false);
    doubleClick(label, QPoint(2, 2));
    EXPECT_EQ(window.width(), 1216);
    Hold(false, false);
    doubleClick(panel, QPoint(1, 1));
    EXPECT_EQ(window.width(), 1216);
    Hold(true, false);
    // Nothing lies under (1,1), so this double-click lands on the panel itself and narrows the
    // window to 985.
    ASSERT_EQ(panel->childAt(QPoint(1, 1)), nullptr);
    doubleClick(panel, QPoint(1, 1));
    EXPECT_EQ(window.width(), 985);
}

TEST_F(PanelWindowTest, AWindowLargerThanTheWorkAreaKeepsItsMenuOnIt) {
    TAffiliate& window = Open();
    const QRect area = window.screen()->availableGeometry();
    // Asserted first, so the checks below test a window that really is wider than the work area.
    ASSERT_GT(window.width(), area.width());  // the offscreen screen is smaller than the window
    EXPECT_GE(window.x(), area.left());
    EXPECT_GE(window.y(), area.top());
}

TEST_F(PanelWindowTest, EditorButtonStartsTheDesktopsEditor) {
    Open();
    Click("BitBtn1");
    EXPECT_EQ(platform::TakeLaunchCountForTesting(), 1);
}

// A name that only repeats how the program calls the control, or says nothing of it in Latin
// letters and marks ("esc", "->"), helps no one who hears it.
bool SaysNothing(const QString& name, const QString& objectName) {
    // Matches names like control identifiers, such as "txt_SOUSE1" (a prefix then a capital,
    // underscore or digit, or word_word), and the bare marks "esc", "->" and "<-".
    static const QRegularExpression objectLike(
        QStringLiteral(R"(^(txt|cmd|chk|lbl|cmb|Bit)[A-Z_0-9]|^\w+_\w*$|^(esc|->|<-)$)"));
    return name.trimmed().isEmpty() || name == objectName || objectLike.match(name).hasMatch();
}

TEST_F(PanelWindowTest, AssistiveTechnologyHearsANameAndADescriptionOfEveryControl) {
    TAffiliate& window = Open();
    auto* panel = Control<QWidget>("Panel1");
    // The accessible tree, walked from the window as a screen reader walks it.
    std::map<QString, QString> heard;  // name -> the control that has it
    std::set<QWidget*> reached;
    // A stack, so the tree is walked depth first; each node's children are pushed before it is
    // checked.
    std::vector<QAccessibleInterface*> left{QAccessible::queryAccessibleInterface(&window)};
    while (!left.empty()) {
        QAccessibleInterface* node = left.back();
        left.pop_back();
        for (int i = 0; i < node->childCount(); ++i) {
            if (QAccessibleInterface* child = node->child(i)) left.push_back(child);
        }
        auto* control = qobject_cast<QWidget*>(node->object());
        // Only direct children of Panel1 are checked; other nodes are walked through but not
        // judged.
        if (control == nullptr || control->parentWidget() != panel) continue;
        reached.insert(control);
        const QString object = control->objectName();
        const QString name = node->text(QAccessible::Name);
        const QString description = node->text(QAccessible::Description);
        EXPECT_FALSE(SaysNothing(name, object))
            << object.toStdString() << ": " << name.toStdString();
        // The description must hold at least one non-ASCII character.
        EXPECT_TRUE(description.contains(QRegularExpression(QStringLiteral("[^\\x00-\\x7F]"))))
            << object.toStdString() << ": " << description.toStdString();
        // emplace keeps the first owner of a name, so a second control with the same name fails
        // and both are reported.
        const auto [same, fresh] = heard.emplace(name, object);
        EXPECT_TRUE(fresh) << object.toStdString() << " and " << same->second.toStdString()
                           << " are both " << name.toStdString();
    }
    // Every visible direct child of the panel must have been reached by the walk above.
    for (QWidget* control : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isVisible()) {
            EXPECT_TRUE(reached.contains(control)) << control->objectName().toStdString();
        }
    }
    // A replacement row: names of their own, the captions as they were.
    EXPECT_EQ(Control<QWidget>("txt_SOUSE1")->accessibleName(), QStringLiteral("置換元 1"));
    EXPECT_EQ(Control<QWidget>("txt_CHANGE7")->accessibleName(), QStringLiteral("置換先 7"));
    EXPECT_EQ(Control<QWidget>("chk_Esc3")->accessibleName(),
              QStringLiteral("置換 3 のエスケープ"));
    // The captions stay "esc" and "->" while the accessible names differ from them.
    EXPECT_EQ(Control<QAbstractButton>("chk_Esc3")->text(), QStringLiteral("esc"));
    EXPECT_EQ(Control<QAbstractButton>("cmd_Cgange2")->text(), QStringLiteral("->"));
}

TEST_F(PanelWindowTest, TheTabKeyGoesThroughThePanelRowByRow) {
    Open();
    const char* const expected[] = {
        // The top row.
        "cmd_ADDx", "txt_ADDx", "cmdCut", "cmdArrangesCopies", "cmd_ADDy", "txt_ADDy", "cmdPTAB",
        "cmdMTAB", "cmd_Copy", "cmd_Pest", "cmd_Clear", "BitBtn1", "cmdKao1", "chkEscMojiSU",
        // The second: quotation, the first replacement row, line deletion, search.
        "cmd_ADD", "cmd_DEL", "cmd_KU", "txt_SOUSE1", "cmd_Cgange1", "chk_Esc1", "cmd_CgangeR1",
        "txt_CHANGE1", "txt_DelGyoContains", "cmd_DelGyoContains", "chk_EscContains", "cmdKao2",
        "txtScan", "cmdScan",
        // The third begins.
        "chk_AddAll", "txt_SOUSE2"};
    // Starts at the first expected control and follows the focus chain, skipping widgets that take
    // no Tab focus or are hidden.
    QWidget* at = Control<QWidget>(expected[0]);
    for (std::size_t i = 1; i < std::size(expected); ++i) {
        do {
            at = at->nextInFocusChain();
        } while ((at->focusPolicy() & Qt::TabFocus) == 0 || !at->isVisible());
        EXPECT_EQ(at->objectName().toStdString(), expected[i]);
    }
}

}  // namespace
}  // namespace tabiro
