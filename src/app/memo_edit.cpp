#include "app/memo_edit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QStyleHints>
#include <algorithm>
#include <memory>
#include <unordered_set>

#include "app/text_area_utf8.h"
#include "text/utf8.h"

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

namespace {

// With no assistive technology listening, the text area has a plain accessible of its own: the
// component's, once made, counts the characters from the start of the text to the caret at every
// caret move (80 ms at the end of 10 MB). When one listens, the component's full one (the text
// read and set, the caret, the selection) is made instead.
bool assistantsListen = false;  // as the platform last told

QAccessibleInterface* QuietAccessible(const QString& className, QObject* object) {
    if (assistantsListen || className != QLatin1String(MemoEdit::staticMetaObject.className()))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
}

}  // namespace

MemoEdit::MemoEdit(QWidget* parent) : QsciScintilla(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(QuietAccessible);
        return true;
    }();
    (void)factoryInstalled;
    // A document without a style byte per text byte: the text area shows plain text, and a
    // 10 MB text then takes half the memory and half the time to load.
    const long plain = Send(SCI_CREATEDOCUMENT, 0, SC_DOCUMENTOPTION_STYLES_NONE);
    Send(SCI_SETDOCPOINTER, 0, plain);
    Send(SCI_RELEASEDOCUMENT, 0, plain);
    setUtf8(true);
    setEolMode(EolWindows);
    setEolVisibility(false);
    setWrapMode(WrapNone);
    for (int margin = 0; margin < 5; ++margin) setMarginWidth(margin, 0);
    // The look of a plain text box: the palette's colours and selection, no caret line.
    setPaper(palette().color(QPalette::Base));
    setColor(palette().color(QPalette::Text));
    connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this, &MemoEdit::StylePieces);
    setSelectionBackgroundColor(palette().color(QPalette::Highlight));
    setSelectionForegroundColor(palette().color(QPalette::HighlightedText));
    setCaretLineVisible(false);
    Send(SCI_SETMARGINLEFT, 0, 4);  // a plain text box's inner margin
    // The horizontal scroll bar reaches as far as the longest line seen so far.
    Send(SCI_SETSCROLLWIDTH, 1);
    Send(SCI_SETSCROLLWIDTHTRACKING, 1);
    Send(SCI_SETPASTECONVERTENDINGS, 1);
    // A long line keeps its layout while the caret moves on it or blinks.
    Send(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &MemoEdit::TextChanged);
    blinkPeriod_ = Send(SCI_GETCARETPERIOD);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &MemoEdit::TellInputMethodOfMove);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &MemoEdit::SteadyCaretOnLongLines);
    QAccessible::installActivationObserver(this);
    accessibilityActiveChanged(QAccessible::isActive());
}

void MemoEdit::accessibilityActiveChanged(bool active) {
    // The component tells assistive technology of each insertion and deletion, and from then on
    // of each caret move, with its offset in characters counted from the start of the text: a
    // walk through 10 MB for a keystroke at its end. With nothing listening, the notices before
    // each change are all the counters need. (A notice goes out when any of its flags is in the
    // mask, so the mask holds nothing else.)
    constexpr unsigned long kQuiet = SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE;
    assistantsListen = active;
    noticeMask_ = active ? static_cast<unsigned long>(SC_MODEVENTMASKALL) : kQuiet;
    Send(SCI_SETMODEVENTMASK, noticeMask_);
    // The plain accessible made while nothing listened gives way to the full one.
    if (active) {
        if (QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(this);
            plain != nullptr && plain->textInterface() == nullptr) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(plain));
        }
    }
}

MemoEdit::~MemoEdit() { QAccessible::removeActivationObserver(this); }

long MemoEdit::Send(unsigned int message, unsigned long wParam, long lParam) const {
    return SendScintilla(message, wParam, lParam);
}

void MemoEdit::TextChanged() {
    escapeCountValid_ = charCountValid_ = false;
    emit contentChanged();
    if (marked_) {
        // The component is in the middle of the change: the marks go right after it.
        marked_ = false;
        QMetaObject::invokeMethod(
            this,
            [this, generation = markGeneration_] {
                if (generation == markGeneration_) ClearMarks();
            },
            Qt::QueuedConnection);
    }
}

namespace {
constexpr unsigned long kMarkIndicator = 8;  // the first indicator left to applications
}  // namespace

void MemoEdit::ClearMarks() {
    Send(SCI_SETINDICATORCURRENT, kMarkIndicator);
    Send(SCI_INDICATORCLEARRANGE, 0, Send(SCI_GETLENGTH));
}

void MemoEdit::MarkBytes(std::string_view text, const std::vector<ByteSelection>& ranges) {
    ClearMarks();
    ++markGeneration_;
    marked_ = !ranges.empty();
    const QColor colour = palette().color(QPalette::Highlight);
    Send(SCI_INDICSETSTYLE, kMarkIndicator, INDIC_STRAIGHTBOX);
    Send(SCI_INDICSETFORE, kMarkIndicator,
         colour.red() | (colour.green() << 8) | (colour.blue() << 16));
    Send(SCI_INDICSETALPHA, kMarkIndicator, 70);
    Send(SCI_INDICSETUNDER, kMarkIndicator, 1);
    // One walk through the text: each piece between two offsets is decoded once.
    std::size_t byte = 0;
    std::size_t position = 0;
    const auto positionOf = [&](std::size_t offset) {
        position += cp932::DecodeToUtf8(text.substr(byte, offset - byte), &foreign_).size();
        byte = offset;
        return position;
    };
    for (const ByteSelection& range : ranges) {
        const std::size_t from = positionOf(range.start);
        const std::size_t to = positionOf(range.start + range.length);
        Send(SCI_INDICATORFILLRANGE, from, static_cast<long>(to - from));
    }
}

std::vector<MemoEdit::ByteSelection> MemoEdit::MarkedBytes() const {
    const std::string_view text = Utf8();
    std::vector<ByteSelection> marked;
    std::size_t byte = 0;
    std::size_t position = 0;
    const auto byteOf = [&](std::size_t at) {
        const std::u16string piece = Utf16OfTextArea(text.substr(position, at - position));
        byte += cp932::ByteOffsetOfUnit(piece, piece.size());
        position = at;
        return byte;
    };
    for (std::size_t at = 0; at < text.size();) {
        const auto end =
            static_cast<std::size_t>(Send(SCI_INDICATOREND, kMarkIndicator, static_cast<long>(at)));
        if (Send(SCI_INDICATORVALUEAT, kMarkIndicator, static_cast<long>(at)) != 0) {
            const std::size_t start = byteOf(at);
            marked.push_back({start, byteOf(end) - start});
        }
        if (end <= at) break;
        at = end;
    }
    return marked;
}

void MemoEdit::SteadyCaretOnLongLines() {
    // Each blink repaints the caret's line, and the component measures a line in view afresh
    // at every paint: on a line of millions of characters (Base64, a log) that kept a core
    // busy while the window was idle. There the caret stays on instead of blinking.
    const long line =
        Send(SCI_LINEFROMPOSITION, static_cast<unsigned long>(Send(SCI_GETCURRENTPOS)));
    const bool steady = Send(SCI_LINELENGTH, static_cast<unsigned long>(line)) > kSteadyCaretLine;
    if (steady == steadyCaret_) return;
    steadyCaret_ = steady;
    Send(SCI_SETCARETPERIOD, steady ? 0 : static_cast<unsigned long>(blinkPeriod_));
}

std::string_view MemoEdit::Utf8() const {
    const auto* text = reinterpret_cast<const char*>(Send(SCI_GETCHARACTERPOINTER));
    return {text, static_cast<std::size_t>(Send(SCI_GETLENGTH))};
}

std::string_view MemoEdit::Range(std::size_t from, std::size_t to) const {
    const auto* text = reinterpret_cast<const char*>(
        Send(SCI_GETRANGEPOINTER, from, static_cast<long>(to - from)));
    return {text, to - from};
}

void MemoEdit::SetUtf8(const std::string& utf8) {
    SetCompositionAside();
    const bool tellAssistants = assistantsListen;
    const QString before = tellAssistants ? text() : QString();
    WriteDocument(utf8, HasPiecedLine(utf8));
    Send(SCI_GOTOPOS, 0);
    Send(SCI_SETXOFFSET, 0);
    TextChanged();
    if (tellAssistants) {
        QAccessibleTextUpdateEvent event(this, 0, before, text());
        QAccessible::updateAccessibility(&event);
    }
}

void MemoEdit::WriteDocument(std::string_view utf8, bool pieced) {
    // The component tells of every insertion and deletion with a copy of its text; a whole-text
    // write is one change, which the callers tell of.
    Send(SCI_SETMODEVENTMASK, 0);
    UsePiecedDocument(pieced);
    Send(SCI_SETUNDOCOLLECTION, 0);
    Send(SCI_CLEARALL);
    // Room for a command's growth (a quotation mark on every line) without moving the text.
    Send(SCI_ALLOCATE, utf8.size() + utf8.size() / 8);
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.data());
    Send(SCI_EMPTYUNDOBUFFER);
    Send(SCI_SETUNDOCOLLECTION, 1);
    Send(SCI_SETMODEVENTMASK, noticeMask_);
    Send(SCI_SETSAVEPOINT);
}

cp932::Encoded MemoEdit::Bytes() {
    SetCompositionAside();
    return EncodeWithTable(Utf8());
}

cp932::Encoded MemoEdit::CommittedBytes() const {
    const auto [before, after] = CommittedText();
    if (after.empty()) return EncodeWithTable(before);
    std::string joined;
    joined.reserve(before.size() + after.size());
    joined.append(before).append(after);
    return EncodeWithTable(joined);
}

cp932::Encoded MemoEdit::EncodeWithTable(std::string_view utf8) const {
    cp932::Encoded encoded = cp932::EncodeFromUtf8(utf8, &foreign_);
    if (!encoded.error || foreign_.empty()) return encoded;
    RebuildForeign();
    return cp932::EncodeFromUtf8(utf8, &foreign_);
}

cp932::Encoded MemoEdit::BytesOf(std::u16string_view text) const {
    cp932::Encoded encoded = cp932::Encode(text, cp932::LineBreaks::TextArea, &foreign_);
    if (!encoded.error || foreign_.empty()) return encoded;
    RebuildForeign();
    return cp932::Encode(text, cp932::LineBreaks::TextArea, &foreign_);
}

void MemoEdit::RebuildForeign() const {
    std::unordered_set<char32_t> present;
    const std::string_view text = Utf8();
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const utf8::Decoded d = utf8::DecodeAt(text, i);
        present.insert(d.codePoint);
        i += d.length;
    }
    if (foreignHolders_) {
        for (const QString& other : foreignHolders_()) {
            for (const char32_t c : other.toUcs4()) present.insert(c);
        }
    }
    foreign_ = foreign_.Rebuilt([&](char32_t c) { return present.contains(c); });
}

bool MemoEdit::IsEmpty() const {
    const auto [before, after] = CommittedText();
    return before.empty() && after.empty();
}

void MemoEdit::SetBytes(std::string_view bytes, const cp932::ForeignChars* foreign) {
    SetUtf8(cp932::DecodeToUtf8(bytes, foreign != nullptr ? foreign : &foreign_));
}

void MemoEdit::ShowBytes(std::string_view bytes, const cp932::ForeignChars* foreign) {
    if (!composition_) {
        SetBytes(bytes, foreign);
        return;
    }
    SetCompositionAside();
    const std::string utf8 = cp932::DecodeToUtf8(bytes, foreign != nullptr ? foreign : &foreign_);
    // Set aside, the reading left the text before it as it was.
    const std::size_t at = MapThroughChange(Utf8(), utf8, composition_->start);
    SetUtf8(utf8);
    Send(SCI_GOTOPOS, at);  // where it comes back
}

void MemoEdit::SetPlainText(const QString& text) { SetUtf8(TextAreaUtf8(AsU16(text))); }

void MemoEdit::clear() { SetUtf8({}); }

void MemoEdit::setFont(const QFont& font) {
    QsciScintilla::setFont(font);
    QWidget::setFont(font);
    MatchPieceStyles();
}

void MemoEdit::MoveCaretToEnd() { Send(SCI_DOCUMENTEND); }

MemoEdit::ByteSelection MemoEdit::Selection() {
    SetCompositionAside();
    const std::string_view text = Utf8();
    const auto start = static_cast<std::size_t>(Send(SCI_GETSELECTIONSTART));
    const auto end = static_cast<std::size_t>(Send(SCI_GETSELECTIONEND));
    const std::u16string head = Utf16OfTextArea(text.substr(0, start));
    const std::u16string selected = Utf16OfTextArea(text.substr(start, end - start));
    return {cp932::ByteOffsetOfUnit(head, head.size()),
            cp932::ByteOffsetOfUnit(selected, selected.size())};
}

void MemoEdit::SelectBytes(std::string_view bytes, std::size_t start, std::size_t length) {
    SetCompositionAside();
    const std::string_view text = Utf8();
    const std::size_t from = PositionOfUnit(text, cp932::UnitOfByteOffset(bytes, start, &foreign_));
    const std::size_t to =
        PositionOfUnit(text, cp932::UnitOfByteOffset(bytes, start + length, &foreign_));
    Send(SCI_SETSEL, from, static_cast<long>(to));
}

void MemoEdit::InsertAtCaret(std::string_view bytes) {
    const std::string utf8 = cp932::DecodeToUtf8(bytes, &foreign_);
    SetCompositionAside();
    Send(SCI_SETUNDOCOLLECTION, 0);
    SendScintilla(SCI_REPLACESEL, 0UL, utf8.c_str());
    Send(SCI_SETUNDOCOLLECTION, 1);
    Send(SCI_EMPTYUNDOBUFFER);
    Send(SCI_SCROLLCARET);
}

void MemoEdit::MarkRecorded() {
    SetCompositionAside();  // its place in the undo record goes with the record
    Send(SCI_EMPTYUNDOBUFFER);
    Send(SCI_SETSAVEPOINT);
    unrecordedElsewhere_ = false;
}

bool MemoEdit::HasUnrecordedChanges() const {
    // A reading shown marks the document changed; what counts is the text under it.
    if (unrecordedElsewhere_) return true;
    if (composition_ && !compositionAside_) return modifiedUnderReading_;
    return Send(SCI_GETMODIFY) != 0;
}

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
        // Every Enter makes a CR LF line break, with or without Shift.
        QKeyEvent plain(event->type(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QsciScintilla::keyPressEvent(&plain);
        emit lineBreakTyped();
        return;
    }
    // The text area's own undo covers the typing since the last recorded state; past it, the
    // same keys go on through the history.
    if (IsRedoKey(event) || event->matches(QKeySequence::Undo)) SetCompositionAside();
    if (IsRedoKey(event)) {
        if (isRedoAvailable()) {
            redo();
        } else {
            emit historyRedoRequested();
        }
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        if (isUndoAvailable()) {
            undo();
        } else {
            emit historyUndoRequested();
        }
        return;
    }
    if (event->matches(QKeySequence::Paste))
        PrepareForInserting(QGuiApplication::clipboard()->text());
    QsciScintilla::keyPressEvent(event);
}

void MemoEdit::paste() {
    PrepareForInserting(QGuiApplication::clipboard()->text());
    QsciScintilla::paste();
}

std::unique_ptr<QMenu> MemoEdit::ContextMenu(const QPoint& /*at*/) {
    // The usual menu of a Qt text box, in its words (Japanese from Qt's own translations).
    auto menu = std::make_unique<QMenu>(this);
    const bool showKeys =
        !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus) &&
        QGuiApplication::styleHints()->showShortcutsInContextMenus();
    const auto add = [&](const char* name, const char* caption, QKeySequence::StandardKey key,
                         bool enabled, auto act) {
        QString text = QCoreApplication::translate("QWidgetTextControl", caption);
        if (showKeys && key != QKeySequence::UnknownKey) {
            text += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
        }
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, act] {
            SetCompositionAside();
            act();
        });
    };
    const bool canUndo = isUndoAvailable();
    const bool canRedo = isRedoAvailable();
    const bool selected = hasSelectedText();
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    add("edit-undo", "&Undo", QKeySequence::Undo,
        canUndo || (historyCanStep_ && historyCanStep_(false)),
        [this, canUndo] { canUndo ? undo() : emit historyUndoRequested(); });
    add("edit-redo", "&Redo", QKeySequence::Redo,
        canRedo || (historyCanStep_ && historyCanStep_(true)),
        [this, canRedo] { canRedo ? redo() : emit historyRedoRequested(); });
    menu->addSeparator();
    add("edit-cut", "Cu&t", QKeySequence::Cut, selected, [this] { cut(); });
    add("edit-copy", "&Copy", QKeySequence::Copy, selected, [this] { copy(); });
    add("edit-paste", "&Paste", QKeySequence::Paste, clip != nullptr && clip->hasText(),
        [this] { paste(); });
    add("edit-delete", "Delete", QKeySequence::UnknownKey, selected,
        [this] { removeSelectedText(); });
    menu->addSeparator();
    add("select-all", "Select All", QKeySequence::SelectAll, !IsEmpty(), [this] { selectAll(); });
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

QByteArray MemoEdit::fromMimeData(const QMimeData* source, bool& rectangular) const {
    rectangular = false;
    const std::string utf8 = TextAreaUtf8(AsU16(WithTextAreaBreaks(source->text())));
    return {utf8.data(), static_cast<qsizetype>(utf8.size())};
}

QString MemoEdit::TextForClipboard() {
    SetCompositionAside();
    return FromU16(Utf16OfTextArea(Utf8()));
}

void MemoEdit::ReplaceWithClipboardText(const QString& text) {
    SetPlainText(WithTextAreaBreaks(text));
}

void MemoEdit::AppendAsLastLine(const QString& text) {
    PrepareForInserting(text);
    SetCompositionAside();
    const std::string_view current = Utf8();
    const bool endsInBreak = current.empty() || current.back() == '\n' || current.back() == '\r';
    const QString piece = WithTextAreaBreaks(text);
    const std::string utf8 = TextAreaUtf8(AsU16(endsInBreak ? piece + u'\n' : u'\n' + piece));
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.data());
    Send(SCI_DOCUMENTEND);
}

namespace {

// Code points; CR and LF count one each, as in the Shift_JIS text.
qsizetype CountChars(std::string_view text) {
    return static_cast<qsizetype>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

bool IsEscapeLetter(char c) {
    return std::string_view("abfvrnt").find(c) != std::string_view::npos;
}

// The seven backslash escapes in `text`.
qsizetype CountEscapes(std::string_view text) {
    qsizetype count = 0;
    for (std::size_t i = text.find('\\'); i != std::string_view::npos && i + 1 < text.size();
         i = text.find('\\', i + 1)) {
        if (IsEscapeLetter(text[i + 1])) {
            ++count;
            ++i;
        }
    }
    return count;
}

}  // namespace

QString MemoEdit::CharCountCaption(bool escapes) const {
    // The committed text only: a reading being composed is not counted.
    const auto [before, after] = CommittedText();
    if (!charCountValid_) {
        charCount_ = CountChars(before) + CountChars(after);
        charCountValid_ = true;
    }
    qsizetype count = charCount_;
    if (escapes) {
        // Counted again only when the text has changed since the last tick.
        if (!escapeCountValid_) {
            const bool joined = !before.empty() && before.back() == '\\' && !after.empty() &&
                                IsEscapeLetter(after.front());
            escapeCount_ = CountEscapes(before) + CountEscapes(after) + (joined ? 1 : 0);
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
    QsciScintilla::dragEnterEvent(event);
}

void MemoEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (CarriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    QsciScintilla::dragMoveEvent(event);
}

void MemoEdit::dropEvent(QDropEvent* event) {
    if (CarriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    SetCompositionAside();
    QsciScintilla::dropEvent(event);
}

}  // namespace tabiro
