#include "commands/masking.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>
#include <memory>
#include <vector>

#include "text/lines.h"
#include "text/sjis.h"
#include "text/sjis_chars.h"

namespace tabiro {
namespace {

constexpr std::string_view kFullWidthAt = "\x81\x97";    // ＠
constexpr std::string_view kFullWidthDash = "\x81\x7C";  // －

bool IsStop(char c) { return std::string_view(" \"<>=,:;()?\t").find(c) != std::string_view::npos; }

bool IsFullWidthDigit(std::string_view ch) {
    return ch.size() == 2 && ch[0] == '\x82' && static_cast<unsigned char>(ch[1]) >= 0x4F &&
           static_cast<unsigned char>(ch[1]) <= 0x58;
}
bool IsDigitChar(std::string_view ch) {
    return (ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9') || IsFullWidthDigit(ch);
}
bool IsDash(std::string_view ch) { return ch == "-" || ch == kFullWidthDash; }

// The first at sign of either width standing as a character of its own: its offset and size.
std::pair<std::size_t, std::size_t> FirstAtSign(std::string_view line) {
    const std::size_t half = SjisPos(line, "@", 0);
    const std::size_t full = SjisPos(line, kFullWidthAt, 0);
    if (half == 0 && full == 0) return {std::string_view::npos, 0};
    if (full == 0 || (half != 0 && half < full)) return {half - 1, 1};
    return {full - 1, 2};
}

// Items are collected into a list text, each followed by ";", and read back from it.
std::vector<std::string_view> Items(std::string_view list) {
    std::vector<std::string_view> items;
    while (!list.empty()) {
        std::string_view item = CutToken(";", list);
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

// A byte trie of the items to mask, for one pass over the text.
class ItemTrie {
public:
    void Add(std::string_view item, std::size_t rank, std::string masked) {
        std::size_t node = 0;
        for (char c : item) {
            auto& next = nodes_[node].next[static_cast<unsigned char>(c)];
            if (next == 0) {
                next = static_cast<std::uint32_t>(nodes_.size());
                nodes_.emplace_back();
            }
            node = next;
        }
        if (nodes_[node].rank > rank) {
            nodes_[node].rank = rank;
            nodes_[node].masked = std::move(masked);
        }
    }

    // The best-ranked item that starts at the front of `text`: its length and masked form.
    std::pair<std::size_t, const std::string*> Match(std::string_view text) const {
        std::size_t node = 0;
        std::size_t bestRank = SIZE_MAX;
        std::pair<std::size_t, const std::string*> best{0, nullptr};
        for (std::size_t i = 0; i < text.size(); ++i) {
            node = nodes_[node].next[static_cast<unsigned char>(text[i])];
            if (node == 0) break;
            if (nodes_[node].rank < bestRank) {
                bestRank = nodes_[node].rank;
                best = {i + 1, &nodes_[node].masked};
            }
        }
        return best;
    }

private:
    struct Node {
        std::array<std::uint32_t, 256> next{};
        std::size_t rank = SIZE_MAX;
        std::string masked;
    };
    std::vector<Node> nodes_ = std::vector<Node>(1);
};

}  // namespace

std::string CollectMailAddresses(std::string_view text) {
    std::string list;
    LineWalk walk(text);
    std::string_view raw;
    std::string line;
    while (walk.Next(raw)) {
        line.assign(raw);
        for (auto [at, size] = FirstAtSign(line); at != std::string_view::npos;
             std::tie(at, size) = FirstAtSign(line)) {
            const std::string_view sign = std::string_view(line).substr(at, size);
            std::string before = line.substr(0, at);
            std::string after = line.substr(at + size);
            std::size_t localStart = before.size();
            while (localStart > 0 && !IsStop(before[localStart - 1])) --localStart;
            std::size_t domainEnd = 0;
            while (domainEnd < after.size() && !IsStop(after[domainEnd])) ++domainEnd;
            list.append(before, localStart).append(sign).append(after, 0, domainEnd).append(";");
            // What was taken stays in the line only where it reached the line's start or end.
            if (localStart > 0) before.resize(localStart);
            if (domainEnd < after.size()) after.erase(0, domainEnd);
            line = before + after;
        }
    }
    return list;
}

std::string CollectPhoneNumbers(std::string_view text) {
    std::string list;
    LineWalk walk(text);
    std::string_view line;
    while (walk.Next(line)) {
        std::size_t runStart = 0;  // the run is line[runStart, i) while the characters are numbers
        int digits = 0;
        bool inRun = false;
        std::size_t i = 0;
        while (i < line.size()) {
            const std::size_t length = Cp932CharLength(line, i);
            const std::string_view ch = line.substr(i, length);
            if (IsDigitChar(ch) || IsDash(ch)) {
                if (!inRun) runStart = i;
                inRun = true;
                if (IsDigitChar(ch)) ++digits;
            } else {
                if (inRun && digits >= 10) list.append(line.substr(runStart, i - runStart)).append(";");
                inRun = false;
                digits = 0;
            }
            i += length;
        }
        // At the end of a line ten bytes are enough; a run of dashes alone is no number.
        if (inRun && line.size() - runStart >= 10 && digits > 0) {
            list.append(line.substr(runStart)).append(";");
        }
    }
    return list;
}

std::string MaskedAddress(std::string_view address) {
    const std::size_t dot = address.rfind('.');
    const std::string_view head = dot == std::string_view::npos ? address : address.substr(0, dot);
    const std::string_view tail = dot == std::string_view::npos ? "" : address.substr(dot);
    std::string masked;
    std::size_t position = 0;
    ForEachCp932Char(head, [&](std::string_view ch) {
        ++position;
        if (ch == "@" || ch == kFullWidthAt || position % 3 == 0) {
            masked.append(ch);
        } else {
            masked.push_back('*');
        }
    });
    return masked.append(tail);
}

std::string MaskedNumber(std::string_view number) {
    std::string masked;
    std::size_t position = 0;
    ForEachCp932Char(number, [&](std::string_view ch) {
        ++position;
        if (IsDash(ch)) {
            masked.push_back('-');
        } else if (position % 4 == 0) {
            masked.append(ch);
        } else {
            masked.push_back('*');
        }
    });
    return masked;
}

std::string MaskMailAddress(std::string_view text, std::string_view address) {
    return ReplaceAllText(text, address, MaskedAddress(address));
}

std::string MaskPhoneNumber(std::string_view text, std::string_view number) {
    return ReplaceAllText(text, number, MaskedNumber(number));
}

std::string MaskPersonalData(std::string_view text) {
    const std::string addresses = CollectMailAddresses(text);
    const std::string numbers = CollectPhoneNumbers(text);
    auto trie = std::make_unique<ItemTrie>();
    std::size_t rank = 0;
    for (std::string_view item : Items(addresses)) trie->Add(item, rank++, MaskedAddress(item));
    for (std::string_view item : Items(numbers)) trie->Add(item, rank++, MaskedNumber(item));
    if (rank == 0) return std::string(text);

    // Matches start only where a character begins, as the replacement of each item would find
    // them; what a match replaced is not searched again.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto [length, masked] = trie->Match(text.substr(i));
        if (masked != nullptr) {
            out.append(*masked);
            i += length;
            continue;
        }
        const std::size_t step = IsCp932LeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        out.append(text.substr(i, step));
        i += step;
    }
    return out;
}

}  // namespace tabiro
