#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/filter.h"

int main(int argc, char* argv[]) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::ios::sync_with_stdio(false);
    std::string input;
    const bool wantsInput = [&] {
        for (const std::string& a : args) {
            if (a == "--help" || a == "-h" || a == "--version") return false;
        }
        return !args.empty();
    }();
    if (wantsInput) {
        input.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }
    const tabiro::cli::FilterResult result = tabiro::cli::RunFilter(args, input);
    std::fwrite(result.out.data(), 1, result.out.size(), stdout);
    std::fwrite(result.err.data(), 1, result.err.size(), stderr);
    if (std::fflush(stdout) != 0) return 1;
    return result.exitCode;
}
