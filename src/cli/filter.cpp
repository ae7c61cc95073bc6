#include "cli/filter.h"

#include <cerrno>
#include <cstring>
#include <variant>

#include "cli/commands.h"
#include "cli/localized.h"
#include "cli/options.h"
#include "cli/synopsis.h"
#include "cli/text_edges.h"
#include "cli/utf8_pieces.h"
#include "files/text_file.h"
#include "text/cp932.h"
#include "text/sjis.h"
#include "text/utf8.h"

namespace tabiro::cli {
namespace {

constexpr Localized kHelpIntro{
    "usage: tabiro-text COMMAND [ARGUMENTS] [OPTIONS] < input > output\n"
    "Reads a whole text on standard input, applies one command and writes the result on\n"
    "standard output. The text is in the locale's encoding (UTF-8 under a UTF-8 locale such\n"
    "as ja_JP.UTF-8; Shift_JIS under the C and POSIX locales), or as an option says.\n\n"
    "Commands:\n",
    "使い方: tabiro-text コマンド [引数] [オプション] < 入力 > 出力\n"
    "標準入力のテキスト全体にコマンドを一つ適用し、結果を標準出力に書きます。テキストの\n"
    "文字コードはロケールに従います（ja_JP.UTF-8 など UTF-8 のロケールでは UTF-8、C と\n"
    "POSIX のロケールでは Shift_JIS）。オプションで変えられます。\n\n"
    "コマンド:\n"};
constexpr Localized kHelpOptions{
    "\nOptions:\n"
    "  --utf8         read and write UTF-8 (LF line ends are kept)\n"
    "  --sjis         read and write Shift_JIS (code page 932)\n"
    "  --encoding NAME  read and write UTF-8, Shift_JIS, EUC-JP or ISO-2022-JP\n"
    "  --no-blank     leave the blank-line option unchecked\n"
    "  --esc          expand \\a \\b \\f \\v \\r \\n \\t in the arguments\n"
    "  --ignore-case  search without regard to the case of letters\n"
    "  --sel START:LEN  the selection, in bytes of the Shift_JIS text (CR LF counts two)\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "  --             end of options\n"
    "\nThe byte commands work on the input's own bytes unless it is Shift_JIS:\n"
    "base64-encode, base64-decode, url-encode, url-decode, tag-url-encode and guess take and\n"
    "give the bytes as they are (base64-encode of a UTF-8 file gives what base64 -w0 gives;\n"
    "give --sjis for the Shift_JIS form); to-eucjp writes EUC-JP bytes of the text, from-eucjp\n"
    "reads EUC-JP bytes and writes the text.\n"
    "\nThese run piece by piece, in memory of a fixed size whatever the input's, when the\n"
    "input is Shift_JIS or UTF-8 and no --sel is given (the byte commands that take the bytes\n"
    "as they are, in any encoding); the others read the whole text:\n",
    "\nオプション:\n"
    "  --utf8         UTF-8 で読み書きする（LF の改行はそのまま）\n"
    "  --sjis         Shift_JIS（コードページ 932）で読み書きする\n"
    "  --encoding 名前  UTF-8、Shift_JIS、EUC-JP、ISO-2022-JP のどれかで読み書きする\n"
    "  --no-blank     空行のオプションを外す\n"
    "  --esc          引数の \\a \\b \\f \\v \\r \\n \\t を展開する\n"
    "  --ignore-case  英字の大文字と小文字を区別せずに探す\n"
    "  --sel 開始:長さ  選択範囲（Shift_JIS のテキストのバイト数、CR LF は 2）\n"
    "  --help         この説明を表示する\n"
    "  --version      バージョンを表示する\n"
    "  --             オプションの終わり\n"
    "\nバイトを扱うコマンドは、入力が Shift_JIS でなければ入力のバイトそのものを扱います:\n"
    "base64-encode、base64-decode、url-encode、url-decode、tag-url-encode、guess はバイトを\n"
    "そのまま読み書きします（UTF-8 のファイルの base64-encode は base64 -w0 と同じ結果。\n"
    "Shift_JIS の形には --sjis を指定）。to-eucjp はテキストを EUC-JP のバイトで書き、\n"
    "from-eucjp は EUC-JP のバイトを読んでテキストを書きます。\n"
    "\n次のコマンドは、入力が Shift_JIS か UTF-8 で --sel がなければ、入力の大きさによらず一定の\n"
    "メモリで少しずつ処理します（バイトをそのまま扱うコマンドはどの文字コードでも）。\n"
    "ほかはテキスト全体を読みます:\n"};
constexpr Localized kHelpPiecesNote{
    "(replace only when its search text holds no line break, halfwidth not with --iso;\n"
    "to-eucjp and from-eucjp hold their output until a byte tells the input's encoding,\n"
    "and read the whole text when the text is UTF-8)\n",
    "（replace は検索文字列に改行がないときだけ、halfwidth は --iso なしのときだけ。\n"
    "to-eucjp と from-eucjp は入力の文字コードがわかるまで出力を待ち、テキストが UTF-8 なら\n"
    "全体を読みます）\n"};

std::string UsageText(bool japanese) {
    std::string text = Say(kHelpIntro, japanese);
    for (const CommandEntry& entry : Commands()) text += "  " + Synopsis(entry, japanese) + "\n";
    text += Say(kHelpOptions, japanese);
    std::string line = " ";
    for (const CommandEntry& entry : Commands()) {
        if (!entry.pieces) continue;
        if (line.size() + entry.name.size() + 1 > 78) {
            text += line + "\n";
            line = " ";
        }
        line += " " + std::string(entry.name);
    }
    return text + line + "\n" + Say(kHelpPiecesNote, japanese);
}

// A failure told on standard error, with exit status 1.
FilterResult Failed(const std::string& message) {
    return {1, {}, "tabiro-text: " + message + "\n"};
}

FilterResult UsageError(const std::string& message, bool japanese) {
    return {2, {}, "tabiro-text: " + message + "\n" + Say(say::kUsageLine, japanese) + "\n"};
}

// A command that reads bytes as bytes, given characters beyond the code page: all of them.
FilterResult RefuseForeign(const std::vector<cp932::ForeignChars::Found>& found, bool japanese) {
    return {1,
            {},
            "tabiro-text: " + Say(say::kNoShiftJisForm, japanese, {ListAtLines(found, japanese)}) +
                "\n"};
}

}  // namespace

namespace {

// What a byte command reads and writes when the text is in another encoding than Shift_JIS:
// its bytes as they are (as base64 and the like do), or the text made Shift_JIS for it. The
// other commands work on the text on both sides.
struct ByteSides {
    std::string_view command;
    bool inputAsBytes;
    bool outputAsBytes;
};
constexpr ByteSides kByteSides[] = {
    {"base64-encode", true, true},  {"base64-decode", true, true},
    {"url-encode", true, true},     {"url-decode", true, true},
    {"tag-url-encode", true, true}, {"guess", true, true},
    {"to-eucjp", false, true},      {"from-eucjp", true, false},
    {"reply-start", true, false},  // a message's bytes, in whatever charsets it declares
};

// A command line checked and its arguments in Shift_JIS, ready to run.
struct Prepared {
    Invocation inv;
    const CommandEntry* entry = nullptr;
    std::vector<std::string> arguments;
    // One table for the input and the arguments, so a character in both takes the same code.
    cp932::ForeignChars foreign;
    files::FileEncoding encoding = files::FileEncoding::ShiftJis;
    bool japanese = false;
    // Whether the input is converted to Shift_JIS for the command, and its output back.
    bool convertInput = false;
    bool convertOutput = false;
};

// The prepared command, or what to answer instead (help, version, wrong usage).
std::variant<Prepared, FilterResult> Prepare(const std::vector<std::string>& args,
                                             const FilterLocale& locale) {
    const bool ja = locale.japanese;
    std::string error;
    std::optional<Invocation> inv = ParseArguments(args, error, ja);
    if (!inv) return UsageError(error, ja);
    if (inv->help) return FilterResult{0, UsageText(ja), {}};
    if (inv->version) return FilterResult{0, "tabiro-text " TABIRO_VERSION "\n", {}};
    if (inv->command.empty()) return UsageError(Say(say::kNoCommand, ja), ja);

    Prepared prepared;
    prepared.japanese = ja;
    prepared.entry = FindCommand(inv->command);
    const CommandEntry* entry = prepared.entry;
    if (entry == nullptr) return UsageError(Say(say::kUnknownCommand, ja, {inv->command}), ja);
    if (inv->arguments.size() != entry->argumentCount) {
        return UsageError(Say(say::kArgumentCount, ja,
                              {Synopsis(*entry, ja), std::to_string(entry->argumentCount)}),
                          ja);
    }
    for (const std::string& option : inv->given) {
        const bool encodingOption =
            option == "--utf8" || option == "--sjis" || option == "--encoding";
        if (!encodingOption && !entry->options.contains(option)) {
            return UsageError(Say(say::kOptionNotTaken, ja, {inv->command, option}), ja);
        }
    }
    for (const std::string& arg : inv->arguments) {
        std::optional<std::string> encoded =
            ToShiftJis(arg, files::FileEncoding::Utf8, prepared.foreign, ja, error);
        if (!encoded) return Failed(error);
        // The esc boxes apply to a command's fields; charcount's --esc is about the text.
        const bool expand = inv->esc && entry->argumentCount > 0;
        prepared.arguments.push_back(expand ? ExpandEscapes(*encoded) : std::move(*encoded));
    }
    prepared.encoding = inv->encoding.value_or(locale.encoding);
    if (prepared.encoding != files::FileEncoding::ShiftJis) {
        prepared.convertInput = prepared.convertOutput = true;
        for (const ByteSides& sides : kByteSides) {
            if (sides.command != entry->name) continue;
            prepared.convertInput = !sides.inputAsBytes;
            prepared.convertOutput = !sides.outputAsBytes;
        }
    }
    prepared.inv = std::move(*inv);
    return prepared;
}

// Whether the prepared line command takes UTF-8 made Shift_JIS piece by piece.
bool LinesFromUtf8(const Prepared& p) {
    return p.encoding == files::FileEncoding::Utf8 && p.convertInput && p.convertOutput &&
           !p.entry->needsRealBytes &&
           (p.entry->pieces == PieceEnd::AfterLineBreak || p.entry->pieces == PieceEnd::AfterLf);
}

// Whether the prepared command may run on pieces of the input.
bool RunsInPieces(const Prepared& p) {
    if (!p.entry->pieces || p.inv.selection) return false;
    if ((p.convertInput || p.convertOutput) && !LinesFromUtf8(p)) return false;
    // Characters beyond the code page in the arguments: a command reading bytes refuses the
    // text as a whole.
    if (p.entry->needsRealBytes && !p.foreign.empty()) return false;
    // A search text with a line break may match across two lines.
    for (const std::string& arg : p.arguments) {
        if (arg.find_first_of("\r\n") != std::string::npos) return false;
    }
    return !p.inv.given.contains("--iso");  // the ISO name is made of the whole text
}

// A command whose pieces are texts of their own. The empty final piece of an input that had
// others adds nothing.
PieceRunner EachPieceAlone(const CommandEntry& entry, const std::vector<std::string>& arguments,
                           const Invocation& options) {
    return [&entry, &arguments, &options, any = false](std::string_view piece, bool last,
                                                       const Writer&) mutable {
        if (last && piece.empty() && any) return CommandOutcome{};
        any = true;
        return entry.run(CommandInput{piece, arguments, options});
    };
}

// `error`: the errno of the read that failed, 0 when the reader did not say.
FilterResult Unreadable(bool japanese, int error) {
    const std::string message =
        error == 0 ? Say(say::kCannotReadInput, japanese)
                   : Say(say::kCannotReadInputBecause, japanese, {std::strerror(error)});
    return {1, {}, "tabiro-text: " + message + "\n"};
}

FilterResult Finish(const CommandOutcome& outcome, bool japanese) {
    if (outcome.usageError) return UsageError(*outcome.usageError, japanese);
    return {1, {}, "tabiro-text: " + *outcome.refusal + "\n"};
}

// A command's own usage error (a --depth out of range, an hour past 23) comes from its
// arguments alone, so the command run on an empty text tells it.
std::optional<FilterResult> ArgumentError(const Prepared& p) {
    const CommandOutcome tried = p.entry->run(CommandInput{{}, p.arguments, p.inv});
    if (!tried.usageError) return std::nullopt;
    return Finish(tried, p.japanese);
}

FilterResult RunPrepared(Prepared& p, std::string_view input) {
    const CommandEntry* entry = p.entry;
    std::string error;

    std::string converted;  // the input in Shift_JIS with CR LF, when it came otherwise
    std::string_view text = input;
    bool unixLines = false;
    if (p.convertInput) {
        std::optional<std::string> encoded =
            ToShiftJis(input, p.encoding, p.foreign, p.japanese, error);
        if (!encoded) return Failed(error);
        unixLines = EndsLinesInLf(*encoded);
        converted = unixLines ? ReplaceAllText(*encoded, "\n", "\r\n") : std::move(*encoded);
        text = converted;
    }

    if (entry->needsRealBytes) {
        // Bytes of a Japanese encoding: variants take the code page's form.
        if (p.convertInput) text = converted = cp932::FoldVariants(converted, p.foreign);
        if (auto found = p.foreign.FindIn(text); !found.empty()) {
            return RefuseForeign(found, p.japanese);
        }
    }
    CommandOutcome outcome = entry->run(
        CommandInput{text, std::move(p.arguments), p.inv, p.convertOutput ? &p.foreign : nullptr});
    if (outcome.usageError || outcome.refusal) return Finish(outcome, p.japanese);
    if (entry->printsNumber) {
        return {outcome.exitStatus, std::move(outcome.text), std::move(outcome.notice)};
    }
    // The command's output is Shift_JIS or EUC-JP bytes, whose line ends are single bytes.
    if (unixLines) outcome.text = ReplaceAllText(outcome.text, "\r\n", "\n");
    if (!p.convertOutput) {
        return {outcome.exitStatus, std::move(outcome.text), std::move(outcome.notice)};
    }
    std::optional<std::string> out =
        FromShiftJis(outcome.text, p.encoding, &p.foreign, p.japanese, error);
    if (!out) return Failed(error);
    return {outcome.exitStatus, std::move(*out), std::move(outcome.notice)};
}

FilterResult StreamPrepared(Prepared& p, const Reader& read, const Writer& write,
                            std::size_t pieceSize) {
    const CommandEntry& entry = *p.entry;
    // A line held aside takes a few pieces of memory at most.
    const CommandInput start{{}, p.arguments, p.inv, nullptr, 4 * pieceSize};
    PieceRunner runner =
        entry.startPieces ? entry.startPieces(start) : EachPieceAlone(entry, p.arguments, p.inv);
    PieceEnd end = *entry.pieces;
    if (LinesFromUtf8(p)) {
        runner = Utf8LinePieces(std::move(runner), end, p.foreign, p.japanese);
        end = PieceEnd::AfterLf;  // a text of LF alone is read in pieces too
    }
    // A refusal comes before anything is written: the line commands refuse only for their
    // arguments (the first piece tells), the conversions hold their output until they know.
    std::optional<FilterResult> refused;
    std::string notices;
    const auto run = [&](std::string_view piece, bool last, const Writer& emit) {
        if (refused) return std::string();
        CommandOutcome result = runner(piece, last, emit);
        if (result.usageError || result.refusal) {
            refused = Finish(result, p.japanese);
            return std::string();
        }
        notices += result.notice;
        return std::move(result.text);
    };
    int readError = 0;
    const Reader reading = [&](char* buffer, std::size_t capacity) {
        errno = 0;
        const std::ptrdiff_t n = read(buffer, capacity);
        if (n < 0) readError = errno;
        return n;
    };
    const StreamOutcome outcome = StreamPieces(reading, write, run, end, pieceSize);
    if (refused) return std::move(*refused);
    switch (outcome) {
        case StreamOutcome::Done:
            return FilterResult{0, {}, std::move(notices)};
        case StreamOutcome::ReadFailed:
            return Unreadable(p.japanese, readError);
        case StreamOutcome::WriteFailed:
            return FilterResult{1, {}, {}};  // the writer has said why
    }
    return FilterResult{};
}

}  // namespace

FilterResult RunFilter(const std::vector<std::string>& args, std::string_view input,
                       const FilterLocale& locale) {
    std::variant<Prepared, FilterResult> prepared = Prepare(args, locale);
    if (auto* answer = std::get_if<FilterResult>(&prepared)) return std::move(*answer);
    return RunPrepared(std::get<Prepared>(prepared), input);
}

std::optional<FilterResult> StreamFilter(const std::vector<std::string>& args, const Reader& read,
                                         const Writer& write, std::size_t pieceSize,
                                         const FilterLocale& locale) {
    std::variant<Prepared, FilterResult> prepared = Prepare(args, locale);
    Prepared* p = std::get_if<Prepared>(&prepared);
    if (p == nullptr || !RunsInPieces(*p)) return std::nullopt;
    return StreamPrepared(*p, read, write, pieceSize);
}

FilterResult RunFilterOnStreams(const std::vector<std::string>& args, const Reader& read,
                                const Writer& write, const WholeReader& readWhole,
                                const FilterLocale& locale) {
    std::variant<Prepared, FilterResult> prepared = Prepare(args, locale);
    // A wrong command line is told before anything is read: the input may never end.
    if (auto* answer = std::get_if<FilterResult>(&prepared)) return std::move(*answer);
    Prepared& p = std::get<Prepared>(prepared);
    if (RunsInPieces(p)) return StreamPrepared(p, read, write, kPieceSize);
    if (std::optional<FilterResult> wrong = ArgumentError(p)) return std::move(*wrong);
    errno = 0;
    const std::optional<std::string_view> input = readWhole();
    if (!input) return Unreadable(locale.japanese, errno);
    return RunPrepared(p, *input);
}

}  // namespace tabiro::cli
