// The filter's command line: a command, its arguments and the common options.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tabiro::cli {

struct Selection {
    std::size_t start = 0;
    std::size_t length = 0;
};

struct Invocation {
    std::string command;
    std::vector<std::string> arguments;  // UTF-8, as typed
    bool utf8 = false;
    bool keepBlank = true;  // the blank-line box, checked unless --no-blank
    bool esc = false;
    bool ignoreCase = false;
    std::optional<Selection> selection;
    std::optional<std::string> width;  // reflow's --width, as typed
    std::optional<std::string> kinds;  // the send check's --kinds, as typed
    std::set<std::string> given;       // every option given, such as "--esc" or "--spaces"
    bool help = false;
    bool version = false;
};

// Parses the arguments; on wrong usage returns nullopt and sets `error`.
std::optional<Invocation> ParseArguments(const std::vector<std::string>& args, std::string& error);

}  // namespace tabiro::cli
