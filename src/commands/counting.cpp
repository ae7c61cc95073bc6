#include "commands/counting.h"

#include <algorithm>
#include <array>
#include <vector>

#include "text/lines.h"
#include "text/sjis.h"
#include "text/sjis_chars.h"

namespace tabiro {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsNumberSeparator(char c) { return c == '\t' || c == ' ' || c == ',' || c == '-'; }

unsigned char Upper(unsigned char b) { return (b >= 'a' && b <= 'z') ? b - 0x20 : b; }

// Counts removals of the word from one line. Removing the first occurrence again and again is
// the same as keeping the line on a stack and dropping the word whenever it ends on top: the
// occurrence that ends first is also the one that starts first. A match must start where a
// character begins in the line as it now stands; `starts` tracks that for every kept byte.
std::size_t CountRemovals(std::string_view line, std::string_view word, bool ignoreCase,
                          std::string& kept, std::vector<bool>& starts) {
    kept.clear();
    starts.clear();
    std::size_t count = 0;
    const std::size_t m = word.size();
    for (char c : line) {
        const std::size_t k = kept.size();
        bool isStart = true;
        if (k > 0) {
            const auto prev = static_cast<unsigned char>(kept[k - 1]);
            const auto cur = static_cast<unsigned char>(c);
            isStart = !(starts[k - 1] && IsSearchLeadByte(prev) && IsCp932TrailByte(cur));
        }
        kept.push_back(c);
        starts.push_back(isStart);
        if (kept.size() < m) continue;
        const std::size_t from = kept.size() - m;
        if (!starts[from]) continue;
        bool match = true;
        bool wordTrail = false;
        for (std::size_t j = 0; j < m && match; ++j) {
            auto t = static_cast<unsigned char>(kept[from + j]);
            auto w = static_cast<unsigned char>(word[j]);
            if (ignoreCase) {
                if (starts[from + j]) t = Upper(t);
                if (!wordTrail) w = Upper(w);
                wordTrail = !wordTrail && StartsSearchDoubleByte(word, j);
            }
            match = t == w;
        }
        if (match) {
            kept.resize(from);
            starts.resize(from);
            ++count;
        }
    }
    return count;
}

// Magnitude arithmetic on decimal digit strings without leading zeros.
bool LessThan(std::string_view a, std::string_view b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::string AddMagnitudes(std::string_view a, std::string_view b) {
    std::string out;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        int sum = carry;
        if (i < a.size()) sum += a[a.size() - 1 - i] - '0';
        if (i < b.size()) sum += b[b.size() - 1 - i] - '0';
        out.push_back(static_cast<char>('0' + sum % 10));
        carry = sum / 10;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::string SubtractMagnitudes(std::string_view a, std::string_view b) {  // a >= b
    std::string out;
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int d = a[a.size() - 1 - i] - '0' - borrow;
        if (i < b.size()) d -= b[b.size() - 1 - i] - '0';
        borrow = d < 0;
        out.push_back(static_cast<char>('0' + (d + 10) % 10));
    }
    while (out.size() > 1 && out.back() == '0') out.pop_back();
    std::reverse(out.begin(), out.end());
    return out;
}

constexpr std::array<std::string_view, 4> kComparisonOperators{"==", "!=", "<=", ">="};

bool FollowsOperator(std::string_view out) {
    std::size_t end = out.size();
    while (end > 0 && static_cast<unsigned char>(out[end - 1]) <= 0x20) --end;
    if (end < 2) return false;
    const std::string_view op = out.substr(end - 2, 2);
    return std::find(kComparisonOperators.begin(), kComparisonOperators.end(), op) !=
           kComparisonOperators.end();
}

}  // namespace

std::size_t CountOccurrences(std::string_view text, std::string_view word, bool ignoreCase) {
    if (word.empty()) return 0;
    std::size_t n = 0;
    std::string kept;
    std::vector<bool> starts;
    LineWalk walk(text);
    std::string_view line;
    while (walk.Next(line)) {
        // A line without the word anywhere, as bytes, holds no removal either.
        if (!ignoreCase && line.find(word) == std::string_view::npos) continue;
        n += CountRemovals(line, word, ignoreCase, kept, starts);
    }
    return n;
}

std::string AddToDecimal(std::string_view digits, std::int64_t step) {
    std::size_t first = digits.find_first_not_of('0');
    const std::string_view value =
        first == std::string_view::npos ? std::string_view("0") : digits.substr(first);
    const std::uint64_t magnitude =
        step < 0 ? 0 - static_cast<std::uint64_t>(step) : static_cast<std::uint64_t>(step);
    const std::string stepDigits = std::to_string(magnitude);
    if (step >= 0) return AddMagnitudes(value, stepDigits);
    if (LessThan(value, stepDigits)) return "-" + SubtractMagnitudes(stepDigits, value);
    return SubtractMagnitudes(value, stepDigits);
}

std::string StepNumbersInLine(std::string_view line, std::int32_t step, bool skipOperators) {
    std::string out;
    out.reserve(line.size() + 8);
    std::size_t runStart = 0;
    bool afterSeparator = false;
    bool pending = false;
    auto flush = [&](std::size_t runEnd) {
        const std::string_view digits = line.substr(runStart, runEnd - runStart);
        if (skipOperators && FollowsOperator(out)) {
            out.append(digits);
        } else {
            out.append(AddToDecimal(digits, step));
        }
        pending = false;
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (IsDigit(ch)) {
            if (!afterSeparator) {
                out.push_back(ch);
            } else if (!pending) {
                pending = true;
                runStart = i;
            }
            continue;
        }
        afterSeparator = IsNumberSeparator(ch);
        if (pending) flush(i);
        out.push_back(ch);
    }
    if (pending) flush(line.size());
    return out;
}

std::string StepNumbers(std::string_view text, std::int32_t step, bool skipOperators) {
    return RewriteLines(text, BlankLineRule{}, [&](std::string& out, std::string_view line) {
        out.append(StepNumbersInLine(line, step, skipOperators));
        return true;
    });
}

std::string CharCountCaption(std::string_view text, bool expandEscapes) {
    std::size_t count = CharCount(text);
    if (expandEscapes) {
        // Each escape, a backslash standing as a character of its own and one of the seven
        // letters, becomes one control character: one character less. Escapes never overlap,
        // and what they become is no part of another, so one walk counts them all.
        for (std::size_t i = 0; i + 1 < text.size(); i += Cp932CharLength(text, i)) {
            if (text[i] == '\\' &&
                std::string_view("abfvrnt").find(text[i + 1]) != std::string_view::npos) {
                --count;
                ++i;
            }
        }
    }
    if (count == 0) return {};
    return std::to_string(count) + " \x95\xB6\x8E\x9A";  // " 文字"
}

}  // namespace tabiro
