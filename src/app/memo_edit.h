// The document text area. It holds Unicode; the commands see its Shift_JIS bytes through the
// lossless code page 932 conversion, with CR LF as the line break and selections in bytes.
// Built on a component for big documents: it keeps the text as UTF-8 in a gap buffer and lays
// out only the lines in view, so a 10 MB text loads, changes and scrolls at once.
//
// A reading an input method is composing (its preedit) is shown at the caret inside the
// component's document, but it is never part of the text: everything that reads or changes the
// text (the commands, the history, the clipboard) first sets it aside, and it comes back at the
// caret once the event being handled is over; the counter leaves it out.
#pragma once

#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QInputMethodEvent>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/measure_pieces.h"
#include "text/cp932.h"

class QMenu;

namespace tabiro {

class MemoEdit : public QsciScintilla, private QAccessible::ActivationObserver {
    Q_OBJECT

  public:
    explicit MemoEdit(QWidget* parent = nullptr);
    ~MemoEdit() override;

    // The text as Shift_JIS bytes. A character the code page cannot hold stands there as a
    // code from Foreign(), the table kept for the life of the window, which the fields share
    // so that they find such characters in the text. When the table is full it is made again
    // from the characters still present (see SetForeignHolders); the error is set only when
    // the text alone holds more such characters than there are codes.
    cp932::Encoded Bytes();
    // The same text read without setting a reading aside: the document does not change, so a
    // reader that only looks (the check before sending) is not told of a change it made itself.
    cp932::Encoded CommittedBytes() const;
    // Another text (a field) in bytes by the same table, by the same rule.
    cp932::Encoded BytesOf(std::u16string_view text) const;
    bool IsEmpty() const;
    cp932::ForeignChars& Foreign() const { return foreign_; }

    // What else the table serves, asked when it is made again: the texts whose characters it
    // gives codes besides this one (the fields). Bytes kept elsewhere carry the entries they use
    // (the history's states, in memory or in their files) and need none of its codes.
    void SetForeignHolders(std::function<std::vector<QString>()> holders) {
        foreignHolders_ = std::move(holders);
    }

    // Whole-text write-back: replaces everything; the caret goes to the start, nothing is
    // selected and the first line is in view. The bytes are read with Foreign(), or with
    // `foreign` when they come with a table of their own (a snapshot).
    void SetBytes(std::string_view bytes, const cp932::ForeignChars* foreign = nullptr);
    // The same for a step of the history, except that a reading being composed stays where it
    // was typed, mapped through the change (MapThroughChange), and the caret with it.
    void ShowBytes(std::string_view bytes, const cp932::ForeignChars* foreign = nullptr);

    struct ByteSelection {
        std::size_t start = 0;
        std::size_t length = 0;
    };
    // Offsets count bytes of the Shift_JIS text, CR LF counting two.
    ByteSelection Selection();
    // Selects bytes of `text`, the text as Bytes() gave it, and scrolls them into view.
    void SelectBytes(std::string_view text, std::size_t start, std::size_t length);

    // Marks ranges of `text` (the text as Bytes() gave it; in order, none overlapping) with an
    // indicator like a search highlight, in place of any marks before. The marks go at the
    // next change of the text.
    void MarkBytes(std::string_view text, const std::vector<ByteSelection>& ranges);
    // The marked ranges, in bytes of the Shift_JIS text.
    std::vector<ByteSelection> MarkedBytes() const;

    // Replaces the selection (or inserts at the caret); the caret ends behind the insertion.
    // The insertion is not kept in the text area's own undo.
    void InsertAtCaret(std::string_view bytes);

    // The text with '\n' line breaks, as the clipboard takes it.
    QString TextForClipboard();
    // Replaces everything with `text` ('\n' line breaks); the caret goes to the start.
    void SetPlainText(const QString& text);
    // Empties the text area, leaving nothing to undo.
    void clear() override;
    // The font of the text; font() tells it.
    void setFont(const QFont& font);
    // Moves the caret to the end of the text and scrolls it into view.
    void MoveCaretToEnd();
    // Replaces everything with text from the clipboard (CR LF or CR become line breaks).
    void ReplaceWithClipboardText(const QString& text);
    // Adds text as a new last line: after a line break of its own unless the text is empty or
    // ends in one, in which case one follows it. The caret ends behind it.
    void AppendAsLastLine(const QString& text);
    // The character counter: characters of the Shift_JIS text (CR LF counts two), an escape
    // counting one with `escapes`; "N 文字", or empty for an empty text. Kept cheap: it reads the
    // document's own counts instead of converting the text.
    QString CharCountCaption(bool escapes) const;

    // The text as it stands is in the history: typing from here on is the text area's own to
    // undo, until the next recorded state.
    void MarkRecorded();
    // Whether the text may have changed since it was last recorded.
    bool HasUnrecordedChanges() const;
    // The text area's menu, its undo and redo going on into the history like the keys.
    std::unique_ptr<QMenu> ContextMenu(const QPoint& at);
    // Tells whether the history can step back (false) or ahead (true), for the context menu.
    void SetHistoryCanStep(std::function<bool(bool ahead)> canStep) {
        historyCanStep_ = std::move(canStep);
    }
    // Whether a reading is being composed (it may be set aside for the moment).
    bool IsComposing() const { return composition_.has_value(); }
    // The caret does not blink on a line longer than this (bytes).
    static constexpr long kSteadyCaretLine = static_cast<long>(kPiecedLineBytes);
    // How much of the caret's line an input method sees on each side of the caret.
    static constexpr long long kSurroundingUnits = 2000;

  signals:
    // The text changed, by typing or as a whole.
    void contentChanged();
    // The Enter key, after its line break went into the text.
    void lineBreakTyped();
    // Undo or redo asked for (keys or context menu) when the text area has no typing of its
    // own left to undo or redo: the window's history goes on from there.
    void historyUndoRequested();
    void historyRedoRequested();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  public:
    void paste() override;

  protected:
    // File drops belong to the window; text drops stay here.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Pasted and dropped text: other programs' line breaks become CR LF.
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;
    // Copied and dragged text: '\n' line breaks, as other programs expect on this system.
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;
    // A commit may replace text around the caret (reconversion, an input method's undo): the
    // range counts UTF-16 units from the caret, and the replacement is one change.
    void inputMethodEvent(QInputMethodEvent* event) override;
    // The surrounding text is the caret's line, at most kSurroundingUnits each side of the caret,
    // without the reading; positions count UTF-16 units from its start.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  private:
    // The reading in the document: where it starts (a byte position) and how long it is.
    struct Composition {
        QString preedit;
        QList<QInputMethodEvent::Attribute> attributes;
        std::size_t start = 0;
        std::size_t length = 0;
    };
    // Takes the reading out of the document (the component's own way, which also ends its place
    // in the undo record) and asks for it back once the current event is handled.
    void SetCompositionAside();
    // Shows the reading again at the caret (an empty selection there), as the input method
    // still composes it.
    void GiveCompositionBack();
    // Where the reading an event left stands in the document, or none.
    void TrackComposition(const QInputMethodEvent& event);
    // A commit that replaces text around the caret, as one change.
    void ReplaceAroundCaret(const QInputMethodEvent& event);
    // The commit of a reading that replaced text an input method took out for it, at the caret:
    // the removal and the commit made one change. False when the removal is not the last change
    // (nothing is done then).
    bool CommitReconversion(const QString& commit);
    // The text without the reading: before it and after it.
    std::pair<std::string_view, std::string_view> CommittedText() const;
    void TellInputMethodOfMove(int updated);
    void SteadyCaretOnLongLines();
    // Lines of kPiecedLineBytes or more (measure_pieces.h): a document with style bytes while
    // the text has one, the styles that cut its lines into pieces, the same look for them all.
    void UsePiecedDocument(bool pieced);
    void StylePieces(int position);
    void MatchPieceStyles();
    // Before text that brings such a line goes in: the text moves to a document with styles.
    void PrepareForInserting(const QString& text);

    // The text as the component holds it: UTF-8, CR LF line breaks. Valid until the next change.
    std::string_view Utf8() const;
    // Bytes `from` to `to` of it, without moving the rest of the text in memory.
    std::string_view Range(std::size_t from, std::size_t to) const;
    // Replaces everything with UTF-8 text, outside the undo, without a notice per change.
    void SetUtf8(const std::string& utf8);
    // The document part of that: the text written whole into a document of the kind asked for
    // (see UsePiecedDocument), its undo record empty, marked unchanged.
    void WriteDocument(std::string_view utf8, bool pieced);
    long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    void TextChanged();
    void ClearMarks();
    void accessibilityActiveChanged(bool active) override;

    std::function<bool(bool ahead)> historyCanStep_;
    unsigned long noticeMask_ = 0;  // the changes the component tells of
    // The table made again from the characters still present.
    void RebuildForeign() const;
    // UTF-8 of the text area in bytes by the table (see Bytes).
    cp932::Encoded EncodeWithTable(std::string_view utf8) const;

    mutable cp932::ForeignChars foreign_;
    std::function<std::vector<QString>()> foreignHolders_;
    // Counted again only after the text changed.
    mutable qsizetype escapeCount_ = 0;
    mutable qsizetype charCount_ = 0;
    mutable bool escapeCountValid_ = false;
    mutable bool charCountValid_ = false;
    // Marks stand; each MarkBytes makes a new generation, so a clearing asked for by a change
    // before it leaves its marks alone.
    bool marked_ = false;
    unsigned markGeneration_ = 0;
    std::optional<Composition> composition_;
    // Text an input method took out (an empty commit with a range) for the reading that follows.
    struct Reconversion {
        std::size_t at = 0;
        std::string removed;
    };
    std::optional<Reconversion> reconversion_;
    bool compositionAside_ = false;
    bool modifiedUnderReading_ = false;
    long blinkPeriod_ = 0;  // the component's own, in ms
    bool steadyCaret_ = false;
    bool pieced_ = false;  // the document keeps style bytes (see UsePiecedDocument)
    // Changes not yet recorded when the text moved to another document, whose own record of
    // changes starts clean.
    bool unrecordedElsewhere_ = false;  // whether the text was changed when the reading came
};

// Bridges between Qt strings and the codec.
std::u16string_view AsU16(const QString& text);
QString FromU16(const std::u16string& text);
// Shift_JIS bytes as the text area and the fields show them (stand-ins included); with
// `foreign`, its codes as the characters they stand for.
QString FromSjis(std::string_view bytes, const cp932::ForeignChars* foreign = nullptr);
// The message for a character that no code is left for; `where` names its line or
// field.
QString UnencodableMessage(const cp932::Unencodable& bad, const QString& where);
// The refusal of a command that needs real Shift_JIS bytes: every character without them, each
// with the line where it first stands.
QString ForeignCharsRefusal(const std::vector<cp932::ForeignChars::Found>& found);

}  // namespace tabiro
