// The thread of one version check, and the mailbox through which checks reach the window.
#pragma once

#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "update/version_check.h"

namespace tabiro {

// Shared by a window and every check it starts. Calls posted here run on the receiver's thread;
// once the receiver has closed the mailbox, nothing reaches it any more and running checks stop.
class CheckMailbox {
  public:
    explicit CheckMailbox(QObject* receiver) : receiver_(receiver) {}

    void Post(std::function<void()> call);
    // From the receiver's thread, before the receiver goes.
    void Close();
    const std::atomic<bool>* StopFlag() const { return &closed_; }

  private:
    std::mutex mutex_;
    QObject* receiver_;
    std::atomic<bool> closed_{false};
};

// Runs one check and frees itself when done. The result and the busy cursor go through the
// mailbox, so the check never touches a window itself.
class CheckVerThread : public QThread {
    Q_OBJECT

  public:
    using ResultHandler = std::function<void(const VersionCheckResult&)>;
    using BusyHandler = std::function<void(bool)>;

    CheckVerThread(std::shared_ptr<CheckMailbox> mailbox, std::string serverHost,
                   float programVersion, ResultHandler onResult, BusyHandler onBusy);

    // Checks created and not yet at their end (every check is started as soon as it is made).
    static int Running();
    // Waits up to `timeoutMs` for every check to end; false if some still run.
    static bool WaitForAll(int timeoutMs);

  protected:
    void run() override;  // Execute

  private:
    std::shared_ptr<CheckMailbox> mailbox_;
    std::string serverHost_;
    float programVersion_;
    ResultHandler onResult_;
    BusyHandler onBusy_;
};

}  // namespace tabiro
