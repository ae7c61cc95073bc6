#include "cli/options.h"

#include <charconv>

namespace tabiro::cli {
namespace {

bool IsNumber(const std::string& s) {
    if (s.size() < 2 || s[0] != '-') return false;
    return s.find_first_not_of("0123456789", 1) == std::string::npos;
}

bool ParseSize(std::string_view text, std::size_t& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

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

}  // namespace

std::optional<Invocation> ParseArguments(const std::vector<std::string>& args, std::string& error) {
    Invocation inv;
    bool optionsEnded = false;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-' || IsNumber(arg)) {
            words.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--utf8") {
            inv.utf8 = true;
        } else if (arg == "--no-blank") {
            inv.keepBlank = false;
        } else if (arg == "--esc") {
            inv.esc = true;
        } else if (arg == "--ignore-case") {
            inv.ignoreCase = true;
        } else if (arg == "--help" || arg == "-h") {
            inv.help = true;
        } else if (arg == "--version") {
            inv.version = true;
        } else if (arg == "--sel" || arg.starts_with("--sel=")) {
            std::string value;
            if (arg == "--sel") {
                if (i + 1 >= args.size()) {
                    error = "--sel needs START:LEN";
                    return std::nullopt;
                }
                value = args[++i];
            } else {
                value = arg.substr(6);
            }
            inv.selection = ParseSelection(value);
            if (!inv.selection) {
                error = "--sel needs START:LEN in bytes, not '" + value + "'";
                return std::nullopt;
            }
        } else if (arg.starts_with("--")) {
            inv.flags.insert(arg);
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    if (!words.empty()) {
        inv.command = words.front();
        inv.arguments.assign(words.begin() + 1, words.end());
    }
    return inv;
}

}  // namespace tabiro::cli
