/*
 * Keeps the panel's contact with the desktop behind free functions: held keys, background colours
 * and blinking, message and input dialogs, the clipboard, and starting folders, links and the text
 * editor. File-scope state lets tests take over. A key override answers IsKeyDown, canned mode
 * turns dialogs into queues of answers plus a list of shown texts, and recorded mode counts
 * launches instead of starting anything. The Take functions return the collected texts or count
 * and clear them.
 */
#include "app/platform.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <deque>

#include "app/waits.h"
#include "program/desktop_entry.h"

namespace tabiro::platform {
namespace {

// When set, IsKeyDown reads Shift, Ctrl and the middle button from here instead of from the live
// state.
std::optional<KeyState> g_keyOverride;
// In canned mode, the queues below are consumed from the front, and each text a dialog would show
// is appended to g_shown.
bool g_canned = false;
std::deque<bool> g_answers;
std::deque<std::function<void()>> g_whileAsked;
std::deque<std::optional<QString>> g_textAnswers;
std::deque<bool> g_checkAnswers;
QStringList g_shown;
// In recorded mode, the launchers bump g_launches and return g_launchesSucceed without starting
// anything.
bool g_recordLaunches = false;
bool g_launchesSucceed = true;
int g_launches = 0;

bool RecordLaunch() {
    ++g_launches;
    return g_launchesSucceed;
}

// Sleeps the calling thread without running the event loop, so nothing else repaints in the
// meantime. Zero or negative waits return at once.
void WaitBlocking(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void PaintBackground(QWidget* control, const QPalette& palette) {
    control->setPalette(palette);
    // repaint() paints immediately instead of scheduling a paint. While the waits block the event
    // loop, a scheduled update would only show after the whole blink.
    control->repaint();
}

}  // namespace

bool IsKeyDown(Key key) {
    // An override answers all three keys; the live queries below run only when no override is set.
    if (g_keyOverride) {
        switch (key) {
            case Key::Shift:
                return g_keyOverride->shift;
            case Key::Ctrl:
                return g_keyOverride->ctrl;
            case Key::MiddleButton:
                return g_keyOverride->middle;
        }
    }
    switch (key) {
        case Key::Shift:
            // queryKeyboardModifiers reports the keys held right now, not as of the last event, so
            // a timer tick sees Shift pressed between events.
            return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
        case Key::Ctrl:
            return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
        case Key::MiddleButton:
            return QGuiApplication::mouseButtons().testFlag(Qt::MiddleButton);
    }
    return false;
}

void OverrideKeyStateForTesting(std::optional<KeyState> state) { g_keyOverride = state; }

void SetBackground(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, colour);
    control->setPalette(palette);
}

void Blink(const QColor& colour, QWidget* control, int times, int onMs, int offMs) {
    const QPalette own = control->palette();
    QPalette flashed = own;
    // Both Base and Window change, so the flash shows on text fields and on plain widgets alike.
    flashed.setColor(QPalette::Base, colour);
    flashed.setColor(QPalette::Window, colour);
    // Blocks for times × (onMs + offMs). With times 0 it still restores the palette and moves
    // focus to the control.
    for (int i = 0; i < times; ++i) {
        PaintBackground(control, flashed);
        WaitBlocking(onMs);
        PaintBackground(control, own);
        WaitBlocking(offMs);
    }
    PaintBackground(control, own);
    control->setFocus();
}

void FlashControl(const QColor& colour, QWidget* control) {
    const auto& timing = waits::Current();
    Blink(colour, control, 2, timing.flashOnMs, timing.flashOffMs);
}

void ShowMessage(QWidget* parent, const QString& text) {
    if (g_canned) {
        g_shown << text;
        return;
    }
    QMessageBox::information(parent, QApplication::applicationName(), text);
}

bool AskYesNo(QWidget* parent, const QString& text) {
    if (g_canned) {
        g_shown << text;
        // A queued callback runs at the point where the dialog would be open, before the answer is
        // taken, so tests can act while the question is asked. With no queued answer, the result
        // is yes.
        if (!g_whileAsked.empty()) {
            const std::function<void()> whileOpen = std::move(g_whileAsked.front());
            g_whileAsked.pop_front();
            whileOpen();
        }
        if (g_answers.empty()) return true;
        bool yes = g_answers.front();
        g_answers.pop_front();
        return yes;
    }
    return QMessageBox::question(parent, QApplication::applicationName(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> AskText(QWidget* parent, const QString& title, const QString& label,
                               const QString& value) {
    if (g_canned) {
        // The label is recorded, not the title. With nothing queued, the given value comes back as
        // if accepted unchanged, and a queued nullopt acts as cancel.
        g_shown << label;
        if (g_textAnswers.empty()) return value;
        std::optional<QString> answer = g_textAnswers.front();
        g_textAnswers.pop_front();
        return answer;
    }
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parent, title, label, QLineEdit::Normal, value, &ok);
    if (!ok) return std::nullopt;
    return answer;
}

std::optional<TextAndCheck> AskTextAndCheck(QWidget* parent, const QString& title,
                                            const QString& label, const QString& value,
                                            const QString& checkCaption, bool checked) {
    if (g_canned) {
        const std::optional<QString> text = AskText(parent, title, label, value);
        // A check answer is consumed even when the queued text cancels, so the two queues stay
        // paired for each call.
        if (!g_checkAnswers.empty()) {
            checked = g_checkAnswers.front();
            g_checkAnswers.pop_front();
        }
        if (!text) return std::nullopt;
        return TextAndCheck{*text, checked};
    }
    // The widgets are children of the dialog on the stack and are destroyed with it, so their
    // values are read before returning.
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(label, &dialog));
    auto* field = new QLineEdit(value, &dialog);
    field->setObjectName(QStringLiteral("askText"));
    layout->addWidget(field);
    auto* box = new QCheckBox(checkCaption, &dialog);
    box->setObjectName(QStringLiteral("askCheck"));
    box->setChecked(checked);
    layout->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return TextAndCheck{field->text(), box->isChecked()};
}

void ShowFileError(QWidget* parent) {
    const QString text = QStringLiteral(
        "Can't perform one of the following file operations: Open, Seek, Read, Close.");
    if (g_canned) {
        g_shown << text;
        return;
    }
    QMessageBox::critical(parent, QStringLiteral("File Error"), text,
                          QMessageBox::Ok | QMessageBox::Cancel);
}

// Clears every queue and the shown list whether canned mode is turned on or off, so answers do not
// carry over between tests.
void UseCannedMessageBoxes(bool on) {
    g_canned = on;
    g_answers.clear();
    g_whileAsked.clear();
    g_textAnswers.clear();
    g_checkAnswers.clear();
    g_shown.clear();
}

void QueueAnswerForTesting(bool yes) { g_answers.push_back(yes); }

void RunWhileNextAskedForTesting(std::function<void()> whileOpen) {
    g_whileAsked.push_back(std::move(whileOpen));
}

void QueueCheckAnswerForTesting(bool checked) { g_checkAnswers.push_back(checked); }

void QueueTextAnswerForTesting(std::optional<QString> answer) {
    g_textAnswers.push_back(std::move(answer));
}

QStringList TakeShownMessagesForTesting() {
    QStringList shown = g_shown;
    g_shown.clear();
    return shown;
}

QString ClipboardText() { return QGuiApplication::clipboard()->text(); }

void SetClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

bool OpenFolder(const QString& path) {
    if (g_recordLaunches) return RecordLaunch();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool OpenUrl(const QString& url) {
    if (g_recordLaunches) return RecordLaunch();
    return QDesktopServices::openUrl(QUrl(url));
}

bool StartPlainTextEditor() {
    if (g_recordLaunches) return RecordLaunch();
    // The application the desktop registered for plain text, started as its entry says.
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    // xdg-mime prints the name of the desktop entry. No answer within 3 s, a failed start or empty
    // output all count as failure.
    if (!query.waitForFinished(3000)) return false;
    const QString entryName = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    if (entryName.isEmpty()) return false;
    // locate searches the desktop's application directories and returns an empty path when the
    // entry is in none of them.
    const QString entryPath =
        QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entryName);
    QFile entry(entryPath);
    if (entryPath.isEmpty() || !entry.open(QIODevice::ReadOnly)) return false;
    const QByteArray contents = entry.readAll();
    // ExecWithoutFile turns the entry's contents into a command; its first element is the program
    // and the rest become arguments.
    const auto command = ExecWithoutFile(std::string_view(contents.constData(), contents.size()));
    if (!command) return false;
    QStringList arguments;
    for (std::size_t i = 1; i < command->size(); ++i) {
        arguments << QString::fromStdString((*command)[i]);
    }
    return QProcess::startDetached(QString::fromStdString(command->front()), arguments);
}

bool StartProgram(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

void UseRecordedLaunches(bool on, bool succeed) {
    g_recordLaunches = on;
    g_launchesSucceed = succeed;
    g_launches = 0;
}

int TakeLaunchCountForTesting() {
    const int launches = g_launches;
    g_launches = 0;
    return launches;
}

}  // namespace tabiro::platform
