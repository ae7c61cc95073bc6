// The dialogs of the menu ファイル: choosing a file to open, a file and form to save in, and the
// question before closing a window with unsaved changes. Tests queue the answers here.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "files/text_file.h"

class QWidget;

namespace tabiro {

std::optional<QString> AskFileToOpen(QWidget* parent, const QString& folder);

struct SaveAsChoice {
    QString path;
    files::TextForm form;
};
// The file dialog with a choice of encoding and of line ends, starting from `current`.
std::optional<SaveAsChoice> AskSaveAs(QWidget* parent, const QString& suggested,
                                      const files::TextForm& current);

enum class CloseAnswer { Save, Discard, Cancel };
// 保存 / 保存しない / キャンセル.
CloseAnswer AskSaveBeforeClose(QWidget* parent, const QString& text);

enum class ChangedFileAnswer { Overwrite, Reload, Cancel };
// 上書き / 読み直し / キャンセル, before saving over a file another program changed.
ChangedFileAnswer AskAboutChangedFile(QWidget* parent, const QString& text);

// Tests: the next dialog of each kind answers this instead of showing itself.
void QueueOpenAnswerForTesting(std::optional<QString> answer);
void QueueSaveAsAnswerForTesting(std::optional<SaveAsChoice> answer);
void QueueCloseAnswerForTesting(CloseAnswer answer);
void QueueChangedFileAnswerForTesting(ChangedFileAnswer answer);
// The texts of the questions about changed files asked since the last call.
QStringList TakeChangedFileQuestionsForTesting();

}  // namespace tabiro
