#include "cli/filter.h"

#include <variant>

#include "cli/commands.h"
#include "cli/localized.h"
#include "cli/options.h"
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
    "input is Shift_JIS and no --sel is given (the byte commands that take the bytes as they\n"
    "are, in any encoding); the others read the whole text:\n",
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
    "\n次のコマンドは、入力が Shift_JIS で --sel がなければ、入力の大きさによらず一定の\n"
    "メモリで少しずつ処理します（バイトをそのまま扱うコマンドはどの文字コードでも）。\n"
    "ほかはテキスト全体を読みます:\n"};
constexpr Localized kHelpPiecesNote{
    "(replace only when its search text holds no line break, halfwidth not with --iso;\n"
    "to-eucjp and from-eucjp hold their output until a byte tells the input's encoding)\n",
    "（replace は検索文字列に改行がないときだけ、halfwidth は --iso なしのときだけ。\n"
    "to-eucjp と from-eucjp は入力の文字コードがわかるまで出力を待ちます）\n"};

std::string UsageText(bool japanese) {
    std::string text = Say(kHelpIntro, japanese);
    for (const CommandEntry& entry : Commands()) text += "  " + std::string(entry.synopsis) + "\n";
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

FilterResult UsageError(const std::string& message, bool japanese) {
    return {2, {}, "tabiro-text: " + message + "\n" + Say(say::kUsageLine, japanese) + "\n"};
}

std::string CodePoint(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return code;
}

FilterResult CannotConvert(const cp932::Unencodable& bad, bool japanese) {
    return {
        1,
        {},
        "tabiro-text: " +
            Say(say::kNoUserDefinedCode, japanese,
                {CodePoint(bad.codePoint), std::to_string(bad.line), std::to_string(bad.column)}) +
            "\n"};
}

// "U+1F600 at line 2, U+20BB7 at line 3".
template <typename Found>
std::string ListAtLines(const std::vector<Found>& found, bool japanese) {
    std::string list;
    for (const Found& f : found) {
        if (!list.empty()) list += ", ";
        list += Say(say::kAtLine, japanese, {CodePoint(f.character), std::to_string(f.line)});
    }
    return list;
}

// A command that reads bytes as bytes, given characters beyond the code page: all of them.
FilterResult RefuseForeign(const std::vector<cp932::ForeignChars::Found>& found, bool japanese) {
    return {1,
            {},
            "tabiro-text: " + Say(say::kNoShiftJisForm, japanese, {ListAtLines(found, japanese)}) +
                "\n"};
}

std::string NameOf(files::FileEncoding encoding) {
    return std::string(files::EncodingName(encoding));
}

// Text in `encoding` to Shift_JIS; a character beyond the code page takes a user-defined code
// from `foreign`. `error` is set when the bytes are not in that encoding.
cp932::Encoded ToShiftJis(std::string_view bytes, files::FileEncoding encoding,
                          cp932::ForeignChars& foreign, bool japanese, std::string& error) {
    std::optional<std::u16string> text;
    if (encoding == files::FileEncoding::Utf8) {
        std::size_t bad = 0;
        text = utf8::ToUtf16(bytes, &bad);
        if (!text) {
            error = "tabiro-text: " +
                    Say(say::kNotInEncoding, japanese, {"UTF-8", std::to_string(bad + 1)}) + "\n";
        }
    } else {
        text = files::DecodeAs(bytes, encoding);
        if (!text) {
            error =
                "tabiro-text: " + Say(say::kNotInEncodingAnywhere, japanese, {NameOf(encoding)}) +
                "\n";
        }
    }
    if (!text) return {};
    return cp932::Encode(*text, cp932::LineBreaks::AsIs, &foreign);
}

// Shift_JIS to text in `encoding`; nullopt after setting `error` when it cannot hold a character.
std::optional<std::string> FromShiftJis(std::string_view sjis, files::FileEncoding encoding,
                                        const cp932::ForeignChars* foreign, bool japanese,
                                        std::string& error) {
    const std::u16string text = cp932::Decode(sjis, cp932::LineBreaks::AsIs, foreign);
    if (encoding == files::FileEncoding::Utf8) return utf8::FromUtf16(text);
    files::EncodedText encoded = files::EncodeText(text, {encoding, files::LineEnd::Lf, false});
    if (!encoded.unfit.empty()) {
        error = "tabiro-text: " +
                Say(say::kNotInOutputEncoding, japanese,
                    {NameOf(encoding), ListAtLines(encoded.unfit, japanese)}) +
                "\n";
        return std::nullopt;
    }
    return std::move(encoded.bytes);
}

// With --utf8, a text that breaks its lines with LF alone is a Unix text: its lines are given
// CR LF for the command and LF again afterwards.
bool UsesBareLineFeeds(std::string_view text) {
    return text.find('\n') != std::string_view::npos && text.find("\r\n") == std::string_view::npos;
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
        return UsageError(
            Say(say::kArgumentCount, ja, {entry->synopsis, std::to_string(entry->argumentCount)}),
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
        cp932::Encoded encoded =
            ToShiftJis(arg, files::FileEncoding::Utf8, prepared.foreign, ja, error);
        if (!error.empty()) return FilterResult{1, {}, error};
        if (encoded.error) return CannotConvert(*encoded.error, ja);
        // The esc boxes apply to a command's fields; charcount's --esc is about the text.
        const bool expand = inv->esc && entry->argumentCount > 0;
        prepared.arguments.push_back(expand ? ExpandEscapes(encoded.bytes)
                                            : std::move(encoded.bytes));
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

// Whether the prepared command may run on pieces of the input.
bool RunsInPieces(const Prepared& p) {
    if (!p.entry->pieces || p.convertInput || p.convertOutput || p.inv.selection) return false;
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
    return [&entry, &arguments, &options, any = false](std::string_view piece, bool last) mutable {
        if (last && piece.empty() && any) return CommandOutcome{};
        any = true;
        return entry.run(CommandInput{piece, arguments, options});
    };
}

FilterResult Unreadable(bool japanese) {
    return {1, {}, "tabiro-text: " + Say(say::kCannotReadInput, japanese) + "\n"};
}

FilterResult Finish(const CommandOutcome& outcome, bool japanese) {
    if (outcome.usageError) return UsageError(*outcome.usageError, japanese);
    return {1, {}, "tabiro-text: " + *outcome.refusal + "\n"};
}

FilterResult RunPrepared(Prepared& p, std::string_view input) {
    const CommandEntry* entry = p.entry;
    std::string error;

    std::string converted;  // the input in Shift_JIS with CR LF, when it came otherwise
    std::string_view text = input;
    bool unixLines = false;
    if (p.convertInput) {
        cp932::Encoded encoded = ToShiftJis(input, p.encoding, p.foreign, p.japanese, error);
        if (!error.empty()) return {1, {}, error};
        if (encoded.error) return CannotConvert(*encoded.error, p.japanese);
        unixLines = UsesBareLineFeeds(encoded.bytes);
        converted =
            unixLines ? ReplaceAllText(encoded.bytes, "\n", "\r\n") : std::move(encoded.bytes);
        text = converted;
    }

    if (entry->needsRealBytes) {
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
    if (!out) return {1, {}, error};
    return {outcome.exitStatus, std::move(*out), std::move(outcome.notice)};
}

FilterResult StreamPrepared(Prepared& p, const Reader& read, const Writer& write,
                            std::size_t pieceSize) {
    const CommandEntry& entry = *p.entry;
    PieceRunner runner = entry.startPieces ? entry.startPieces(CommandInput{{}, p.arguments, p.inv})
                                           : EachPieceAlone(entry, p.arguments, p.inv);
    // A refusal comes before anything is written: the line commands refuse only for their
    // arguments (the first piece tells), the conversions hold their output until they know.
    std::optional<FilterResult> refused;
    std::string notices;
    const auto run = [&](std::string_view piece, bool last) {
        if (refused) return std::string();
        CommandOutcome result = runner(piece, last);
        if (result.usageError || result.refusal) {
            refused = Finish(result, p.japanese);
            return std::string();
        }
        notices += result.notice;
        return std::move(result.text);
    };
    const StreamOutcome outcome = StreamPieces(read, write, run, *entry.pieces, pieceSize);
    if (refused) return std::move(*refused);
    switch (outcome) {
        case StreamOutcome::Done:
            return FilterResult{0, {}, std::move(notices)};
        case StreamOutcome::ReadFailed:
            return Unreadable(p.japanese);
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
    Prepared* p = std::get_if<Prepared>(&prepared);
    if (p != nullptr && RunsInPieces(*p)) return StreamPrepared(*p, read, write, kPieceSize);
    const std::optional<std::string_view> input = readWhole();
    if (!input) return Unreadable(locale.japanese);
    if (p == nullptr) return std::move(std::get<FilterResult>(prepared));
    return RunPrepared(*p, *input);
}

}  // namespace tabiro::cli
