// The table of the filter's commands.
#pragma once

#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"

namespace tabiro::cli {

// What a command gets: the text and its arguments in Shift_JIS, and the options.
struct CommandInput {
    std::string_view text;
    std::vector<std::string> arguments;
    const Invocation& options;
};

struct CommandOutcome {
    std::string text;                    // written on standard output
    std::optional<std::string> refusal;  // the window's message; exit status 1
};

struct CommandSpec {
    std::string_view name;
    std::string_view synopsis;  // for --help: "quote", "prefix TEXT", ...
    std::size_t argumentCount;
    std::set<std::string_view> flags;  // switches of its own, such as "--spaces"
    CommandOutcome (*run)(const CommandInput& input);
};

std::span<const CommandSpec> Commands();
const CommandSpec* FindCommand(std::string_view name);

}  // namespace tabiro::cli
