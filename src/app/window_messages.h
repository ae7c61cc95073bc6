// Messages the window shows about files and the desktop, so each is worded once.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "files/text_file.h"
#include "text/cp932.h"

namespace tabiro {

// One of the messages shared with the filter (commands/messages.h), for a message box.
inline QString Utf8Message(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The backup generation could not be written: the text was neither kept nor replaced.
QString BackupFailedMessage(const std::filesystem::path& file, std::error_code why);

// A text with more characters beyond the code page than there are codes (the first of them
// named) could not go into the history: it was kept whole, as UTF-8, in `file`.
QString KeptAsUtf8Message(const cp932::Unencodable& bad, const std::filesystem::path& file);

// The desktop could not open a file or folder: names it, so the user can open it by hand.
QString CannotOpenMessage(const QString& path);

// The history could not write a state: where, why, and that the state is kept in memory.
QString HistoryWriteFailedMessage(const std::filesystem::path& folder, std::error_code why);
// A state of the history could not be read (damaged): the file, and whether another state is
// shown in its place or nothing could be read.
QString HistoryDamagedMessage(const std::filesystem::path& file, bool otherShown);
// No history folder could be made or held: this window's history stays in memory.
QString HistoryInMemoryMessage(const std::filesystem::path& root);
// At close, for a window whose history stayed in memory: the text is not kept for a restore.
QString HistoryNotKeptMessage(const std::filesystem::path& root);
// At close: what could not be written, one line each; and the question whether to close.
QString HistoryUnwrittenMessage(const std::filesystem::path& folder, int states,
                                std::error_code why);
QString SettingsUnwrittenMessage(const std::filesystem::path& file, std::error_code why);
QString CloseLosingMessage(const QStringList& unwritten);

// ファイル → 前回終了時のテキストを開く found nothing to open.
QString NoLastClosedMessage();

// A folder the program keeps its files in cannot be made or written.
QString CannotWriteFolderMessage(const QString& folder);

// A command ended with the exception: what happened, and that the text and history are as
// they were before it.
QString CommandFailedMessage(const std::exception_ptr& failure);

// The file named could not be read as a whole.
QString CannotReadFileMessage(const QString& path);

// Saving to the file failed: the file is as it was.
QString CannotSaveFileMessage(const QString& path, std::error_code why);
// Before saving over `path`, which another program changed at `changed` since it was opened here.
QString FileChangedOnDiskQuestion(const QString& path, const QDateTime& changed);

// Saving refused: each character the encoding cannot hold with its line; asks whether to save
// under another name (and encoding) instead.
QString UnfitCharactersMessage(const std::vector<files::Unfit>& unfit,
                               files::FileEncoding encoding);

// The question before a window with unsaved changes to its file closes.
QString SaveChangesQuestion(const QString& fileName);
// The same question for a reply begun from a received message, which has no file yet.
QString SaveReplyQuestion();

}  // namespace tabiro
