/*
 * Defines the command-line filter's table of commands and the handlers it names. A handler turns a
 * CommandInput of text, arguments and options into a CommandOutcome carrying output text, a
 * refusal, a usage error, a notice or an exit status. Most handlers check their arguments, then
 * hand the text to one conversion from the commands library. Entries wrapped by InPieces, ByLines
 * or AcrossLf also say where the input may be cut into pieces. Some add a factory for a stateful
 * PieceRunner that carries context from one piece to the next, such as an EUC-JP verdict, a split
 * Base64 group or neighbouring quoted lines. Commands and FindCommand are the only ways out of
 * this file.
 */
#include "cli/commands.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <utility>
#include <variant>

#include "cli/localized.h"
#include "cli/long_lines.h"
#include "cli/reply_start_command.h"
#include "commands/byte_encodings.h"
#include "commands/conditional.h"
#include "commands/counting.h"
#include "commands/extraction.h"
#include "commands/halfwidth.h"
#include "commands/line_deletion.h"
#include "commands/line_edits.h"
#include "commands/mail_safety.h"
#include "commands/masking.h"
#include "commands/messages.h"
#include "commands/phrases.h"
#include "commands/quote.h"
#include "commands/quote_levels.h"
#include "commands/quote_tidy.h"
#include "commands/reflow.h"
#include "commands/replacement.h"
#include "commands/reply_frame.h"
#include "commands/send_check.h"
#include "commands/url_encoding.h"
#include "text/cp932.h"
#include "text/lines.h"
#include "text/sjis.h"

namespace tabiro::cli {
namespace {

// Only the text is set; every other field keeps the value a default-constructed outcome has.
CommandOutcome Done(std::string text) {
    CommandOutcome outcome;
    outcome.text = std::move(text);
    return outcome;
}
// The message is worded in the language chosen by the japanese option. `argument`, such as the
// placeholder name SEARCH of an empty operand, fills its slot.
CommandOutcome Refuse(const Localized& message, const CommandInput& in,
                      std::string_view argument = {}) {
    CommandOutcome outcome;
    outcome.refusal = Say(message, in.options.japanese, {argument});
    return outcome;
}
// Takes a message that is already worded, unlike Refuse.
CommandOutcome UsageError(std::string message) {
    CommandOutcome outcome;
    outcome.usageError = std::move(message);
    return outcome;
}

// Without --sel, the selection reads as start 0 and length 0.
std::size_t SelStart(const CommandInput& in) {
    return in.options.selection ? in.options.selection->start : 0;
}
std::size_t SelLength(const CommandInput& in) {
    return in.options.selection ? in.options.selection->length : 0;
}
// Indexes without a check; each handler reads only positions below the argument count its table
// entry declares.
const std::string& Arg(const CommandInput& in, std::size_t i) { return in.arguments[i]; }

CommandOutcome Quote(const CommandInput& in) {
    return Done(QuoteLines(in.text, in.options.keepBlank));
}
CommandOutcome Unquote(const CommandInput& in) { return Done(UnquoteLines(in.text)); }

CommandOutcome Prefix(const CommandInput& in) {
    return Done(PrefixLines(in.text, Arg(in, 0), in.options.keepBlank));
}
CommandOutcome Suffix(const CommandInput& in) {
    return Done(SuffixLines(in.text, Arg(in, 0), in.options.keepBlank));
}
CommandOutcome Cut(const CommandInput& in) { return Done(CutLinesAt(in.text, Arg(in, 0))); }
CommandOutcome Indent(const CommandInput& in) {
    // --spaces makes the indent unit four spaces instead of one tab.
    return Done(IndentLines(in.text, in.Has("--spaces") ? "    " : "\t", SelStart(in),
                            SelLength(in), in.options.keepBlank));
}
CommandOutcome Outdent(const CommandInput& in) {
    return Done(OutdentLines(in.text, SelStart(in), SelLength(in)));
}
CommandOutcome Double(const CommandInput& in) {
    return Done(DoubleLines(in.text, SelStart(in), SelLength(in)));
}

CommandOutcome Replace(const CommandInput& in) {
    // An empty search string is refused before any replacement is tried.
    if (Arg(in, 0).empty()) return Refuse(say::kNothingToConvert, in, "SEARCH");
    // Escapes are already expanded by the filter when --esc is given.
    return Done(ApplyReplacementRow(in.text, ReplacementRow{Arg(in, 0), Arg(in, 1), false},
                                    ReplaceDirection::Forward, in.options.ignoreCase));
}

CommandOutcome DeleteLines(const CommandInput& in) {
    if (Arg(in, 0).empty()) return Refuse(say::kNothingToConvert, in, "WORD");
    return Done(
        DeleteLinesContaining(in.text, Arg(in, 0), in.options.ignoreCase, in.options.keepBlank));
}
CommandOutcome CutBefore(const CommandInput& in) {
    if (Arg(in, 0).empty()) return Refuse(say::kNothingToConvert, in, "WORD");
    return Done(CutBeforeWord(in.text, Arg(in, 0), in.Has("--drop-word"), in.options.ignoreCase,
                              in.options.keepBlank));
}
CommandOutcome CutAfter(const CommandInput& in) {
    if (Arg(in, 0).empty()) return Refuse(say::kNothingToConvert, in, "WORD");
    return Done(CutAfterWord(in.text, Arg(in, 0), in.Has("--drop-word"), in.options.ignoreCase,
                             in.options.keepBlank));
}
CommandOutcome StripEnd(const CommandInput& in) {
    if (Arg(in, 0).empty()) return Refuse(say::kNothingToConvert, in, "TAIL");
    return Done(StripLineEnds(in.text, Arg(in, 0), in.options.keepBlank));
}

CommandOutcome CondReplace(const CommandInput& in) {
    // Only the condition and the source must be non-empty; either replacement may be empty.
    if (Arg(in, 0).empty()) return Refuse(say::kNothingToSearch, in, "CONDITION");
    if (Arg(in, 1).empty()) return Refuse(say::kNothingToConvert, in, "SOURCE");
    return Done(ConditionalReplace(in.text, Arg(in, 0), Arg(in, 1), Arg(in, 2), Arg(in, 3),
                                   in.options.ignoreCase, in.options.keepBlank));
}

// Prints the count followed by a line break, for example "3\n" for three matches.
CommandOutcome Count(const CommandInput& in) {
    if (Arg(in, 0).empty()) return Refuse(say::kNoTarget, in, "WORD");
    return Done(std::to_string(CountOccurrences(in.text, Arg(in, 0), in.options.ignoreCase)) +
                "\n");
}

CommandOutcome Step(const CommandInput& in) {
    // Empty text is refused before the increment is looked at.
    if (in.text.empty()) return Refuse(say::kEmptyText, in);
    if (Arg(in, 0).empty()) return Refuse(say::kNoIncrement, in, "N");
    // --count-operators reaches StepNumbers as false, and its absence as true.
    return Done(StepNumbers(in.text, ValInt(Arg(in, 0)), !in.Has("--count-operators")));
}

// Keeps the caption up to its first space. A caption "128 ..." prints "128\n", an empty caption
// prints "0", and a caption without a space is printed whole because find returns npos.
CommandOutcome CharCountNumber(const CommandInput& in) {
    const std::string caption = CharCountCaption(in.text, in.options.esc);
    return Done((caption.empty() ? "0" : caption.substr(0, caption.find(' '))) + "\n");
}

CommandOutcome Greeting(const CommandInput& in) {
    const std::string& hourText = Arg(in, 0);
    const std::int32_t hour = ValInt(hourText);
    // The digit test runs after the empty test and rejects signs and any other character, so "-1"
    // and "7a" fail; "24" passes it but fails the range test.
    if (hourText.empty() || hourText.find_first_not_of("0123456789") != std::string::npos ||
        hour > 23) {
        return UsageError(Say(say::kHourRange, in.options.japanese));
    }
    // Goes in at the selection (the start of the text without one), followed by CR LF as with
    // the box "改行" checked.
    const std::size_t start = std::min(SelStart(in), in.text.size());
    const std::size_t length = std::min(SelLength(in), in.text.size() - start);
    std::string out(in.text.substr(0, start));
    out += GreetingForHour(hour) + "\r\n";
    out += in.text.substr(start + length);
    return Done(std::move(out));
}

// Adapts any function from text to text into a handler; each function pointer makes its own
// instantiation.
template <std::string (*Convert)(std::string_view)>
CommandOutcome WholeText(const CommandInput& in) {
    return Done(Convert(in.text));
}

CommandOutcome HalfWidth(const CommandInput& in) {
    return Done(ConvertToHalfWidth(in.text, SelStart(in), SelLength(in), in.Has("--iso")));
}

// The window's check, in the filter's language; nullopt when the conversion runs.
std::optional<Localized> EucJpRefusal(EucJpVerdict verdict) {
    // Runs and Undecided give no refusal, so the conversion goes ahead.
    switch (verdict) {
        case EucJpVerdict::AlreadyEucJp:
            return say::kAlreadyEucJp;
        case EucJpVerdict::AlreadyShiftJis:
            return say::kAlreadyShiftJis;
        case EucJpVerdict::Utf8:
            return say::kUtf8NotEucJp;
        case EucJpVerdict::Runs:
        case EucJpVerdict::Undecided:
            break;
    }
    return std::nullopt;
}

// The check is the first piece's that tells (a piece ends in CR LF, so every byte the guess
// looks ahead at is in it); for a whole text, its own. Until one tells, the output is held back,
// since a refusal must come before anything is written; after a 0x1A the conversion has ended,
// which the last piece says with the number of bytes left.
PieceRunner EucJpConversionInPieces(EucJpConversion conversion,
                                    std::string (*convert)(std::string_view, EndOfText&),
                                    const CommandInput& in) {
    // decided is set once a verdict other than Undecided is seen. end records whether a 0x1A ended
    // the text and how many bytes followed. held keeps the output written before a verdict.
    struct State {
        bool decided = false;
        EndOfText end;
        std::string held;
    };
    // The mutable lambda owns its State by value, so each runner keeps its own verdict and held
    // output across calls. japanese is copied out of `in`.
    return [conversion, convert, japanese = in.options.japanese, state = State{}](
               std::string_view piece, bool last, const Writer&) mutable {
        // The check runs only until a verdict is reached; later pieces are never rechecked.
        if (!state.decided) {
            const EucJpVerdict verdict = CheckEucJpConversion(conversion, piece);
            if (const std::optional<Localized> refusal = EucJpRefusal(verdict)) {
                CommandOutcome refused;
                refused.refusal = Say(*refusal, japanese);
                return refused;
            }
            // Undecided leaves the runner checking the next piece as well.
            state.decided = verdict != EucJpVerdict::Undecided;
        }
        std::string out;
        // Once the text has ended, pieces are only counted: two more pieces of 100 and 40 bytes
        // add 140 to bytesLeft.
        if (state.end.reached) {
            state.end.bytesLeft += piece.size();
        } else {
            out = convert(piece, state.end);
        }
        // An empty result is returned while undecided, so a refusal on a later piece still comes
        // before any byte is written. The last piece flushes the held output even if it never
        // decided.
        if (!state.decided && !last) {
            state.held += out;
            return Done({});
        }
        // Held output goes first, keeping the pieces in their input order.
        if (!state.held.empty()) out = std::exchange(state.held, {}) + out;
        CommandOutcome outcome = Done(std::move(out));
        // The 0x1A notice is given once, on the last piece, with the final count of bytes left.
        if (last && state.end.reached) {
            outcome.notice = "tabiro-text: " +
                             Say(say::kEndedAt1A, japanese, {std::to_string(state.end.bytesLeft)}) +
                             "\n";
        }
        return outcome;
    };
}
PieceRunner ToEucJpInPieces(const CommandInput& in) {
    return EucJpConversionInPieces(EucJpConversion::ToEucJp, SjisToEucJp, in);
}
PieceRunner FromEucJpInPieces(const CommandInput& in) {
    return EucJpConversionInPieces(EucJpConversion::FromEucJp, EucJpToSjis, in);
}
// The window's refusals of the EUC-JP commands: the whole text is one last piece.
CommandOutcome ToEucJp(const CommandInput& in) { return ToEucJpInPieces(in)(in.text, true, {}); }
// Runs the same piece runner as the filter, with the whole text as its only and last piece.
CommandOutcome FromEucJp(const CommandInput& in) {
    return FromEucJpInPieces(in)(in.text, true, {});
}

// A group of four symbols may be split between two pieces.
PieceRunner Base64DecodeInPieces(const CommandInput&) {
    // The decoder keeps a partial group of symbols until the next piece completes it; Finish is
    // called only on the last piece.
    return [decoder = Base64Decoder{}](std::string_view piece, bool last, const Writer&) mutable {
        std::string out = decoder.Feed(piece);
        if (last) out += decoder.Finish();
        return Done(std::move(out));
    };
}

// Whether a URL came in an earlier piece decides whether a line without one shows as empty.
PieceRunner UrlsInPieces(const CommandInput&) {
    // The flag starts false and lives in the mutable lambda, so it is handed to ExtractUrls for
    // every piece of the same run.
    return [urlBefore = false](std::string_view piece, bool, const Writer&) mutable {
        return Done(ExtractUrls(piece, urlBefore));
    };
}

// A line's quotation looks at the lines around it (a name before the mark counts when a
// neighbour carries it too).
template <QuoteMarkRewriter::Rewrite kRewrite>
PieceRunner QuoteMarksInPieces(const CommandInput&) {
    // Each runner has its own rewriter; `last` tells it that no further lines follow.
    return [rewriter = QuoteMarkRewriter(kRewrite)](std::string_view piece, bool last,
                                                    const Writer&) mutable {
        return Done(rewriter.Feed(piece, last));
    };
}

// Prints the numeric value of the guessed encoding, for example 2 for Shift_JIS according to the
// usage text.
CommandOutcome Guess(const CommandInput& in) {
    return Done(std::to_string(static_cast<int>(GuessJapaneseEncoding(in.text))) + "\n");
}

CommandOutcome Reflow(const CommandInput& in) {
    int width = kReflowDefaultWidth;
    // A width that does not parse is a usage error, not a refusal; without --width the default is
    // used.
    if (in.options.width) {
        const std::optional<int> given = ParseReflowWidth(*in.options.width);
        if (!given) return UsageError(Say(say::kReflowWidth, in.options.japanese));
        width = *given;
    }
    return Done(ReflowText(in.text, width, SelStart(in), SelLength(in), in.Has("--hang")));
}
CommandOutcome Unwrap(const CommandInput& in) {
    return Done(UnwrapParagraphs(in.text, SelStart(in), SelLength(in)));
}

CommandOutcome TidyQuote(const CommandInput& in) {
    int depth = kTidyQuoteDefaultDepth;
    // --depth comes from the option values; a value that does not parse is a usage error.
    if (const auto given = in.options.values.find("--depth"); given != in.options.values.end()) {
        const std::optional<int> parsed = ParseTidyQuoteDepth(given->second);
        if (!parsed) return UsageError(Say(say::kTidyQuoteDepth, in.options.japanese));
        depth = *parsed;
    }
    return Done(TidyQuotation(in.text, depth));
}

// localtime_r fills a local copy. tm_year counts from 1900 and tm_mon from 0, hence the +1900 and
// +1.
CalendarDate Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

CommandOutcome ReplyFrame(const CommandInput& in) {
    ReplyProfile profile;
    profile.formal = in.Has("--formal");
    const std::pair<const char*, std::string*> fields[] = {
        {"--name", &profile.name},
        {"--company", &profile.company},
        {"--signature", &profile.signature},
    };
    // Each given field is converted from UTF-8 to Shift_JIS in the order name, company, signature.
    // The first one that cannot be converted stops the command and is named in the usage error.
    for (const auto& [option, field] : fields) {
        const auto given = in.options.values.find(option);
        if (given == in.options.values.end()) continue;
        cp932::Encoded encoded = cp932::EncodeFromUtf8(given->second);
        if (encoded.error) {
            return UsageError(Say(say::kFieldNotShiftJis, in.options.japanese, {option}));
        }
        *field = std::move(encoded.bytes);
    }
    // Escapes are expanded after the conversion, so they act on Shift_JIS bytes, and the
    // signature's line breaks become CR LF.
    if (in.options.esc) profile.signature = ToCrLf(ExpandEscapes(profile.signature));
    CalendarDate date = Today();
    // The date defaults to today; a --date that does not parse is a usage error.
    if (const auto given = in.options.values.find("--date"); given != in.options.values.end()) {
        const std::optional<CalendarDate> parsed = ParseIsoDate(given->second);
        if (!parsed) return UsageError(Say(say::kDateNeedsDay, in.options.japanese));
        date = *parsed;
    }
    return Done(FrameReply(in.text, profile, date).text);
}

// What the mail checks found, a line per kind: "半角カタカナ: 3".
std::string MailUnsafeReport(const std::vector<MailUnsafe>& found) {
    // counts is indexed by the kind's value, and kinds with no finding are skipped, so an empty
    // input gives an empty report.
    std::string report;
    const auto counts = CountByKind(found);
    for (std::size_t k = 0; k < counts.size(); ++k) {
        if (counts[k] == 0) continue;
        report += std::string(MailUnsafeKindName(static_cast<MailUnsafeKind>(k))) + ": " +
                  std::to_string(counts[k]) + "\n";
    }
    return report;
}

CommandOutcome MailCheck(const CommandInput& in) {
    // The exit status is 1 whenever anything is found, even though the report itself is the normal
    // output.
    const std::vector<MailUnsafe> found = FindMailUnsafe(in.text, in.foreign);
    CommandOutcome outcome = Done(MailUnsafeReport(found));
    outcome.exitStatus = found.empty() ? 0 : 1;
    return outcome;
}

CommandOutcome MailSafe(const CommandInput& in) {
    MailSafeResult result = MakeMailSafe(in.text, in.foreign);
    CommandOutcome outcome = Done(std::move(result.text));
    // What has no safe form is reported only as a notice after the converted text.
    if (!result.kept.empty()) {
        outcome.notice = "tabiro-text: " + Say(say::kLeftWithoutSafeForm, in.options.japanese) +
                         "\n" + MailUnsafeReport(result.kept);
    }
    return outcome;
}

// The send check's options: --kinds, --width, --fix-quoted and --signature (kept in
// `signature`, which the options view).
std::variant<CheckOptions, CommandOutcome> SendCheckOptions(const CommandInput& in,
                                                            std::string& signature) {
    CheckOptions options;
    options.foreign = in.foreign;
    if (const auto given = in.options.values.find("--signature");
        given != in.options.values.end()) {
        cp932::Encoded encoded = cp932::EncodeFromUtf8(given->second);
        if (encoded.error) {
            return UsageError(Say(say::kFieldNotShiftJis, in.options.japanese, {"--signature"}));
        }
        // Escapes are expanded on the converted bytes, as in ReplyFrame.
        signature =
            in.options.esc ? ToCrLf(ExpandEscapes(encoded.bytes)) : std::move(encoded.bytes);
        options.signature = signature;
    }
    if (const auto given = in.options.values.find("--kinds"); given != in.options.values.end()) {
        const std::optional<CheckKinds> kinds = ParseCheckKinds(given->second);
        // A list that does not parse gives a usage error that quotes both every valid kind and the
        // given text.
        if (!kinds) {
            return UsageError(Say(say::kKindsList, in.options.japanese,
                                  {CheckKindsList(CheckKinds::All()), given->second}));
        }
        options.kinds = *kinds;
    }
    if (in.options.width) {
        const std::optional<int> given = ParseReflowWidth(*in.options.width);
        if (!given) return UsageError(Say(say::kReflowWidth, in.options.japanese));
        options.width = *given;
    }
    options.fixQuoted = in.Has("--fix-quoted");
    return options;
}

CommandOutcome SendCheck(const CommandInput& in) {
    // signature must be declared before the options and outlive them, because the options refer to
    // it while the check and the report run.
    std::string signature;
    auto options = SendCheckOptions(in, signature);
    // A usage error from the options is returned as it is, and the check does not run.
    if (auto* refused = std::get_if<CommandOutcome>(&options)) return std::move(*refused);
    const CheckOptions& checked = std::get<CheckOptions>(options);
    const std::vector<CheckFinding> found = CheckBeforeSending(in.text, checked);
    CommandOutcome outcome = Done(CheckReport(in.text, found, checked));
    outcome.exitStatus = found.empty() ? 0 : 1;
    return outcome;
}

CommandOutcome SendFix(const CommandInput& in) {
    // Declared first for the same reason as in SendCheck.
    std::string signature;
    auto options = SendCheckOptions(in, signature);
    if (auto* refused = std::get_if<CommandOutcome>(&options)) return std::move(*refused);
    return Done(FixBeforeSending(in.text, std::get<CheckOptions>(options)));
}

// A command whose result of a text is its results of the text's pieces joined, the pieces run
// by `start`'s runner when it carries something from one to the next.
CommandEntry InPieces(PieceEnd end, CommandEntry entry,
                      PieceRunner (*start)(const CommandInput&) = nullptr) {
    // With no start given, startPieces stays null.
    entry.pieces = end;
    entry.startPieces = start;
    return entry;
}
// Lets the input be cut after any line break.
CommandEntry ByLines(CommandEntry entry, PieceRunner (*start)(const CommandInput&) = nullptr) {
    return InPieces(PieceEnd::AfterLineBreak, std::move(entry), start);
}

// Quoting and deleting lines decide on each line from anything in it; unquoting changes only a
// line's start. Cut after any LF, a line ended by CR LF alone may run over several pieces.
PieceRunner QuoteInPieces(const CommandInput& in) {
    // Quote is kept whole across LF-cut pieces through WholeLinesAcrossLf.
    return WholeLinesAcrossLf(in, Quote, {HoldsQuoteSkipWord, QuoteMarkForKeys(false, false)});
}
PieceRunner DeleteLinesInPieces(const CommandInput& in) {
    // The argument list is checked here rather than read with Arg. The word and the ignore-case
    // flag are copied into the predicate, so it does not refer to `in`.
    const std::string word = in.arguments.empty() ? std::string() : in.arguments[0];
    const bool ignoreCase = in.options.ignoreCase;
    return WholeLinesAcrossLf(in, DeleteLines,
                              {[word, ignoreCase](std::string_view part) {
                                   return LineHoldsWord(part, word, ignoreCase);
                               },
                               {},
                               true});
}
// Lets the input be cut after any LF.
CommandEntry AcrossLf(CommandEntry entry, PieceRunner (*start)(const CommandInput&)) {
    return InPieces(PieceEnd::AfterLf, std::move(entry), start);
}

// The table's order is the order Commands returns and the order FindCommand searches. Each entry
// gives, by position, the name, the usage line, the argument count, the accepted options, the
// handler, and optional flags. Entries without InPieces, ByLines or AcrossLf, such as mask and
// reflow, take the whole text at once.
const std::array kCommands{
    AcrossLf({"quote", "quote [--no-blank]", 0, {"--no-blank"}, Quote}, QuoteInPieces),
    AcrossLf({"unquote", "unquote", 0, {}, Unquote}, UnquoteAcrossLf),
    ByLines({"prefix", "prefix TEXT [--no-blank]", 1, {"--no-blank"}, Prefix}),
    ByLines({"suffix", "suffix TEXT [--no-blank]", 1, {"--no-blank"}, Suffix}),
    ByLines({"cut", "cut MARK", 1, {}, Cut}),
    ByLines({"indent",
             "indent [--spaces] [--sel START:LEN] [--no-blank]",
             0,
             {"--spaces", "--sel", "--no-blank"},
             Indent}),
    ByLines({"outdent", "outdent [--sel START:LEN]", 0, {"--sel"}, Outdent}),
    ByLines({"double", "double [--sel START:LEN]", 0, {"--sel"}, Double}),
    ByLines({"replace",
             "replace SEARCH REPLACEMENT [--esc] [--ignore-case]",
             2,
             {"--esc", "--ignore-case"},
             Replace}),
    AcrossLf({"delete-lines",
              "delete-lines WORD [--esc] [--ignore-case] [--no-blank]",
              1,
              {"--esc", "--ignore-case", "--no-blank"},
              DeleteLines},
             DeleteLinesInPieces),
    ByLines({"cut-before",
             "cut-before WORD [--drop-word] [--esc] [--ignore-case] [--no-blank]",
             1,
             {"--drop-word", "--esc", "--ignore-case", "--no-blank"},
             CutBefore}),
    ByLines({"cut-after",
             "cut-after WORD [--drop-word] [--esc] [--ignore-case] [--no-blank]",
             1,
             {"--drop-word", "--esc", "--ignore-case", "--no-blank"},
             CutAfter}),
    ByLines({"strip-end", "strip-end TAIL [--no-blank]", 1, {"--no-blank"}, StripEnd}),
    ByLines({"cond-replace",
             "cond-replace CONDITION SOURCE REPLACEMENT1 REPLACEMENT2 [--esc] "
             "[--ignore-case] [--no-blank]",
             4,
             {"--esc", "--ignore-case", "--no-blank"},
             CondReplace}),
    CommandEntry{"count",
                 "count WORD [--esc] [--ignore-case]   (prints the number)",
                 1,
                 {"--esc", "--ignore-case"},
                 Count,
                 true},
    ByLines({"step",
             "step N [--count-operators]   (a negative N steps down)",
             1,
             {"--count-operators"},
             Step}),
    CommandEntry{"charcount",
                 "charcount [--esc]   (prints the number)",
                 0,
                 {"--esc"},
                 CharCountNumber,
                 true},
    ByLines({"extract-mail", "extract-mail", 0, {}, WholeText<ExtractMailAddresses>}),
    ByLines({"extract-url", "extract-url", 0, {}, WholeText<ExtractUrls>}, UrlsInPieces),
    ByLines({"halfwidth", "halfwidth [--sel START:LEN] [--iso]", 0, {"--sel", "--iso"}, HalfWidth}),
    InPieces(PieceEnd::AfterCrOrLf,
             {"url-encode", "url-encode", 0, {}, WholeText<UrlEncode>, false, true}),
    InPieces(PieceEnd::AfterCrOrLf,
             {"url-decode", "url-decode", 0, {}, WholeText<UrlDecode>, false, true}),
    CommandEntry{"tag-url-encode", "tag-url-encode", 0, {}, WholeText<EncodeTagLinks>, false, true},
    InPieces(PieceEnd::AfterByteTriple,
             {"base64-encode", "base64-encode", 0, {}, WholeText<Base64Encode>, false, true}),
    InPieces(PieceEnd::Anywhere,
             {"base64-decode", "base64-decode", 0, {}, WholeText<Base64Decode>, false, true},
             Base64DecodeInPieces),
    ByLines({"to-eucjp", "to-eucjp", 0, {}, ToEucJp, false, true}, ToEucJpInPieces),
    ByLines({"from-eucjp", "from-eucjp", 0, {}, FromEucJp, false, true}, FromEucJpInPieces),
    CommandEntry{"guess",
                 "guess   (prints 0, 1 EUC-JP, 2 Shift_JIS, 4 JIS or 5 UTF-8)",
                 0,
                 {},
                 Guess,
                 true,
                 true},
    // Its items come from the whole text and are masked wherever they stand.
    CommandEntry{"mask", "mask", 0, {}, WholeText<MaskPersonalData>},
    CommandEntry{"reflow",
                 "reflow [--width N] [--hang] [--sel START:LEN]   (N from 10 to 1000, 70 by "
                 "default)",
                 0,
                 {"--width", "--hang", "--sel"},
                 Reflow},
    CommandEntry{"unwrap", "unwrap [--sel START:LEN]", 0, {"--sel"}, Unwrap},
    ByLines({"unquote-all", "unquote-all", 0, {}, WholeText<UnquoteAllLines>},
            QuoteMarksInPieces<QuoteMarkRewriter::Rewrite::Unquote>),
    ByLines({"normalize-quotes", "normalize-quotes", 0, {}, WholeText<NormalizeQuoteMarks>},
            QuoteMarksInPieces<QuoteMarkRewriter::Rewrite::Normalize>),
    CommandEntry{"mail-safe",
                 "mail-safe   (what has no safe form is listed on standard error)",
                 0,
                 {},
                 MailSafe},
    CommandEntry{"mail-check",
                 "mail-check   (a line per kind found with its count; exit status 1 if any)",
                 0,
                 {},
                 MailCheck,
                 true},
    CommandEntry{"tidy-quote",
                 "tidy-quote [--depth N]   (quotation deeper than N folded; 1 to 20, 2 by default)",
                 0,
                 {"--depth"},
                 TidyQuote},
    CommandEntry{"reply-frame",
                 "reply-frame [--name NAME] [--company COMPANY] [--signature TEXT [--esc]] "
                 "[--formal] [--date YYYY-MM-DD]",
                 0,
                 {"--name", "--company", "--signature", "--esc", "--formal", "--date"},
                 ReplyFrame},
    CommandEntry{"check",
                 "check [--kinds LIST] [--width N] [--fix-quoted] [--signature TEXT [--esc]]   "
                 "(a line per finding, LINE:COLUMN: KIND: message; exit status 1 if any)",
                 0,
                 {"--kinds", "--width", "--fix-quoted", "--signature", "--esc"},
                 SendCheck},
    CommandEntry{"fix",
                 "fix [--kinds LIST] [--width N] [--fix-quoted] [--signature TEXT [--esc]]   "
                 "(every fix of the check)",
                 0,
                 {"--kinds", "--width", "--fix-quoted", "--signature", "--esc"},
                 SendFix},
    CommandEntry{"reply-start",
                 "reply-start [--pattern TEXT]   (a received message in, the start of a reply "
                 "out)",
                 0,
                 {"--pattern"},
                 ReplyStartCommand},
    CommandEntry{"greeting",
                 "greeting HOUR [--sel START:LEN]   (the greeting for the hour)",
                 1,
                 {"--sel"},
                 Greeting},
};

}  // namespace

// Exposes the whole table as a read-only span.
std::span<const CommandEntry> Commands() { return kCommands; }

// Searches the table in order by exact name and returns the first match, or nullptr for an unknown
// name.
const CommandEntry* FindCommand(std::string_view name) {
    for (const CommandEntry& entry : kCommands) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

}  // namespace tabiro::cli
