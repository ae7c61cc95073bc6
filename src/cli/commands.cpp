#include "cli/commands.h"

#include <array>

#include "commands/quote.h"

namespace tabiro::cli {
namespace {

CommandOutcome Quote(const CommandInput& in) {
    return {QuoteLines(in.text, in.options.keepBlank), std::nullopt};
}

CommandOutcome Unquote(const CommandInput& in) { return {UnquoteLines(in.text), std::nullopt}; }

const std::array kCommands{
    CommandSpec{"quote", "quote [--no-blank]", 0, {}, Quote},
    CommandSpec{"unquote", "unquote", 0, {}, Unquote},
};

}  // namespace

std::span<const CommandSpec> Commands() { return kCommands; }

const CommandSpec* FindCommand(std::string_view name) {
    for (const CommandSpec& spec : kCommands) {
        if (spec.name == name) return &spec;
    }
    return nullptr;
}

}  // namespace tabiro::cli
