#include "commands/masking.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "text/common_ends.h"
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

// The at signs of either width standing as characters of their own, in order: offset and size.
std::vector<std::pair<std::size_t, std::size_t>> AtSigns(std::string_view line) {
    std::vector<std::pair<std::size_t, std::size_t>> signs;
    for (std::string_view sign : {std::string_view("@"), kFullWidthAt}) {
        for (std::size_t at = line.find(sign); at != std::string_view::npos;
             at = line.find(sign, at + 1)) {
            if (BeginsSearchCharacter(line, at)) signs.emplace_back(at, sign.size());
        }
    }
    std::sort(signs.begin(), signs.end());
    return signs;
}

// The addresses of one line, each taken out of the line in turn around its line's first at
// sign up to the stop characters; what was taken stays in the line only where it reached the
// line's start or end. The line as it stands is what stayed before the at signs taken so far
// followed by line[rest, end): only whether that part holds a stop and its bytes after the last
// stop can join the next address, so each at sign is looked at once where the line is read.
// Each address is given to `take` as what stayed before it (often empty) and its bytes of the
// line, so one that is bytes of the line as they stand is not copied.
template <typename Take>
void ForEachAddress(std::string_view line, Take&& take) {
    std::string keptTail;      // what stayed before, after its last stop
    bool keptHasStop = false;  // otherwise keptTail is all of it, from the line's start
    std::size_t rest = 0;
    for (const auto& [at, size] : AtSigns(line)) {
        if (at < rest) continue;  // taken with an address before
        std::size_t localStart = at;
        while (localStart > rest && !IsStop(line[localStart - 1])) --localStart;
        const bool stopInRest = localStart > rest;
        std::size_t domainEnd = at + size;
        while (domainEnd < line.size() && !IsStop(line[domainEnd])) ++domainEnd;
        take(stopInRest ? std::string_view() : std::string_view(keptTail),
             line.substr(localStart, domainEnd - localStart));
        if (stopInRest || keptHasStop) {
            keptTail.clear();  // what stays before ends in a stop
            keptHasStop = true;
        } else {
            keptTail.append(line.substr(rest, at - rest));  // the local part reached the start
        }
        rest = domainEnd < line.size() ? domainEnd : at + size;
    }
}

void AppendAddresses(std::string_view line, std::string& list) {
    ForEachAddress(line, [&](std::string_view kept, std::string_view bytes) {
        list.append(kept).append(bytes).append(";");
    });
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
// a table of the items' first two bytes and a bitmap over their first four tell at once;
// elsewhere the few item lengths with the same first bytes are looked up.
class ItemIndex {
  public:
    // Room for the bitmap: some sixty-four bits for each item, so it stays sparse.
    explicit ItemIndex(std::size_t items) {
        while (slotBits_ < 22 && (std::size_t{1} << slotBits_) < items * 64) ++slotBits_;
        keyStarts_.assign((std::size_t{1} << slotBits_) / 64, 0);
    }

    // An item may be listed more than once; each of its turns is a rank of its own.
    void Add(std::string_view item, std::size_t rank) {
        auto [entry, added] = ranks_.try_emplace(item);
        entry->second.push_back(rank);
        if (!added) return;
        ends_.insert(EndsPrint(item));
        const auto first = static_cast<unsigned char>(item[0]);
        if (item.size() == 1) {
            singleStarts_[first] = true;
        } else {
            const unsigned pair = first << 8 | static_cast<unsigned char>(item[1]);
            pairStarts_[pair >> 6] |= std::uint64_t{1} << (pair & 63);
        }
        const std::uint32_t slot = Slot(Key(item));
        keyStarts_[slot >> 6] |= std::uint64_t{1} << (slot & 63);
        auto& lengths = lengths_[Key(item)];
        if (std::find(lengths.begin(), lengths.end(), item.size()) == lengths.end()) {
            lengths.push_back(item.size());
        }
        if (item.size() < 4) shortLengths_ = true;
        longest_ = std::max(longest_, item.size());
    }

    // The first byte at or after `from` where an item starts, or npos.
    std::size_t FindItem(std::string_view text, std::size_t from) const {
        for (std::size_t i = from; i < text.size(); ++i) {
            if (MayStartAt(text, i) && FirstRankAt(text.substr(i), 0) != kNone) return i;
        }
        return std::string_view::npos;
    }

    // The turns after `after` (or from the first, when `after` is kNone) of the items that
    // start at a byte of text[from, to): for each such item its next turn.
    void RanksIn(std::string_view text, std::size_t from, std::size_t to, std::size_t after,
                 std::vector<std::size_t>& out) const {
        const std::size_t firstTurn = after == kNone ? 0 : after + 1;
        for (std::size_t i = from; i < to && i < text.size(); ++i) {
            if (!MayStartAt(text, i)) continue;
            ForEachItemAt(text.substr(i), [&](const std::vector<std::size_t>& ranks) {
                const auto next = std::lower_bound(ranks.begin(), ranks.end(), firstTurn);
                if (next != ranks.end()) out.push_back(*next);
            });
        }
    }

    // The next turn after `after` of the item, or kNone.
    std::size_t NextTurn(std::string_view item, std::size_t after) const {
        const auto entry = ranks_.find(item);
        if (entry == ranks_.end()) return kNone;
        const auto next = std::upper_bound(entry->second.begin(), entry->second.end(), after);
        return next == entry->second.end() ? kNone : *next;
    }

    std::size_t LongestItem() const { return longest_; }

    static constexpr std::size_t kNone = SIZE_MAX;

  private:
    bool MayStartAt(std::string_view text, std::size_t i) const {
        const auto first = static_cast<unsigned char>(text[i]);
        if (singleStarts_[first]) return true;
        if (i + 1 >= text.size()) return false;
        const unsigned pair = first << 8 | static_cast<unsigned char>(text[i + 1]);
        return (pairStarts_[pair >> 6] >> (pair & 63)) & 1;
    }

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
            const std::uint32_t slot = Slot(key);
            if (!((keyStarts_[slot >> 6] >> (slot & 63)) & 1)) return;
            const auto lengths = lengths_.find(key);
            if (lengths == lengths_.end()) return;
            for (std::size_t length : lengths->second) {
                if (length > text.size()) continue;
                const std::string_view candidate = text.substr(0, length);
                // Most candidates of a long item end elsewhere: told before all its bytes are
                // hashed.
                if (!ends_.contains(EndsPrint(candidate))) continue;
                const auto entry = ranks_.find(candidate);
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
    std::vector<std::uint64_t> keyStarts_;
    // An item's length and up to eight bytes from each end: cheap, and enough to pass over most
    // places where no item stands.
    static std::uint64_t EndsPrint(std::string_view item) {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        std::memcpy(&head, item.data(), std::min<std::size_t>(item.size(), 8));
        if (item.size() > 8) {
            const std::size_t n = std::min<std::size_t>(item.size() - 8, 8);
            std::memcpy(&tail, item.data() + item.size() - n, n);
        }
        const std::uint64_t h =
            (head ^ (tail * 0x9E3779B97F4A7C15ull) ^ item.size()) * 0xBF58476D1CE4E5B9ull;
        return h ^ (h >> 31);
    }
    std::unordered_set<std::uint64_t> ends_;
    std::unordered_map<std::string_view, std::vector<std::size_t>, MaskItemHash> ranks_;  // turns
    std::unordered_map<std::uint32_t, std::vector<std::size_t>> lengths_;
    std::array<std::uint64_t, 65536 / 64> pairStarts_{};
    std::array<bool, 256> singleStarts_{};
    bool shortLengths_ = false;
    std::size_t longest_ = 0;
};

// One turn of the masking: an item and the form that replaces it, made when the item is first
// found (most turns of a long item find nothing once an earlier one has masked it).
struct MaskTurn {
    std::string_view item;
    std::string (*mask)(std::string_view);
    bool listedAgain = false;  // the item has a later turn too
    std::optional<std::string> masked = std::nullopt;
    const std::string& Masked() {
        if (!masked) masked = mask(item);
        return *masked;
    }
};

std::vector<MaskTurn> MaskTurns(const std::vector<std::string_view>& items,
                                std::string (*mask)(std::string_view)) {
    std::vector<MaskTurn> turns;
    turns.reserve(items.size());
    for (std::string_view item : items) turns.push_back({item, mask});
    return turns;
}

// Every turn in order over the whole text, each on the text the one before produced.
std::string MaskInTurns(std::string_view text, std::vector<MaskTurn>& turns) {
    std::string current(text);
    for (MaskTurn& turn : turns) current = ReplaceAllText(current, turn.item, turn.Masked());
    return current;
}

// The part of `after` that differs from `before`: everything outside it is the same bytes.
struct ChangedSpan {
    std::size_t start;
    std::size_t end;  // in `after`
};
ChangedSpan SpanOfChange(std::string_view before, std::string_view after) {
    const auto [prefix, suffix] = CommonEndsOf(before, after);
    return {prefix, after.size() - suffix};
}

// The turns in order over one run of a line, taking only those whose item occurs in it as it
// stands then. No item starts before `firstItem`. After a change, a masked form or what an
// address kept of its line can hold a later item: only items that reach into the changed span
// are new, the rest of the line was looked at before. An item listed again later waits until
// a change leaves it in the line, when its next turn is due.
std::string MaskLineInTurns(std::string_view line, std::size_t firstItem,
                            std::vector<MaskTurn>& turns, const ItemIndex& index) {
    std::string current(line);
    // The turns due, each once: a long item found again after every change would otherwise be
    // queued again by every turn.
    std::vector<std::size_t> pending;
    std::unordered_set<std::size_t> queued;
    std::vector<std::size_t> found;
    std::size_t last = ItemIndex::kNone;
    const auto push = [&](std::size_t turn) {
        if ((last != ItemIndex::kNone && turn <= last) || !queued.insert(turn).second) return;
        pending.push_back(turn);
        std::push_heap(pending.begin(), pending.end(), std::greater<>());
    };
    const auto pushFound = [&] {
        for (const std::size_t turn : found) push(turn);
        found.clear();
    };
    index.RanksIn(line, firstItem, line.size(), ItemIndex::kNone, found);
    pushFound();
    std::vector<std::string_view> waiting;  // items with later turns
    while (!pending.empty()) {
        std::pop_heap(pending.begin(), pending.end(), std::greater<>());
        const std::size_t rank = pending.back();
        pending.pop_back();
        queued.erase(rank);
        last = rank;
        MaskTurn& turn = turns[rank];
        if (turn.listedAgain) waiting.push_back(turn.item);
        if (current.find(turn.item) == std::string::npos) continue;
        std::string next = ReplaceAllText(current, turn.item, turn.Masked());
        if (next == current) continue;
        const ChangedSpan span = SpanOfChange(current, next);
        current = std::move(next);
        const std::size_t reach = index.LongestItem() - 1;
        index.RanksIn(current, span.start > reach ? span.start - reach : 0,
                      std::max(span.end, span.start + 1), rank, found);
        pushFound();
        std::erase_if(waiting, [&](std::string_view item) {
            if (current.find(item) == std::string::npos) return false;
            if (const std::size_t due = index.NextTurn(item, rank); due != ItemIndex::kNone) {
                push(due);
            }
            return true;
        });
    }
    return current;
}

// A byte that no number holds and that no character reaches over (it is no lead byte, so the
// byte after it starts a character whatever came before).
bool SeparatesNumbers(unsigned char b) {
    const bool inNumber = (b >= '0' && b <= '9') || b == '-' || (b >= 0x4F && b <= 0x58) ||
                          b == 0x7C;  // digits, dashes and the second bytes of their wide forms
    return !inNumber && !IsCp932LeadByte(b);
}

// The turns in order over the whole text, where no item holds a byte that `separates`, nor does
// any character reach over one: an item occurs only inside a run of bytes between such bytes,
// where the turns are taken run by run, so a long line costs what its runs cost. Runs that
// hold no item are copied as they stand; the walk stops only where one starts.
std::string MaskRunsInTurns(std::string_view text, std::vector<MaskTurn> turns,
                            bool (*separates)(unsigned char)) {
    if (turns.empty()) return std::string(text);
    ItemIndex index(turns.size());
    for (std::size_t rank = 0; rank < turns.size(); ++rank) index.Add(turns[rank].item, rank);
    for (std::size_t rank = 0; rank < turns.size(); ++rank) {
        turns[rank].listedAgain = index.NextTurn(turns[rank].item, rank) != ItemIndex::kNone;
    }
    const auto separatesAt = [&](std::size_t i) {
        return separates(static_cast<unsigned char>(text[i]));
    };
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t hit = index.FindItem(text, 0); hit != std::string_view::npos;) {
        std::size_t start = hit;
        while (start > copied && !separatesAt(start - 1)) --start;
        std::size_t end = hit;
        while (end < text.size() && !separatesAt(end)) ++end;
        out.append(text.substr(copied, start - copied));
        out.append(MaskLineInTurns(text.substr(start, end - start), hit - start, turns, index));
        copied = end;
        hit = end < text.size() ? index.FindItem(text, end + 1) : std::string_view::npos;
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace

std::string CollectMailAddresses(std::string_view text) {
    std::string list;
    LineWalk walk(text);
    std::string_view line;
    while (walk.Next(line)) AppendAddresses(line, list);
    return list;
}

std::vector<std::string_view> MailAddressViews(std::string_view text,
                                               std::deque<std::string>& made) {
    std::vector<std::string_view> items;
    LineWalk walk(text);
    std::string_view line;
    while (walk.Next(line)) {
        ForEachAddress(line, [&](std::string_view kept, std::string_view bytes) {
            if (kept.empty()) {
                items.push_back(bytes);
            } else {
                items.push_back(made.emplace_back(std::string(kept).append(bytes)));
            }
        });
    }
    return items;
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

std::string MaskItemByItem(std::string_view text) {
    const std::string addresses = CollectMailAddresses(text);  // the turns' items point here
    const std::string numbers = CollectPhoneNumbers(text);
    std::vector<MaskTurn> turns = MaskTurns(Items(addresses), MaskedAddress);
    std::vector<MaskTurn> numberTurns = MaskTurns(Items(numbers), MaskedNumber);
    turns.insert(turns.end(), numberTurns.begin(), numberTurns.end());
    return MaskInTurns(text, turns);
}

std::string MaskPersonalData(std::string_view text) {
    std::deque<std::string> made;  // the addresses that are not bytes of the text as they stand
    const std::vector<std::string_view> addresses = MailAddressViews(text, made);
    const std::string numbers = CollectPhoneNumbers(text);
    // Every address turn comes before every number turn: the numbers are masked in what the
    // addresses left.
    const std::string masked =
        MaskRunsInTurns(text, MaskTurns(addresses, MaskedAddress),
                        [](unsigned char b) { return IsStop(static_cast<char>(b)); });
    return MaskRunsInTurns(masked, MaskTurns(Items(numbers), MaskedNumber), SeparatesNumbers);
}

}  // namespace tabiro
