#include <QFile>
#include <QProcess>
#include <cstdio>

#include "app/affiliate.h"
#include "app/command_line.h"
#include "app/guarded_application.h"
#include "app/japanese_ui.h"
#include "app/termination_signals.h"
#include "files/locale_choice.h"
#include "io/memory_reuse.h"
#include "update/check_thread.h"

int main(int argc, char* argv[]) {
    // The command line is read before anything needs a display: --help and --version answer
    // on a terminal without one.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QFile::decodeName(argv[i]);
    const tabiro::ProgramCommandLine line =
        tabiro::ParseProgramCommandLine(arguments, tabiro::files::ProcessLocale().japanese);
    std::fputs(line.out.toLocal8Bit().constData(), stdout);
    std::fputs(line.err.toLocal8Bit().constData(), stderr);
    if (line.exitStatus) return *line.exitStatus;

    tabiro::KeepFreedMemoryForReuse();
    tabiro::GuardedApplication app(argc, argv);
    tabiro::UseJapaneseQtTexts(app);
    QApplication::setApplicationName(QStringLiteral("Theタビロ"));
    // Each further file gets a window of its own, as a program of its own.
    for (qsizetype i = 1; i < line.files.size(); ++i) {
        QProcess::startDetached(QCoreApplication::applicationFilePath(), {line.files[i]});
    }
    int status = 0;
    {
        tabiro::TAffiliate window;
        window.show();
        tabiro::EndOnTerminationSignals([&window] {
            window.EndForTermination();
            QApplication::exit(0);
        });
        if (!line.files.isEmpty()) window.OpenFile(line.files.front());
        status = QApplication::exec();
    }
    // The window told its running checks to stop; give them a moment to end before exiting
    // under them.
    tabiro::CheckVerThread::WaitForAll(2000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
