/*
 * Turns SIGTERM and SIGHUP into a call on the event loop through a pipe to itself. The handler
 * writes one byte to the write end. A socket notifier on the read end, owned by the application
 * object, wakes in the loop, empties the pipe and calls `end`.
 */
#include "app/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace tabiro {
namespace {

// Both ends stay -1 until the pipe is made; a read end of 0 or more marks setup as done, so a
// second call returns at once.
int wakeFds[2] = {-1, -1};

void WakeLoop(int) {
    // Restoring errno keeps the interrupted code from seeing a value the handler's write left
    // behind.
    const int saved = errno;
    const char byte = 1;
    (void)!::write(wakeFds[1], &byte, 1);
    errno = saved;
}

}  // namespace

void EndOnTerminationSignals(std::function<void()> end) {
    if (wakeFds[0] >= 0 || ::pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier =
        new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [notifier, end = std::move(end)] {
                         char bytes[16];
                         // The read end is non-blocking, so this loop empties every byte that is
                         // waiting and stops when none is left; several signals end up as one
                         // wake-up.
                         while (::read(wakeFds[0], bytes, sizeof bytes) > 0) {
                         }
                         notifier->setEnabled(false);  // the program is ending: once
                         end();
                     });
    struct sigaction action {};
    action.sa_handler = WakeLoop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

}  // namespace tabiro
