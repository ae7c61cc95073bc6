// tabiro-text: one command of the window run over a whole text, as a filter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tabiro::cli {

struct FilterResult {
    int exitCode = 0;
    std::string out;  // standard output
    std::string err;  // standard error
};

// `args` are the command-line arguments without the program name.
FilterResult RunFilter(const std::vector<std::string>& args, std::string_view input);

}  // namespace tabiro::cli
