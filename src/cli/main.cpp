#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/filter.h"

int main(int argc, char* argv[]) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string input;
    const bool wantsInput = [&] {
        for (const std::string& a : args) {
            if (a == "--help" || a == "-h" || a == "--version") return false;
        }
        return !args.empty();
    }();
    if (wantsInput) {
        struct stat info {};
        if (::fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode)) {
            input.reserve(static_cast<std::size_t>(info.st_size));
        }
        char buffer[1 << 16];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, stdin)) input.append(buffer, n);
        if (std::ferror(stdin)) {
            std::fputs("tabiro-text: cannot read standard input\n", stderr);
            return 1;
        }
    }
    const tabiro::cli::FilterResult result = tabiro::cli::RunFilter(args, input);
    std::fwrite(result.out.data(), 1, result.out.size(), stdout);
    std::fwrite(result.err.data(), 1, result.err.size(), stderr);
    if (std::fflush(stdout) != 0) return 1;
    return result.exitCode;
}
