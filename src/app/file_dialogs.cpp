/*
 * Shows the file menu's dialogs: a native open dialog, Qt's own save dialog with added encoding
 * and line-end choices, and two three-button question boxes. Each Ask function first takes the
 * front of its own queue, and it shows a dialog only when that queue is empty. Tests push answers
 * with the Queue functions beforehand, and each queued answer serves one call. The changed-file
 * question also records its text in a list, which tests drain with
 * TakeChangedFileQuestionsForTesting.
 */
#include "app/file_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <deque>
#include <utility>

namespace tabiro {
namespace {

// The open and save-as queues hold optionals, so a test can queue a cancelled dialog (nullopt),
// which is distinct from an empty queue.
std::deque<std::optional<QString>> g_openAnswers;
std::deque<std::optional<SaveAsChoice>> g_saveAsAnswers;
std::deque<CloseAnswer> g_closeAnswers;
std::deque<ChangedFileAnswer> g_changedFileAnswers;
// Every text passed to AskAboutChangedFile, in call order, whether it was answered from the queue
// or by the user.
QStringList g_changedFileQuestions;

// Pops the front answer, and the result is empty only when the queue is empty. For the open and
// save-as queues T is itself an optional, so a queued nullopt comes back wrapped, and the caller
// returns it as a cancel.
template <typename T>
std::optional<T> TakeQueued(std::deque<T>& queue) {
    if (queue.empty()) return std::nullopt;
    T answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

// Two filters separated by ";;", the form QFileDialog takes.
const QString kTextFilter = QStringLiteral("テキスト (*.txt *.eml *.text);;すべてのファイル (*)");

}  // namespace

std::optional<QString> AskFileToOpen(QWidget* parent, const QString& folder) {
    if (auto queued = TakeQueued(g_openAnswers)) return *queued;
    const QString path =
        QFileDialog::getOpenFileName(parent, QStringLiteral("開く"), folder, kTextFilter);
    // The dialog returns an empty path on cancel, and that becomes nullopt.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<SaveAsChoice> AskSaveAs(QWidget* parent, const QString& suggested,
                                      const files::TextForm& current) {
    if (auto queued = TakeQueued(g_saveAsAnswers)) return *queued;
    // Qt's own dialog, which takes extra rows; the desktop's cannot show the two choices.
    QFileDialog dialog(parent, QStringLiteral("名前を付けて保存"), suggested, kTextFilter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    auto* encoding = new QComboBox(&dialog);
    for (const files::FileEncoding e : files::kSavedEncodings) {
        const std::string_view name = files::EncodingName(e);
        encoding->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())),
                          static_cast<int>(e));
    }
    // findData gives -1 when the current encoding is not among the saved ones, and max then falls
    // back to the first item.
    encoding->setCurrentIndex(std::max(0, encoding->findData(static_cast<int>(current.encoding))));
    auto* lineEnd = new QComboBox(&dialog);
    lineEnd->addItem(QStringLiteral("LF (Linux, macOS)"), static_cast<int>(files::LineEnd::Lf));
    lineEnd->addItem(QStringLiteral("CR LF (Windows)"), static_cast<int>(files::LineEnd::CrLf));
    // Any line end other than CrLf starts on LF.
    lineEnd->setCurrentIndex(current.lineEnd == files::LineEnd::CrLf ? 1 : 0);
    // New rows go below the rows the non-native dialog's grid already has. If the layout is not a
    // grid, the combo boxes are not laid out, and their starting values are what the choice
    // returns.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(QStringLiteral("文字コード:"), &dialog), row, 0);
        grid->addWidget(encoding, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("改行:"), &dialog), row + 1, 0);
        grid->addWidget(lineEnd, row + 1, 1);
    }
    // A cancel, or an accept with no selected file, gives nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    SaveAsChoice choice;
    choice.path = dialog.selectedFiles().front();
    // The item data is the enum value stored as int when the list was filled, and here it is cast
    // back.
    choice.form.encoding = static_cast<files::FileEncoding>(encoding->currentData().toInt());
    choice.form.lineEnd = static_cast<files::LineEnd>(lineEnd->currentData().toInt());
    // A byte-order mark stays with the encoding it came with.
    choice.form.byteOrderMark = current.byteOrderMark && choice.form.encoding == current.encoding;
    return choice;
}

CloseAnswer AskSaveBeforeClose(QWidget* parent, const QString& text) {
    if (auto queued = TakeQueued(g_closeAnswers)) return *queued;
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text,
                    QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(QStringLiteral("保存しない"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return CloseAnswer::Save;
    if (box.clickedButton() == discard) return CloseAnswer::Discard;
    // Any ending that is neither Save nor Discard counts as Cancel, including Escape.
    return CloseAnswer::Cancel;
}

ChangedFileAnswer AskAboutChangedFile(QWidget* parent, const QString& text) {
    // The text is recorded before the queue is checked, so tests see the question even when it is
    // answered from the queue.
    g_changedFileQuestions << text;
    if (auto queued = TakeQueued(g_changedFileAnswers)) return *queued;
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text,
                    QMessageBox::NoButton, parent);
    QPushButton* overwrite = box.addButton(QStringLiteral("上書き"), QMessageBox::DestructiveRole);
    QPushButton* reload = box.addButton(QStringLiteral("読み直し"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);  // nobody's work is lost by a hasty Enter
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == overwrite) return ChangedFileAnswer::Overwrite;
    if (box.clickedButton() == reload) return ChangedFileAnswer::Reload;
    return ChangedFileAnswer::Cancel;
}

// Answers are used first in, first out, one per dialog call.
void QueueOpenAnswerForTesting(std::optional<QString> answer) {
    g_openAnswers.push_back(std::move(answer));
}
void QueueSaveAsAnswerForTesting(std::optional<SaveAsChoice> answer) {
    g_saveAsAnswers.push_back(std::move(answer));
}
void QueueCloseAnswerForTesting(CloseAnswer answer) { g_closeAnswers.push_back(answer); }

void QueueChangedFileAnswerForTesting(ChangedFileAnswer answer) {
    g_changedFileAnswers.push_back(answer);
}
QStringList TakeChangedFileQuestionsForTesting() {
    // Returns the gathered texts and leaves the list empty.
    return std::exchange(g_changedFileQuestions, {});
}

}  // namespace tabiro
