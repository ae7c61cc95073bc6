#include "app/affiliate.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <limits>

#include "app/memo_edit.h"
#include "app/panel_names.h"
#include "app/platform.h"
#include "app/waits.h"
#include "app/window_messages.h"
#include "io/file_io.h"
#include "io/private_folders.h"
#include "settings/placement.h"
#include "text/sjis.h"
#include "ui_affiliate.h"

namespace tabiro {
namespace {

QString WithTrailingSlash(QString folder) {
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

std::filesystem::path FsPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

QFont WindowFont(int pointSize) {
    // The Japanese UI font, with the free font of the same metrics where it is missing.
    return QFont(QStringList{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")},
                 pointSize);
}

// The text area's font: Japanese and of fixed width whatever the locale, so that its columns
// line up (a full-width character two of them) as the reflow counts them. The component takes
// a font's first family only, spelt in Latin-1: so the font names the first of these that is
// installed, by its Latin name (ＭＳ ゴシック as MS Gothic), else the system's fixed-width one.
QFont TextAreaFont(int pointSize) {
    QString family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    for (const char* candidate :
         {"MS Gothic", "IPAGothic", "Noto Sans Mono CJK JP", "VL Gothic", "TakaoGothic"}) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(candidate))) {
            family = QString::fromLatin1(candidate);
            break;
        }
    }
    QFont font(family, pointSize);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

bool ShiftAndCtrlHeld() { return platform::ShiftHeld() && platform::CtrlHeld(); }

}  // namespace

TAffiliate::TAffiliate(const QString& programFolder, QWidget* parent)
    : TAffiliate(programFolder.isEmpty()
                     ? ChooseProgramPaths(FsPath(QCoreApplication::applicationDirPath()),
                                          Environment::FromProcess())
                     : ProgramPaths::Portable(FsPath(programFolder)),
                 parent) {}

TAffiliate::TAffiliate(const ProgramPaths& paths, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::TAffiliate>()),
      programFolder_(WithTrailingSlash(QString::fromStdString(paths.programFolder.string()))),
      paths_(paths),
      backup_(paths.dataFolder / "Backup"),
      updatePublicKey_(SettingDefault("UpdatePublicKey")),
      reflowWidth_(SettingDefault("ReflowWidth")),
      reply_{{},
             {},
             {},
             std::string(SettingDefault("ReplyStyle")),
             std::string(SettingDefault("QuoteDepth")),
             std::string(SettingDefault("ReplyAttribution"))},
      reflowHang_(SettingDefault("ReflowHang")),
      sendCheckKinds_(SettingDefault("SendCheckKinds")),
      sendCheckFixQuoted_(SettingDefault("SendCheckFixQuoted")),
      historyLimit_(SettingDefault("HistoryLimitMB")),
      checkMailbox_(std::make_shared<CheckMailbox>(this)) {
    // A file-size limit would otherwise end the program with the user's text at the first
    // history state or backup that passes it.
    TreatFileSizeLimitAsFullDisk();
    ui_->setupUi(this);
    SetUpControls();
    TakeNumberedControls();
    ConnectHandlers();
    FormCreate();
}

TAffiliate::~TAffiliate() { StopVersionChecks(); }

MemoEdit* TAffiliate::Memo() const { return ui_->MemoX; }

QString TAffiliate::In(const std::filesystem::path& folder, const char* name) {
    return QString::fromStdString((folder / name).string());
}

void TAffiliate::TakeNumberedControls() {
    replacementRows_ = {{
        {ui_->txt_SOUSE1, ui_->txt_CHANGE1, ui_->chk_Esc1, ui_->cmd_Cgange1, ui_->cmd_CgangeR1},
        {ui_->txt_SOUSE2, ui_->txt_CHANGE2, ui_->chk_Esc2, ui_->cmd_Cgange2, ui_->cmd_CgangeR2},
        {ui_->txt_SOUSE3, ui_->txt_CHANGE3, ui_->chk_Esc3, ui_->cmd_Cgange3, ui_->cmd_CgangeR3},
        {ui_->txt_SOUSE4, ui_->txt_CHANGE4, ui_->chk_Esc4, ui_->cmd_Cgange4, ui_->cmd_CgangeR4},
        {ui_->txt_SOUSE5, ui_->txt_CHANGE5, ui_->chk_Esc5, ui_->cmd_Cgange5, ui_->cmd_CgangeR5},
        {ui_->txt_SOUSE6, ui_->txt_CHANGE6, ui_->chk_Esc6, ui_->cmd_Cgange6, ui_->cmd_CgangeR6},
        {ui_->txt_SOUSE7, ui_->txt_CHANGE7, ui_->chk_Esc7, ui_->cmd_Cgange7, ui_->cmd_CgangeR7},
    }};
    emoticonButtons_ = {ui_->cmdKao1, ui_->cmdKao2, ui_->cmdKao3,
                        ui_->cmdKao4, ui_->cmdKao5, ui_->cmdKao6};
}

void TAffiliate::SetUpControls() {
    setFont(WindowFont(9));
    resize(1216, 594);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);

    // Green window and panel; captions of labels and boxes in white so they stay readable on it.
    QPalette green = palette();
    green.setColor(QPalette::Window, QColor(0, 128, 0));
    green.setColor(QPalette::WindowText, Qt::white);
    setPalette(green);
    // The menu keeps the desktop's colours (set role by role, or it would inherit the green).
    QPalette menu = ui_->menubar->palette();
    const QPalette desktop = QApplication::palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText}) {
        menu.setColor(role, desktop.color(role));
    }
    ui_->menubar->setPalette(menu);

    QPalette red = ui_->cmd_Clear->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    ui_->cmd_Clear->setPalette(red);
    QPalette yellow = ui_->lblMojiSU->palette();
    yellow.setColor(QPalette::WindowText, Qt::yellow);
    ui_->lblMojiSU->setPalette(yellow);

    NameTheControls();
    // A field keeps whatever it is given (a pasted text, a long setting), not 32767 characters.
    for (QLineEdit* field : ui_->Panel1->findChildren<QLineEdit*>()) {
        field->setMaxLength(std::numeric_limits<int>::max());
    }

    auto makeTimer = [this](const char* name, int intervalMs, bool enabled) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(intervalMs);
        if (enabled) timer->start();
        return timer;
    };
    const auto& waits = waits::Current();
    tmrStart_ = makeTimer("tmrStart", waits.startTimerMs, true);
    tmr_SetFocus_ = makeTimer("tmr_SetFocus", waits.focusTimerMs, true);
    tmrEventCheck_ = makeTimer("tmrEventCheck", waits.eventTimerMs, true);
    tmrNewVerDLQS_ = makeTimer("tmrNewVerDLQS", waits.newVersionQuestionMs, false);
    tmrVerCheck2_ = makeTimer("tmrVerCheck2", waits.verCheck2Ms, false);
    tmrVerCheck_ = makeTimer("tmrVerCheck", waits.verCheckMs, true);
    tmrClose_ = makeTimer("tmrClose", waits.closeMs, true);
}

namespace {
constexpr int kPanelRowHeight = 23;  // the panel's rows of controls, 22 pixels high with a gap
}  // namespace

void TAffiliate::NameTheControls() {
    // Assistive technology and UI automation find each control by its name: its caption, or one
    // of its own where the caption says nothing by itself (a field, "esc", "->").
    for (QWidget* control : ui_->Panel1->findChildren<QWidget*>()) {
        QString caption;
        if (auto* button = qobject_cast<QAbstractButton*>(control)) caption = button->text();
        if (auto* label = qobject_cast<QLabel*>(control)) caption = label->text();
        control->setAccessibleName(caption.trimmed().isEmpty() ? control->objectName() : caption);
    }
    for (const PanelControlName& entry : PanelControlNames()) {
        auto* control = ui_->Panel1->findChild<QWidget*>(entry.object);
        if (control == nullptr) continue;
        if (!entry.name.isEmpty()) control->setAccessibleName(entry.name);
        control->setAccessibleDescription(entry.description);
    }
    ui_->MemoX->setAccessibleName(QStringLiteral("本文"));
    // The tab key goes through the panel row by row, left to right, then to the text.
    const auto row = [](const QWidget* w) { return (w->y() + w->height() / 2) / kPanelRowHeight; };
    QList<QWidget*> stops;
    for (QWidget* control : ui_->Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if ((control->focusPolicy() & Qt::TabFocus) != 0) stops.push_back(control);
    }
    std::stable_sort(stops.begin(), stops.end(), [&](const QWidget* a, const QWidget* b) {
        return std::pair(row(a), a->x()) < std::pair(row(b), b->x());
    });
    stops.push_back(ui_->MemoX);
    for (qsizetype i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
}

void TAffiliate::ConnectHandlers() {
    connect(ui_->cmd_ADD, &QPushButton::clicked, this, &TAffiliate::cmd_ADDClick);
    connect(ui_->cmd_DEL, &QPushButton::clicked, this, &TAffiliate::cmd_DELClick);
    connect(ui_->cmd_KU, &QPushButton::clicked, this, &TAffiliate::cmd_KUClick);
    connect(ui_->cmdUndo, &QToolButton::clicked, this, &TAffiliate::cmdUndoClick);
    connect(ui_->cmdRedo, &QToolButton::clicked, this, &TAffiliate::cmdRedoClick);
    connect(ui_->MemoX, &MemoEdit::lineBreakTyped, this, &TAffiliate::MemoXLineBreakTyped);
    connect(ui_->MemoX, &MemoEdit::historyUndoRequested, this, &TAffiliate::cmdUndoClick);
    connect(ui_->MemoX, &MemoEdit::historyRedoRequested, this, &TAffiliate::cmdRedoClick);
    ui_->MemoX->SetHistoryCanStep([this](bool ahead) {
        const bool typed = ui_->MemoX->HasUnrecordedChanges();
        return ahead ? history_->CanRedo(typed) : history_->CanUndo(typed);
    });
    connect(ui_->mnuEND, &QAction::triggered, this, &TAffiliate::mnuENDClick);
    connect(ui_->mnuBackup, &QAction::triggered, this, &TAffiliate::mnuBackupClick);
    connect(ui_->mnuLastClosed, &QAction::triggered, this, &TAffiliate::mnuLastClosedClick);
    connect(ui_->mnuReadMe, &QAction::triggered, this, &TAffiliate::mnuReadMeClick);
    connect(ui_->mnuVER, &QAction::triggered, this, &TAffiliate::mnuVERClick);
    connect(ui_->mnuUses, &QAction::triggered, this, &TAffiliate::mnuUsesClick);
    connect(tmrStart_, &QTimer::timeout, this, &TAffiliate::tmrStartTimer);
    connect(tmr_SetFocus_, &QTimer::timeout, this, &TAffiliate::tmr_SetFocusTimer);
    connect(tmrEventCheck_, &QTimer::timeout, this, &TAffiliate::tmrEventCheckTimer);
    ConnectLineCommands();
    ConnectPanel();
    ConnectPhrases();
    SetUpShapeMenu();
    SetUpFileMenu();
    ConnectExtraction();
    ConnectUpdate();
}

void TAffiliate::FormCreate() {
    CentreOnWorkArea();

    version_ = ComputeProgramVersion(BuiltFileVersion());
    setWindowTitle(windowTitle() + QStringLiteral(" Ver ") +
                   QString::fromStdString(version_.label));
    baseTitle_ = windowTitle();

    ReadSettings();
    UpdateRecentMenu();
    ShowFileState();
    const int pointSize = ValInt(ui_->cmbSize->currentText().toStdString());
    ui_->MemoX->setFont(TextAreaFont(pointSize > 0 ? pointSize : 10));

    // The folders the program writes in, made for the user alone (they hold mail text); one
    // that cannot be made is named to the user. What a killed write left in them goes.
    for (const std::filesystem::path& folder :
         {paths_.dataFolder / "Backup", paths_.dataFolder / "UndoRedo", paths_.dataFolder,
          paths_.settingsFolder}) {
        if (CreatePrivateFolders(folder) || ::access(folder.c_str(), W_OK) != 0) {
            platform::ShowMessage(this, CannotWriteFolderMessage(In(folder, "")));
            continue;
        }
        RemoveLeftTemporaries(folder);
    }

    RestoreHistoryAtStart();
    searchPosition_ = 0;
    panelTickCounter_ = 0;
}

void TAffiliate::CentreOnWorkArea() {
    const QScreen* screen = this->screen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const Position position = CentredOnWorkArea(
        {area.left(), area.top(), area.width(), area.height()}, width(), height());
    move(position.x, position.y);
}

void TAffiliate::RestoreHistoryAtStart() {
    // The texts of windows that crashed long ago go to the backup, so that the folders never
    // run out.
    (void)EditHistory::MergeOldCrashes(paths_.dataFolder / "UndoRedo", backup_);
    // With Shift and Ctrl the text at the last close comes back, its history behind it.
    UseHistory(EditHistory::Open(paths_.dataFolder / "UndoRedo", ShiftAndCtrlHeld()));
    if (!history_->OnDisk()) {
        platform::ShowMessage(this, HistoryInMemoryMessage(paths_.dataFolder / "UndoRedo"));
    }
}

void TAffiliate::UseHistory(EditHistory history) {
    history_ = std::move(history);
    const int limit = ValInt(historyLimit_);
    history_->SetSizeLimit(
        static_cast<std::uint64_t>(limit > 0 ? limit : ValInt(SettingDefault("HistoryLimitMB")))
        << 20);
    history_->UseForeignChars(&ui_->MemoX->Foreign());
    // The fields. The history's states, in memory or in their files, each carry the entries
    // they use, so a state the table no longer holds still reads back as it was.
    ui_->MemoX->SetForeignHolders([this] {
        std::vector<QString> texts;
        for (const QLineEdit* field : findChildren<QLineEdit*>()) texts.push_back(field->text());
        return texts;
    });
    if (const std::optional<Snapshot> state = history_->TakeRestored()) {
        ShowState(*state);
    } else {
        ui_->MemoX->clear();
    }
    ui_->MemoX->MarkRecorded();
    ReportHistoryFailure();  // a damaged state, shown by the nearest readable one
}

void TAffiliate::mnuLastClosedClick() {
    std::optional<EditHistory> previous =
        EditHistory::OpenLastClosed(paths_.dataFolder / "UndoRedo");
    if (!previous) {
        platform::ShowMessage(this, NoLastClosedMessage());
        return;
    }
    if (!SavePreservation()) return;  // the text shown is kept before it is replaced
    history_->Leave();
    UseHistory(std::move(*previous));
    UpdateHistoryButtons();
}

void TAffiliate::tmrStartTimer() {
    tmrStart_->stop();
    // A file opened since the window was made (the command line's) stays in the recent files.
    const auto recentFiles = recentFiles_;
    ReadSettings();
    recentFiles_ = recentFiles;

    const QScreen* screen = this->screen();
    if (screen != nullptr && y() >= 0 && x() >= 0 && !platform::CtrlHeld()) {
        const QRect area = screen->availableGeometry();
        const int limit = area.width() - width();
        if (x() - 3 > limit) move(limit, y());
    }

    const QString resetMarker = In(paths_.settingsFolder, "IniReset.info");
    if (ValInt(readMeFlag_) == 0) {
        readMeFlag_ = "1";
        (void)WriteSettings();  // written again at close, where a failure is told
        mnuReadMeClick();
    } else if (QFile::exists(resetMarker)) {
        QFile::remove(resetMarker);
        readMeFlag_ = "1";
        (void)WriteSettings();  // written again at close, where a failure is told
        mnuReadMeClick();
    }
}

void TAffiliate::mnuENDClick() { close(); }

void TAffiliate::mnuBackupClick() {
    const QString folder = In(paths_.dataFolder, "Backup");
    if (!platform::OpenFolder(folder)) platform::ShowMessage(this, CannotOpenMessage(folder));
}

void TAffiliate::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery() || !FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TAffiliate::EndForTermination() {
    const cp932::Encoded text = ui_->MemoX->Bytes();
    if (text.error) (void)backup_.Save(BackupForm(text));  // the history cannot hold it
    (void)history_->Close(text.error ? std::nullopt : std::optional<std::string_view>(text.bytes));
    (void)WriteSettings();
    StopVersionChecks();
}

bool TAffiliate::FormCloseQuery() {
    if (ShiftAndCtrlHeld()) return true;
    // A file, or a reply begun from a received message, with unsaved changes: the question of
    // saving takes the place of the one below.
    if (HasChangesToAskAbout()) return ConfirmLeavingFile();
    if (!ui_->MemoX->IsEmpty()) {
        if (!platform::AskYesNo(this, QStringLiteral("終了しますか？"))) {
            SavePreservation();
            return false;
        }
    }
    return true;
}

bool TAffiliate::FormClose() {
    // The text at close is the last state of the history, for a start with Shift and Ctrl.
    const cp932::Encoded text = ui_->MemoX->Bytes();
    if (text.error) KeepUnstorableText(*text.error);
    QStringList unwritten;
    if (!history_->Close(text.error ? std::nullopt : std::optional<std::string_view>(text.bytes))) {
        unwritten << HistoryUnwrittenMessage(history_->Folder(), history_->UnwrittenStates(),
                                             history_->WriteError());
    }
    if (!history_->OnDisk() && !ui_->MemoX->IsEmpty()) {
        unwritten << HistoryNotKeptMessage(paths_.dataFolder / "UndoRedo");
    }
    if (const WriteOutcome settings = WriteSettings(); !settings.Ok()) {
        unwritten << SettingsUnwrittenMessage(paths_.settingsFolder / kSettingsFileName,
                                              settings.error);
    }
    // Even a close with Shift and Ctrl asks: what could not be written would be lost.
    if (!unwritten.isEmpty() && !platform::AskYesNo(this, CloseLosingMessage(unwritten))) {
        return false;
    }
    StopVersionChecks();
    QFile::remove(In(paths_.dataFolder, "Version.htm"));
    return true;
}

}  // namespace tabiro
