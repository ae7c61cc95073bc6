/*
 * Reads a desktop entry line by line, tracking the current group, and takes the first Exec key of
 * the [Desktop Entry] group. SplitExec cuts its value into arguments, then field codes are removed
 * and %% becomes % so the program starts with no file.
 */
#include "program/desktop_entry.h"

namespace tabiro {
namespace {

// Splits an Exec value into arguments: double quotes group, a backslash escapes inside them.
std::vector<std::string> SplitExec(std::string_view value) {
    std::vector<std::string> args;
    std::string current;
    bool quoted = false;
    // Records that a quote was seen, so a bare "" still yields an empty argument.
    bool any = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // A backslash escapes only inside quotes; one that ends the value is kept as written.
        if (quoted && c == '\\' && i + 1 < value.size()) {
            current.push_back(value[++i]);
        } else if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any || !current.empty()) args.push_back(std::move(current));
            current.clear();
            any = false;
        } else {
            current.push_back(c);
        }
    }
    if (any || !current.empty()) args.push_back(std::move(current));
    return args;
}

}  // namespace

std::optional<std::vector<std::string>> ExecWithoutFile(std::string_view entry) {
    bool inMainGroup = false;
    while (!entry.empty()) {
        const std::size_t end = entry.find('\n');
        std::string_view line = entry.substr(0, end);
        entry = end == std::string_view::npos ? std::string_view() : entry.substr(end + 1);
        // Strips the CR of CRLF-ended files, so "[Desktop Entry]\r" still matches.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.starts_with('[')) {
            // Every group header resets the flag, so Exec keys in other groups, such as desktop
            // actions, are skipped.
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup || !line.starts_with("Exec=")) continue;
        std::vector<std::string> args;
        for (std::string& arg : SplitExec(line.substr(5))) {
            // For example "gedit %U" leaves just "gedit".
            if (arg.size() == 2 && arg[0] == '%') continue;  // a field code: no file is given
            std::string plain;
            for (std::size_t i = 0; i < arg.size(); ++i) {
                // Inside a longer argument a % and the character after it are both dropped unless
                // that character is %; a % ending the argument stays.
                if (arg[i] == '%' && i + 1 < arg.size()) {
                    if (arg[i + 1] == '%') plain.push_back('%');
                    ++i;
                } else {
                    plain.push_back(arg[i]);
                }
            }
            args.push_back(std::move(plain));
        }
        // Only the first Exec of the group counts: one that leaves no arguments gives nullopt and
        // no later line is read.
        if (args.empty()) return std::nullopt;
        return args;
    }
    return std::nullopt;
}

}  // namespace tabiro
