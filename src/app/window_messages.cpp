/*
 * Builds the Japanese texts the window shows in message boxes and questions, each function filling
 * the placeholders of a fixed template with QString::arg. Paths become text through
 * std::filesystem::path::string, and error codes through Reason. Reason gives its own wording for
 * the error that OwnedByAnotherUserError returns and otherwise uses the system's message. The
 * functions share no state and may be called in any order. CloseLosingMessage only joins the texts
 * it is handed, such as those of HistoryUnwrittenMessage and SettingsUnwrittenMessage, and appends
 * the close question.
 */
#include "app/window_messages.h"

#include <new>

#include "io/file_io.h"
#include "text/cp932.h"

namespace tabiro {

// The first unencodable code point is named through cp932::DescribeForMessage, and the path of the
// UTF-8 file is the last line.
QString KeptAsUtf8Message(const cp932::Unencodable& bad, const std::filesystem::path& file) {
    return QString::fromStdString(cp932::DescribeForMessage(bad.codePoint)) +
           QStringLiteral(
               " ほか、Shift_JIS にない文字がこの文書で扱える数を超えたため、"
               "テキストを履歴に残せませんでした。\n"
               "テキストは UTF-8 で次のファイルに保存しました。\n%1")
               .arg(QString::fromStdString(file.string()));
}

namespace {
// QString::fromStdString reads the narrow path bytes as UTF-8.
QString PathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}
// An owner mismatch is explained in the user's terms: the file belongs to another user, and it is
// not written because rewriting it would leave that owner unable to read it.
QString Reason(std::error_code why) {
    if (why == OwnedByAnotherUserError()) {
        return QStringLiteral(
            "このファイルの所有者は別のユーザーです（root などで実行していませんか）。"
            "書き換えると所有者が読めなくなるため、書き込みません。");
    }
    // error_code::message() is in the system's narrow encoding, so it is decoded as local 8-bit,
    // not as UTF-8.
    return QString::fromLocal8Bit(why.message());
}
}  // namespace

// The two-argument arg fills %1 and %2 in one pass, so a percent sign inside the path is never
// taken for a placeholder of the reason.
QString BackupFailedMessage(const std::filesystem::path& file, std::error_code why) {
    return QStringLiteral(
               "バックアップを書き込めませんでした。\n%1\n理由: %2\n"
               "テキストはそのまま残っています。")
        .arg(QString::fromStdString(file.string()), Reason(why));
}

// Tells the user the unwritten state stays in memory for undo and redo, and that it is written at
// the next change or at close once writing works again.
QString HistoryWriteFailedMessage(const std::filesystem::path& folder, std::error_code why) {
    return QStringLiteral(
               "履歴を書き込めませんでした。\n%1\n理由: %2\n"
               "書けなかった状態はメモリーに残してあり、元に戻す・やり直しで使えます。"
               "書き込めるようになれば、次の変更か終了のときに書き込みます。")
        .arg(PathText(folder), Reason(why));
}

// otherShown picks the closing sentence: true says the nearest readable state is shown; false says
// nothing could be read and the damaged file is left in place.
QString HistoryDamagedMessage(const std::filesystem::path& file, bool otherShown) {
    return QStringLiteral("履歴の状態が壊れていて読めませんでした。\n%1\n").arg(PathText(file)) +
           (otherShown ? QStringLiteral("読める中でいちばん近い状態を表示しています。")
                       : QStringLiteral("読める状態がありませんでした。"
                                        "壊れたファイルは消さずに残してあります。"));
}

// Also states that the histories of other windows are not touched.
QString HistoryInMemoryMessage(const std::filesystem::path& root) {
    return QStringLiteral(
               "履歴のフォルダーを作成または確保できません。\n%1\n"
               "このウィンドウの履歴はメモリーだけに置かれ、ディスクには残りません。"
               "ほかのウィンドウの履歴には触れません。")
        .arg(PathText(root));
}

QString HistoryNotKeptMessage(const std::filesystem::path& root) {
    return QStringLiteral(
               "このウィンドウの履歴はディスクにありません（%1 を使えませんでした）。"
               "テキストは次回の起動で復元できません。")
        .arg(PathText(root));
}

// arg(states) replaces %1 first; the later two-argument arg then fills the lowest placeholders
// left, %2 with the folder and %3 with the reason. For example, 3 states give "（3 件）".
QString HistoryUnwrittenMessage(const std::filesystem::path& folder, int states,
                                std::error_code why) {
    return QStringLiteral("履歴（%1 件）を書き込めませんでした。\n%2\n理由: %3")
        .arg(states)
        .arg(PathText(folder), Reason(why));
}

QString SettingsUnwrittenMessage(const std::filesystem::path& file, std::error_code why) {
    return QStringLiteral("設定を書き込めませんでした。\n%1\n理由: %2")
        .arg(PathText(file), Reason(why));
}

// Each text is separated by a blank line. An empty list still yields the question, preceded by two
// line breaks, because join returns an empty string.
QString CloseLosingMessage(const QStringList& unwritten) {
    return unwritten.join(QStringLiteral("\n\n")) +
           QStringLiteral(
               "\n\nこのまま終了すると、書き込めなかったものは失われます。終了しますか？");
}

QString NoLastClosedMessage() {
    return QStringLiteral(
        "前回終了時のテキストはありません（または、ほかのウィンドウが開いています）。");
}

QString CannotOpenMessage(const QString& path) {
    return QStringLiteral(
               "「%1」を開けませんでした。\n"
               "開くためのプログラムが見つかりません。手動で開いてください。")
        .arg(path);
}

QString CannotWriteFolderMessage(const QString& folder) {
    return QStringLiteral(
               "フォルダー「%1」を作成または書き込みできません。\n"
               "履歴、バックアップまたは設定は保存されません。")
        .arg(folder);
}

// The exception is rethrown only to classify it. bad_alloc must be caught before std::exception,
// which it derives from, to get the fixed out-of-memory wording.
QString CommandFailedMessage(const std::exception_ptr& failure) {
    QString what;
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        what = QStringLiteral("メモリが足りません。");
    } catch (const std::exception& error) {
        // The what() text of other standard exceptions is decoded as local 8-bit.
        what = QString::fromLocal8Bit(error.what());
    } catch (...) {
        what = QStringLiteral("不明なエラーです。");
    }
    return QStringLiteral("処理を完了できませんでした。\n%1\nテキストと履歴は実行前のままです。")
        .arg(what);
}

QString CannotReadFileMessage(const QString& path) {
    return QStringLiteral("ファイル「%1」を読み込めませんでした。").arg(path);
}

// The error's system message is used directly here, not Reason, so the owner-mismatch wording does
// not appear.
QString CannotSaveFileMessage(const QString& path, std::error_code why) {
    return QStringLiteral("ファイル「%1」に保存できませんでした（%2）。\nファイルは元のままです。")
        .arg(path, QString::fromLocal8Bit(why.message()));
}

// The change time is shown as year/month/day and 24-hour time with seconds. The text explains both
// choices: overwrite loses the other program's changes, and reload keeps this text reachable by
// undo.
QString FileChangedOnDiskQuestion(const QString& path, const QDateTime& changed) {
    return QStringLiteral(
               "ファイル「%1」は、開いた後にほかのプログラムで変更されています（%2）。\n"
               "上書き: このテキストで置き換えます（ほかのプログラムの変更は失われます）。\n"
               "読み直し: ファイルの今の内容を開きます（このテキストは「元に戻す」で戻せます）。")
        .arg(path, changed.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
}

// Lists at most kShown characters with their line numbers, then counts the rest. With 25 unfit
// characters, 20 lines are listed, followed by a line counting the other 5.
QString UnfitCharactersMessage(const std::vector<files::Unfit>& unfit,
                               files::FileEncoding encoding) {
    // A text of thousands of emoji names the first ones; the rest are as many more.
    constexpr std::size_t kShown = 20;
    QString list;
    for (std::size_t i = 0; i < unfit.size() && i < kShown; ++i) {
        list += QString::fromStdString(cp932::DescribeForMessage(unfit[i].character)) +
                QStringLiteral(" %1 行目\n").arg(unfit[i].line);
    }
    if (unfit.size() > kShown) list += QStringLiteral("ほか %1 文字\n").arg(unfit.size() - kShown);
    // The name is a string_view, so it is passed with its size rather than relying on a
    // terminating zero.
    const std::string_view name = files::EncodingName(encoding);
    return QStringLiteral("次の文字は %1 で保存できないため、保存しませんでした。\n")
               .arg(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))) +
           list + QStringLiteral("\n文字コードを選んで名前を付けて保存しますか？");
}

// The file name is quoted inside Japanese brackets.
QString SaveChangesQuestion(const QString& fileName) {
    return QStringLiteral("「%1」への変更を保存しますか？").arg(fileName);
}

QString SaveReplyQuestion() { return QStringLiteral("書きかけの返信を保存しますか？"); }

}  // namespace tabiro
