// The menu ファイル: opening, saving and the recent files; the caption and the status bar tell
// the file, its encoding and line ends, and whether it has unsaved changes.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QStatusBar>
#include <QUrl>
#include <algorithm>
#include <new>
#include <stdexcept>

#include "app/affiliate.h"
#include "app/file_dialogs.h"
#include "app/memo_edit.h"
#include "app/platform.h"
#include "app/send_check_panel.h"
#include "app/window_messages.h"
#include "files/file_stamp.h"
#include "files/saving.h"
#include "io/file_io.h"
#include "mail/mail_draft.h"
#include "ui_affiliate.h"

namespace tabiro {
namespace {

// Takes exactly size bytes, so the view need not be null-terminated.
QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// QFile::encodeName gives the name in the platform's file-name encoding.
std::filesystem::path LocalPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The recent files are kept as file URLs: ASCII, so the Shift_JIS settings file holds any name.
QString PathOfRecent(const std::string& kept) {
    // The inverse of RecentOfPath: turns a kept URL string back into a local path.
    return QUrl::fromEncoded(QByteArray::fromStdString(kept)).toLocalFile();
}
std::string RecentOfPath(const QString& path) {
    return QUrl::fromLocalFile(path).toEncoded().toStdString();
}

// Case-insensitive, so both x.eml and X.EML count.
bool IsMessageFileName(const QString& path) {
    return QFileInfo(path).suffix().compare(QStringLiteral("eml"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// A received message is known by its name and its header: a draft a mail client hands over
// (`tabiro FILE` as its editor) has headers too, some under a .eml name, and must open as the
// text it is.
bool IsReceivedMessageFile(const QString& path, std::string_view bytes) {
    return IsMessageFileName(path) && !mail::IsMailDraft(bytes);
}

void TAffiliate::SetUpFileMenu() {
    QMenu* menu = ui_->mnuFile;
    // Each action is inserted before mnuEND, so the entries appear above it in the order they are
    // added.
    const auto add = [&](const char* name, const QString& caption, const QKeySequence& keys,
                         void (TAffiliate::*handler)()) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, handler);
        menu->insertAction(ui_->mnuEND, action);
        return action;
    };
    add("mnuOpen", QStringLiteral("開く…（&O）"), QKeySequence(Qt::CTRL | Qt::Key_O),
        &TAffiliate::mnuOpenClick);
    add("mnuSave", QStringLiteral("上書き保存（&S）"), QKeySequence(Qt::CTRL | Qt::Key_S),
        &TAffiliate::mnuSaveClick);
    add("mnuSaveAs", QStringLiteral("名前を付けて保存…（&A）"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &TAffiliate::mnuSaveAsClick);
    recentMenu_ = new QMenu(QStringLiteral("最近使ったファイル（&R）"), menu);
    recentMenu_->setObjectName(QStringLiteral("mnuRecent"));
    menu->insertMenu(ui_->mnuEND, recentMenu_);
    menu->insertSeparator(ui_->mnuEND);

    fileStatus_ = new QLabel(this);
    fileStatus_->setObjectName(QStringLiteral("lblFileForm"));
    statusBar()->addPermanentWidget(fileStatus_);
    // Typing changes the text without a whole-text write-back.
    connect(ui_->MemoX, &QsciScintillaBase::SCN_MODIFIED, this, [this] { MarkUnsaved(); });
}

void TAffiliate::ShowFileState() {
    QString caption = baseTitle_;
    // With no file, the caption is the bare title. With a file, it is the file name, prefixed by
    // "*" while unsaved, then " - " and the title.
    if (!filePath_.isEmpty()) {
        caption = (unsaved_ ? QStringLiteral("*") : QString()) + QFileInfo(filePath_).fileName() +
                  QStringLiteral(" - ") + baseTitle_;
    }
    setWindowTitle(caption);
    if (fileStatus_ != nullptr) {
        // Shows the encoding name, " (BOM)" when there is one, two spaces, then the line-end name.
        fileStatus_->setText(Latin1(files::EncodingName(fileForm_.encoding)) +
                             (fileForm_.byteOrderMark ? QStringLiteral(" (BOM)") : QString()) +
                             QStringLiteral("  ") + Latin1(files::LineEndName(fileForm_.lineEnd)));
    }
}

void TAffiliate::MarkUnsaved() {
    // Only the first change after a load or save redraws the caption; later edits return at once.
    if (unsaved_) return;
    unsaved_ = true;
    ShowFileState();
}

void TAffiliate::UpdateRecentMenu() {
    recentMenu_->clear();
    int number = 0;
    for (const std::string& kept : recentFiles_) {
        // Empty entries are unused slots and get no number, so the numbers stay consecutive.
        if (kept.empty()) continue;
        const QString path = PathOfRecent(kept);
        // The number becomes the accelerator: &1 for the first listed file.
        QAction* action = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(++number).arg(path));
        connect(action, &QAction::triggered, this, [this, path] {
            // The path is captured by value. The unsaved-changes question comes first, and a
            // Cancel leaves the window as it is.
            if (ConfirmLeavingFile()) OpenFile(path);
        });
    }
    recentMenu_->setEnabled(number > 0);
}

// Moves the path to the front while keeping the list's size; it expects at least one slot. With
// [a,b,c,d] and b: remove gives [a,c,d,?], fill blanks it to [a,c,d,""], rotate gives ["",a,c,d],
// and front becomes b, giving [b,a,c,d]. A new path e turns [a,b,c,d] into [e,a,b,c], dropping d.
void TAffiliate::RememberRecent(const QString& path) {
    const std::string kept = RecentOfPath(path);
    auto end = std::remove(recentFiles_.begin(), recentFiles_.end(), kept);
    std::fill(end, recentFiles_.end(), std::string());
    std::rotate(recentFiles_.begin(), recentFiles_.end() - 1, recentFiles_.end());
    recentFiles_.front() = kept;
    UpdateRecentMenu();
}

bool TAffiliate::OpenFile(const QString& path) {
    std::optional<std::string> bytes;
    try {
        // Allocation and length errors while reading a very large file count as a failed read;
        // other exceptions pass on.
        bytes = ReadWholeFile(LocalPath(path));
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    if (!bytes) {
        platform::ShowMessage(this, CannotReadFileMessage(path));
        return false;
    }
    if (IsReceivedMessageFile(path, *bytes)) {
        // The start of a reply is a new text: saving it asks for a name.
        if (!StartReplyFromMessage(*bytes, false)) return false;
        // The message is not the file being edited: it has no path, no stamp and the default form.
        // unsavedReply_ lets HasChangesToAskAbout ask about later edits even though there is no
        // path.
        filePath_.clear();
        fileStamp_.reset();
        fileForm_ = files::TextForm{};
        unsaved_ = false;
        unsavedReply_ = true;
        // The message file still goes into the recent list, so it can be opened again.
        RememberRecent(QFileInfo(path).absoluteFilePath());
        ShowFileState();
        return true;
    }
    const files::DecodedText decoded = files::DecodeText(*bytes);
    // Opening is one step of the history: the text it replaces stays one undo away.
    if (!RecordInPlaceChange([&] { ui_->MemoX->SetPlainText(FromU16(decoded.text)); })) {
        return false;
    }
    filePath_ = QFileInfo(path).absoluteFilePath();
    // The stamp records the file as read; MaySaveOver later compares the disk against it.
    fileStamp_ = files::StampOf(LocalPath(path), *bytes);
    fileForm_ = decoded.form;
    // Cleared after the text is replaced, so any modification signals the replacement sends leave
    // no unsaved mark.
    unsaved_ = false;
    unsavedReply_ = false;
    RememberRecent(filePath_);
    ShowFileState();
    UpdateHistoryButtons();
    sendCheck_->SetReceivedText(std::nullopt);  // no longer a reply to a message read here
    ui_->MemoX->setFocus();                     // the file is there to be edited
    return true;
}

bool TAffiliate::SaveFileAs(const QString& path, const files::TextForm& form) {
    // Encoding comes first, so no changed-file question is asked for a text that cannot be written
    // in this form.
    const files::EncodedText encoded =
        files::EncodeText(AsU16(ui_->MemoX->TextForClipboard()), form);
    if (!encoded.unfit.empty()) {
        // Nothing is written; another encoding may hold the text.
        if (platform::AskYesNo(this, UnfitCharactersMessage(encoded.unfit, form.encoding))) {
            // Yes opens the save-as dialog again, and its result, possibly in another encoding,
            // becomes this call's result.
            return SaveAsChosenFile();
        }
        return false;
    }
    // Runs before writing, because it may reload the file or cancel the save.
    if (!MaySaveOver(path)) return false;
    if (const WriteOutcome saved = files::SaveFile(LocalPath(path), encoded.bytes); !saved.Ok()) {
        platform::ShowMessage(this, CannotSaveFileMessage(path, saved.error));
        return false;
    }
    filePath_ = QFileInfo(path).absoluteFilePath();
    // The stamp is taken from the bytes just written, so the next save recognises this write as
    // its own.
    fileStamp_ = files::StampOf(LocalPath(path), encoded.bytes);
    fileForm_ = form;
    unsaved_ = false;
    unsavedReply_ = false;
    RememberRecent(filePath_);
    ShowFileState();
    return true;
}

bool TAffiliate::MaySaveOver(const QString& path) {
    // Only a save back to the same path as the file opened or saved here is checked. A new name,
    // or a text with no stamp, is written straight away.
    if (!fileStamp_ || QFileInfo(path).absoluteFilePath() != filePath_) return true;
    const std::filesystem::path local = LocalPath(path);
    // Any result other than Changed lets the save go ahead.
    if (files::CompareWithKnown(*fileStamp_, files::StampOnDisk(local)) !=
        files::DiskChange::Changed) {
        return true;
    }
    const QDateTime changed = QFileInfo(path).lastModified();
    switch (AskAboutChangedFile(this, FileChangedOnDiskQuestion(filePath_, changed))) {
        case ChangedFileAnswer::Overwrite:
            return true;
        case ChangedFileAnswer::Reload:
            OpenFile(filePath_);  // one step of the history: this text stays one undo away
            // After a reload the save is abandoned.
            return false;
        case ChangedFileAnswer::Cancel:
            return false;
    }
    // Reached only for a value outside the three cases.
    return false;
}

bool TAffiliate::SaveAsChosenFile() {
    const QString suggested =
        filePath_.isEmpty() ? QDir::homePath() + QStringLiteral("/無題.txt") : filePath_;
    const std::optional<SaveAsChoice> choice = AskSaveAs(this, suggested, fileForm_);
    // A cancelled dialog gives false without writing anything.
    return choice && SaveFileAs(choice->path, choice->form);
}

bool TAffiliate::SaveToFile() {
    // A known file is saved in its current form; a text with no file goes through the dialog.
    return filePath_.isEmpty() ? SaveAsChosenFile() : SaveFileAs(filePath_, fileForm_);
}

bool TAffiliate::HasChangesToAskAbout() const {
    // A text with no file is asked about only when it came from a received message. A plain new
    // text closes without a question.
    return unsaved_ && (!filePath_.isEmpty() || unsavedReply_);
}

bool TAffiliate::ConfirmLeavingFile() {
    if (!HasChangesToAskAbout()) return true;
    // Reply texts have no file name, so they get the reply question.
    const QString question = filePath_.isEmpty()
                                 ? SaveReplyQuestion()
                                 : SaveChangesQuestion(QFileInfo(filePath_).fileName());
    switch (AskSaveBeforeClose(this, question)) {
        case CloseAnswer::Save:
            // A failed or cancelled save also stops the leaving.
            return SaveToFile();
        case CloseAnswer::Discard:
            return true;
        case CloseAnswer::Cancel:
            return false;
    }
    return false;
}

void TAffiliate::mnuOpenClick() {
    if (!ConfirmLeavingFile()) return;
    // The open dialog starts in the current file's folder, or in the home folder when there is no
    // file.
    const QString folder =
        filePath_.isEmpty() ? QDir::homePath() : QFileInfo(filePath_).absolutePath();
    if (const std::optional<QString> path = AskFileToOpen(this, folder)) OpenFile(*path);
}

// The result is ignored here; SaveFileAs reports its own errors.
void TAffiliate::mnuSaveClick() { SaveToFile(); }

void TAffiliate::mnuSaveAsClick() { SaveAsChosenFile(); }

}  // namespace tabiro
