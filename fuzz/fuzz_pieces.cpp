// The filter over its standard streams gives what it gives on the whole text, wherever the reads
// cut the input: every command that runs piece by piece, and mask (which takes the whole text),
// on texts whose lines end as they came, in LF alone, or in a mix of LF and CR LF.
#include <cstdlib>
#include <cstring>
#include <optional>

#include "cli/filter.h"
#include "fuzz_input.h"

namespace {

const std::vector<std::vector<std::string>> kCommands = {
    {"quote"},
    {"unquote"},
    {"prefix", ">"},
    {"suffix", "."},
    {"cut", ":"},
    {"indent"},
    {"outdent"},
    {"double"},
    {"replace", "a", "b"},
    {"delete-lines", "a"},
    {"cut-before", ":"},
    {"cut-after", "@"},
    {"strip-end", " "},
    {"cond-replace", "a", "@", "1", "2"},
    {"step", "3"},
    {"extract-mail"},
    {"extract-url"},
    {"to-eucjp"},
    {"from-eucjp"},
    {"halfwidth"},
    {"url-encode"},
    {"url-decode"},
    {"mask"},
    {"unquote-all"},
    {"normalize-quotes"},
    {"base64-encode"},
    {"base64-decode"},
};

// LF alone for every line end, or every other LF given a CR.
std::string LineEnds(std::string text, int mode) {
    if (mode == 0) return text;
    std::string out;
    bool crlf = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n' && mode == 2 && (crlf = !crlf)) out.push_back('\r');
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const tabiro::fuzz::FuzzInput in(data, size, 0);
    const std::vector<std::string>& args = kCommands[in.choice % kCommands.size()];
    const std::string text = LineEnds(in.text, (in.flags & 3) % 3);
    const tabiro::cli::FilterResult whole = tabiro::cli::RunFilter(args, text);

    // Reads of 1 to 64 bytes, changing as the flags' high bits say.
    const std::size_t sizes[] = {std::size_t{1} + (in.flags >> 2), std::size_t{1} + (in.flags >> 4),
                                 std::size_t{7}};
    std::size_t at = 0;
    std::size_t turn = 0;
    const auto read = [&](char* buffer, std::size_t capacity) -> std::ptrdiff_t {
        const std::size_t n = std::min({capacity, sizes[turn++ % 3], text.size() - at});
        std::memcpy(buffer, text.data() + at, n);
        at += n;
        return static_cast<std::ptrdiff_t>(n);
    };
    std::string out;
    const auto write = [&](std::string_view bytes) {
        out.append(bytes);
        return true;
    };
    const tabiro::cli::FilterResult streamed = tabiro::cli::RunFilterOnStreams(
        args, read, write, [&] { return std::optional<std::string_view>(text); });
    out += streamed.out;
    if (out != whole.out || streamed.exitCode != whole.exitCode || streamed.err != whole.err) {
        std::abort();
    }
    return 0;
}
