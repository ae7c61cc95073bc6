// Drives the main window offscreen on a 10 MB text and prints how long the user waits: a
// whole-text command, start-up with the history restored, the two panel ticks and a keystroke.
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/affiliate.h"
#include "app/memo_edit.h"
#include "app/platform.h"
#include "history/history.h"
#include "io/memory_reuse.h"

namespace {

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double Ms(QElapsedTimer& timer) {
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    tabiro::KeepFreedMemoryForReuse();  // as the program does
    QApplication app(argc, argv);
    const char* folder = std::getenv("TABIRO_CORPUS");
    std::ifstream in(std::string(folder != nullptr ? folder : "build/corpus") + "/corpus-10mb.sjis",
                     std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    const std::string text = read.str();
    if (text.empty()) {
        std::fprintf(stderr, "no corpus (run scripts/bench.sh)\n");
        return 1;
    }
    const auto program = std::filesystem::temp_directory_path() / "tabiro-window-timing";
    std::filesystem::remove_all(program);
    std::filesystem::create_directories(program);
    tabiro::platform::UseCannedMessageBoxes(true);
    tabiro::platform::OverrideKeyStateForTesting(tabiro::platform::KeyState{});

    QElapsedTimer timer;
    long baselineKb = 0;      // the program with its window up and the text not yet loaded
    long peakWithTextKb = 0;  // the peak while the 10 MB text is the largest
    std::printf("text: %zu bytes\n", text.size());
    {
        tabiro::TAffiliate window(QString::fromStdString(program.string()));
        window.show();
        QApplication::processEvents();
        baselineKb = ResidentKb();
        timer.start();
        window.Memo()->SetBytes(text);
        std::printf("load the text into the text area: %8.1f ms\n", Ms(timer));
        window.cmd_ADDClick();
        QApplication::processEvents();
        std::printf("click \"> 追加\" until the result shows: %8.1f ms\n", Ms(timer));
        window.cmd_DELClick();
        QApplication::processEvents();
        std::printf("click \"> 削除\" until the result shows: %8.1f ms\n", Ms(timer));
        // The first change above also kept the text it started from: this one keeps one state.
        window.cmd_ADDClick();
        QApplication::processEvents();
        std::printf("click \"> 追加\" again:               %8.1f ms\n", Ms(timer));
        QTest::keyClick(window.Memo(), Qt::Key_End, Qt::ControlModifier);
        QApplication::processEvents();
        std::printf("Ctrl+End, the end in view:         %8.2f ms\n", Ms(timer));
        QTest::keyClick(window.Memo(), Qt::Key_B);
        QApplication::processEvents();
        std::printf("a keystroke at the end:             %8.2f ms\n", Ms(timer));
        QTest::keyClick(window.Memo(), Qt::Key_Home, Qt::ControlModifier);
        QApplication::processEvents();
        Ms(timer);
        // Each change writes its result as one history state: that share of a command.
        std::filesystem::create_directories(program / "probe");
        tabiro::HistoryStore(program / "probe").WriteSnapshot(1, text);
        std::printf("  of which one 10 MB history state:  %8.1f ms\n", Ms(timer));
        for (int i = 0; i < 3; ++i) window.tmr_SetFocusTimer();
        std::printf("500 ms tick (mean of 3):            %8.2f ms\n", Ms(timer) / 3);
        for (int i = 0; i < 3; ++i) window.tmrEventCheckTimer();
        std::printf("600 ms tick (mean of 3):            %8.2f ms\n", Ms(timer) / 3);
        QTest::keyClick(window.Memo(), Qt::Key_A);
        QApplication::processEvents();
        std::printf("a keystroke:                        %8.2f ms\n", Ms(timer));
        QTest::keyClick(window.Memo(), Qt::Key_Return);
        QApplication::processEvents();
        std::printf("Enter (writes a snapshot):          %8.1f ms\n", Ms(timer));
        // The peak for the 10 MB text, before the long line below adds its own.
        rusage textPeak{};
        getrusage(RUSAGE_SELF, &textPeak);
        peakWithTextKb = textPeak.ru_maxrss;
        // One line of 2.5 million characters, as Base64 writes it or a log may come.
        std::string line;
        while (line.size() < 2'500'000)
            line += "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9w";
        window.Memo()->SetBytes(line);
        QApplication::processEvents();
        std::printf("a line of %zu characters, loaded: %8.1f ms\n", line.size(), Ms(timer));
        QTest::keyClick(window.Memo(), Qt::Key_A);
        QApplication::processEvents();
        std::printf("  a keystroke on it:                %8.1f ms\n", Ms(timer));
        QTest::keyClick(window.Memo(), Qt::Key_End);
        QApplication::processEvents();
        std::printf("  End, its end in view:             %8.1f ms\n", Ms(timer));
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        QTest::qWait(3000);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const auto cpuMs = [](const rusage& u) {
            return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
                   static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
        };
        std::printf("  processor time while idle 3 s:    %8.1f ms\n", cpuMs(after) - cpuMs(before));
        Ms(timer);
        tabiro::platform::OverrideKeyStateForTesting(tabiro::platform::KeyState{true, true, false});
        window.Memo()->SetBytes(text);
        window.close();
    }
    // A new run with Shift and Ctrl held restores the last snapshot: the 10 MB text.
    timer.restart();
    tabiro::TAffiliate restored(QString::fromStdString(program.string()));
    restored.show();
    QApplication::processEvents();
    std::printf("start-up restoring a 10 MB snapshot: %8.1f ms\n", Ms(timer));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The bench itself keeps the text once besides.
    const long forTheText = peakWithTextKb - baselineKb - static_cast<long>(text.size() / 1024);
    std::printf("peak memory: %ld MB, of which for the text %ld MB (%.1f x the text)\n",
                usage.ru_maxrss / 1024, forTheText / 1024,
                static_cast<double>(forTheText) * 1024 / static_cast<double>(text.size()));
    std::filesystem::remove_all(program);
    return 0;
}
