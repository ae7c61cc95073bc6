// A line of hundreds of thousands of characters in the text area: the styles that cut it into
// pieces for the measuring cache, in a document that keeps style bytes only while such a line is
// there; the text itself, the undo and the look stay as they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <string>

#include "app/measure_pieces.h"
#include "app/memo_edit.h"
#include "app/platform.h"
#include "random_base64.h"

namespace tabiro {
namespace {

std::string Base64Line(std::size_t length) { return RandomBase64(length, 7); }

// The texts here are 100 KB: compared whole, they are not printed when they differ.
class LongLineTest : public ::testing::Test {
  protected:
    long Send(unsigned int message, unsigned long w = 0, long l = 0) {
        return memo_.SendScintilla(message, w, l);
    }
    bool KeepsStyles() {
        return (Send(QsciScintillaBase::SCI_GETDOCUMENTOPTIONS) &
                QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE) == 0;
    }
    // The styles the component holds for the whole text, after it asked for them.
    std::string Styles() {
        const long length = Send(QsciScintillaBase::SCI_GETLENGTH);
        Send(QsciScintillaBase::SCI_COLOURISE, 0, -1);
        std::string styles;
        for (long i = 0; i < length; ++i) {
            styles += static_cast<char>(
                Send(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(i)));
        }
        return styles;
    }
    void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&memo_, &press);
    }
    MemoEdit memo_;
};

TEST_F(LongLineTest, AWholeTextWithALongLineIsCutIntoPiecesAndAShortOneIsPlainAgain) {
    const std::string line = Base64Line(kPiecedLineBytes);
    memo_.SetPlainText(QString::fromStdString("前の行\n" + line + "\n後の行"));
    EXPECT_TRUE(KeepsStyles());
    const std::string text = "前の行\r\n" + line + "\r\n後の行";
    EXPECT_TRUE(memo_.TextForClipboard().toStdString() == "前の行\n" + line + "\n後の行");
    EXPECT_TRUE(Styles() == PieceStyles(text));

    memo_.SetPlainText(QString::fromStdString(line.substr(1)));  // one byte short
    EXPECT_FALSE(KeepsStyles());
    EXPECT_TRUE(memo_.TextForClipboard().toStdString() == line.substr(1));
}

// Typing restyles only what it touched, from its line's start: the styles always are those of
// the text as it now stands.
TEST_F(LongLineTest, TypingKeepsTheStylesOfTheTextAsItStands) {
    const std::string line = Base64Line(kPiecedLineBytes + 10);
    memo_.SetPlainText(QString::fromStdString(line));
    memo_.MoveCaretToEnd();
    Type(Qt::Key_A, Qt::NoModifier, QStringLiteral("あ"));
    Send(QsciScintillaBase::SCI_GOTOPOS, 500);
    Type(Qt::Key_Backspace);
    std::string expected = line;
    expected.erase(499, 1);
    expected += "あ";
    EXPECT_TRUE(memo_.TextForClipboard().toStdString() == expected);
    EXPECT_TRUE(Styles() == PieceStyles(expected));
}

// A paste that brings such a line moves the text to a document with styles first: the text, the
// caret and the typing not yet recorded stay, the paste is undone with Ctrl+Z.
TEST_F(LongLineTest, APasteOfALongLineKeepsTheTextTheCaretAndTheUnrecordedTyping) {
    memo_.SetPlainText(QStringLiteral("件名\n本文"));
    memo_.MarkRecorded();
    memo_.MoveCaretToEnd();
    Type(Qt::Key_Exclam, Qt::NoModifier, QStringLiteral("！"));
    ASSERT_TRUE(memo_.HasUnrecordedChanges());
    ASSERT_FALSE(KeepsStyles());
    const std::string line = Base64Line(kPiecedLineBytes);
    platform::SetClipboardText(QString::fromStdString(line));
    Send(QsciScintillaBase::SCI_GOTOPOS, 8);  // after "件名" and its line break
    Type(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(KeepsStyles());
    EXPECT_TRUE(memo_.TextForClipboard().toStdString() == "件名\n" + line + "本文！");
    EXPECT_EQ(Send(QsciScintillaBase::SCI_GETCURRENTPOS), static_cast<long>(8 + line.size()));
    EXPECT_TRUE(memo_.HasUnrecordedChanges());
    Type(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo_.TextForClipboard().toStdString(), "件名\n本文！");
    memo_.MarkRecorded();
    EXPECT_FALSE(memo_.HasUnrecordedChanges());
}

// The pieces' styles look as the text's own, whatever the font.
TEST_F(LongLineTest, ThePiecesLookAsTheText) {
    memo_.SetPlainText(QString::fromStdString(Base64Line(kPiecedLineBytes)));
    QFont font = memo_.font();
    font.setPointSize(17);
    font.setBold(true);
    memo_.setFont(font);
    for (const unsigned int get :
         {QsciScintillaBase::SCI_STYLEGETFORE, QsciScintillaBase::SCI_STYLEGETBACK,
          QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL, QsciScintillaBase::SCI_STYLEGETWEIGHT,
          QsciScintillaBase::SCI_STYLEGETITALIC}) {
        const long own = Send(get, 0);
        for (unsigned long style = 1; style < 3; ++style) {
            EXPECT_EQ(Send(get, style), own) << get << " of style " << style;
        }
    }
    EXPECT_EQ(Send(QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL, 0), 1700);
}

}  // namespace
}  // namespace tabiro
