// The main window: the panel of commands above the document text area.
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/history.h"
#include "app/program_version.h"

class QTimer;

namespace Ui {
class TAffiliate;
}

namespace tabiro {

class MemoEdit;

class TAffiliate : public QMainWindow {
    Q_OBJECT

  public:
    // `programFolder` is where the history, backups and settings live: the executable's folder
    // unless a test gives a scratch folder. Ends in "/".
    explicit TAffiliate(const QString& programFolder = {}, QWidget* parent = nullptr);
    ~TAffiliate() override;

    const QString& ProgramFolder() const { return programFolder_; }
    const ProgramVersionInfo& Version() const { return version_; }
    int HistoryPosition() const { return historyPosition_; }
    int SearchPosition() const { return searchPosition_; }
    MemoEdit* Memo() const;

  public slots:
    void cmd_ADDClick();
    void cmd_DELClick();
    void cmd_KUClick();
    void cmdUndoClick();
    void cmdRedoClick();
    void tmrStartTimer();
    void tmrEventCheckTimer();
    void mnuBackupClick();
    void mnuENDClick();
    void mnuReadMeClick();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormCreate();
    void SetUpControls();
    void ConnectHandlers();
    bool FormCloseQuery();
    void FormClose();
    void CentreOnWorkArea();
    void RestoreHistoryAtStart();

    // The edit command frame.
    std::optional<std::string> ReadText();  // nullopt after telling the user what cannot be kept
    void BeginEdit(std::string_view text);
    void WriteBack(std::string_view text);
    void RunWholeTextCommand(const std::function<std::string(std::string_view)>& rewrite);
    void InsertAtCaret(std::string_view text);
    void MemoXKeyPress();
    void SavePreservation();

    // Settings: kept in memory until the settings file is written.
    void ReadSettings();
    void WriteSettings();

    std::unique_ptr<Ui::TAffiliate> ui_;
    QString programFolder_;
    ProgramVersionInfo version_;
    HistoryStore history_;
    BackupRotation backup_;
    int historyPosition_ = 0;
    int historyFileCount_ = 0;
    int searchPosition_ = 0;
    int panelTickCounter_ = 0;
    std::string readMeFlag_;

    QTimer* tmrStart_ = nullptr;
    QTimer* tmr_SetFocus_ = nullptr;
    QTimer* tmrEventCheck_ = nullptr;
    QTimer* tmrNewVerDLQS_ = nullptr;
    QTimer* tmrVerCheck2_ = nullptr;
};

}  // namespace tabiro
