#include "cli/filter_process.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/filter.h"
#include "cli/localized.h"
#include "files/locale_choice.h"
#include "io/file_io.h"
#include "io/memory_reuse.h"

namespace {

// Standard input as one view, from where it stands (a script may have read a header before):
// a regular file is mapped from there, anything else read whole.
class Input {
  public:
    bool Read() {
        struct stat info {};
        const off_t offset = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
        if (::fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode) && offset >= 0 &&
            info.st_size > offset) {
            // A mapping starts at a page; the view skips what comes before the offset.
            const auto page = static_cast<off_t>(::sysconf(_SC_PAGESIZE));
            const off_t start = offset / page * page;
            const auto size = static_cast<std::size_t>(info.st_size - start);
            void* mapped =
                ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, STDIN_FILENO, start);
            if (mapped != MAP_FAILED) {
                mapped_ = mapped;
                size_ = size;
                skip_ = static_cast<std::size_t>(offset - start);
                return true;
            }
        }
        char buffer[1 << 16];
        while (true) {
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n == 0) return true;
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            bytes_.append(buffer, static_cast<std::size_t>(n));
        }
    }
    std::string_view View() const {
        return mapped_ != nullptr
                   ? std::string_view(static_cast<const char*>(mapped_), size_).substr(skip_)
                   : std::string_view(bytes_);
    }
    ~Input() {
        if (mapped_ != nullptr) ::munmap(mapped_, size_);
    }

  private:
    void* mapped_ = nullptr;
    std::size_t size_ = 0;
    std::size_t skip_ = 0;
    std::string bytes_;
};

// Messages are written as far as the terminal takes them; a failure to say so cannot be said.
void Tell(std::string_view message) { (void)tabiro::WriteAll(STDERR_FILENO, message); }

std::ptrdiff_t ReadStandardInput(char* buffer, std::size_t capacity) {
    while (true) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, capacity);
        if (n >= 0 || errno != EINTR) return n;
    }
}

// The locale's encoding for the text when no option names one (Shift_JIS under the C and POSIX
// locales and any other not ours) and its language for the messages.
tabiro::cli::FilterLocale LocaleOfProcess() {
    const tabiro::files::LocaleChoice choice = tabiro::files::ProcessLocale();
    return {choice.encoding.value_or(tabiro::files::FileEncoding::ShiftJis), choice.japanese};
}

bool WriteStandardOutput(std::string_view bytes) {
    if (const tabiro::WriteOutcome written = tabiro::WriteAll(STDOUT_FILENO, bytes);
        !written.Ok()) {
        Tell("tabiro-text: " +
             tabiro::cli::Say(tabiro::cli::say::kCannotWriteOutput, LocaleOfProcess().japanese,
                              {written.error.message()}) +
             "\n");
        return false;
    }
    return true;
}

}  // namespace

namespace tabiro::cli {

int RunFilterProcess(int argc, char* argv[]) {
    tabiro::KeepFreedMemoryForReuse();
    // A reader that went away is a write error like any other: told, with exit status 1.
    std::signal(SIGPIPE, SIG_IGN);
    // So is a file-size limit: the write fails with EFBIG, which is told like any other.
    tabiro::TreatFileSizeLimitAsFullDisk();
    const std::vector<std::string> args(argv + 1, argv + argc);
    Input input;
    // The commands that work line by line run piece by piece, in bounded memory; the others
    // are given the whole input.
    const tabiro::cli::FilterResult result = tabiro::cli::RunFilterOnStreams(
        args, ReadStandardInput, WriteStandardOutput,
        [&]() -> std::optional<std::string_view> {
            if (!input.Read()) return std::nullopt;
            return input.View();
        },
        LocaleOfProcess());
    Tell(result.err);
    if (!WriteStandardOutput(result.out)) return 1;
    return result.exitCode;
}

}  // namespace tabiro::cli
