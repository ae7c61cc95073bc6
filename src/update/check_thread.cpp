/*
 * Runs each version check on its own thread and hands its busy state and result back to the
 * window's thread through a shared CheckMailbox, whose Post queues calls until Close shuts it. A
 * file-wide counter tracks checks from construction until run ends, and WaitForAll polls that
 * counter.
 */
#include "update/check_thread.h"

#include <QMetaObject>
#include <chrono>
#include <thread>

namespace tabiro {
namespace {
std::atomic<int> running{0};
}

void CheckMailbox::Post(std::function<void()> call) {
    std::lock_guard lock(mutex_);
    // Checking and queueing under the same lock as Close means no call is queued once Close has
    // returned.
    if (closed_) return;
    QMetaObject::invokeMethod(receiver_, std::move(call), Qt::QueuedConnection);
}

void CheckMailbox::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
}

CheckVerThread::CheckVerThread(std::shared_ptr<CheckMailbox> mailbox, std::string serverHost,
                               float programVersion, ResultHandler onResult, BusyHandler onBusy)
    : mailbox_(std::move(mailbox)),
      serverHost_(std::move(serverHost)),
      programVersion_(programVersion),
      onResult_(std::move(onResult)),
      onBusy_(std::move(onBusy)) {
    // Counted here rather than in run, so a check that has been made but has not yet begun running
    // still counts.
    ++running;
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

int CheckVerThread::Running() { return running.load(); }

bool CheckVerThread::WaitForAll(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (running.load() > 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void CheckVerThread::run() {
    VersionCheckHooks hooks;
    hooks.stop = mailbox_->StopFlag();
    hooks.setBusy = [this](bool busy) {
        // The handler is copied into the queued call, so the call never reaches back into this
        // thread object, which deleteLater may already have freed.
        mailbox_->Post([handler = onBusy_, busy] { handler(busy); });
    };
    const VersionCheckResult result = RunVersionCheck(serverHost_, programVersion_, hooks);
    mailbox_->Post([handler = onResult_, result] { handler(result); });
    --running;
}

}  // namespace tabiro
