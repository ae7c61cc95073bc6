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

// The items to mask, by the places they can start. Most places of a text start no item, which
// a bitmap over the items' first bytes (up to four) tells at once; elsewhere the few item
// lengths with those first bytes are looked up.
class ItemIndex {
  public:
    // Room for the bitmap: some sixty-four bits for each item, so it stays sparse.
    explicit ItemIndex(std::size_t items) {
        while (slotBits_ < 22 && (std::size_t{1} << slotBits_) < items * 64) ++slotBits_;
        starts_.assign((std::size_t{1} << slotBits_) / 64, 0);
    }

    // An item may be listed more than once; each of its turns is a rank of its own.
    void Add(std::string_view item, std::size_t rank) {
        auto [entry, added] = ranks_.try_emplace(item);
        entry->second.push_back(rank);
        if (!added) return;
        const std::uint32_t key = Key(item);
        starts_[Slot(key) >> 6] |= std::uint64_t{1} << (Slot(key) & 63);
        auto& lengths = lengths_[key];
        if (std::find(lengths.begin(), lengths.end(), item.size()) == lengths.end()) {
            lengths.push_back(item.size());
        }
        if (item.size() < 4) shortLengths_ = true;
    }

    // Whether any item occurs in `text`, at any byte.
    bool AnyIn(std::string_view text) const {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (FirstRankAt(text.substr(i), 0) != kNone) return true;
        }
        return false;
    }

    // The turns after `after` (or from the first, when `after` is kNone) of the items that
    // occur in `text`, at any byte: for each such item its next turn.
    void RanksIn(std::string_view text, std::size_t after, std::vector<std::size_t>& out) const {
        const std::size_t from = after == kNone ? 0 : after + 1;
        for (std::size_t i = 0; i < text.size(); ++i) {
            ForEachItemAt(text.substr(i), [&](const std::vector<std::size_t>& ranks) {
                const auto next = std::lower_bound(ranks.begin(), ranks.end(), from);
                if (next != ranks.end()) out.push_back(*next);
            });
        }
    }

    static constexpr std::size_t kNone = SIZE_MAX;

  private:
    // The earliest turn at or after `from` of an item that starts at the front of `text`.
    std::size_t FirstRankAt(std::string_view text, std::size_t from) const {
        std::size_t best = kNone;
        ForEachItemAt(text, [&](const std::vector<std::size_t>& ranks) {
            const auto next = std::lower_bound(ranks.begin(), ranks.end(), from);
            if (next != ranks.end()) best = std::min(best, *next);
        });
        return best;
    }

    template <typename Visit>
    void ForEachItemAt(std::string_view text, Visit&& visit) const {
        auto tryKey = [&](std::uint32_t key) {
            if (!(starts_[Slot(key) >> 6] & (std::uint64_t{1} << (Slot(key) & 63)))) return;
            const auto lengths = lengths_.find(key);
            if (lengths == lengths_.end()) return;
            for (std::size_t length : lengths->second) {
                if (length > text.size()) continue;
                const auto entry = ranks_.find(text.substr(0, length));
                if (entry != ranks_.end()) visit(entry->second);
            }
        };
        if (text.size() >= 4) tryKey(Key(text));
        if (shortLengths_) {
            for (std::size_t n = 1; n < 4 && n <= text.size(); ++n) tryKey(Key(text.substr(0, n)));
        }
    }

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
    std::unordered_map<std::string_view, std::vector<std::size_t>> ranks_;  // ascending turns
    std::unordered_map<std::uint32_t, std::vector<std::size_t>> lengths_;
    std::vector<std::uint64_t> starts_;
    bool shortLengths_ = false;
};

// One turn of the masking: an item and the form that replaces it.
struct MaskTurn {
    std::string_view item;
    std::string masked;
};

std::vector<MaskTurn> MaskTurns(std::string_view addresses, std::string_view numbers) {
    std::vector<MaskTurn> turns;
    for (std::string_view item : Items(addresses)) turns.push_back({item, MaskedAddress(item)});
    for (std::string_view item : Items(numbers)) turns.push_back({item, MaskedNumber(item)});
    return turns;
}

// Every turn in order over the whole text, each on the text the one before produced.
std::string MaskInTurns(std::string_view text, const std::vector<MaskTurn>& turns) {
    std::string current(text);
    for (const MaskTurn& turn : turns) current = ReplaceAllText(current, turn.item, turn.masked);
    return current;
}

// The turns in order over one line, taking only those whose item occurs in the line as it
// stands then: the line is looked at again after each change, since a masked form or what an
// address kept of its line can hold a later item.
std::string MaskLineInTurns(std::string_view line, const std::vector<MaskTurn>& turns,
                            const ItemIndex& index) {
    std::string current(line);
    std::vector<std::size_t> pending;
    index.RanksIn(current, ItemIndex::kNone, pending);
    std::make_heap(pending.begin(), pending.end(), std::greater<>());
    std::size_t last = ItemIndex::kNone;
    while (!pending.empty()) {
        std::pop_heap(pending.begin(), pending.end(), std::greater<>());
        const std::size_t rank = pending.back();
        pending.pop_back();
        if (last != ItemIndex::kNone && rank <= last) continue;  // a turn already taken
        last = rank;
        std::string next = ReplaceAllText(current, turns[rank].item, turns[rank].masked);
        if (next == current) continue;
        current = std::move(next);
        const std::size_t before = pending.size();
        index.RanksIn(current, rank, pending);
        for (std::size_t i = before; i < pending.size(); ++i) {
            std::push_heap(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                           std::greater<>());
        }
    }
    return current;
}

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
    const std::vector<MaskTurn> turns = MaskTurns(addresses, numbers);
    if (turns.empty()) return std::string(text);

    // An item without CR or LF, and its masked form, never reach across a line break, and a
    // line starts a character: each line can then be masked on its own, and a line that holds
    // no item stays as it is. Items holding a lone CR or LF take the turns over the whole text.
    for (const MaskTurn& turn : turns) {
        if (turn.item.find_first_of("\r\n") != std::string_view::npos) {
            return MaskInTurns(text, turns);
        }
    }
    ItemIndex index(turns.size());
    for (std::size_t rank = 0; rank < turns.size(); ++rank) index.Add(turns[rank].item, rank);

    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t lineStart = 0; lineStart < text.size();) {
        std::size_t lineEnd = text.find(kCrLf, lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        if (index.AnyIn(line)) {
            out.append(text.substr(copied, lineStart - copied));
            out.append(MaskLineInTurns(line, turns, index));
            copied = lineEnd;
        }
        lineStart = lineEnd + kCrLf.size();
    }
    out.append(text.substr(std::min(copied, text.size())));
    return out;
}

}  // namespace tabiro
