// One pasted line of 2.5 million characters (what "To Base64" writes for a 1.9 MB text) in the
// main window, focused so that its caret blinks: processor time while idle, second by second
// from the paste, and the time of a keystroke on the line. Run it under Xvfb (QT_QPA_PLATFORM=xcb)
// to count the painting an X display does; offscreen by default.
// TABIRO_LINE_TRY names the text area's settings to try on top of the program's own, each a
// word: "document" (layout cache for the whole document), "positions" (a larger position cache),
// "no-tracking" (no scroll width tracking), "no-blink" (a caret that does not blink).
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "app/affiliate.h"
#include "app/memo_edit.h"
#include "app/platform.h"
#include "io/memory_reuse.h"

namespace {

double ProcessorMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

void Try(tabiro::MemoEdit* memo, const QString& what) {
    const QStringList words = what.split(u' ', Qt::SkipEmptyParts);
    if (words.contains(QStringLiteral("document")))
        memo->SendScintilla(QsciScintillaBase::SCI_SETLAYOUTCACHE,
                            QsciScintillaBase::SC_CACHE_DOCUMENT);
    if (words.contains(QStringLiteral("positions")))
        memo->SendScintilla(QsciScintillaBase::SCI_SETPOSITIONCACHE, 4096);
    if (words.contains(QStringLiteral("no-tracking")))
        memo->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 0UL);
    if (words.contains(QStringLiteral("no-blink")))
        memo->SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, 0UL);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    tabiro::KeepFreedMemoryForReuse();  // as the program does
    QApplication app(argc, argv);
    const auto program = std::filesystem::temp_directory_path() / "tabiro-long-line-timing";
    std::filesystem::remove_all(program);
    std::filesystem::create_directories(program);
    tabiro::platform::UseCannedMessageBoxes(true);
    tabiro::platform::OverrideKeyStateForTesting(tabiro::platform::KeyState{});
    {
        tabiro::TAffiliate window(QString::fromStdString(program.string()));
        window.show();
        QApplication::setActiveWindow(&window);
        window.Memo()->setFocus();
        (void)QTest::qWaitForWindowExposed(&window);
        const QString tried = qEnvironmentVariable("TABIRO_LINE_TRY");
        Try(window.Memo(), tried);
        std::printf("platform %s, tried: %s\n", qPrintable(QGuiApplication::platformName()),
                    tried.isEmpty() ? "nothing more" : qPrintable(tried));

        // Base64 of varied bytes, so that no stretch of the line repeats another (a repeated
        // stretch lets the component's caches find what a real text never gives them).
        std::string line;
        std::mt19937 random(20261216);
        static constexpr char kSymbols[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        while (line.size() < 2'500'000) line += kSymbols[random() % 64];
        tabiro::platform::SetClipboardText(QString::fromLatin1(line));
        QElapsedTimer timer;
        timer.start();
        window.Memo()->paste();
        QApplication::processEvents();
        std::printf("paste, until shown:        %8.1f ms\n",
                    static_cast<double>(timer.nsecsElapsed()) / 1e6);
        for (int second = 1; second <= 4; ++second) {
            const double before = ProcessorMs();
            QTest::qWait(1000);
            std::printf("idle second %d:             %8.1f ms of processor time\n", second,
                        ProcessorMs() - before);
        }
        for (int key = 0; key < 3; ++key) {
            timer.restart();
            QTest::keyClick(window.Memo(), Qt::Key_A);
            QApplication::processEvents();
            std::printf("a keystroke at its end:    %8.1f ms\n",
                        static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
        timer.restart();
        QTest::keyClick(window.Memo(), Qt::Key_Home);
        QApplication::processEvents();
        QTest::keyClick(window.Memo(), Qt::Key_A);
        QApplication::processEvents();
        std::printf("Home, a keystroke there:   %8.1f ms\n",
                    static_cast<double>(timer.nsecsElapsed()) / 1e6);
        for (int second = 1; second <= 2; ++second) {
            const double before = ProcessorMs();
            QTest::qWait(1000);
            std::printf("idle second %d after:       %8.1f ms of processor time\n", second,
                        ProcessorMs() - before);
        }
        window.Memo()->clear();
        window.close();
    }
    std::filesystem::remove_all(program);
    return 0;
}
