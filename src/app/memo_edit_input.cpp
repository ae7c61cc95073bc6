// The text area and input methods: the reading being composed, the surrounding text an input
// method reads, and commits that replace text around the caret.
#include <QInputMethodEvent>
#include <QMimeData>
#include <algorithm>
#include <utility>

#include "app/memo_edit.h"
#include "app/text_area_utf8.h"

namespace tabiro {

namespace {

std::string Utf8Of(const QString& text) { return TextAreaUtf8(AsU16(text)); }

// Where the event puts the caret in its reading (UTF-16 units); the component takes the start
// when the event says nothing.
int ReadingCaret(const QInputMethodEvent& event) {
    for (const QInputMethodEvent::Attribute& a : event.attributes()) {
        if (a.type == QInputMethodEvent::Cursor) return a.start;
    }
    return 0;
}

}  // namespace

void MemoEdit::SetCompositionAside() {
    if (!composition_ || compositionAside_) return;
    // An event with neither a commit nor a reading: the component removes the reading it shows.
    compositionAside_ = true;  // already, for the queries made while it goes
    QInputMethodEvent end;
    QsciScintillaBase::inputMethodEvent(&end);
    QMetaObject::invokeMethod(
        this, [this] { GiveCompositionBack(); }, Qt::QueuedConnection);
}

void MemoEdit::GiveCompositionBack() {
    if (!compositionAside_) return;
    compositionAside_ = false;
    if (!composition_) return;
    const Composition reading = *std::exchange(composition_, std::nullopt);
    // The component would replace a selection with the reading; a command's selection stays
    // text, and the reading goes in at the caret.
    const long caret = Send(SCI_GETCURRENTPOS);
    Send(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(caret));
    modifiedUnderReading_ = Send(SCI_GETMODIFY) != 0;
    QInputMethodEvent again(reading.preedit, reading.attributes);
    QsciScintillaBase::inputMethodEvent(&again);
    TrackComposition(again);
    updateMicroFocus();
}

void MemoEdit::TrackComposition(const QInputMethodEvent& event) {
    composition_.reset();
    const QString& preedit = event.preeditString();
    if (preedit.isEmpty()) return;
    const std::string reading = Utf8Of(preedit);
    const std::string beforeCaret = Utf8Of(preedit.left(ReadingCaret(event)));
    const auto caret = static_cast<std::size_t>(Send(SCI_GETCURRENTPOS));
    if (beforeCaret.size() > caret) return;
    const std::size_t start = caret - beforeCaret.size();
    // Only a reading found where it should stand is ever taken out again.
    if (Range(start, start + reading.size()) != reading) return;
    composition_ = Composition{preedit, event.attributes(), start, reading.size()};
}

std::pair<std::string_view, std::string_view> MemoEdit::CommittedText() const {
    const std::string_view text = Utf8();
    if (!composition_ || compositionAside_) return {text, {}};
    return {text.substr(0, composition_->start),
            text.substr(composition_->start + composition_->length)};
}

void MemoEdit::ReplaceAroundCaret(const QInputMethodEvent& event) {
    // The range counts from the caret in the text as the input method saw it, the selection still
    // in it: IBus hands an engine's range on as it came, so reconverting a selection names the
    // selection itself (Qt's own text boxes take the selection out first and lose as much again
    // before it; fcitx5's Qt module turns the range into their terms, which never reaches here).
    const std::string_view text = Utf8();
    const auto caret = static_cast<std::size_t>(Send(SCI_GETCURRENTPOS));
    const auto selectionFrom = static_cast<std::size_t>(Send(SCI_GETSELECTIONSTART));
    const auto selectionTo = static_cast<std::size_t>(Send(SCI_GETSELECTIONEND));
    std::size_t from = MoveByUnits(text, caret, event.replacementStart());
    std::size_t to = MoveByUnits(text, from, std::max(0, event.replacementLength()));
    const bool selected = selectionFrom < selectionTo;
    const bool meets = selected && from <= selectionTo && to >= selectionFrom;
    if (meets) {
        from = std::min(from, selectionFrom);
        to = std::max(to, selectionTo);
    }
    const std::string removed(Range(from, to));
    const std::string commit = Utf8Of(event.commitString());
    Send(SCI_BEGINUNDOACTION);
    // A selection apart from the range goes as well, as typing replaces it; the later one first.
    if (selected && !meets && selectionFrom > from)
        Send(SCI_DELETERANGE, selectionFrom, static_cast<long>(selectionTo - selectionFrom));
    Send(SCI_SETTARGETRANGE, from, static_cast<long>(to));
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(commit.size()), commit.data());
    if (selected && !meets && selectionFrom < from) {
        Send(SCI_DELETERANGE, selectionFrom, static_cast<long>(selectionTo - selectionFrom));
        from -= selectionTo - selectionFrom;
    }
    Send(SCI_GOTOPOS, from + commit.size());
    Send(SCI_ENDUNDOACTION);
    // Text taken out for a reading (a reconversion): its commit will replace it as one change.
    if (commit.empty() && !removed.empty()) {
        reconversion_ = Reconversion{from, removed};
    } else {
        reconversion_.reset();
    }
}

bool MemoEdit::CommitReconversion(const QString& commitString) {
    const std::optional<Reconversion> taken = std::exchange(reconversion_, std::nullopt);
    if (!taken || static_cast<std::size_t>(Send(SCI_GETCURRENTPOS)) != taken->at) return false;
    // The removal is the last change in the text area's own undo: taken back, it and the commit
    // become one replacement.
    const long length = Send(SCI_GETLENGTH);
    if (Send(SCI_CANUNDO) == 0) return false;
    Send(SCI_UNDO);
    const std::size_t end = taken->at + taken->removed.size();
    if (Send(SCI_GETLENGTH) != length + static_cast<long>(taken->removed.size()) ||
        Range(taken->at, end) != taken->removed) {
        Send(SCI_REDO);
        Send(SCI_GOTOPOS, taken->at);
        return false;
    }
    const std::string commit = Utf8Of(commitString);
    Send(SCI_BEGINUNDOACTION);
    Send(SCI_SETTARGETRANGE, taken->at, static_cast<long>(end));
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(commit.size()), commit.data());
    Send(SCI_GOTOPOS, taken->at + commit.size());
    Send(SCI_ENDUNDOACTION);
    return true;
}

void MemoEdit::inputMethodEvent(QInputMethodEvent* event) {
    // A reading set aside comes back first: the input method goes on from it.
    GiveCompositionBack();
    const bool replaces = event->replacementLength() > 0 || event->replacementStart() != 0;
    const bool commits = !event->commitString().isEmpty() || replaces;
    // The component asks the input method to query the text while it changes it: until the new
    // reading is found, there is none.
    const bool composing = composition_.has_value();
    composition_.reset();
    if (commits) {
        // The component handles a commit or a reading per event, not both, and no range.
        if (composing) {
            QInputMethodEvent end;
            QsciScintillaBase::inputMethodEvent(&end);
        }
        if (replaces) {
            ReplaceAroundCaret(*event);
        } else if (!CommitReconversion(event->commitString())) {
            QInputMethodEvent commit;
            commit.setCommitString(event->commitString());
            QsciScintillaBase::inputMethodEvent(&commit);
        }
    }
    if (!commits || !event->preeditString().isEmpty()) {
        if (!composing || commits) modifiedUnderReading_ = Send(SCI_GETMODIFY) != 0;
        // A reading begun on a selection takes its place (the component removes it first), as
        // fcitx5 reconverts: its commit replaces the selection as one change.
        if (!composing && !event->preeditString().isEmpty() && Send(SCI_GETSELECTIONEMPTY) == 0) {
            const auto from = static_cast<std::size_t>(Send(SCI_GETSELECTIONSTART));
            const auto to = static_cast<std::size_t>(Send(SCI_GETSELECTIONEND));
            reconversion_ = Reconversion{from, std::string(Range(from, to))};
        }
        QInputMethodEvent reading(event->preeditString(), event->attributes());
        QsciScintillaBase::inputMethodEvent(&reading);
    }
    TrackComposition(*event);
    // A reading given up ends a reconversion: what it took out stays out, a change of its own.
    if (composing && !composition_) reconversion_.reset();
    updateMicroFocus();  // the caret, the selection and the text around them as they now stand
    event->accept();
}

QVariant MemoEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query != Qt::ImSurroundingText && query != Qt::ImCursorPosition &&
        query != Qt::ImAnchorPosition) {
        return QsciScintilla::inputMethodQuery(query);
    }
    // The committed text of the caret's line: the reading, if any, stands where the caret is.
    const auto length = static_cast<std::size_t>(Send(SCI_GETLENGTH));
    const bool reading =
        composition_ && !compositionAside_ && composition_->start + composition_->length <= length;
    const std::size_t caret =
        reading ? composition_->start : static_cast<std::size_t>(Send(SCI_GETCURRENTPOS));
    const std::size_t afterCaret = reading ? caret + composition_->length : caret;
    const long line = Send(SCI_LINEFROMPOSITION, caret);
    const auto lineStart = static_cast<std::size_t>(Send(SCI_POSITIONFROMLINE, line));
    const auto lineEnd = static_cast<std::size_t>(Send(SCI_GETLINEENDPOSITION, line));
    // Only a bounded piece of the document is read (a unit takes at most four bytes), so a long
    // line or a big text costs no more than a short one.
    constexpr std::size_t kBytes = 4 * kSurroundingUnits;
    const std::size_t low = caret - std::min(caret - lineStart, kBytes);
    const std::size_t high = std::min(lineEnd, afterCaret + kBytes);
    const std::string_view piece = Range(low, high);
    const std::size_t tailAt = std::min(afterCaret, high) - low;
    const std::size_t from = MoveByUnits(piece, caret - low, -kSurroundingUnits);
    const std::size_t to = MoveByUnits(piece, tailAt, kSurroundingUnits);
    const std::string_view head = piece.substr(from, caret - low - from);
    if (query == Qt::ImSurroundingText) {
        const std::string_view tail = piece.substr(tailAt, to - tailAt);
        return FromU16(Utf16OfTextArea(head)) + FromU16(Utf16OfTextArea(tail));
    }
    if (query == Qt::ImCursorPosition || reading) return static_cast<int>(CountUnits(head));
    // The anchor, kept within the text given.
    const auto anchor = static_cast<std::size_t>(Send(SCI_GETANCHOR));
    const std::size_t at = std::clamp(anchor, low + from, low + to) - low;
    return static_cast<int>(CountUnits(piece.substr(from, at - from)));
}

QMimeData* MemoEdit::toMimeData(const QByteArray& text, bool rectangular) const {
    QMimeData* copied = QsciScintillaBase::toMimeData(text, rectangular);
    copied->setText(FromU16(Utf16OfTextArea(std::string_view(text.constData(), text.size()))));
    return copied;
}

void MemoEdit::TellInputMethodOfMove(int updated) {
    if ((updated & (SC_UPDATE_SELECTION | SC_UPDATE_CONTENT)) != 0 && hasFocus()) {
        updateMicroFocus();
    }
}

}  // namespace tabiro
