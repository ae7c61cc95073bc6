#include "app/window_messages.h"

#include <new>

namespace tabiro {

QString BackupFailedMessage(const std::filesystem::path& file, std::error_code why) {
    return QStringLiteral(
               "バックアップを書き込めませんでした。\n%1\n理由: %2\n"
               "テキストはそのまま残っています。")
        .arg(QString::fromStdString(file.string()), QString::fromLocal8Bit(why.message()));
}

QString KeptAsUtf8Message(const cp932::Unencodable& bad, const std::filesystem::path& file) {
    return QString::fromStdString(cp932::DescribeForMessage(bad.codePoint)) +
           QStringLiteral(
               " ほか、Shift_JIS にない文字がこの文書で扱える数を超えたため、"
               "テキストを履歴に残せませんでした。\n"
               "テキストは UTF-8 で次のファイルに保存しました。\n%1")
               .arg(QString::fromStdString(file.string()));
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
