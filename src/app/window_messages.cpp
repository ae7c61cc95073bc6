#include "app/window_messages.h"

#include <new>

namespace tabiro {

QString BackupFailedMessage(const std::filesystem::path& file, std::error_code why) {
    return QStringLiteral(
               "バックアップを書き込めませんでした。\n%1\n理由: %2\n"
               "テキストはそのまま残っています。")
        .arg(QString::fromStdString(file.string()), QString::fromLocal8Bit(why.message()));
}

namespace {
QString PathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}
QString Reason(std::error_code why) { return QString::fromLocal8Bit(why.message()); }
}  // namespace

QString HistoryWriteFailedMessage(const std::filesystem::path& folder, std::error_code why) {
    return QStringLiteral(
               "履歴を書き込めませんでした。\n%1\n理由: %2\n"
               "書けなかった状態はメモリーに残してあり、元に戻す・やり直しで使えます。"
               "書き込めるようになれば、次の変更か終了のときに書き込みます。")
        .arg(PathText(folder), Reason(why));
}

QString HistoryInMemoryMessage(const std::filesystem::path& root) {
    return QStringLiteral(
               "履歴のフォルダーを作成または確保できません。\n%1\n"
               "このウィンドウの履歴はメモリーだけに置かれ、ディスクには残りません。"
               "ほかのウィンドウの履歴には触れません。")
        .arg(PathText(root));
}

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

QString CommandFailedMessage(const std::exception_ptr& failure) {
    QString what;
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        what = QStringLiteral("メモリが足りません。");
    } catch (const std::exception& error) {
        what = QString::fromLocal8Bit(error.what());
    } catch (...) {
        what = QStringLiteral("不明なエラーです。");
    }
    return QStringLiteral("処理を完了できませんでした。\n%1\nテキストと履歴は実行前のままです。")
        .arg(what);
}

}  // namespace tabiro
