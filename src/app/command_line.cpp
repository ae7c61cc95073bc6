/*
 * Turns the program's arguments into a ProgramCommandLine before any window exists. A parse
 * failure gives an error text and status 2. Help or version gives text on out and status 0.
 * Otherwise every positional argument is checked and collected as an absolute path. Each message
 * is a pair of English and Japanese UTF-8 literals, and the japanese flag picks one where it is
 * written. A file that is missing, is not a regular file or cannot be read adds a line to err and
 * sets status 1, yet its path is still listed.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace tabiro {
namespace {

// Each message once, in both languages.
struct Message {
    const char* english;
    const char* japanese;
    // Picks the Japanese literal when japaneseText is set and decodes the chosen bytes as UTF-8.
    QString In(bool japaneseText) const {
        return QString::fromUtf8(japaneseText ? japanese : english);
    }
};

constexpr Message kHelp{
    "Usage: tabiro [OPTION]... [FILE]...\n"
    "Opens the text of each FILE in a window of its own, read in the encoding it is written in\n"
    "(UTF-8, Shift_JIS, EUC-JP or ISO-2022-JP) and saved back in it. A received message saved\n"
    "as FILE.eml opens as the start of a reply, its body quoted; a draft a mail client hands\n"
    "over as FILE.eml (no Date, Message-ID or Received) opens as the text it is and is saved\n"
    "back in place. Without a FILE, an empty window.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n",
    "使い方: tabiro [オプション]... [ファイル]...\n"
    "ファイルのテキストをそれぞれのウィンドウで開きます。文字コード（UTF-8、Shift_JIS、EUC-JP、\n"
    "ISO-2022-JP）は読み込み時に判別し、保存時も同じ文字コードで書き戻します。ファイルを\n"
    "指定しなければ空のウィンドウを開きます。受け取ったメールを保存したファイル（.eml）は、\n"
    "本文を引用した返信の書き出しとして開きます。メールソフトが編集用に渡す下書き（Date、\n"
    "Message-ID、Received のない .eml）は、そのままのテキストとして開き、同じ場所に保存します。\n"
    "\n"
    "オプション:\n"
    "  -h, --help     この説明を表示して終了する\n"
    "  -v, --version  バージョンを表示して終了する\n"};
// %1 is the option with its dashes put back, and the help hint is appended after it.
constexpr Message kUnknownOption{"tabiro: unknown option '%1'\n",
                                 "tabiro: 不明なオプションです: '%1'\n"};
constexpr Message kSeeHelp{"Try 'tabiro --help' for more information.\n",
                           "詳しくは 'tabiro --help' を実行してください。\n"};
// %1 is the path as given, %2 one of the three reasons below in the same language.
constexpr Message kCannotRead{"tabiro: cannot read '%1': %2\n",
                              "tabiro: '%1' を読み込めません: %2\n"};
constexpr Message kNoSuchFile{"no such file", "ファイルがありません"};
constexpr Message kNotAFile{"not a file", "ファイルではありません"};
constexpr Message kNotReadable{"permission denied", "読み取りの権限がありません"};

}  // namespace

ProgramCommandLine ParseProgramCommandLine(const QStringList& arguments, bool japanese) {
    ProgramCommandLine line;
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, {});
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, {});
    parser.addOption(help);
    parser.addOption(version);
    // A single dash followed by several letters, such as -help, is read as one long option, not as
    // the flags h, e, l and p.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The parser expects a program name first, so one is put ahead of the arguments.
    if (!parser.parse(QStringList{QStringLiteral("tabiro")} + arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // The parser reports unknown names without dashes. A one-letter name gets one dash back
        // and a longer one two, so x is shown as -x and xyz as --xyz. With no unknown name
        // recorded, the message names the first argument.
        const QString name = unknown.isEmpty()
                                 ? arguments.value(0)
                                 : (unknown.front().size() == 1 ? "-" : "--") + unknown.front();
        line.err = kUnknownOption.In(japanese).arg(name) + kSeeHelp.In(japanese);
        line.exitStatus = 2;
        return line;
    }
    // Help is checked before version, so asking for both prints only the help.
    if (parser.isSet(help)) {
        line.out = kHelp.In(japanese);
        line.exitStatus = 0;
        return line;
    }
    if (parser.isSet(version)) {
        line.out = QStringLiteral("tabiro " TABIRO_VERSION "\n");
        line.exitStatus = 0;
        return line;
    }
    for (const QString& file : parser.positionalArguments()) {
        const QFileInfo info(file);
        // The first failing check decides the reason: a missing path is reported as missing, and a
        // directory as not a file.
        const Message* problem = !info.exists()       ? &kNoSuchFile
                                 : !info.isFile()     ? &kNotAFile
                                 : !info.isReadable() ? &kNotReadable
                                                      : nullptr;
        if (problem != nullptr) {
            line.err += kCannotRead.In(japanese).arg(file, problem->In(japanese));
            line.exitStatus = 1;
        }
        // Added even when a check failed, so files keeps the order given.
        line.files << info.absoluteFilePath();
    }
    return line;
}

}  // namespace tabiro
