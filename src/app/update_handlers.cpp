// The version check on its schedule, and the update run that follows a Yes.
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "app/affiliate.h"
#include "app/platform.h"
#include "ui_affiliate.h"
#include "update/server_layout.h"
#include "update/update_run.h"

namespace tabiro {
namespace {

int ClampToInt(std::uint64_t value) {
    return static_cast<int>(std::min<std::uint64_t>(value, INT_MAX));
}

}  // namespace

void TAffiliate::ConnectUpdate() {
    connect(tmrVerCheck_, &QTimer::timeout, this, &TAffiliate::tmrVerCheckTimer);
    connect(tmrClose_, &QTimer::timeout, this, &TAffiliate::tmrCloseTimer);
    connect(tmrVerCheck2_, &QTimer::timeout, this, &TAffiliate::tmrVerCheck2Timer);
    connect(tmrNewVerDLQS_, &QTimer::timeout, this, &TAffiliate::tmrNewVerDLQSTimer);
    connect(ui_->cmd_GetFile, &QPushButton::clicked, this, &TAffiliate::cmd_GetFileClick);
}

void TAffiliate::tmrVerCheckTimer() {
    tmrVerCheck_->stop();
    StartVersionCheck();
}

void TAffiliate::tmrCloseTimer() { EndStartupPhase(); }

void TAffiliate::tmrVerCheck2Timer() {
    tmrVerCheck2_->stop();
    StartVersionCheck();
    tmrVerCheck2_->start();
}

void TAffiliate::EndStartupPhase() {
    tmrVerCheck_->stop();
    tmrClose_->stop();
    // Once the periodic checks run, their rhythm stays as it is.
    if (!tmrVerCheck2_->isActive()) tmrVerCheck2_->start();
}

void TAffiliate::StartVersionCheck() {
    auto* check = new CheckVerThread(
        checkMailbox_, serverHost_, version_.value,
        [this](const VersionCheckResult& result) { ApplyVersionCheckResult(result); },
        [this](bool busy) { SetBusyCursor(busy); });
    check->start();
}

void TAffiliate::ApplyVersionCheckResult(const VersionCheckResult& result) {
    serverVersionText_ = result.serverVersionText;
    if (result.archiveUrl) updateArchiveUrl_ = *result.archiveUrl;
    if (result.newer) tmrNewVerDLQS_->start();
}

void TAffiliate::SetBusyCursor(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyCursors_;
    } else if (busyCursors_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyCursors_;
    }
}

void TAffiliate::StopVersionChecks() {
    // Running checks end at their next chance and deliver nothing; they are not waited for.
    checkMailbox_->Close();
    while (busyCursors_ > 0) SetBusyCursor(false);
}

void TAffiliate::tmrNewVerDLQSTimer() {
    tmrNewVerDLQS_->stop();
    if (paths_.installed) {
        // The program's folder belongs to the package manager: it is never written here.
        platform::ShowMessage(this,
                              QStringLiteral("「タビロ」の新しいバージョン %1 が出ています。\n"
                                             "インストールしたパッケージの更新は、"
                                             "パッケージマネージャーで行ってください。")
                                  .arg(QString::fromStdString(serverVersionText_)));
        return;
    }
    if (platform::AskYesNo(this, QStringLiteral("「タビロ」の新しいバージョンが出ています\n"
                                                "自動ダウンロード出来ます！！\n"
                                                "ダウンロードしますか？"))) {
        cmd_GetFileClick();
    }
}

DownloadProgress TAffiliate::ProgressOnBar() {
    QProgressBar* bar = ui_->ProgressBar1;
    DownloadProgress progress;
    progress.begin = [bar](std::uint64_t maximum) {
        bar->setRange(0, ClampToInt(maximum));
        bar->setValue(0);
        bar->setVisible(true);
        bar->repaint();
    };
    progress.advance = [bar](std::uint64_t bytes) {
        bar->setValue(ClampToInt(static_cast<std::uint64_t>(bar->value()) + bytes));
        bar->repaint();
    };
    progress.end = [bar] { bar->setVisible(false); };
    progress.fileError = [this] { platform::ShowFileError(this); };
    return progress;
}

void TAffiliate::cmd_GetFileClick() {
    // The run holds the window's thread until it ends: let the desktop take the question away
    // and the window paint what it covered first (no input is taken meanwhile).
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    const UpdateResult result = RunUpdate(
        {std::filesystem::path(programFolder_.toStdString()), updateArchiveUrl_, serverHost_,
         updatePublicKey_, serverVersionText_},
        ProgressOnBar(),
        [](const std::filesystem::path& program, const std::vector<std::string>& args) {
            QStringList arguments;
            for (const std::string& arg : args) arguments << QString::fromStdString(arg);
            return platform::StartProgram(QString::fromStdString(program.string()), arguments);
        });
    ShowUpdateOutcome(result);
}

void TAffiliate::ShowUpdateOutcome(const UpdateResult& result) {
    const QString updater = programFolder_ + QString::fromLatin1(server::kUpdaterName);
    const QString notStarted = QStringLiteral("\n更新プログラムは起動していません。");
    switch (result.outcome) {
        case UpdateOutcome::kNoAnswer:
            return;  // as when the check finds no server: nothing to say
        case UpdateOutcome::kRefused:
            platform::ShowMessage(
                this, QStringLiteral("更新ファイルを確認できなかったため、更新を中止しました。\n") +
                          QString::fromStdString(result.reason) +
                          QStringLiteral("\nダウンロードしたファイルは削除しました。"));
            return;  // the window stays
        case UpdateOutcome::kUnpackFailed:
            platform::ShowMessage(
                this, QStringLiteral("更新ファイルを展開できませんでした。") + notStarted);
            break;
        case UpdateOutcome::kNoUpdater:
            platform::ShowMessage(
                this, QStringLiteral("更新ファイルに更新プログラム %1 がありませんでした。")
                              .arg(QString::fromLatin1(server::kUpdaterName)) +
                          notStarted);
            break;
        case UpdateOutcome::kUpdaterNotStarted:
            platform::ShowMessage(
                this, QStringLiteral("更新プログラム %1 を起動できませんでした。").arg(updater));
            break;
        case UpdateOutcome::kStarted:
            break;
    }
    close();
}

}  // namespace tabiro
