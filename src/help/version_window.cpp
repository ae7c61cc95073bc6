/*
 * A non-modal dialog shows the version page in a text browser with no scroll bars or frame. It has
 * a fixed size and is centred in the primary screen's available area. ShowPage decodes the
 * Shift_JIS page, adapts its markup for the text browser, then shows and raises the window.
 */
#include "help/version_window.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "text/cp932.h"

namespace tabiro {

TfrmVersion::TfrmVersion(QWidget* parent) : QDialog(parent), wbINFO_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("frmVersion"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    setModal(false);
    wbINFO_->setObjectName(QStringLiteral("wbINFO"));
    wbINFO_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    wbINFO_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    wbINFO_->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(wbINFO_);
    setFixedSize(344, 192);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // An available width of 1920 gives (1920 - 344) / 2 = 788 across.
        move((area.right() + 1 - area.left() - width()) / 2,
             (area.bottom() + 1 - area.top() - height()) / 2);
    }
}

void TfrmVersion::ShowPage(std::string_view page) {
    // The page comes as Shift_JIS bytes, as VersionPageHtml makes it, and is decoded to UTF-16 for
    // QString.
    const std::u16string text = cp932::Decode(page);
    QString html = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    // Browsers read colours written without "#" and keep a "nowrap" cell on one line beyond
    // the table's width, centred; the text view needs the "#" and a full-width centred cell.
    static const QRegularExpression bareColour(QStringLiteral("color=\"([0-9A-Fa-f]{6})\""));
    html.replace(bareColour, QStringLiteral("color=\"#\\1\""));
    // These replacements match the exact strings VersionPageHtml writes, so a change to that
    // markup must be made here too.
    html.replace(QStringLiteral(" width=\"100\""), QStringLiteral(" width=\"100%\""));
    html.replace(QStringLiteral("<td nowrap>"), QStringLiteral("<td nowrap align=\"center\">"));
    wbINFO_->setHtml(html);
    show();
    raise();
    activateWindow();
}

}  // namespace tabiro
