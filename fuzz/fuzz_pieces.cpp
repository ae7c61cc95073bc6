// The filter over its standard streams gives what it gives on the whole text, wherever the reads
// cut the input: every command that runs piece by piece, and mask (which takes the whole text),
// on texts whose lines end as they came, in LF alone, or in a mix of LF and CR LF, taken as
// Shift_JIS or as UTF-8.
#include <cstdlib>
#include <cstring>
#include <optional>

#include "cli/filter.h"
#include "fuzz_input.h"
#include "piece_commands.h"

namespace {

// The piece commands, and mask.
const std::vector<std::vector<std::string>> kCommands = [] {
    std::vector<std::vector<std::string>> commands = tabiro::testing::PieceCommands();
    commands.push_back({"mask"});
    return commands;
}();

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
    const std::vector<std::string>& args = kCommands[(in.choice & 0x7F) % kCommands.size()];
    const std::string text = LineEnds(in.text, (in.flags & 3) % 3);
    // Shift_JIS, or UTF-8 made Shift_JIS a piece at a time.
    tabiro::cli::FilterLocale locale;
    if ((in.choice & 0x80) != 0) locale.encoding = tabiro::files::FileEncoding::Utf8;
    const tabiro::cli::FilterResult whole = tabiro::cli::RunFilter(args, text, locale);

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
        args, read, write, [&] { return std::optional<std::string_view>(text); }, locale);
    out += streamed.out;
    // Bytes that are not UTF-8 are told where they stand, after what came before went out.
    const bool sameOut = out == whole.out || (whole.exitCode != 0 && whole.out.empty());
    if (!sameOut || streamed.exitCode != whole.exitCode || streamed.err != whole.err) {
        std::abort();
    }
    return 0;
}
