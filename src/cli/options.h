// The filter's command line: a command, its arguments and the common options.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "files/file_encoding.h"

namespace tabiro::cli {

struct Selection {
    std::size_t start = 0;
    std::size_t length = 0;
};

struct Invocation {
    std::string command;
    std::vector<std::string> arguments;  // UTF-8, as typed
    // The encoding of the input and output when given (--utf8, --sjis, --encoding NAME); else
    // the locale's.
    std::optional<files::FileEncoding> encoding;
    bool keepBlank = true;  // the blank-line box, checked unless --no-blank
    bool esc = false;
    bool ignoreCase = false;
    std::optional<Selection> selection;
    std::optional<std::string> width;  // reflow's --width, as typed
    // The other options that take a value ("--depth 3", "--name=佐藤"), as typed.
    std::map<std::string, std::string> values;
    std::set<std::string> given;  // every option given, such as "--esc" or "--spaces"
    bool help = false;
    bool version = false;
    bool japanese = false;  // the messages' language, as the locale chose
};

// Parses the arguments; on wrong usage returns nullopt and sets `error` (in Japanese when
// `japanese`).
std::optional<Invocation> ParseArguments(const std::vector<std::string>& args, std::string& error,
                                         bool japanese = false);

}  // namespace tabiro::cli
