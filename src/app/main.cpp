#include "app/affiliate.h"
#include "app/guarded_application.h"
#include "app/japanese_ui.h"
#include "io/memory_reuse.h"
#include "update/check_thread.h"

int main(int argc, char* argv[]) {
    tabiro::KeepFreedMemoryForReuse();
    tabiro::GuardedApplication app(argc, argv);
    tabiro::UseJapaneseQtTexts(app);
    QApplication::setApplicationName(QStringLiteral("Theタビロ"));
    int status = 0;
    {
        tabiro::TAffiliate window;
        window.show();
        status = QApplication::exec();
    }
    // The window told its running checks to stop; give them a moment to end before exiting
    // under them.
    tabiro::CheckVerThread::WaitForAll(2000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
