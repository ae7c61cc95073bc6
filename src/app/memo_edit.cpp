#include "app/memo_edit.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

namespace tabiro {

std::u16string_view AsU16(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString FromU16(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString FromSjis(std::string_view bytes, const cp932::ForeignChars* foreign) {
    return FromU16(cp932::Decode(bytes, cp932::LineBreaks::TextArea, foreign));
}

QString UnencodableMessage(const cp932::Unencodable& bad, const QString& where) {
    return QString::fromStdString(cp932::DescribeForMessage(bad.codePoint)) +
           QStringLiteral(
               " を扱えません（%1）。\n"
               "この文書で使える Shift_JIS 以外の文字の数を超えました。")
               .arg(where);
}

QString ForeignCharsRefusal(const std::vector<cp932::ForeignChars::Found>& found) {
    QString list;
    for (const cp932::ForeignChars::Found& f : found) {
        list += QString::fromStdString(cp932::DescribeForMessage(f.character)) +
                QStringLiteral(" %1 行目\n").arg(f.line);
    }
    return QStringLiteral("次の文字は Shift_JIS にないため、この変換では扱えません。\n") + list +
           QStringLiteral("テキストは変更していません。");
}

MemoEdit::MemoEdit(QWidget* parent) : QPlainTextEdit(parent) {
    connect(document(), &QTextDocument::contentsChanged, this,
            [this] { escapeCountValid_ = pairCountValid_ = false; });
}

QString MemoEdit::RawText() const {
    // toPlainText() would turn non-breaking spaces into spaces; the raw text keeps every
    // character, with U+2029 between paragraphs, which the codec reads as a line break.
    return document()->toRawText();
}

cp932::Encoded MemoEdit::Bytes() const {
    return cp932::Encode(AsU16(RawText()), cp932::LineBreaks::TextArea, &foreign_);
}

bool MemoEdit::IsEmpty() const { return document()->isEmpty(); }

void MemoEdit::SetBytes(std::string_view bytes, const cp932::ForeignChars* foreign) {
    setPlainText(FromSjis(bytes, foreign != nullptr ? foreign : &foreign_));
    moveCursor(QTextCursor::Start);
    horizontalScrollBar()->setValue(0);
    ensureCursorVisible();
}

MemoEdit::ByteSelection MemoEdit::Selection() const {
    const QTextCursor cursor = textCursor();
    const QString text = RawText();
    const std::size_t start = cp932::ByteOffsetOfUnit(AsU16(text), cursor.selectionStart());
    const std::size_t end = cp932::ByteOffsetOfUnit(AsU16(text), cursor.selectionEnd());
    return {start, end - start};
}

void MemoEdit::SelectBytes(std::string_view bytes, std::size_t start, std::size_t length) {
    QTextCursor cursor(document());
    cursor.setPosition(static_cast<int>(cp932::UnitOfByteOffset(bytes, start, &foreign_)));
    cursor.setPosition(static_cast<int>(cp932::UnitOfByteOffset(bytes, start + length, &foreign_)),
                       QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void MemoEdit::InsertAtCaret(std::string_view bytes) {
    QTextDocument* doc = document();
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor = textCursor();
    cursor.insertText(FromSjis(bytes, &foreign_));
    setTextCursor(cursor);
    doc->setUndoRedoEnabled(true);
    ensureCursorVisible();
}

void MemoEdit::MarkRecorded() {
    document()->clearUndoRedoStacks();
    document()->setModified(false);
}

bool MemoEdit::HasUnrecordedChanges() const { return document()->isModified(); }

namespace {

bool IsRedoKey(const QKeyEvent* event) {
    const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    return event->matches(QKeySequence::Redo) ||
           (event->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier)) ||
           (event->key() == Qt::Key_Y && mods == Qt::ControlModifier);
}

}  // namespace

void MemoEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Every Enter makes a CR LF line break, also with Shift (which would otherwise insert a
        // line separator inside the paragraph).
        QKeyEvent plain(event->type(), event->key(), Qt::NoModifier, QStringLiteral("\r"));
        QPlainTextEdit::keyPressEvent(&plain);
        emit lineBreakTyped();
        return;
    }
    // The text area's own undo covers the typing since the last recorded state; past it, the
    // same keys go on through the history.
    if (IsRedoKey(event)) {
        if (document()->isRedoAvailable()) {
            redo();
        } else {
            emit historyRedoRequested();
        }
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        if (document()->isUndoAvailable()) {
            undo();
        } else {
            emit historyUndoRequested();
        }
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

std::unique_ptr<QMenu> MemoEdit::ContextMenu(const QPoint& at) {
    std::unique_ptr<QMenu> menu(createStandardContextMenu(at));
    const auto reroute = [&](const char* name, bool ownStep, bool ahead, void (MemoEdit::*own)(),
                             void (MemoEdit::*history)()) {
        QAction* action = menu->findChild<QAction*>(QString::fromLatin1(name));
        if (action == nullptr) return;
        action->disconnect();
        action->setEnabled(ownStep || (historyCanStep_ && historyCanStep_(ahead)));
        connect(action, &QAction::triggered, this, ownStep ? own : history);
    };
    reroute("edit-undo", document()->isUndoAvailable(), false, &MemoEdit::undo,
            &MemoEdit::historyUndoRequested);
    reroute("edit-redo", document()->isRedoAvailable(), true, &MemoEdit::redo,
            &MemoEdit::historyRedoRequested);
    return menu;
}

void MemoEdit::contextMenuEvent(QContextMenuEvent* event) {
    ContextMenu(event->pos())->exec(event->globalPos());
}

namespace {

// Other programs' line breaks (CR LF, lone CR) become line breaks of the text area.
QString WithTextAreaBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    return text;
}

bool CarriesFiles(const QMimeData* data) { return data != nullptr && data->hasUrls(); }

}  // namespace

void MemoEdit::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) return;
    textCursor().insertText(WithTextAreaBreaks(source->text()));
    ensureCursorVisible();
}

QString MemoEdit::TextForClipboard() const {
    QString text = RawText();
    text.replace(QChar::ParagraphSeparator, QChar(u'\n'));
    return text;
}

void MemoEdit::ReplaceWithClipboardText(const QString& text) {
    setPlainText(WithTextAreaBreaks(text));
}

void MemoEdit::AppendAsLastLine(const QString& text) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    const bool endsInBreak = document()->isEmpty() || document()->lastBlock().text().isEmpty();
    const QString piece = WithTextAreaBreaks(text);
    cursor.insertText(endsInBreak ? piece + u'\n' : u'\n' + piece);
    setTextCursor(cursor);
    ensureCursorVisible();
}

QString MemoEdit::CharCountCaption(bool escapes) const {
    const QTextDocument* doc = document();
    // Every character is one unit, and each line break stands for CR LF: two.
    qsizetype count = (doc->characterCount() - 1) + (doc->blockCount() - 1);
    if (!pairCountValid_) {
        const QString text = RawText();
        pairCount_ = 0;
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) ++pairCount_;
        }
        pairCountValid_ = true;
    }
    count -= pairCount_;
    if (escapes) {
        // Counted again only when the text has changed since the last tick.
        if (!escapeCountValid_) {
            const QString text = RawText();
            escapeCount_ = 0;
            for (qsizetype i = 0; i + 1 < text.size(); ++i) {
                if (text[i] == u'\\' && QStringView(u"abfvrnt").contains(text[i + 1])) {
                    ++escapeCount_;
                    ++i;
                }
            }
            escapeCountValid_ = true;
        }
        count -= escapeCount_;
    }
    if (count <= 0) return {};
    return QString::number(count) + QStringLiteral(" 文字");
}

void MemoEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (CarriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dragEnterEvent(event);
}

void MemoEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (CarriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dragMoveEvent(event);
}

void MemoEdit::dropEvent(QDropEvent* event) {
    if (CarriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dropEvent(event);
}

}  // namespace tabiro
