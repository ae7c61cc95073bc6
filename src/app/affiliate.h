// The main window: the panel of commands above the document text area.
#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "commands/byte_encodings.h"
#include "commands/replacement.h"
#include "files/file_stamp.h"
#include "files/text_file.h"
#include "history/edit_history.h"
#include "history/history.h"
#include "program/program_paths.h"
#include "program/program_version.h"
#include "settings/reply_settings.h"
#include "settings/settings.h"
#include "text/cp932.h"
#include "update/check_thread.h"
#include "update/download.h"
#include "update/update_run.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;

namespace Ui {
class TAffiliate;
}

namespace tabiro {

class MemoEdit;
class SendCheckPanel;

// Whether a file opens as a received message (the start of a reply): a name ending in ".eml"
// and a header that is no draft's (see mail::IsMailDraft).
bool IsReceivedMessageFile(const QString& path, std::string_view bytes);
class TfrmVersion;

class TAffiliate : public QMainWindow {
    Q_OBJECT

  public:
    // `programFolder` is where the history, backups and settings live: the executable's folder
    // unless a test gives a scratch folder. Ends in "/".
    explicit TAffiliate(const QString& programFolder = {}, QWidget* parent = nullptr);
    // With the folders chosen for an installed or a portable program.
    explicit TAffiliate(const ProgramPaths& paths, QWidget* parent = nullptr);
    ~TAffiliate() override;
    // A logout or a kill: the text is recorded and the history closed as at a close, without a
    // question (nobody is there to answer it); the program may end.
    void EndForTermination();

    const QString& ProgramFolder() const { return programFolder_; }
    const ProgramVersionInfo& Version() const { return version_; }
    int HistoryPosition() const { return history_ ? history_->Position() : 0; }
    // The folder of this window's history (each running window has its own).
    std::filesystem::path HistoryFolder() const { return history_ ? history_->Folder() : ""; }
    int SearchPosition() const { return searchPosition_; }
    MemoEdit* Memo() const;
    SendCheckPanel* SendCheck() const { return sendCheck_; }

    // The file the text was opened from or saved to (empty: none), the form it is saved in, and
    // whether the text changed since.
    const QString& FilePath() const { return filePath_; }
    const files::TextForm& FileForm() const { return fileForm_; }
    bool HasUnsavedChanges() const { return unsaved_; }
    // Reads a text file in whatever encoding it is in, as one step of the history; false after
    // telling the user why not. A received message (a file named *.eml) becomes the start of a
    // reply instead, and the text then belongs to no file; a mail client's draft under such a
    // name opens as the text file it is.
    bool OpenFile(const QString& path);
    // Writes the text to `path` in `form`. False, writing nothing, when it cannot: after a
    // message, or (when the encoding cannot hold a character) after offering 名前を付けて保存.
    bool SaveFileAs(const QString& path, const files::TextForm& form);

  public slots:
    void cmd_ADDClick();
    void cmd_DELClick();
    void cmd_KUClick();
    void cmd_ADDxClick();
    void cmd_ADDyClick();
    void cmdCutClick();
    void cmdPTABClick();
    void cmdMTABClick();
    void cmdArrangesCopiesClick();
    void RunReplacementRow(int row, tabiro::ReplaceDirection direction);
    void cmd_DelGyoContainsClick();
    void cmd_DelGyoIzenClick();
    void cmd_DelGyoBubunClick();
    void cmdEndDelClick();
    void cmd_CdChangeClick();
    void cmd_TxtCountClick();
    void cmdCountUpClick();
    void cmdCountDwClick();
    void cmdScanClick();
    void cmdUndoClick();
    void cmdRedoClick();
    void tmrStartTimer();
    void tmr_SetFocusTimer();
    void tmrEventCheckTimer();
    void cmd_CopyClick();
    void cmd_PestClick();
    void cmd_ClearClick();
    void BitBtn1Click();
    void Panel1DblClick();
    void ApplyEmoticonSet();
    void PhraseClick(std::size_t row);
    void EmoticonClick(int slot);
    void cmdAisatuClick();
    void cmdZenHanClick();
    void cmdToEUCJPClick();
    void cmdFromEUCJPClick();
    void cmbSizeChange();
    // Files dropped onto the window, in the order the desktop lists them.
    void FormDropFiles(const QStringList& paths);
    void mnuBackupClick();
    // ファイル → 前回終了時のテキストを開く: the text at the last close with its history; the
    // text shown goes to the backup first.
    void mnuLastClosedClick();
    void mnuENDClick();
    void mnuReadMeClick();
    void mnuVERClick();
    void mnuUsesClick();
    // The version check and the update.
    void tmrVerCheckTimer();
    void tmrCloseTimer();
    void tmrVerCheck2Timer();
    void tmrNewVerDLQSTimer();
    void EndStartupPhase();
    void cmd_GetFileClick();
    // The menu "整形" (ours, beyond the panel): reflow, quotation levels, mail safety.
    void mnuReflowClick();
    void mnuUnwrapClick();
    void mnuUnquoteAllClick();
    void mnuNormalizeQuotesClick();
    void mnuMailCheckClick();
    void mnuMailSafeClick();
    // The menu "ファイル".
    void mnuOpenClick();
    void mnuSaveClick();
    void mnuSaveAsClick();
    // The menu "整形", the reply items: tidying the quotation and the frame of a reply.
    void mnuTidyQuoteClick();
    void mnuReplyFrameClick();
    void mnuReplySettingsClick();

  public:
    // What the latest version check found (for the update and for tests).
    const std::string& ServerVersionText() const { return serverVersionText_; }
    const std::string& UpdateArchiveUrl() const { return updateArchiveUrl_; }
    // Tests: called with each whole-text command's result before it is kept; may throw.
    void SetResultCheckForTesting(std::function<void(const std::string&)> check) {
        resultCheckForTesting_ = std::move(check);
    }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void FormCreate();
    void SetUpControls();
    // Accessible names and descriptions, and the tab order.
    void NameTheControls();
    void TakeNumberedControls();
    void ConnectHandlers();
    bool FormCloseQuery();
    // Writes what the close keeps; false when something could not be written and the user,
    // told so, keeps the window open.
    bool FormClose();
    void CentreOnWorkArea();
    void RestoreHistoryAtStart();

    // The edit command frame.
    std::optional<std::string> ReadText();  // nullopt after telling the user what cannot be kept
    void WriteBack(std::string_view text);
    // Shows a state of the history, read with its own table of characters.
    void ShowState(const Snapshot& state);
    // The same without marking the text changed: the state is what the text was.
    void PutStateBack(const Snapshot& state, bool followCaret = false);
    // True, after a message listing them, when the bytes hold characters beyond the code page.
    bool RefusesForeignChars(std::string_view bytes);
    // The text area's bytes as bytes of a Japanese encoding, for commands that read them so.
    std::string AsJapaneseBytes(std::string_view bytes) const;
    // Makes the rewritten text, writes it back and records the change; resets the search.
    void RunWholeTextCommand(const std::function<std::string(std::string_view)>& rewrite);
    // The same, keeping the search position.
    void RewriteWholeText(const std::function<std::string(std::string_view)>& rewrite);
    // Both: nothing changes when the rewrite fails.
    void ApplyRewrite(const std::function<std::string(std::string_view)>& rewrite,
                      bool resetSearch);
    // The same on the text as already read.
    void ApplyRewrite(std::string_view text,
                      const std::function<std::string(std::string_view)>& rewrite,
                      bool resetSearch);
    // Runs a change the text area makes itself (an insertion, a paste, clearing) and records it
    // as one step of the history; resets the search. False when the text cannot be read, before
    // or after: a text after that the history cannot hold is put back as it was before.
    bool RecordInPlaceChange(const std::function<void()>& change);
    // The history takes the change from `before` to `after`; the text area's own undo starts
    // afresh from here.
    void RecordChange(std::string_view before, std::string_view after);
    void MemoXLineBreakTyped();
    void UpdateHistoryButtons();
    // The window goes on with this history: its restored text shown, or an empty text.
    void UseHistory(EditHistory history);
    // Tells the user, once, that the history could not write a state.
    void ReportHistoryFailure();
    // One step back or ahead (ahead: redo) through the history.
    void StepHistory(bool ahead);
    // The input check: an empty field shows the message and blinks; false then.
    bool RequireField(QLineEdit* field, const QString& message);
    // A field's text as Shift_JIS, escapes expanded when asked; nullopt after a message.
    std::optional<std::string> FieldBytes(const QLineEdit* field, bool escapes = false);
    void StepNumbersBy(int sign, const QString& emptyStepMessage);
    // The two line deletions around the word of txt_DelGyoBubun.
    using CutAroundWordFunction = std::string (*)(std::string_view, std::string_view, bool, bool,
                                                  bool);
    void CutAroundWord(CutAroundWordFunction cut);
    void ConnectLineCommands();
    void InsertAtCaret(std::string_view text);
    bool SavePreservation();  // false when the text could not be kept
    // The backup's form of the text: its bytes, or UTF-8 when it has characters beyond the
    // code page.
    std::string BackupForm(const cp932::Encoded& text) const;
    // At close, a text the history cannot store (more characters beyond the code page than
    // there are codes) goes to the backup as UTF-8, the user told where.
    void KeepUnstorableText(const cp932::Unencodable& bad);
    void ConnectPanel();
    void ConnectPhrases();
    void SetUpShapeMenu();
    void SetUpFileMenu();
    // The caption and the status bar for the file and its state.
    void ShowFileState();
    void MarkUnsaved();
    void UpdateRecentMenu();
    void RememberRecent(const QString& path);
    // Saves to the file (or asks for one); false when nothing was saved.
    bool SaveToFile();
    bool SaveAsChosenFile();
    // Before writing `path`: when it is the file this text came from and another program changed
    // it since, asks 上書き / 読み直し / キャンセル; true when the write may go on.
    bool MaySaveOver(const QString& path);
    // Before the file's text goes (closing, opening another): 保存 / 保存しない / キャンセル
    // when it has unsaved changes; false when the user keeps it.
    bool ConfirmLeavingFile();
    // Whether leaving the text asks 保存 / 保存しない / キャンセル: a file's, or a reply's begun
    // from a received message, changed since.
    bool HasChangesToAskAbout() const;
    // An item of a menu of ours, named for tests, with its hint in the status bar.
    void AddMenuItem(QMenu* menu, const char* name, const QString& caption, const QString& hint,
                     void (TAffiliate::*handler)());
    void SetUpReplyItems(QMenu* menu);
    // The dialog "返信の設定…"; false when cancelled.
    bool EditReplySettings();
    std::string* ReplySetting(std::string_view key);
    void SetUpSendCheck(QMenu* menu);
    // A received message's bytes made the start of a reply, as one step of the history (after
    // the backup when `keepBackupFirst`); the status bar names its attachments and what the
    // reading noticed. False, the text unchanged, after telling the user why it is not mail.
    bool StartReplyFromMessage(std::string_view bytes, bool keepBackupFirst);
    void ConnectExtraction();
    // The small URL field: its text converted, put on the clipboard and written back.
    void UrlFieldCommand(std::string (*convert)(std::string_view));
    void ConvertEucJp(EucJpConversion conversion, std::string (*convert)(std::string_view));
    // Inserts at the caret (with CR LF when chkCRLF is checked), as one step of the history.
    void InsertPhrase(std::string text);
    void MiddleButtonPress(QWidget* control);

    // Settings: kept in memory until the settings file is written.
    void ReadSettings();
    WriteOutcome WriteSettings();

    // The version check and the update run.
    void ConnectUpdate();
    void StartVersionCheck();
    void ApplyVersionCheckResult(const VersionCheckResult& result);
    void SetBusyCursor(bool busy);
    void StopVersionChecks();
    // What an update run would fetch now: the version and address of the last check.
    UpdateRequest CurrentUpdateRequest() const;
    // Runs the update off the window's thread, with a dialog that shows the download and can
    // cancel it; the window keeps painting meanwhile.
    void RunUpdateInBackground(UpdateRequest request);
    // Tells the user what the update run ended with; closes the window unless it was refused,
    // cancelled or never got an archive.
    void ShowUpdateOutcome(const UpdateResult& result);
    // The settings kept in members rather than in a control of the same name; nullptr for others.
    std::string* SettingWithoutControl(std::string_view key);

    std::unique_ptr<Ui::TAffiliate> ui_;
    QString programFolder_;  // the executable's folder, ending in "/"
    ProgramPaths paths_;
    // A folder of paths_ joined with a name, as Qt takes it.
    static QString In(const std::filesystem::path& folder, const char* name);
    ProgramVersionInfo version_;
    std::optional<EditHistory> history_;  // taken in FormCreate
    BackupRotation backup_;
    int searchPosition_ = 0;
    int panelTickCounter_ = 0;
    std::string readMeFlag_;
    std::array<std::string, 6> emoticonSlots_;  // what the six emoticon buttons insert
    // The form's controls that come in numbered sets, taken once from the form.
    struct ReplacementRowControls {
        QLineEdit* left;
        QLineEdit* right;
        QCheckBox* escapes;
        QAbstractButton* forward;
        QAbstractButton* reverse;
    };
    std::array<ReplacementRowControls, 7> replacementRows_{};  // rows 1 to 7
    std::array<QAbstractButton*, 6> emoticonButtons_{};        // cmdKao1 to cmdKao6
    // Field values as last read from the settings file: kept when a field now holds a character
    // the file cannot store.
    std::array<std::string, kSettingsKeys.size()> settingsAsRead_;
    std::string serverHost_;          // the setting "ServerHost"
    std::string updatePublicKey_;     // the setting "UpdatePublicKey"
    std::string reflowWidth_;         // the setting "ReflowWidth": the reflow's last width
    ReplySettings reply_;             // the settings of the reply items
    std::string reflowHang_;          // the setting "ReflowHang": "1" when punctuation hangs
    std::string sendCheckKinds_;      // the setting "SendCheckKinds": the kinds checked
    std::string sendCheckFixQuoted_;  // the setting "SendCheckFixQuoted": "1" fixes quotations
    SendCheckPanel* sendCheck_ = nullptr;
    std::string historyLimit_;  // the setting "HistoryLimitMB"
    TfrmVersion* frmVersion_ = nullptr;
    QString filePath_;
    files::TextForm fileForm_;
    std::optional<files::FileStamp> fileStamp_;  // the file as it was read or last written here
    bool unsaved_ = false;
    bool unsavedReply_ = false;  // the text is a reply begun from a received message, not saved
    QString baseTitle_;          // the caption without a file
    QLabel* fileStatus_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    std::array<std::string, kRecentFileKeys.size()> recentFiles_;  // file URLs, newest first

    QTimer* tmrStart_ = nullptr;
    QTimer* tmr_SetFocus_ = nullptr;
    QTimer* tmrEventCheck_ = nullptr;
    QTimer* tmrNewVerDLQS_ = nullptr;
    QTimer* tmrVerCheck2_ = nullptr;
    QTimer* tmrVerCheck_ = nullptr;
    QTimer* tmrClose_ = nullptr;

    std::string serverVersionText_;  // line 1 of the last answer of the server
    std::string updateArchiveUrl_;   // line 2 of the last answer that had one
    // Shared with every check started: closing it stops them all, the latest periodic one too.
    std::shared_ptr<CheckMailbox> checkMailbox_;
    int busyCursors_ = 0;  // probes running under the busy cursor
    std::function<void(const std::string&)> resultCheckForTesting_;
};

}  // namespace tabiro
