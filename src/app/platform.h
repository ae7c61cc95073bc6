// The thin layer between the window and the desktop: key state, the error blink, message
// boxes, the clipboard and starting other programs. Tests replace the key state and the answers
// of message boxes here.
#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace tabiro::platform {

enum class Key { Shift, Ctrl, MiddleButton };

// True while the key is held at the moment of the call, not when the event was queued.
bool IsKeyDown(Key key);

// Tests: fixes the state of the keys until cleared.
struct KeyState {
    bool shift = false;
    bool ctrl = false;
    bool middle = false;
};
void OverrideKeyStateForTesting(std::optional<KeyState> state);

inline bool ShiftHeld() { return IsKeyDown(Key::Shift); }
inline bool CtrlHeld() { return IsKeyDown(Key::Ctrl); }

// Sets a control's background (the base colour of a field) until it is set again.
void SetBackground(QWidget* control, const QColor& colour);

// Blinks the control's background twice in the colour, then gives it the keyboard focus.
void FlashControl(const QColor& colour, QWidget* control);

// Shows the colour on the control's background `times` times, for `onMs` each with `offMs` of
// its own colour after it, then gives it the keyboard focus. Waits without handling events.
void Blink(const QColor& colour, QWidget* control, int times, int onMs, int offMs);

// Message boxes with the program's fixed texts.
void ShowMessage(QWidget* parent, const QString& text);
bool AskYesNo(QWidget* parent, const QString& text);
// A one-line answer, starting from `value`; nullopt when the user cancels.
std::optional<QString> AskText(QWidget* parent, const QString& title, const QString& label,
                               const QString& value);
// A text and a check box under it (the reflow's width and its hanging punctuation); nullopt
// when cancelled.
struct TextAndCheck {
    QString text;
    bool checked = false;
};
std::optional<TextAndCheck> AskTextAndCheck(QWidget* parent, const QString& title,
                                            const QString& label, const QString& value,
                                            const QString& checkCaption, bool checked);
void ShowFileError(QWidget* parent);

// Tests: message boxes are not shown; each records its text and answers from this queue
// (Yes when it is empty).
void UseCannedMessageBoxes(bool on);
void QueueAnswerForTesting(bool yes);
// Runs `whileOpen` inside the next AskYesNo with canned boxes, before it answers: what a real
// question's event loop lets happen while it is open (a check landing, a timer firing).
void RunWhileNextAskedForTesting(std::function<void()> whileOpen);
// The next AskText's answer with canned boxes (nullopt: cancelled; none queued: `value` as is).
void QueueTextAnswerForTesting(std::optional<QString> answer);
// The next AskTextAndCheck's box with canned boxes (none queued: as it was given); its text
// comes from the text answers.
void QueueCheckAnswerForTesting(bool checked);
QStringList TakeShownMessagesForTesting();

QString ClipboardText();
void SetClipboardText(const QString& text);

// Opens a folder in the desktop's file manager; false when the desktop has none.
bool OpenFolder(const QString& path);

// Opens an address with the desktop's handler for it (a browser, a text viewer for a file);
// false when the desktop has no handler for it.
bool OpenUrl(const QString& url);

// Starts the desktop's plain-text editor without a file and without waiting; false when no
// editor is registered.
bool StartPlainTextEditor();

// Starts a program directly (no shell) with the arguments and does not wait for it; false when it
// could not be started.
bool StartProgram(const QString& program, const QStringList& arguments);

// Tests: nothing is started by the desktop calls above; they are counted instead and report
// `succeed`, as a desktop with or without handlers would.
void UseRecordedLaunches(bool on, bool succeed = true);
int TakeLaunchCountForTesting();

}  // namespace tabiro::platform
