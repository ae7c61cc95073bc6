#include "commands/extraction.h"

#include <algorithm>
#include <array>

#include "text/byte_scan.h"
#include "text/lines.h"
#include "text/sjis.h"

namespace tabiro {
namespace {

constexpr std::string_view kFullWidthAt = "\x81\x97";  // ＠

bool IsAddressChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

bool IsSchemeChar(char c) { return c >= 'a' && c <= 'z'; }

constexpr std::array<bool, 256> kUrlChars = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
    for (char c : std::string_view("#%&=-~*@/_+?.:")) table[static_cast<unsigned char>(c)] = true;
    return table;
}();

bool IsUrlChar(char c) { return kUrlChars[static_cast<unsigned char>(c)]; }

// The characters at the end of `before` that pass `accept`, taken whole: a second byte with
// an ASCII value is never taken for a character of its own.
template <typename Accept>
std::string_view TrailingRun(std::string_view before, Accept&& accept) {
    std::size_t runStart = before.size();
    while (runStart > 0 && accept(before[runStart - 1]) &&
           BeginsCp932Character(before, runStart - 1)) {
        --runStart;
    }
    return before.substr(runStart);
}

// The leading single-byte characters of `after` that pass `accept` (a byte of 0x80 or above
// always stops the run, so double-byte characters are never cut).
template <typename Accept>
std::size_t LeadingRunLength(std::string_view after, Accept&& accept) {
    std::size_t n = 0;
    while (n < after.size() && accept(after[n])) ++n;
    return n;
}

// The entries of one line, appended to `result`. Full-width at signs are read as half-width
// ones; `holdsFullWidthAt` says whether the line may hold one.
void AppendAddressesOfLine(std::string_view rawLine, bool holdsFullWidthAt, std::string& result) {
    const std::string replaced =
        holdsFullWidthAt ? ReplaceAllText(rawLine, kFullWidthAt, "@") : std::string();
    std::string_view line = holdsFullWidthAt ? std::string_view(replaced) : rawLine;
    while (SjisPos(line, "@", 0) != 0) {
        const std::string_view before = CutToken("@", line);
        const std::string_view local = TrailingRun(before, IsAddressChar);
        const std::size_t domainLength = LeadingRunLength(line, IsAddressChar);
        result.append(local).append("@").append(line.substr(0, domainLength)).append(";");
        line.remove_prefix(domainLength);
    }
}

// Where "://" first stands in `text`, with the CR LFs before it added to `lineBreaks`. No byte
// of "://" is a second byte, so any match begins a character.
std::size_t FindUrlMark(std::string_view text, std::size_t& lineBreaks) {
    static constexpr BytePair kColonSlash{':', '/'};
    static constexpr BytePair kCrLfPair{'\r', '\n'};
    for (std::size_t at = FindBytePairCounting(text, 0, kColonSlash, kCrLfPair, lineBreaks);
         at != std::string_view::npos;
         at = FindBytePairCounting(text, at + 1, kColonSlash, kCrLfPair, lineBreaks)) {
        if (text.substr(at + 2).starts_with('/')) return at;
    }
    return std::string_view::npos;
}

// The URLs of a line that holds "://", appended to `result`, each after a line break but the
// first.
void AppendUrlsOfLine(std::string_view line, std::string& result, bool& found) {
    while (true) {
        const std::string_view before = CutToken("://", line);
        std::string_view scheme = TrailingRun(before, IsSchemeChar);
        const std::size_t restLength = LeadingRunLength(line, IsUrlChar);
        const std::size_t entryStart = result.size();
        result.append(scheme == "ttp" ? "http" : scheme).append("://");
        result.append(line.substr(0, restLength));
        if (result.find("/%3f", entryStart) != std::string::npos) {
            const std::string mended =
                ReplaceAllText(std::string_view(result).substr(entryStart), "/%3f", "/?");
            result.replace(entryStart, std::string::npos, mended);
        }
        found = true;
        // A URL that runs to the end of its line leaves the line as it was, so a further
        // "://" inside it is found again.
        if (restLength < line.size()) line.remove_prefix(restLength);
        if (SjisPos(line, "://", 0) == 0) break;
        result.append(kCrLf);
    }
}

}  // namespace

// Only the lines that hold an at sign's bytes are read: the others give nothing.
std::string ExtractMailAddresses(std::string_view text) {
    static constexpr std::array<BytePair, 1> kFullWidthAtBytes{{{'\x81', '\x97'}}};
    std::string result;
    std::size_t halfWidth = text.find('@');
    std::size_t fullWidth = FindBytePair(text, 0, kFullWidthAtBytes);
    std::size_t from = 0;  // the start of the lines not yet read
    while (true) {
        if (halfWidth < from) halfWidth = text.find('@', from);
        if (fullWidth < from) fullWidth = FindBytePair(text, from, kFullWidthAtBytes);
        const std::size_t at = std::min(halfWidth, fullWidth);
        if (at == std::string_view::npos) break;
        // Neither byte of an at sign is a CR or an LF.
        const LineAround line = LineAt(text, at);
        AppendAddressesOfLine(line.In(text), fullWidth < line.end, result);
        if (!line.terminated) break;
        from = line.end + 2;
    }
    return result;
}

std::string ExtractUrls(std::string_view text) {
    bool urlBefore = false;
    return ExtractUrls(text, urlBefore);
}

std::string ExtractUrls(std::string_view text, bool& found) {
    std::string result;
    // Once a URL has come, every line gives a line break first; only the lines that hold "://"
    // are read, the others just counted.
    const auto lineBreaks = [&](std::size_t lines) {
        if (!found) return;
        std::size_t at = result.size();
        result.resize(at + 2 * lines);
        for (; at < result.size(); at += 2) {
            result[at] = '\r';
            result[at + 1] = '\n';
        }
    };
    std::size_t from = 0;  // the start of the lines not yet read
    while (from < text.size()) {
        const std::string_view rest = text.substr(from);
        std::size_t linesBefore = 0;
        const std::size_t mark = FindUrlMark(rest, linesBefore);
        if (mark == std::string_view::npos) {
            lineBreaks(linesBefore + (rest.ends_with(kCrLf) ? 0 : 1));
            break;
        }
        lineBreaks(linesBefore + 1);  // the lines before, and this one's
        const LineAround line = LineAt(rest, mark);
        AppendUrlsOfLine(line.In(rest), result, found);
        from += line.end + 2;
    }
    return result;
}

}  // namespace tabiro
