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
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
        const std::string name = arg.substr(0, arg.find('='));
        inv.given.insert(name);  // checked later against what the command takes
        if (name == "--utf8") {
            inv.utf8 = true;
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
            if (arg == "--width") {
                if (i + 1 >= args.size()) {
                    error = "--width needs a number";
                    return std::nullopt;
                }
                inv.width = args[++i];
            } else {
                inv.width = arg.substr(8);
            }
        } else if (name == "--kinds") {
            if (arg == "--kinds") {
                if (i + 1 >= args.size()) {
                    error = "--kinds needs a list";
                    return std::nullopt;
                }
                inv.kinds = args[++i];
            } else {
                inv.kinds = arg.substr(8);
            }
        } else if (name == "--sel") {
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
        }
    }
    if (!words.empty()) {
        inv.command = words.front();
        inv.arguments.assign(words.begin() + 1, words.end());
    }
    return inv;
}

}  // namespace tabiro::cli
