// The version check on its schedule, and the update run that follows a Yes.
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <climits>
#include <thread>

#include "app/affiliate.h"
#include "app/platform.h"
#include "ui_affiliate.h"
#include "update/server_layout.h"
#include "update/update_run.h"

namespace tabiro {
namespace {

// The progress bar takes int values, so sizes and counts above INT_MAX are capped.
int ClampToInt(std::uint64_t value) {
    return static_cast<int>(std::min<std::uint64_t>(value, INT_MAX));
}

// The download's size and speed as it goes, and the button that stops it; the window's progress
// bar shows it too.
class UpdateProgressDialog : public QProgressDialog {
  public:
    // A range of 0 to 0 shows a busy indicator until Begin gives a size. WindowModal blocks only
    // the parent window. With auto close and auto reset off, reaching the maximum neither hides
    // nor resets the dialog; it is closed explicitly by the caller.
    UpdateProgressDialog(QWidget* parent, QProgressBar* bar)
        : QProgressDialog(QStringLiteral("更新ファイルに接続しています…"),
                          QStringLiteral("キャンセル"), 0, 0, parent),
          bar_(bar) {
        setWindowTitle(QStringLiteral("タビロの更新"));
        setWindowModality(Qt::WindowModal);
        setMinimumDuration(0);
        setAutoClose(false);
        setAutoReset(false);
        setMinimumWidth(360);
        show();
    }
    void Begin(std::uint64_t size) {
        size_ = size;
        clock_.start();
        // An unknown size of 0 keeps the busy indicator. Otherwise the range is per mille, so
        // files larger than an int still fill the dialog exactly; the window's bar is capped
        // instead.
        setRange(0, size > 0 ? 1000 : 0);  // per mille: sizes beyond an int
        bar_->setRange(0, ClampToInt(size));
        bar_->setValue(0);
        bar_->setVisible(true);
        Show();
    }
    void Advance(std::uint64_t bytes) {
        // Each call adds the size of one chunk to the running total.
        received_ += bytes;
        bar_->setValue(ClampToInt(received_));
        Show();
    }
    void End() { bar_->setVisible(false); }

  private:
    static double Kilobytes(std::uint64_t bytes) { return static_cast<double>(bytes) / 1024.0; }
    void Show() {
        if (size_ > 0) {
            // For example, 524288 of 2097152 bytes gives 524288 * 1000 / 2097152 = 250. The min
            // keeps the value at 1000 when more bytes arrive than were announced.
            setValue(ClampToInt(std::min<std::uint64_t>(received_ * 1000 / size_, 1000)));
        }
        // At least one millisecond is counted, which avoids dividing by zero right after Begin.
        const double seconds = static_cast<double>(std::max<qint64>(clock_.elapsed(), 1)) / 1000.0;
        const QString total =
            size_ > 0 ? QStringLiteral(" / %1 KB").arg(Kilobytes(size_), 0, 'f', 1) : QString();
        setLabelText(QStringLiteral("更新ファイルをダウンロードしています\n%1 KB%2（%3 KB/秒）")
                         .arg(Kilobytes(received_), 0, 'f', 1)
                         .arg(total)
                         .arg(Kilobytes(received_) / seconds, 0, 'f', 1));
    }

    QProgressBar* bar_;
    QElapsedTimer clock_;
    std::uint64_t size_ = 0;
    std::uint64_t received_ = 0;
};

}  // namespace

void TAffiliate::ConnectUpdate() {
    connect(tmrVerCheck_, &QTimer::timeout, this, &TAffiliate::tmrVerCheckTimer);
    connect(tmrClose_, &QTimer::timeout, this, &TAffiliate::tmrCloseTimer);
    connect(tmrVerCheck2_, &QTimer::timeout, this, &TAffiliate::tmrVerCheck2Timer);
    connect(tmrNewVerDLQS_, &QTimer::timeout, this, &TAffiliate::tmrNewVerDLQSTimer);
    connect(ui_->cmd_GetFile, &QPushButton::clicked, this, &TAffiliate::cmd_GetFileClick);
}

// This timer is stopped before it checks, so it fires only once.
void TAffiliate::tmrVerCheckTimer() {
    tmrVerCheck_->stop();
    StartVersionCheck();
}

void TAffiliate::tmrCloseTimer() { EndStartupPhase(); }

// Stopping and then starting again runs the next interval from the end of this check.
void TAffiliate::tmrVerCheck2Timer() {
    tmrVerCheck2_->stop();
    StartVersionCheck();
    tmrVerCheck2_->start();
}

// Ends the startup timers. An active periodic timer is left alone, so calling this again does not
// move its next check.
void TAffiliate::EndStartupPhase() {
    tmrVerCheck_->stop();
    tmrClose_->stop();
    // Once the periodic checks run, their rhythm stays as it is.
    if (!tmrVerCheck2_->isActive()) tmrVerCheck2_->start();
}

// Each check gets the shared mailbox. It delivers its result through ApplyVersionCheckResult and
// turns the busy cursor on and off through SetBusyCursor.
void TAffiliate::StartVersionCheck() {
    auto* check = new CheckVerThread(
        checkMailbox_, serverHost_, version_.value,
        [this](const VersionCheckResult& result) { ApplyVersionCheckResult(result); },
        [this](bool busy) { SetBusyCursor(busy); });
    check->start();
}

// An answer without an archive address keeps the address from an earlier check. A newer version
// starts the timer that asks the question.
void TAffiliate::ApplyVersionCheckResult(const VersionCheckResult& result) {
    serverVersionText_ = result.serverVersionText;
    if (result.archiveUrl) updateArchiveUrl_ = *result.archiveUrl;
    if (result.newer) tmrNewVerDLQS_->start();
}

// Qt stacks override cursors, so the count makes sure each restore matches a set; a surplus "not
// busy" is ignored.
void TAffiliate::SetBusyCursor(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyCursors_;
    } else if (busyCursors_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyCursors_;
    }
}

// Restores every cursor that was pushed and is still outstanding.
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
    // The question runs an event loop, where a later check may land: the answer is about the
    // version and address the question was asked for.
    const UpdateRequest asked = CurrentUpdateRequest();
    if (platform::AskYesNo(this, QStringLiteral("「タビロ」の新しいバージョンが出ています\n"
                                                "自動ダウンロード出来ます！！\n"
                                                "ダウンロードしますか？"))) {
        RunUpdateInBackground(asked);
    }
}

// Takes a snapshot of the current address, key, host and versions, so that a later check cannot
// change what this run uses.
UpdateRequest TAffiliate::CurrentUpdateRequest() const {
    UpdateRequest request{std::filesystem::path(programFolder_.toStdString()), updateArchiveUrl_,
                          serverHost_, updatePublicKey_, serverVersionText_};
    request.programVersion = version_.value;
    return request;
}

void TAffiliate::cmd_GetFileClick() { RunUpdateInBackground(CurrentUpdateRequest()); }

// RunUpdate runs on its own thread while a local event loop keeps the window responsive. The stop
// flag, dialog and result live on this stack until run.join() below. Cancel only sets the flag,
// which the run reads through request.stop.
void TAffiliate::RunUpdateInBackground(UpdateRequest request) {
    std::atomic<bool> stop{false};
    request.stop = &stop;
    UpdateProgressDialog dialog(this, ui_->ProgressBar1);
    connect(&dialog, &QProgressDialog::canceled, this, [&stop] { stop = true; });
    QEventLoop loop;
    UpdateResult result{UpdateOutcome::kCancelled, {}};
    // Everything the run tells the window goes through the window's event loop, in order.
    const auto onWindow = [this](std::function<void()> call) {
        // The queued call runs `call` on the window's thread, so the dialog is touched only from
        // that thread.
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    };
    DownloadProgress progress;
    progress.begin = [&](std::uint64_t size) { onWindow([&, size] { dialog.Begin(size); }); };
    progress.advance = [&](std::uint64_t bytes) {
        onWindow([&, bytes] { dialog.Advance(bytes); });
    };
    progress.end = [&] { onWindow([&] { dialog.End(); }); };
    progress.fileError = [&] { onWindow([this] { platform::ShowFileError(this); }); };
    // The updater is started from the window's thread, as every program the window starts.
    const StartProgramFunction start = [this](const std::filesystem::path& program,
                                              const std::vector<std::string>& args) {
        bool started = false;
        // The blocking call waits until the window's thread has run the lambda, so `started` is
        // set before it is returned. The window's thread is in loop.exec at that point, so it can
        // take the call.
        QMetaObject::invokeMethod(
            this,
            [&] {
                QStringList arguments;
                for (const std::string& arg : args) arguments << QString::fromStdString(arg);
                started =
                    platform::StartProgram(QString::fromStdString(program.string()), arguments);
            },
            Qt::BlockingQueuedConnection);
        return started;
    };
    std::thread run([&] {
        result = RunUpdate(request, progress, start);
        // Quit is queued, so it reaches the loop after the progress calls posted before it.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // loop.exec returns only after the quit, and join then waits for the run's thread to finish.
    run.join();
    dialog.close();
    ShowUpdateOutcome(result);
}

void TAffiliate::ShowUpdateOutcome(const UpdateResult& result) {
    const QString updater = programFolder_ + QString::fromLatin1(server::kUpdaterName);
    const QString notStarted = QStringLiteral("\n更新プログラムは起動していません。");
    // Cancelled, no answer, a failed download and a refused file all return with the window left
    // open. Every other outcome closes the window, kStarted without any message.
    switch (result.outcome) {
        case UpdateOutcome::kCancelled:
            return;
        case UpdateOutcome::kNoAnswer:
        case UpdateOutcome::kDownloadFailed:
            platform::ShowMessage(this,
                                  QStringLiteral("更新ファイルをダウンロードできませんでした。\n") +
                                      QString::fromStdString(result.reason) + notStarted);
            return;  // the window stays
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
