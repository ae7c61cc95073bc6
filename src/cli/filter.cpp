#include "cli/filter.h"

#include <variant>

#include "cli/commands.h"
#include "cli/options.h"
#include "text/cp932.h"
#include "text/sjis.h"
#include "text/utf8.h"

namespace tabiro::cli {
namespace {

std::string UsageText() {
    std::string text =
        "usage: tabiro-text COMMAND [ARGUMENTS] [OPTIONS] < input > output\n"
        "Reads a whole text (Shift_JIS, CR LF) on standard input, applies one command and\n"
        "writes the result on standard output.\n\n"
        "Commands:\n";
    for (const CommandEntry& entry : Commands()) text += "  " + std::string(entry.synopsis) + "\n";
    text +=
        "\nOptions:\n"
        "  --utf8         read and write UTF-8 instead of Shift_JIS (LF line ends are kept)\n"
        "  --no-blank     leave the blank-line option unchecked\n"
        "  --esc          expand \\a \\b \\f \\v \\r \\n \\t in the arguments\n"
        "  --ignore-case  search without regard to the case of letters\n"
        "  --sel START:LEN  the selection, in bytes (CR LF counts two)\n"
        "  --help         show this text\n"
        "  --version      show the version\n"
        "  --             end of options\n"
        "\nThese run piece by piece, in memory of a fixed size whatever the input's, when the\n"
        "input is Shift_JIS (no --utf8) and no --sel is given; the others read the whole text:\n";
    std::string line = " ";
    for (const CommandEntry& entry : Commands()) {
        if (!entry.pieces) continue;
        if (line.size() + entry.name.size() + 1 > 78) {
            text += line + "\n";
            line = " ";
        }
        line += " " + std::string(entry.name);
    }
    text += line +
            "\n(replace only when its search text holds no line break, halfwidth not with --iso;\n"
            "to-eucjp and from-eucjp hold their output until a byte tells the input's "
            "encoding)\n";
    return text;
}

FilterResult UsageError(const std::string& message) {
    return {2,
            {},
            "tabiro-text: " + message +
                "\nusage: tabiro-text COMMAND [ARGUMENTS] [OPTIONS] < input > output\n"
                "'tabiro-text --help' lists the commands and options.\n"};
}

std::string CodePoint(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return code;
}

FilterResult CannotConvert(const cp932::Unencodable& bad) {
    return {1,
            {},
            "tabiro-text: " + CodePoint(bad.codePoint) + " at line " + std::to_string(bad.line) +
                ", column " + std::to_string(bad.column) +
                ": no user-defined code of Shift_JIS is left for it\n"};
}

// A command that reads bytes as bytes, given characters beyond the code page: all of them.
FilterResult RefuseForeign(const std::vector<cp932::ForeignChars::Found>& found) {
    std::string list;
    for (const cp932::ForeignChars::Found& f : found) {
        if (!list.empty()) list += ", ";
        list += CodePoint(f.character) + " at line " + std::to_string(f.line);
    }
    return {1, {}, "tabiro-text: no Shift_JIS form for " + list + "\n"};
}

// UTF-8 to Shift_JIS; a character beyond the code page takes a user-defined code from `foreign`.
cp932::Encoded FromUtf8(std::string_view bytes, cp932::ForeignChars& foreign, std::string& error) {
    std::size_t bad = 0;
    std::optional<std::u16string> text = utf8::ToUtf16(bytes, &bad);
    if (!text) {
        error = "tabiro-text: the input is not UTF-8 (byte " + std::to_string(bad + 1) + ")\n";
        return {};
    }
    return cp932::Encode(*text, cp932::LineBreaks::AsIs, &foreign);
}

std::string ToUtf8(std::string_view sjis, const cp932::ForeignChars* foreign = nullptr) {
    return utf8::FromUtf16(cp932::Decode(sjis, cp932::LineBreaks::AsIs, foreign));
}

// With --utf8, a text that breaks its lines with LF alone is a Unix text: its lines are given
// CR LF for the command and LF again afterwards.
bool UsesBareLineFeeds(std::string_view text) {
    return text.find('\n') != std::string_view::npos && text.find("\r\n") == std::string_view::npos;
}

}  // namespace

namespace {

// A command line checked and its arguments in Shift_JIS, ready to run.
struct Prepared {
    Invocation inv;
    const CommandEntry* entry = nullptr;
    std::vector<std::string> arguments;
    // One table for the input and the arguments, so a character in both takes the same code.
    cp932::ForeignChars foreign;
};

// The prepared command, or what to answer instead (help, version, wrong usage).
std::variant<Prepared, FilterResult> Prepare(const std::vector<std::string>& args) {
    std::string error;
    std::optional<Invocation> inv = ParseArguments(args, error);
    if (!inv) return UsageError(error);
    if (inv->help) return FilterResult{0, UsageText(), {}};
    if (inv->version) return FilterResult{0, "tabiro-text " TABIRO_VERSION "\n", {}};
    if (inv->command.empty()) return UsageError("no command given");

    Prepared prepared;
    prepared.entry = FindCommand(inv->command);
    const CommandEntry* entry = prepared.entry;
    if (entry == nullptr) return UsageError("unknown command '" + inv->command + "'");
    if (inv->arguments.size() != entry->argumentCount) {
        return UsageError("'" + std::string(entry->synopsis) + "' takes " +
                          std::to_string(entry->argumentCount) + " argument(s)");
    }
    for (const std::string& option : inv->given) {
        if (option != "--utf8" && !entry->options.contains(option)) {
            return UsageError("'" + inv->command + "' does not take " + option);
        }
    }
    for (const std::string& arg : inv->arguments) {
        cp932::Encoded encoded = FromUtf8(arg, prepared.foreign, error);
        if (!error.empty()) return FilterResult{1, {}, error};
        if (encoded.error) return CannotConvert(*encoded.error);
        // The esc boxes apply to a command's fields; charcount's --esc is about the text.
        const bool expand = inv->esc && entry->argumentCount > 0;
        prepared.arguments.push_back(expand ? ExpandEscapes(encoded.bytes)
                                            : std::move(encoded.bytes));
    }
    prepared.inv = std::move(*inv);
    return prepared;
}

// Whether the prepared command may run on pieces of the input.
bool RunsInPieces(const Prepared& p) {
    if (!p.entry->pieces || p.inv.utf8 || p.inv.selection) return false;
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

const FilterResult kUnreadable{1, {}, "tabiro-text: cannot read standard input\n"};

FilterResult Finish(const CommandOutcome& outcome) {
    if (outcome.usageError) return UsageError(*outcome.usageError);
    return {1, {}, "tabiro-text: " + *outcome.refusal + "\n"};
}

FilterResult RunPrepared(Prepared& p, std::string_view input) {
    const CommandEntry* entry = p.entry;
    std::string error;

    std::string converted;  // the input in Shift_JIS with CR LF, when it came as UTF-8
    std::string_view text = input;
    bool unixLines = false;
    if (p.inv.utf8) {
        cp932::Encoded encoded = FromUtf8(input, p.foreign, error);
        if (!error.empty()) return {1, {}, error};
        if (encoded.error) return CannotConvert(*encoded.error);
        unixLines = UsesBareLineFeeds(encoded.bytes);
        converted =
            unixLines ? ReplaceAllText(encoded.bytes, "\n", "\r\n") : std::move(encoded.bytes);
        text = converted;
    }

    if (entry->needsRealBytes) {
        if (auto found = p.foreign.FindIn(text); !found.empty()) return RefuseForeign(found);
    }
    CommandOutcome outcome = entry->run(CommandInput{text, std::move(p.arguments), p.inv});
    if (outcome.usageError || outcome.refusal) return Finish(outcome);
    if (!p.inv.utf8 || entry->printsNumber) {
        return {outcome.exitStatus, std::move(outcome.text), std::move(outcome.notice)};
    }
    if (unixLines) outcome.text = ReplaceAllText(outcome.text, "\r\n", "\n");
    return {outcome.exitStatus, ToUtf8(outcome.text, &p.foreign), std::move(outcome.notice)};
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
            refused = Finish(result);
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
            return kUnreadable;
        case StreamOutcome::WriteFailed:
            return FilterResult{1, {}, {}};  // the writer has said why
    }
    return FilterResult{};
}

}  // namespace

FilterResult RunFilter(const std::vector<std::string>& args, std::string_view input) {
    std::variant<Prepared, FilterResult> prepared = Prepare(args);
    if (auto* answer = std::get_if<FilterResult>(&prepared)) return std::move(*answer);
    return RunPrepared(std::get<Prepared>(prepared), input);
}

std::optional<FilterResult> StreamFilter(const std::vector<std::string>& args, const Reader& read,
                                         const Writer& write, std::size_t pieceSize) {
    std::variant<Prepared, FilterResult> prepared = Prepare(args);
    Prepared* p = std::get_if<Prepared>(&prepared);
    if (p == nullptr || !RunsInPieces(*p)) return std::nullopt;
    return StreamPrepared(*p, read, write, pieceSize);
}

FilterResult RunFilterOnStreams(const std::vector<std::string>& args, const Reader& read,
                                const Writer& write, const WholeReader& readWhole) {
    std::variant<Prepared, FilterResult> prepared = Prepare(args);
    Prepared* p = std::get_if<Prepared>(&prepared);
    if (p != nullptr && RunsInPieces(*p)) return StreamPrepared(*p, read, write, kPieceSize);
    const std::optional<std::string_view> input = readWhole();
    if (!input) return kUnreadable;
    if (p == nullptr) return std::move(std::get<FilterResult>(prepared));
    return RunPrepared(*p, *input);
}

}  // namespace tabiro::cli
