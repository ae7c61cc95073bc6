/*
 * Keeps, for one byte view of a text, a table of codes standing for characters the code page
 * cannot write. CodeFor gives out codes in the fixed order built once by CodeOrder, skipping any
 * code already in the table or reserved. Add keeps three views in step: order_ gives the
 * serialization order, and byCode_ and byChar_ give lookups both ways. Serialize and Parse turn
 * the table into hex pairs and back. FindIn and UsedIn look for given codes in Shift_JIS bytes,
 * and Rebuilt drops entries whose characters are gone.
 */
#include "text/foreign_chars.h"

#include <array>
#include <charconv>

#include "text/sjis.h"
#include "text/sjis_chars.h"

namespace tabiro::cp932 {
namespace {

// Every code a table gives, in the order they are given out (see the header).
const std::vector<std::uint16_t>& CodeOrder() {
    // The list is built on the first call only. The codes come in this order: empty rows, then
    // unassigned codes, then user-defined codes with trail bytes 0x80, 0xA0 and 0xFA-0xFC
    // (5×10=50), then those with trail bytes 0xF0-0xF9 (10×10=100). In the user-defined groups the
    // lead byte changes fastest: F080, F180, … F980, F0A0.
    static const std::vector<std::uint16_t> order = [] {
        std::vector<std::uint16_t> codes;
        std::array<bool, 0x10000> taken{};
        // IsForeignCode filters out codes such as 0x857F, whose trail byte no code may have; taken
        // keeps each code to a single place in the list.
        const auto take = [&](unsigned lead, unsigned trail) {
            const auto code = static_cast<std::uint16_t>(lead << 8 | trail);
            if (IsForeignCode(code) && !taken[code]) {
                taken[code] = true;
                codes.push_back(code);
            }
        };
        for (unsigned lead : {0x85u, 0x86u, 0xEBu, 0xECu, 0xEFu}) {
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) take(lead, trail);
        }
        for (unsigned lead = 0x81; lead <= 0xEF; ++lead) {
            if (!IsSearchLeadByte(static_cast<unsigned char>(lead))) continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                if (IsUnassignedCode(static_cast<std::uint16_t>(lead << 8 | trail))) {
                    take(lead, trail);
                }
            }
        }
        for (unsigned trail : {0x80u, 0xA0u, 0xFAu, 0xFBu, 0xFCu}) {
            for (unsigned lead = 0xF0; lead <= 0xF9; ++lead) take(lead, trail);
        }
        for (unsigned trail = 0xF0; trail <= 0xF9; ++trail) {
            for (unsigned lead = 0xF0; lead <= 0xF9; ++lead) take(lead, trail);
        }
        return codes;
    }();
    return order;
}

}  // namespace

void ForeignChars::Add(std::uint16_t code, char32_t c) {
    order_.emplace_back(code, c);
    byCode_.emplace(code, c);
    byChar_.emplace(c, code);
}

// An existing entry returns its code. next_ only moves forward, so a skipped code is never looked
// at again in this table. When every code is used, nullopt is returned and the table is left
// unchanged.
std::optional<std::uint16_t> ForeignChars::CodeFor(char32_t c) {
    if (const auto found = FindCode(c)) return found;
    const std::vector<std::uint16_t>& codes = CodeOrder();
    // Codes already in byCode_ can appear anywhere ahead of next_ in a table read by Parse, so
    // they are skipped here and not given twice.
    while (next_ < codes.size() &&
           (byCode_.contains(codes[next_]) || reserved_.contains(codes[next_]))) {
        ++next_;
    }
    if (next_ == codes.size()) return std::nullopt;
    Add(codes[next_], c);
    return codes[next_++];
}

std::optional<std::uint16_t> ForeignChars::FindCode(char32_t c) const {
    const auto found = byChar_.find(c);
    if (found == byChar_.end()) return std::nullopt;
    return found->second;
}

std::optional<char32_t> ForeignChars::CharAt(std::uint16_t code) const {
    const auto found = byCode_.find(code);
    if (found == byCode_.end()) return std::nullopt;
    return found->second;
}

// An entry {0xEBFC, U+AC00} is written "EBFC=AC00", with entries joined by commas in the order
// they were given.
std::string ForeignChars::Serialize() const {
    std::string out;
    char buffer[32];
    for (const auto& [code, c] : order_) {
        if (!out.empty()) out.push_back(',');
        auto end = std::to_chars(buffer, buffer + sizeof buffer, code, 16).ptr;
        out.append(buffer, end).push_back('=');
        end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::uint32_t>(c), 16).ptr;
        out.append(buffer, end);
    }
    // std::to_chars writes hex digits in lower case; only the letters a-f change here, while '='
    // and ',' are unaffected.
    for (char& ch : out) {
        if (ch >= 'a' && ch <= 'f') ch = static_cast<char>(ch - 'a' + 'A');
    }
    return out;
}

// An empty text gives an empty table. Any entry without '=', with a part that is not wholly hex,
// or with an out-of-range value refuses the whole text. The reservations are not stored and so are
// not restored, and next_ starts at 0.
std::optional<ForeignChars> ForeignChars::Parse(std::string_view text) {
    ForeignChars table;
    while (!text.empty()) {
        const std::string_view entry = CutToken(",", text);
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        unsigned code = 0;
        std::uint32_t c = 0;
        const std::string_view codeText = entry.substr(0, equals);
        const std::string_view charText = entry.substr(equals + 1);
        const auto a =
            std::from_chars(codeText.data(), codeText.data() + codeText.size(), code, 16);
        const auto b = std::from_chars(charText.data(), charText.data() + charText.size(), c, 16);
        if (a.ec != std::errc() || a.ptr != codeText.data() + codeText.size() ||
            b.ec != std::errc() || b.ptr != charText.data() + charText.size() || code > 0xFFFF ||
            !IsForeignCode(static_cast<std::uint16_t>(code)) || c > 0x10FFFF) {
            return std::nullopt;
        }
        const auto code16 = static_cast<std::uint16_t>(code);
        // Refusing a repeated code or character keeps byCode_ and byChar_ one-to-one.
        if (table.byCode_.contains(code16) || table.byChar_.contains(c)) return std::nullopt;
        table.Add(code16, c);
    }
    return table;
}

// The scan steps by Cp932CharLength, so a code is matched only as a whole double-byte character
// and never across two characters. Lines are counted at '\n', so CR LF and LF each count once.
std::vector<ForeignChars::Found> ForeignChars::FindIn(std::string_view bytes) const {
    std::vector<Found> found;
    if (empty()) return found;
    std::unordered_map<std::uint16_t, bool> seen;
    std::size_t line = 1;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Cp932CharLength(bytes, i);
        if (length == 2) {
            const auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i]) << 8 |
                                                         static_cast<unsigned char>(bytes[i + 1]));
            // seen lets each code be reported only where it first stands.
            if (const auto c = CharAt(code); c && seen.emplace(code, true).second) {
                found.push_back({*c, line});
            }
        } else if (bytes[i] == '\n') {
            ++line;
        }
        i += length;
    }
    return found;
}

ForeignChars ForeignChars::UsedIn(std::string_view bytes) const {
    ForeignChars used;
    // Every character FindIn returns came from CharAt, so FindCode finds it. The entries follow
    // their first appearance in bytes, not order_, and reservations are not copied.
    for (const Found& f : FindIn(bytes)) used.Add(*FindCode(f.character), f.character);
    return used;
}

// The new table starts with next_ at 0, so the codes of dropped entries can be given again;
// reserved_ is copied so the text's own codes still stay untouched.
ForeignChars ForeignChars::Rebuilt(const std::function<bool(char32_t)>& present) const {
    ForeignChars table;
    table.reserved_ = reserved_;
    for (const auto& [code, c] : order_) {
        if (present(c)) table.Add(code, c);
    }
    return table;
}

}  // namespace tabiro::cp932
