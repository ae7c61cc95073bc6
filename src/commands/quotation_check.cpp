#include "commands/quotation_check.h"

#include <string>

#include "commands/quote_levels.h"
#include "commands/quote_tidy.h"
#include "text/cp932.h"
#include "text/lines.h"
#include "text/sjis.h"
#include "text/sjis_chars.h"

namespace tabiro {
namespace {

bool IsSpace(std::string_view ch) { return ch == " " || ch == "\t" || ch == "\x81\x40"; }

// The words of a line after its quotation: the bytes without spaces, and for each kept
// character its offset in the line.
struct Words {
    std::string bytes;
    std::vector<std::size_t> starts;    // a character's offset in the line, by its byte in `bytes`
    std::vector<std::size_t> charEnds;  // byte ends in `bytes` of each character
};

Words WordsOf(std::string_view line) {
    Words words;
    const std::size_t from = ParseQuotePrefix(line).length;
    for (std::size_t i = from; i < line.size();) {
        const std::size_t length = Cp932CharLength(line, i);
        const std::string_view ch = line.substr(i, length);
        if (!IsSpace(ch)) {
            words.bytes.append(ch);
            words.starts.push_back(i);
            words.charEnds.push_back(words.bytes.size());
        }
        i += length;
    }
    return words;
}

// A prefix of a line this short found in the received words may be found by chance ("（").
constexpr std::size_t kChanceCharacters = 2;

// The words of a text's lines, joined; whether any line was quoted.
std::string JoinedWords(std::string_view text, bool* quoted = nullptr) {
    std::string joined;
    joined.reserve(text.size());
    ForEachLine(text, [&](std::string_view line, std::size_t, bool) {
        if (quoted != nullptr && ParseQuotePrefix(line).levels > 0) *quoted = true;
        joined += WordsOf(line).bytes;
    });
    return joined;
}

}  // namespace

std::vector<ChangedQuote> FindChangedQuotation(std::string_view draft, std::string_view received,
                                               std::string_view alsoReceived) {
    bool receivedQuotes = false;
    const std::string receivedWords = JoinedWords(received, &receivedQuotes);
    const std::string fixedWords = JoinedWords(alsoReceived);
    static const std::string omitted = WordsOf(SjisFromUtf8(kOmittedQuotation)).bytes;
    std::vector<ChangedQuote> changed;
    std::size_t number = 0;
    ForEachLine(draft, [&](std::string_view line, std::size_t start, bool) {
        ++number;
        if (ParseQuotePrefix(line).levels == 0) return;
        const Words words = WordsOf(line);
        if (words.bytes.empty() || SjisPos(receivedWords, words.bytes) != 0) return;
        if (receivedQuotes && words.bytes == omitted) return;
        if (!fixedWords.empty() && SjisPos(fixedWords, words.bytes) != 0) return;
        // The most characters from the line's start that the received words hold: a prefix
        // found means every shorter one is found too.
        std::size_t low = 0;                       // characters known found
        std::size_t high = words.charEnds.size();  // known not found
        while (high - low > 1) {
            const std::size_t mid = (low + high) / 2;
            const std::string_view prefix(words.bytes.data(), words.charEnds[mid - 1]);
            (SjisPos(receivedWords, prefix) != 0 ? low : high) = mid;
        }
        if (low <= kChanceCharacters) low = 0;
        const std::size_t at = start + words.starts[low];
        changed.push_back({start, number, at, start + line.size() - at});
    });
    return changed;
}

}  // namespace tabiro
