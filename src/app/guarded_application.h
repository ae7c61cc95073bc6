// The application object of the program: an exception that escapes an event handler is shown to
// the user and the event loop goes on, instead of ending the program with the user's text.
// Commands catch their own failures before they touch the text (the edit frame); this is the
// last line for everything else.
#pragma once

#include <QApplication>

namespace tabiro {

class GuardedApplication : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace tabiro
