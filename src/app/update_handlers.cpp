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
#include "update/archive.h"
#include "update/download.h"
#include "update/signature.h"
#include "update/version_check.h"

namespace tabiro {
namespace {

constexpr char kArchiveName[] = "TbrDL.lzh";
constexpr char kUpdaterName[] = "TbrDL.exe";
constexpr std::size_t kMaxSignatureBytes = 4096;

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
    if (platform::AskYesNo(this, QStringLiteral("「タビロ」の新しいバージョンが出ています\n"
                                                "自動ダウンロード出来ます！！\n"
                                                "ダウンロードしますか？"))) {
        cmd_GetFileClick();
    }
}

DownloadResult TAffiliate::DownloadWithProgress(const std::filesystem::path& target,
                                                const std::string& url) {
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
    return DownloadFile(target, url, progress);
}

void TAffiliate::RefuseUpdate(const std::filesystem::path& archive, std::string_view reason) {
    std::error_code error;
    std::filesystem::remove(archive, error);
    platform::ShowMessage(
        this, QStringLiteral("更新ファイルを確認できなかったため、更新を中止しました。\n") +
                  QString::fromUtf8(reason.data(), static_cast<qsizetype>(reason.size())) +
                  QStringLiteral("\nダウンロードしたファイルは削除しました。"));
}

void TAffiliate::cmd_GetFileClick() {
    const std::filesystem::path folder(programFolder_.toStdString());
    const std::filesystem::path archive = folder / kArchiveName;
    if (updateArchiveUrl_.empty()) {
        const std::string base = ServerBaseAddress(serverHost_);
        if (!base.empty()) updateArchiveUrl_ = base + "soft/download/Tabiro/" + kArchiveName;
    }
    // The run holds the window's thread until it ends: let the desktop take the question away
    // and the window paint what it covered first (no input is taken meanwhile).
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    // A file left by an earlier run must never pass for this download.
    std::error_code error;
    std::filesystem::remove(archive, error);
    switch (DownloadWithProgress(archive, updateArchiveUrl_)) {
        case kAnswered:
            break;
        case kNoAnswer:
            return;  // as when the check finds no server: nothing to say
    }
    // The archive component is part of the program: there is no library to fetch or load.

    const std::string signature =
        HttpGetText(updateArchiveUrl_ + ".minisig", kMaxSignatureBytes, nullptr, "TabiroGet_");
    const SignatureCheck check =
        VerifyFile(archive, signature, {updatePublicKey_, kArchiveName, serverVersionText_});
    if (check != SignatureCheck::Good) {
        RefuseUpdate(archive, SignatureFailureReason(check));
        return;
    }

    const QString updater = programFolder_ + QString::fromLatin1(kUpdaterName);
    const QString version = QString::fromStdString(serverVersionText_);
    switch (ExtractArchive(archive, folder)) {
        case kUnsafeOrDamaged:
            // Refused before anything was written, like a failed signature.
            RefuseUpdate(archive,
                         "アーカイブに、フォルダーの外を指す名前やリンクなど、"
                         "展開できない項目があります。");
            return;
        case kNoArchive:
        case kWriteFailed:
            platform::ShowMessage(this, QStringLiteral("更新ファイルを展開できませんでした。\n"
                                                       "更新プログラムは起動していません。"));
            break;
        case kExtracted:
            if (!QFile::exists(updater)) {
                platform::ShowMessage(this, QStringLiteral("更新ファイルに更新プログラム %1 "
                                                           "がありませんでした。\n"
                                                           "更新プログラムは起動していません。")
                                                .arg(QString::fromLatin1(kUpdaterName)));
            } else if (!platform::StartProgram(updater, {version, version})) {
                platform::ShowMessage(
                    this,
                    QStringLiteral("更新プログラム %1 を起動できませんでした。").arg(updater));
            }
            break;
    }
    std::filesystem::remove(archive, error);
    close();
}

}  // namespace tabiro
