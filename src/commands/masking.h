// Masking mail addresses and phone numbers with "*" before a text is passed on.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tabiro {

// The items to mask, each followed by ";", in the order found. Addresses are taken around
// "@" or "＠" up to the stop characters; numbers are runs of digits and dashes (half- or
// full-width) with ten digits, or ten bytes at the end of a line, and at least one digit.
std::string CollectMailAddresses(std::string_view text);
std::string CollectPhoneNumbers(std::string_view text);

// The addresses CollectMailAddresses lists, as views: of the text itself where an address is
// bytes of the text as they stand, else of a copy kept in `made`. A long line of addresses with
// no stop between them gives addresses that each run to its end: as views they cost nothing.
std::vector<std::string_view> MailAddressViews(std::string_view text,
                                               std::deque<std::string>& made);

// Every occurrence of the item replaced by its masked form. Positions count characters.
// Address: the at sign and every third character stay, the part from the last dot on stays.
std::string MaskMailAddress(std::string_view text, std::string_view address);
// Number: dashes become "-", every fourth character stays.
std::string MaskPhoneNumber(std::string_view text, std::string_view number);

// The masked form of an item, as the maskers write it.
std::string MaskedAddress(std::string_view address);
std::string MaskedNumber(std::string_view number);

// How the maskers find an item's turns: over all of its bytes, since a list of items may differ
// only in the middle ("user0001@example.jp", "user0002@example.jp", ...).
struct MaskItemHash {
    std::size_t operator()(std::string_view item) const {
        return std::hash<std::string_view>{}(item);
    }
};

// Every address in turn, then every number in turn, each replacement working on the text the
// previous one produced (so a number kept in an address's tail is masked too). Takes time in
// proportion to the text, however long its lines, as long as items do not run into each other.
std::string MaskPersonalData(std::string_view text);

// The same, literally: each item replaced over the whole text in turn. Slow on big texts; the
// reference the fast one is held to.
std::string MaskItemByItem(std::string_view text);

}  // namespace tabiro
