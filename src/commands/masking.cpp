#include "commands/masking.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <unordered_map>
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

// The items to mask, for one pass over the text. Most places of a text start no item, which a
// bitmap over the items' first bytes (up to four) tells at once; elsewhere the few item lengths
// with those first bytes are looked up.
class ItemIndex {
  public:
    // Room for the bitmap: some sixty-four bits for each item, so it stays sparse.
    explicit ItemIndex(std::size_t items) {
        while (slotBits_ < 22 && (std::size_t{1} << slotBits_) < items * 64) ++slotBits_;
        starts_.assign((std::size_t{1} << slotBits_) / 64, 0);
    }

    void Add(std::string_view item, std::size_t rank, std::string masked) {
        if (!ranks_.try_emplace(item, Entry{rank, std::move(masked)}).second) return;
        const std::uint32_t key = Key(item);
        starts_[Slot(key) >> 6] |= std::uint64_t{1} << (Slot(key) & 63);
        auto& lengths = lengths_[key];
        if (std::find(lengths.begin(), lengths.end(), item.size()) == lengths.end()) {
            lengths.push_back(item.size());
        }
        if (item.size() < 4) shortLengths_ = true;
    }

    // The best-ranked item that starts at the front of `text`: its length and masked form.
    std::pair<std::size_t, const std::string*> Match(std::string_view text) const {
        std::pair<std::size_t, const std::string*> best{0, nullptr};
        std::size_t bestRank = SIZE_MAX;
        auto tryKey = [&](std::uint32_t key) {
            if (!(starts_[Slot(key) >> 6] & (std::uint64_t{1} << (Slot(key) & 63)))) return;
            const auto lengths = lengths_.find(key);
            if (lengths == lengths_.end()) return;
            for (std::size_t length : lengths->second) {
                if (length > text.size()) continue;
                const auto entry = ranks_.find(text.substr(0, length));
                if (entry != ranks_.end() && entry->second.rank < bestRank) {
                    bestRank = entry->second.rank;
                    best = {length, &entry->second.masked};
                }
            }
        };
        if (text.size() >= 4) tryKey(Key(text));
        if (shortLengths_) {
            for (std::size_t n = 1; n < 4 && n <= text.size(); ++n) tryKey(Key(text.substr(0, n)));
        }
        return best;
    }

  private:
    struct Entry {
        std::size_t rank;
        std::string masked;
    };
    // The first four bytes, or the whole of a shorter item with its length.
    static std::uint32_t Key(std::string_view item) {
        std::uint32_t key = 0;
        if (item.size() >= 4) {
            std::memcpy(&key, item.data(), 4);
            return key;
        }
        for (std::size_t i = 0; i < item.size(); ++i) {
            key = (key << 8) | static_cast<unsigned char>(item[i]);
        }
        return (key << 2 | static_cast<std::uint32_t>(item.size())) ^ 0x9E3779B9u;
    }
    std::uint32_t Slot(std::uint32_t key) const { return (key * 2654435761u) >> (32 - slotBits_); }

    int slotBits_ = 12;
    std::unordered_map<std::string_view, Entry> ranks_;
    std::unordered_map<std::uint32_t, std::vector<std::size_t>> lengths_;
    std::vector<std::uint64_t> starts_;
    bool shortLengths_ = false;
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
                if (inRun && digits >= 10)
                    list.append(line.substr(runStart, i - runStart)).append(";");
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
    const std::vector<std::string_view> addressItems = Items(addresses);
    const std::vector<std::string_view> numberItems = Items(numbers);
    ItemIndex index(addressItems.size() + numberItems.size());
    std::size_t rank = 0;
    for (std::string_view item : addressItems) index.Add(item, rank++, MaskedAddress(item));
    for (std::string_view item : numberItems) index.Add(item, rank++, MaskedNumber(item));
    if (rank == 0) return std::string(text);

    // Matches start only where a character begins, as the replacement of each item would find
    // them; what a match replaced is not searched again. Text between matches is copied whole.
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto [length, masked] = index.Match(text.substr(i));
        if (masked != nullptr) {
            out.append(text.substr(copied, i - copied)).append(*masked);
            i += length;
            copied = i;
            continue;
        }
        i += IsCp932LeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    }
    out.append(text.substr(std::min(copied, text.size())));
    return out;
}

}  // namespace tabiro
