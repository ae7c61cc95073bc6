// Panel behaviour that no single command owns: the two timers, the middle-button shortcut,
// copy, paste and clear, the text editor button, the narrow layout and file drops.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "app/affiliate.h"
#include "app/memo_edit.h"
#include "app/panel_logic.h"
#include "app/platform.h"
#include "app/waits.h"
#include "io/file_io.h"
#include "program/shell_link.h"
#include "text/lines.h"
#include "ui_affiliate.h"

namespace tabiro {
namespace {

// The controls whose whole text the middle button copies (with Ctrl) or replaces.
constexpr const char* kMiddleClickFields[] = {
    "txt_ADDx",
    "txt_ADDy",
    "txt_SOUSE1",
    "txt_SOUSE2",
    "txt_SOUSE3",
    "txt_SOUSE4",
    "txt_SOUSE5",
    "txt_SOUSE6",
    "txt_SOUSE7",
    "txt_CHANGE1",
    "txt_CHANGE2",
    "txt_CHANGE3",
    "txt_CHANGE4",
    "txt_CHANGE5",
    "txt_CHANGE6",
    "txt_CHANGE7",
    "txt_DelGyoContains",
    "txt_DelGyoBubun",
    "txt_EndDel",
    "txt_CdChangeCondition",
    "txt_CdChangeMoto",
    "txt_CdChange1",
    "txt_CdChange2",
    "txt_TxtCount",
    "txtScan",
    "txtURLDECENC",
    "txtGetColor",
};

void SetCaption(QAbstractButton* button, const QString& caption) {
    if (button->text() == caption) return;
    button->setText(caption);
    button->setAccessibleName(caption);
}

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

using platform::CtrlHeld;
using platform::SetBackground;
using platform::ShiftHeld;

}  // namespace

void TAffiliate::ConnectPanel() {
    connect(ui_->cmd_Copy, &QAbstractButton::clicked, this, &TAffiliate::cmd_CopyClick);
    connect(ui_->cmd_Pest, &QAbstractButton::clicked, this, &TAffiliate::cmd_PestClick);
    connect(ui_->cmd_Clear, &QAbstractButton::clicked, this, &TAffiliate::cmd_ClearClick);
    connect(ui_->BitBtn1, &QAbstractButton::clicked, this, &TAffiliate::BitBtn1Click);
    for (const char* name : kMiddleClickFields) {
        findChild<QWidget*>(QString::fromLatin1(name))->installEventFilter(this);
    }
    ui_->MemoX->viewport()->installEventFilter(this);
    ui_->Panel1->installEventFilter(this);
}

bool TAffiliate::eventFilter(QObject* watched, QEvent* event) {
    const bool onPanel = watched == ui_->Panel1;
    if (event->type() == QEvent::MouseButtonPress &&
        platform::IsKeyDown(platform::Key::MiddleButton) && !onPanel) {
        MiddleButtonPress(watched == ui_->MemoX->viewport() ? ui_->MemoX
                                                            : qobject_cast<QWidget*>(watched));
        return true;
    }
    // The text controls paste the X11 primary selection when the middle button is let go; the
    // press above has already put in what the middle button gives here.
    if (event->type() == QEvent::MouseButtonRelease && !onPanel &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
        return true;
    }
    // A double-click on a label reaches the panel too; only one on the bare panel counts.
    if (event->type() == QEvent::MouseButtonDblClick && onPanel &&
        ui_->Panel1->childAt(static_cast<QMouseEvent*>(event)->position().toPoint()) == nullptr) {
        Panel1DblClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TAffiliate::MiddleButtonPress(QWidget* control) {
    auto* field = qobject_cast<QLineEdit*>(control);
    if (CtrlHeld()) {
        platform::SetClipboardText(field != nullptr ? field->text()
                                                    : ui_->MemoX->TextForClipboard());
        return;
    }
    const QString clip = platform::ClipboardText();
    if (clip.isNull()) return;
    if (field != nullptr) {
        field->setText(clip);  // as it is, line breaks included
    } else {
        RecordInPlaceChange([&] { ui_->MemoX->ReplaceWithClipboardText(clip); });
    }
}

void TAffiliate::tmr_SetFocusTimer() {
    ui_->lblMojiSU->setText(ui_->MemoX->CharCountCaption(ui_->chkEscMojiSU->isChecked()));

    // A failed search's yellow lasts until the fourth tick after it.
    if (++panelTickCounter_ > 3) SetBackground(ui_->txtScan, palette().color(QPalette::Base));
    if (panelTickCounter_ > 60000) panelTickCounter_ = 0;

    const LineDeletionCaptions captions = LineDeletionCaptionsForKeys(ShiftHeld());
    SetCaption(ui_->cmd_DelGyoIzen, Utf8(captions.before));
    SetCaption(ui_->cmd_DelGyoBubun, Utf8(captions.after));
}

void TAffiliate::tmrEventCheckTimer() {
    const PanelCaptions captions = CaptionsForKeys(ShiftHeld(), CtrlHeld());
    if (!captions.pasteButton.empty()) {
        SetCaption(ui_->cmd_Pest, Utf8(captions.pasteButton));
        QPalette palette = ui_->cmd_Pest->palette();
        palette.setColor(QPalette::ButtonText,
                         captions.pasteInMaroon
                             ? QColor(128, 0, 0)
                             : ui_->cmd_Copy->palette().color(QPalette::ButtonText));
        ui_->cmd_Pest->setPalette(palette);
    }
    SetCaption(ui_->cmdPTAB, Utf8(captions.indent));
    SetCaption(ui_->cmdMTAB, Utf8(captions.outdent));

    ApplyEmoticonSet();

    UpdateHistoryButtons();

    const cp932::Encoded colourText = cp932::Encode(AsU16(ui_->txtGetColor->text()));
    if (colourText.error) return;
    if (const std::optional<std::uint32_t> colour = PreviewColour(colourText.bytes)) {
        SetBackground(ui_->txtSetColor,
                      QColor(*colour & 0xFF, (*colour >> 8) & 0xFF, (*colour >> 16) & 0xFF));
    }
}

void TAffiliate::cmd_CopyClick() { platform::SetClipboardText(ui_->MemoX->TextForClipboard()); }

void TAffiliate::cmd_PestClick() {
    RecordInPlaceChange([this] {
        if (!CtrlHeld()) {
            ui_->MemoX->AppendAsLastLine(platform::ClipboardText());
        } else if (ShiftHeld()) {
            ui_->MemoX->clear();
        }
    });
}

void TAffiliate::cmd_ClearClick() {
    RecordInPlaceChange([this] { ui_->MemoX->clear(); });
}

void TAffiliate::BitBtn1Click() {
    if (!platform::StartPlainTextEditor()) {
        platform::ShowMessage(this, QStringLiteral("テキストエディターを起動できませんでした。\n"
                                                   "テキスト用の既定のアプリケーションが"
                                                   "登録されていません。"));
    }
}

void TAffiliate::Panel1DblClick() {
    if (!ShiftHeld()) return;
    resize(985, height());
    CentreOnWorkArea();
}

void TAffiliate::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TAffiliate::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) paths << url.toLocalFile();
    }
    event->acceptProposedAction();
    FormDropFiles(paths);
}

void TAffiliate::FormDropFiles(const QStringList& paths) {
    raise();
    activateWindow();
    std::optional<std::filesystem::path> last;
    for (const QString& path : paths) last = ResolveDroppedPath(path.toStdString());

    std::error_code ec;
    if (!last || !std::filesystem::is_regular_file(*last, ec)) return;
    std::optional<std::string> bytes = ReadWholeFile(*last);
    if (!bytes) return;
    // The text it replaces goes into the backup rotation first; if it cannot be kept there,
    // nothing is replaced.
    if (IsReceivedMessageFile(QFile::decodeName(last->c_str()), *bytes)) {
        // The start of a reply; the window's file, if any, stays its file, as with any drop.
        if (!StartReplyFromMessage(*bytes, true)) return;
        if (filePath_.isEmpty()) {
            unsaved_ = false;
            unsavedReply_ = true;
        }
    } else {
        if (!SavePreservation()) return;
        unsavedReply_ = false;
        // Read in whatever encoding the file is in, as the menu's 開く reads it; every CR, LF
        // and CR LF is a line break of the text area, as it always was for a drop. Shift_JIS
        // goes straight into the text area, as before (a 100 MB drop in one pass).
        if (files::DetectEncoding(*bytes) == files::FileEncoding::ShiftJis) {
            RecordInPlaceChange([&] { ui_->MemoX->SetBytes(ToCrLf(*bytes)); });
        } else {
            QString text = FromU16(files::DecodeText(*bytes).text);
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
            RecordInPlaceChange([&] { ui_->MemoX->SetPlainText(text); });
        }
    }
    const auto& timing = waits::Current();
    platform::Blink(Qt::yellow, ui_->MemoX, 1, timing.dropBlinkOnMs, timing.dropBlinkOffMs);
}

}  // namespace tabiro
