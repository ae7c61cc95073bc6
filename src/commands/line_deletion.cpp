#include "commands/line_deletion.h"

#include <vector>

#include "text/lines.h"
#include "text/sjis.h"
#include "text/sjis_chars.h"

namespace tabiro {
namespace {

bool Holds(std::string_view line, std::string_view word, bool ignoreCase) {
    return (ignoreCase ? SjisPosNoCase(line, word) : SjisPos(line, word, 0)) != 0;
}

// Splits the line at the first occurrence: returns what stands before, `line` keeps the rest.
std::string_view SplitAtWord(std::string_view word, std::string_view& line, bool ignoreCase) {
    return ignoreCase ? CutTokenNoCase(word, line) : CutToken(word, line);
}

// Byte offsets where the characters of `text` start.
void CharacterStarts(std::string_view text, std::vector<std::size_t>& starts) {
    starts.clear();
    for (std::size_t i = 0; i < text.size(); i += Cp932CharLength(text, i)) starts.push_back(i);
}

// DeleteLinesContaining with blank lines kept and the case of letters minded, the usual case:
// the word is searched in the whole text and the lines between two that hold it are copied in
// one piece.
std::string DeleteLinesHoldingExactWord(std::string_view text, std::string_view word) {
    std::string out;
    out.reserve(text.size() + 2);
    std::size_t copied = 0;  // the text before this is in `out`
    std::size_t cand = text.find(word);
    while (cand != std::string_view::npos) {
        // Only a match inside a line counts: one that begins in the LF of a CR LF (the search
        // for the line's end then finds that CR LF, before the match) or runs into one does not.
        const std::size_t lineEnd = text.find(kCrLf, cand == 0 ? 0 : cand - 1);
        const bool inLine = lineEnd == std::string_view::npos || cand + word.size() <= lineEnd;
        if (!inLine || !BeginsSearchCharacter(text, cand)) {
            cand = text.find(word, cand + 1);
            continue;
        }
        const std::size_t lineStart = LineStartBefore(text, cand);
        out.append(text.substr(copied, lineStart - copied));
        if (lineEnd == std::string_view::npos) {
            copied = text.size();
            break;
        }
        copied = lineEnd + 2;
        cand = text.find(word, copied);
    }
    out.append(text.substr(copied));
    // Like every line command, the last line kept ends in CR LF.
    if (!out.empty() && !out.ends_with(kCrLf)) out.append(kCrLf);
    return out;
}

}  // namespace

bool LineHoldsWord(std::string_view part, std::string_view word, bool ignoreCase) {
    return Holds(part, word, ignoreCase);
}

std::string DeleteLinesContaining(std::string_view text, std::string_view word, bool ignoreCase,
                                  bool keepBlank) {
    if (!ignoreCase && keepBlank && !word.empty()) return DeleteLinesHoldingExactWord(text, word);
    return RewriteLines(text, BlankLineRule::KeptWhen(keepBlank),
                        [&](std::string& out, std::string_view line) {
                            if (Holds(line, word, ignoreCase)) return false;
                            out.append(line);
                            return true;
                        });
}

std::string CutBeforeWord(std::string_view text, std::string_view word, bool dropWord,
                          bool ignoreCase, bool keepBlank) {
    return RewriteLines(text, BlankLineRule::KeptWhen(keepBlank),
                        [&](std::string& out, std::string_view line) {
                            if (Holds(line, word, ignoreCase)) {
                                SplitAtWord(word, line, ignoreCase);
                                if (!dropWord) out.append(word);
                            }
                            out.append(line);
                            return true;
                        });
}

std::string CutAfterWord(std::string_view text, std::string_view word, bool dropWord,
                         bool ignoreCase, bool keepBlank) {
    return RewriteLines(text, BlankLineRule::KeptWhen(keepBlank),
                        [&](std::string& out, std::string_view line) {
                            if (!Holds(line, word, ignoreCase)) {
                                out.append(line);
                                return true;
                            }
                            out.append(SplitAtWord(word, line, ignoreCase));
                            if (!dropWord) out.append(word);
                            return true;
                        });
}

std::string StripLineEnds(std::string_view text, std::string_view tail, bool keepBlank) {
    std::vector<std::size_t> tailStarts;
    CharacterStarts(tail, tailStarts);
    const std::size_t k = tailStarts.size();
    std::vector<std::size_t> starts;
    return RewriteLines(text, BlankLineRule::KeptWhen(keepBlank),
                        [&](std::string& out, std::string_view line) {
                            CharacterStarts(line, starts);
                            std::size_t count = starts.size();
                            std::size_t end = line.size();
                            while (k > 0 && count >= k) {
                                const std::size_t from = starts[count - k];
                                if (line.substr(from, end - from) != tail) break;
                                end = from;
                                count -= k;
                            }
                            out.append(line.substr(0, end));
                            return true;  // emptied by stripping, it still stays
                        });
}

}  // namespace tabiro
