/*
 * Turns the program's argument list into an Invocation in one pass. Arguments that are not shaped
 * like options are gathered as words in order: a lone "-", a negative number such as "-3", and
 * everything after "--". The first word becomes the command and the rest its arguments. Each "--"
 * option is recorded in `given` by its name before any "=", then sets a flag or reads its value
 * through OptionValue, which may step onto the next argument. The first wrong usage stops the
 * parse with a message from Say in the caller's language.
 */
#include "cli/options.h"

#include <charconv>

#include "cli/localized.h"

namespace tabiro::cli {
namespace {

// True for a minus sign followed only by digits, such as "-12", so that a negative count reaches
// the words instead of being read as an option; "-" alone and "-1a" are false.
bool IsNumber(const std::string& s) {
    if (s.size() < 2 || s[0] != '-') return false;
    return s.find_first_not_of("0123456789", 1) == std::string::npos;
}

// Accepts only when from_chars consumed every character of `text`: "12" gives 12, while "12x", ""
// and "-1" fail, as does a number too large for size_t (ec is then result_out_of_range).
bool ParseSize(std::string_view text, std::size_t& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Splits "START:LENGTH" at the first colon, so "3:10" gives start 3 and length 10; no colon, an
// empty side, or a second colon on the length side ("3:1:2") gives nullopt.
std::optional<Selection> ParseSelection(std::string_view text) {
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    Selection sel;
    if (!ParseSize(text.substr(0, colon), sel.start) ||
        !ParseSize(text.substr(colon + 1), sel.length)) {
        return std::nullopt;
    }
    return sel;
}

// The value of the option at args[i], given as "--name VALUE" (i then moves on to it) or as
// "--name=VALUE"; nullopt when the value is missing.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& i,
                                       const std::string& name) {
    // Here args[i] began with `name` and differs from it, so it holds "--name=VALUE"; the value is
    // what follows the "=", and "--name=" yields an empty string.
    if (args[i] != name) return args[i].substr(name.size() + 1);
    if (i + 1 >= args.size()) return std::nullopt;
    // Moving i onto the value keeps the loop in ParseArguments from reading it again as a word or
    // an option; a value that itself starts with "-" is still taken.
    return args[++i];
}

// The options that take a value besides --width and --sel.
bool TakesValue(const std::string& name) {
    return name == "--depth" || name == "--name" || name == "--company" || name == "--signature" ||
           name == "--date" || name == "--kinds" || name == "--pattern";
}

}  // namespace

std::optional<Invocation> ParseArguments(const std::vector<std::string>& args, std::string& error,
                                         bool japanese) {
    Invocation inv;
    inv.japanese = japanese;
    bool optionsEnded = false;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Anything not shaped like an option goes to the words, in order; once "--" has been seen,
        // every argument does.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-' || IsNumber(arg)) {
            words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h") {
            inv.help = true;
            continue;
        }
        if (!arg.starts_with("--")) {
            error = Say(say::kUnknownOption, japanese, {arg});
            return std::nullopt;
        }
        // The name stops at the first "=", so "--width=72" is named "--width", and OptionValue
        // later reads "72" from the same argument.
        const std::string name = arg.substr(0, arg.find('='));
        inv.given.insert(name);  // checked later against what the command takes
        // Flags ignore any "=VALUE" after them; a "--" name that matches none of these branches is
        // kept only in `given`.
        if (name == "--utf8") {
            inv.encoding = files::FileEncoding::Utf8;
        } else if (name == "--sjis") {
            inv.encoding = files::FileEncoding::ShiftJis;
        } else if (name == "--encoding") {
            const std::optional<std::string> value = OptionValue(args, i, name);
            if (!value) {
                error = Say(say::kEncodingNeedsName, japanese);
                return std::nullopt;
            }
            inv.encoding = files::ParseEncodingName(*value);
            if (!inv.encoding) {
                error = Say(say::kUnknownEncoding, japanese, {*value});
                return std::nullopt;
            }
        } else if (name == "--no-blank") {
            inv.keepBlank = false;
        } else if (name == "--esc") {
            inv.esc = true;
        } else if (name == "--ignore-case") {
            inv.ignoreCase = true;
        } else if (name == "--help") {
            inv.help = true;
        } else if (name == "--version") {
            inv.version = true;
        } else if (name == "--width") {
            // The width is kept as typed; its range is not checked here.
            inv.width = OptionValue(args, i, name);
            if (!inv.width) {
                error = Say(say::kWidthNeedsNumber, japanese);
                return std::nullopt;
            }
        } else if (TakesValue(name)) {
            const std::optional<std::string> value = OptionValue(args, i, name);
            if (!value) {
                error = Say(say::kNeedsValue, japanese, {name});
                return std::nullopt;
            }
            // A repeated option keeps its last value.
            inv.values[name] = *value;
        } else if (name == "--sel") {
            const std::optional<std::string> value = OptionValue(args, i, name);
            if (!value) {
                error = Say(say::kSelNeedsRange, japanese);
                return std::nullopt;
            }
            inv.selection = ParseSelection(*value);
            if (!inv.selection) {
                error = Say(say::kSelBadRange, japanese, {*value});
                return std::nullopt;
            }
        }
    }
    // With no words the command stays empty, as for "-h" alone.
    if (!words.empty()) {
        inv.command = words.front();
        inv.arguments.assign(words.begin() + 1, words.end());
    }
    return inv;
}

}  // namespace tabiro::cli
