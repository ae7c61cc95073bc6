// The text area and lines of hundreds of thousands of characters: the styles that cut them into
// pieces its measuring cache keeps (see measure_pieces.h), and the document that holds them.
#include <QByteArray>

#include "app/memo_edit.h"
#include "app/text_area_utf8.h"

namespace tabiro {

namespace {
// Room for the pieces of a few million bytes (about 24 bytes a piece) with few of them taking
// each other's place: 16 MB of entries, and the widths of the pieces kept.
constexpr unsigned long kPiecedPositionCache = 1UL << 20;
constexpr unsigned long kPlainPositionCache = 1024;  // the component's own default
constexpr int kPieceStyleCount = 3;
}  // namespace

void MemoEdit::UsePiecedDocument(bool pieced) {
    if (pieced == pieced_) return;
    // A document without a style byte per text byte takes half the memory and half the time to
    // load a 10 MB text; one with them only while a line needs its pieces.
    const long document = Send(SCI_CREATEDOCUMENT, 0,
                               pieced ? SC_DOCUMENTOPTION_DEFAULT : SC_DOCUMENTOPTION_STYLES_NONE);
    Send(SCI_SETDOCPOINTER, 0, document);
    Send(SCI_RELEASEDOCUMENT, 0, document);
    // What belongs to the document and not to the view.
    setUtf8(true);
    setEolMode(EolWindows);
    Send(SCI_SETPOSITIONCACHE, pieced ? kPiecedPositionCache : kPlainPositionCache);
    pieced_ = pieced;
    MatchPieceStyles();
}

void MemoEdit::MatchPieceStyles() {
    // The pieces' styles look as the text's own: only the measuring tells them apart.
    QByteArray font(128, '\0');
    Send(SCI_STYLEGETFONT, 0, reinterpret_cast<long>(font.data()));
    for (int style = 1; style < kPieceStyleCount; ++style) {
        for (const auto& [get, set] : {std::pair{SCI_STYLEGETFORE, SCI_STYLESETFORE},
                                       {SCI_STYLEGETBACK, SCI_STYLESETBACK},
                                       {SCI_STYLEGETSIZEFRACTIONAL, SCI_STYLESETSIZEFRACTIONAL},
                                       {SCI_STYLEGETWEIGHT, SCI_STYLESETWEIGHT},
                                       {SCI_STYLEGETITALIC, SCI_STYLESETITALIC},
                                       {SCI_STYLEGETUNDERLINE, SCI_STYLESETUNDERLINE},
                                       {SCI_STYLEGETCHARACTERSET, SCI_STYLESETCHARACTERSET},
                                       {SCI_STYLEGETCASE, SCI_STYLESETCASE},
                                       {SCI_STYLEGETEOLFILLED, SCI_STYLESETEOLFILLED}}) {
            Send(static_cast<unsigned int>(set), static_cast<unsigned long>(style),
                 Send(static_cast<unsigned int>(get), 0));
        }
        Send(SCI_STYLESETFONT, static_cast<unsigned long>(style),
             reinterpret_cast<long>(font.constData()));
    }
}

void MemoEdit::StylePieces(int position) {
    // Asked for before the component lays out lines whose text changed: their pieces, from the
    // start of the first such line, so that a line is always cut the same way.
    if (!pieced_) return;
    const long changed = Send(SCI_GETENDSTYLED);
    const auto from = static_cast<std::size_t>(Send(
        SCI_POSITIONFROMLINE, static_cast<unsigned long>(Send(
                                  SCI_LINEFROMPOSITION, static_cast<unsigned long>(changed)))));
    const auto to = static_cast<std::size_t>(position);
    if (to <= from) return;
    const std::string styles = PieceStyles(Range(from, to));
    Send(SCI_STARTSTYLING, from, 0);
    SendScintilla(SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()), styles.data());
}

void MemoEdit::PrepareForInserting(const QString& text) {
    if (pieced_ || static_cast<std::size_t>(text.size()) < kPiecedLineBytes / 4) return;
    if (!HasPiecedLine(TextAreaUtf8(AsU16(text)))) return;
    // The text moves to a document that keeps styles, as it is: the caret, the selection, the
    // view and whether there are changes the history has not recorded. The component's own undo
    // of the typing before starts afresh (the history has the text as last recorded).
    SetCompositionAside();
    const bool unrecorded = HasUnrecordedChanges();
    const std::string text8(Utf8());
    const long anchor = Send(SCI_GETANCHOR);
    const long caret = Send(SCI_GETCURRENTPOS);
    const long firstLine = Send(SCI_GETFIRSTVISIBLELINE);
    const long xOffset = Send(SCI_GETXOFFSET);
    WriteDocument(text8, true);
    Send(SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
    Send(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(firstLine));
    Send(SCI_SETXOFFSET, static_cast<unsigned long>(xOffset));
    unrecordedElsewhere_ = unrecordedElsewhere_ || unrecorded;
}

}  // namespace tabiro
