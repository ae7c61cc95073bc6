// The text area with an input method, driven by synthetic input method events offscreen: a
// reading being composed never enters the text, the history, the clipboard or the counter; the
// input method reads a bounded surrounding text; a commit may replace text around the caret.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <string>

#include "app/memo_edit.h"
#include "app/platform.h"
#include "app/send_check_panel.h"
#include "app/text_area_utf8.h"
#include "text/cp932.h"
#include "window_fixture.h"

namespace tabiro {
namespace {

std::string Sjis(std::string_view utf8) { return SjisFromUtf8(utf8); }

// The input method shows a reading, its caret at its end.
void Compose(MemoEdit* memo, const QString& reading) {
    const QList<QInputMethodEvent::Attribute> attributes{
        {QInputMethodEvent::Cursor, static_cast<int>(reading.size()), 1, QVariant()}};
    QInputMethodEvent event(reading, attributes);
    QCoreApplication::sendEvent(memo, &event);
}

void Commit(MemoEdit* memo, const QString& text, int from = 0, int length = 0,
            const QString& reading = QString()) {
    QInputMethodEvent event(reading, {});
    event.setCommitString(text, from, length);
    QCoreApplication::sendEvent(memo, &event);
}

QVariant Query(MemoEdit* memo, Qt::InputMethodQuery query) {
    QInputMethodQueryEvent event(query);
    QCoreApplication::sendEvent(memo, &event);
    return event.value(query);
}

// The document as the component shows it, reading included.
QString Shown(MemoEdit* memo) { return memo->text(); }

class InputMethodWindowTest : public WindowFixture {
  protected:
    QAction* ShapeItem(const char* name) {
        auto* menu = window_->menuBar()->findChild<QMenu*>(QStringLiteral("mnuShape"));
        return menu == nullptr ? nullptr : menu->findChild<QAction*>(QString::fromLatin1(name));
    }
};

TEST_F(InputMethodWindowTest, AReadingNeverEntersTheTextAndComesBackAtTheCaret) {
    const QString reading = QStringLiteral("にほんご");
    const std::string readingSjis = Sjis("にほんご");
    const struct {
        const char* name;
        std::function<void()> before;  // with no reading yet
        std::function<void()> act;     // during the reading
        std::string text;              // the text the command left, without the reading
        std::string committed;  // after the reading, committed as 日本語, lands at the caret
        QString clipboard;      // what the clipboard holds after the command, if it changed
    } cases[] = {
        {"history back", nullptr, [this] { Click("cmdUndo"); }, "text", Sjis("text日本語"), {}},
        {"history ahead",
         [this] { Click("cmdUndo"); },
         [this] { Click("cmdRedo"); },
         "> text\r\n",
         Sjis("> text\r\n日本語"),
         {}},
        {"a menu command",
         nullptr,
         [this] { ShapeItem("mnuUnquoteAll")->trigger(); },
         "text\r\n",
         Sjis("日本語text\r\n"),
         {}},
        {"> 追加",
         nullptr,
         [this] { Click("cmd_ADD"); },
         "> > text\r\n",
         Sjis("日本語> > text\r\n"),
         {}},
        {"コピー", nullptr, [this] { Click("cmd_Copy"); }, "> text\r\n", Sjis("> text\r\n日本語"),
         QStringLiteral("> text\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TAffiliate& window = Open();
        MemoEdit* memo = window.Memo();
        memo->SetBytes("text");
        Click("cmd_ADD");  // states: "text", "> text\r\n"
        if (c.before) c.before();
        memo->MoveCaretToEnd();
        window.tmr_SetFocusTimer();
        const QString counted = Control<QLabel>("lblMojiSU")->text();
        Compose(memo, reading);
        ASSERT_TRUE(Shown(memo).endsWith(reading));
        window.tmrEventCheckTimer();  // the history buttons follow on the tick
        window.tmr_SetFocusTimer();
        EXPECT_EQ(Control<QLabel>("lblMojiSU")->text(), counted);

        c.act();
        EXPECT_EQ(MemoBytes(), c.text);
        if (!c.clipboard.isNull()) {
            EXPECT_EQ(platform::ClipboardText(), c.clipboard);
        }
        for (int n = 1; n <= window.HistoryPosition() + 1; ++n) {
            EXPECT_EQ(Snapshot(n).value_or("").find(readingSjis), std::string::npos) << n;
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(memo->IsComposing());
        EXPECT_TRUE(Shown(memo).contains(reading));
        EXPECT_EQ(MemoBytes(), c.text);  // reading it again sets the reading aside again
        QCoreApplication::processEvents();

        Commit(memo, QStringLiteral("日本語"));
        EXPECT_FALSE(memo->IsComposing());
        EXPECT_EQ(MemoBytes(), c.committed);
        EXPECT_FALSE(Shown(memo).contains(reading));
    }
}

TEST_F(InputMethodWindowTest, AReadingStaysWhereItWasTypedThroughAStepOfTheHistory) {
    const std::string text = "first line\r\nsecond\r\nthird";
    const std::string quoted = "> first line\r\n> second\r\n> third\r\n";
    const struct {
        const char* name;
        bool back;          // the step taken from the quoted text (else ahead from the plain one)
        std::string caret;  // the shown text up to the caret
        std::string committed;
    } cases[] = {
        {"back, between lines", true, "> first line\r\n> second",
         "first line\r\nsecond日本語\r\nthird"},
        {"back, inside a line", true, "> first line\r\n> sec",
         "first line\r\nsec日本語ond\r\nthird"},
        {"back, at the end", true, quoted, text + "日本語"},
        {"back, at the start", true, "", "日本語" + text},
        {"ahead, inside a line", false, "first", "> first日本語 line\r\n> second\r\n> third\r\n"},
        {"ahead, at a line's start", false, "first line\r\n",
         "> first line\r\n> 日本語second\r\n> third\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TAffiliate& window = Open();
        MemoEdit* memo = window.Memo();
        memo->SetBytes(text);
        Click("cmd_ADD");
        ASSERT_EQ(MemoBytes(), quoted);
        if (!c.back) Click("cmdUndo");
        const std::string shown = MemoBytes();
        ASSERT_EQ(shown.substr(0, c.caret.size()), c.caret);
        memo->SelectBytes(shown, c.caret.size(), 0);
        Compose(memo, QStringLiteral("にほんご"));

        Click(c.back ? "cmdUndo" : "cmdRedo");
        QCoreApplication::processEvents();
        ASSERT_TRUE(memo->IsComposing());
        // The reading is shown there (UTF-8 in the component), the caret in it for the
        // candidates.
        const std::string word = "日本語";
        const std::string reading = "にほんご";
        std::string withReading = c.committed;
        const std::size_t at = withReading.find(word);
        withReading.replace(at, word.size(), reading);
        EXPECT_EQ(Shown(memo).toStdString(), withReading);
        EXPECT_EQ(memo->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS),
                  static_cast<long>(at + reading.size()));

        Commit(memo, QString::fromStdString(word));
        EXPECT_EQ(MemoBytes(), Sjis(c.committed));
    }
}

TEST_F(InputMethodWindowTest, TheCheckBeforeSendingReadsAReadingWithoutChangingTheText) {
    TAffiliate& window = Open();
    MemoEdit* memo = window.Memo();
    memo->SetBytes(Sjis("本文です。\r\n"));
    window.findChild<QAction*>(QStringLiteral("mnuSendCheck"))->trigger();
    SendCheckPanel* panel = window.SendCheck();
    ASSERT_TRUE(panel->isVisible());
    memo->MoveCaretToEnd();
    Compose(memo, QStringLiteral("にほんご"));
    const QString shown = Shown(memo);
    QTest::qWait(SendCheckPanel::kPauseMs + 300);
    const int runs = panel->RunCount();
    // Read once after the pause; reading it is no change that starts the pause again.
    QTest::qWait(3 * SendCheckPanel::kPauseMs);
    EXPECT_EQ(panel->RunCount(), runs);
    EXPECT_TRUE(memo->IsComposing());
    EXPECT_EQ(Shown(memo), shown);
}

TEST_F(InputMethodWindowTest, TheCounterLeavesTheReadingOutAndKeepsItShown) {
    TAffiliate& window = Open();
    MemoEdit* memo = window.Memo();
    memo->SetPlainText(QStringLiteral("a\\"));
    memo->MoveCaretToEnd();
    Compose(memo, QStringLiteral("nあ"));  // "\" and the reading's "n" make no escape
    Box("chkEscMojiSU")->setChecked(true);
    window.tmr_SetFocusTimer();
    EXPECT_EQ(Control<QLabel>("lblMojiSU")->text(), QStringLiteral("2 文字"));
    EXPECT_EQ(Shown(memo), QStringLiteral("a\\nあ"));  // not set aside by the tick
    Commit(memo, QStringLiteral("n"));
    window.tmr_SetFocusTimer();
    EXPECT_EQ(Control<QLabel>("lblMojiSU")->text(), QStringLiteral("2 文字"));  // a and \n
}

TEST_F(InputMethodWindowTest, RedoBringsBackTypingUndoneBeforeTheHistoryStepsBack) {
    for (const auto redo : {QKeyCombination(Qt::ControlModifier, Qt::Key_Y),
                            QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)}) {
        SCOPED_TRACE(QKeySequence(redo).toString().toStdString());
        TAffiliate& window = Open();
        MemoEdit* memo = window.Memo();
        memo->SetBytes("text");
        Click("cmd_ADD");
        memo->MoveCaretToEnd();
        QTest::keyClicks(memo, QStringLiteral("xy"));
        const auto key = [&](QKeyCombination k) {
            QTest::keyClick(memo, k.key(), k.keyboardModifiers());
        };
        key(QKeyCombination(Qt::ControlModifier, Qt::Key_Z));  // the typing
        EXPECT_EQ(MemoBytes(), "> text\r\n");
        key(QKeyCombination(Qt::ControlModifier, Qt::Key_Z));  // the history
        EXPECT_EQ(MemoBytes(), "text");
        key(redo);
        EXPECT_EQ(MemoBytes(), "> text\r\n");
        key(redo);
        EXPECT_EQ(MemoBytes(), "> text\r\nxy");
        key(redo);  // nothing more ahead
        EXPECT_EQ(MemoBytes(), "> text\r\nxy");
        key(QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
        EXPECT_EQ(MemoBytes(), "> text\r\n");
    }
}

TEST_F(InputMethodWindowTest, EveryCopyGivesLineFeedsAndEveryPasteTheSameText) {
    TAffiliate& window = Open();
    MemoEdit* memo = window.Memo();
    for (const QString& pasted : {QStringLiteral("a\r\nb\r\n"), QStringLiteral("a\nb\n")}) {
        memo->clear();
        platform::SetClipboardText(pasted);
        memo->paste();
        EXPECT_EQ(MemoBytes(), "a\r\nb\r\n");
    }
    const QString copied = QStringLiteral("a\nb\n");
    const std::function<void()> copies[] = {
        [&] { QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier); },
        [&] {
            std::unique_ptr<QMenu> menu = memo->ContextMenu(QPoint(1, 1));
            menu->findChild<QAction*>(QStringLiteral("edit-copy"))->trigger();
        },
        [&] { Click("cmd_Copy"); },
    };
    for (const auto& copy : copies) {
        platform::SetClipboardText(QString());
        memo->selectAll();
        copy();
        EXPECT_EQ(platform::ClipboardText(), copied);
    }
}

// The text area alone: what the input method reads and what its commits do.
class TextAreaInputMethodTest : public ::testing::Test {
  protected:
    // Sets `text` with '|' for the caret (and '[' for the anchor, when something is selected).
    void Set(const QString& marked) {
        if (memo_.IsComposing()) Compose(&memo_, {});  // the input method gives a reading up
        const qsizetype anchorMark = marked.indexOf(u'[');
        const qsizetype caretMark = marked.indexOf(u'|');
        QString text = marked;
        text.remove(u'[');
        text.remove(u'|');
        const qsizetype caret = caretMark - (anchorMark >= 0 && anchorMark < caretMark ? 1 : 0);
        const qsizetype anchor =
            anchorMark < 0 ? caret : anchorMark - (caretMark < anchorMark ? 1 : 0);
        memo_.SetPlainText(text);
        const auto position = [&](qsizetype unit) {
            return static_cast<long>(TextAreaUtf8(AsU16(text.left(unit))).size());
        };
        memo_.SendScintilla(QsciScintillaBase::SCI_SETSEL, position(anchor), position(caret));
        plain_.setPlainText(text);
        QTextCursor cursor = plain_.textCursor();
        cursor.setPosition(static_cast<int>(anchor));
        cursor.setPosition(static_cast<int>(caret), QTextCursor::KeepAnchor);
        plain_.setTextCursor(cursor);
    }
    MemoEdit memo_;
    QPlainTextEdit plain_;  // Qt's own text box, given the same text and events
};

TEST_F(TextAreaInputMethodTest, SurroundingTextIsTheCaretsLineCountedInUtf16Units) {
    const struct {
        const char* name;
        QString text;  // '|' the caret, '[' the anchor
        QString surrounding;
        int cursor;
        int anchor;
    } cases[] = {
        {"ASCII", QStringLiteral("ab|c"), QStringLiteral("abc"), 2, 2},
        {"other lines left out", QStringLiteral("x\ny\n本|文\nz"), QStringLiteral("本文"), 1, 1},
        {"beyond the BMP before the caret", QStringLiteral("😀\n𠮷x😀|yz"), QStringLiteral("𠮷x😀yz"),
         5, 5},
        {"a selection", QStringLiteral("今日は[会議|です"), QStringLiteral("今日は会議です"), 5, 3},
        {"a selection from the end", QStringLiteral("😀会|議["), QStringLiteral("😀会議"), 3, 4},
        {"an anchor on another line", QStringLiteral("ab[c\nd|e"), QStringLiteral("de"), 1, 0},
        {"empty line", QStringLiteral("a\n|\nb"), QString(), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.text);
        EXPECT_EQ(Query(&memo_, Qt::ImSurroundingText).toString(), c.surrounding);
        EXPECT_EQ(Query(&memo_, Qt::ImCursorPosition).toInt(), c.cursor);
        EXPECT_EQ(Query(&memo_, Qt::ImAnchorPosition).toInt(), c.anchor);
    }
}

TEST_F(TextAreaInputMethodTest, SurroundingTextIsBoundedOnTenMegabytes) {
    const auto limit = static_cast<qsizetype>(MemoEdit::kSurroundingUnits);
    const struct {
        QString piece;
        qsizetype halfLength;  // characters on each side of the caret
        QString surrounding;   // empty: the longest allowed, `limit` on each side
        int cursor;
    } cases[] = {
        // 10 MB of lines without a blank one: one paragraph. The caret ends the line.
        {QStringLiteral("あいう\n"), 1'700'000, QStringLiteral("あいう"), 3},
        // One line (a longer one is laid out whole by the component when shown, which would make
        // this test slow, not the query).
        {QStringLiteral("あ"), 100'000, QString(), static_cast<int>(limit)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece.toStdString());
        const QString half = c.piece.repeated(c.halfLength / c.piece.size());
        memo_.SetPlainText(half + half);
        // The caret is put there without scrolling to it, which would lay out its line.
        memo_.SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION,
                            TextAreaUtf8(AsU16(half)).size() + (c.piece.size() > 1 ? 9 : 0));
        const QString surrounding = Query(&memo_, Qt::ImSurroundingText).toString();
        if (c.surrounding.isEmpty()) {
            EXPECT_EQ(surrounding, c.piece.repeated(2 * limit));
        } else {
            EXPECT_EQ(surrounding, c.surrounding);
        }
        EXPECT_EQ(Query(&memo_, Qt::ImCursorPosition).toInt(), c.cursor);
    }
}

TEST_F(TextAreaInputMethodTest, TheReadingIsNotSurroundingText) {
    Set(QStringLiteral("会|議"));
    Compose(&memo_, QStringLiteral("にほ"));
    EXPECT_EQ(Shown(&memo_), QStringLiteral("会にほ議"));
    EXPECT_EQ(Query(&memo_, Qt::ImSurroundingText).toString(), QStringLiteral("会議"));
    EXPECT_EQ(Query(&memo_, Qt::ImCursorPosition).toInt(), 1);
    EXPECT_EQ(Query(&memo_, Qt::ImAnchorPosition).toInt(), 1);
    EXPECT_EQ(memo_.CharCountCaption(false), QStringLiteral("2 文字"));
    EXPECT_EQ(memo_.TextForClipboard(), QStringLiteral("会議"));  // set aside for the moment
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(&memo_), QStringLiteral("会にほ議"));
}

TEST_F(TextAreaInputMethodTest, ACommitReplacesTheRangeAroundTheCaretAsOneChange) {
    // Where there is a selection, the range counts in the text the input method was given, the
    // selection in it: IBus passes an engine's range on so (ibus-mozc reconverting 会議 selected
    // either way asks for the selection itself), and Qt's own text box, which takes the
    // selection out first and counts from there, gets the same change as fcitx5's Qt module
    // gives it (`qtFrom`, `qtLength`).
    const struct {
        const char* name;
        QString text;  // '|' the caret, '[' the anchor
        QString commit;
        int from;
        int length;
        QString reading;  // a reading the same event leaves
        QString result;   // with the reading, if any
        int qtFrom;
        int qtLength;
    } cases[] = {
        {"before the caret",
         QStringLiteral("今日は会議|"),
         QStringLiteral("快技"),
         -2,
         2,
         {},
         QStringLiteral("今日は快技"),
         -2,
         2},
        {"beyond the BMP before it",
         QStringLiteral("😀会議|。"),
         QStringLiteral("回"),
         -2,
         2,
         {},
         QStringLiteral("😀回。"),
         -2,
         2},
        {"a pair counts two units",
         QStringLiteral("a😀|b"),
         QStringLiteral("c"),
         -2,
         2,
         {},
         QStringLiteral("acb"),
         -2,
         2},
        {"after the caret",
         QStringLiteral("|会議です"),
         QStringLiteral("快技"),
         0,
         2,
         {},
         QStringLiteral("快技です"),
         0,
         2},
        {"inside the selection",
         QStringLiteral("今日は[会議|です"),
         QStringLiteral("X"),
         -1,
         1,
         {},
         QStringLiteral("今日はXです"),
         0,
         0},
        {"a selection made left to right, reconverted",
         QStringLiteral("今日は[会議|です"),
         {},
         -2,
         2,
         QStringLiteral("かいぎ"),
         QStringLiteral("今日はかいぎです"),
         0,
         0},
        {"a selection made right to left, reconverted",
         QStringLiteral("今日は|会議[です"),
         {},
         0,
         2,
         QStringLiteral("かいぎ"),
         QStringLiteral("今日はかいぎです"),
         0,
         0},
        {"the selection and more before it",
         QStringLiteral("今日は[会議|です"),
         QStringLiteral("X"),
         -3,
         3,
         {},
         QStringLiteral("今日Xです"),
         -1,
         1},
        {"a selection apart from the range",
         QStringLiteral("今[日|は会議"),
         QStringLiteral("X"),
         1,
         2,
         {},
         QStringLiteral("今はX"),
         1,
         2},
        {"deletion only", QStringLiteral("二本後|"), QString(), -3, 3, {}, QString(), -3, 3},
        {"with a new reading", QStringLiteral("にほん|"), QStringLiteral("日本"), -3, 3,
         QStringLiteral("ご"), QStringLiteral("日本ご"), -3, 3},
        {"past the start",
         QStringLiteral("ab|"),
         QStringLiteral("X"),
         -5,
         5,
         {},
         QStringLiteral("X"),
         -2,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.text);
        memo_.MarkRecorded();
        const QString before = memo_.TextForClipboard();
        Commit(&memo_, c.commit, c.from, c.length, c.reading);
        EXPECT_EQ(Shown(&memo_), c.result);
        EXPECT_EQ(memo_.IsComposing(), !c.reading.isEmpty());
        QInputMethodEvent event(c.reading, {});
        event.setCommitString(c.commit, c.qtFrom, c.qtLength);
        QCoreApplication::sendEvent(&plain_, &event);
        EXPECT_EQ(memo_.TextForClipboard(), plain_.toPlainText());  // the reading set aside
        QCoreApplication::processEvents();
        if (c.reading.isEmpty()) {
            memo_.undo();
            EXPECT_EQ(memo_.TextForClipboard(), before);
        }
    }
}

TEST_F(TextAreaInputMethodTest, AReconversionIsOneChangeToUndo) {
    const struct {
        const char* name;
        QString text;                   // '|' the caret, '[' the anchor
        std::function<void()> takeOut;  // what the input method sends before the reading
    } cases[] = {
        // IBus: the engine's deletion of the selection, an event of its own.
        {"IBus, selected left to right", QStringLiteral("今日は[会議|です"),
         [this] { Commit(&memo_, {}, -2, 2); }},
        {"IBus, selected right to left", QStringLiteral("今日は|会議[です"),
         [this] { Commit(&memo_, {}, 0, 2); }},
        // fcitx5: nothing to delete in Qt's terms; the reading takes the selection's place.
        {"fcitx5", QStringLiteral("今日は[会議|です"), [this] { Commit(&memo_, {}, 0, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.text);
        memo_.MarkRecorded();
        c.takeOut();
        Compose(&memo_, QStringLiteral("かいぎ"));
        Compose(&memo_, QStringLiteral("回議"));  // a candidate chosen
        EXPECT_EQ(Shown(&memo_), QStringLiteral("今日は回議です"));
        Commit(&memo_, QStringLiteral("回議"));
        EXPECT_EQ(memo_.TextForClipboard(), QStringLiteral("今日は回議です"));
        EXPECT_EQ(memo_.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS),
                  static_cast<long>(std::string("今日は回議").size()));
        memo_.undo();
        EXPECT_EQ(memo_.TextForClipboard(), QStringLiteral("今日は会議です"));
        EXPECT_FALSE(memo_.isUndoAvailable());
        memo_.redo();
        EXPECT_EQ(memo_.TextForClipboard(), QStringLiteral("今日は回議です"));
    }
}

TEST_F(TextAreaInputMethodTest, AReadingGivenUpLeavesTheRemovalAsItsOwnChange) {
    Set(QStringLiteral("今日は[会議|です"));
    memo_.MarkRecorded();
    Commit(&memo_, {}, -2, 2);
    Compose(&memo_, QStringLiteral("かいぎ"));
    Compose(&memo_, QString());  // given up
    EXPECT_EQ(memo_.TextForClipboard(), QStringLiteral("今日はです"));
    Compose(&memo_, QStringLiteral("あ"));  // a new reading elsewhere is typing of its own
    Commit(&memo_, QStringLiteral("亜"));
    EXPECT_EQ(memo_.TextForClipboard(), QStringLiteral("今日は亜です"));
    memo_.undo();
    EXPECT_EQ(memo_.TextForClipboard(), QStringLiteral("今日はです"));
    memo_.undo();
    EXPECT_EQ(memo_.TextForClipboard(), QStringLiteral("今日は会議です"));
}

TEST_F(TextAreaInputMethodTest, ACommitWithNoRangeTypesAtTheCaret) {
    Set(QStringLiteral("a|b"));
    Compose(&memo_, QStringLiteral("に"));
    Commit(&memo_, QStringLiteral("二"), 0, 0, QStringLiteral("ほ"));  // fcitx5 sends both at once
    EXPECT_EQ(Shown(&memo_), QStringLiteral("a二ほb"));
    EXPECT_TRUE(memo_.IsComposing());
    Commit(&memo_, QStringLiteral("歩"));
    EXPECT_EQ(Shown(&memo_), QStringLiteral("a二歩b"));
    EXPECT_EQ(memo_.TextForClipboard(), QStringLiteral("a二歩b"));
}

TEST_F(TextAreaInputMethodTest, TheInputMethodHearsOfCaretMoves) {
    QWidget window;
    auto* memo = new MemoEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    memo->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    memo->SetPlainText(QStringLiteral("one\ntwo"));
    QSignalSpy moved(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged);
    memo->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 6);
    QCoreApplication::processEvents();
    EXPECT_GE(moved.count(), 1);
}

}  // namespace
}  // namespace tabiro
