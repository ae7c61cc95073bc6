/*
 * Overrides notify so that an exception thrown while an event is delivered is shown over the
 * active window, and the event then returns false.
 */
#include "app/guarded_application.h"

#include "app/platform.h"
#include "app/window_messages.h"

namespace tabiro {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        platform::ShowMessage(QApplication::activeWindow(),
                              CommandFailedMessage(std::current_exception()));
    }
    return false;
}

}  // namespace tabiro
