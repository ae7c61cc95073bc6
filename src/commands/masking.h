// Masking mail addresses and phone numbers with "*" before a text is passed on.
#pragma once

#include <string>
#include <string_view>

namespace tabiro {

// The items to mask, each followed by ";", in the order found. Addresses are taken around
// "@" or "＠" up to the stop characters; numbers are runs of digits and dashes (half- or
// full-width) with ten digits, or ten bytes at the end of a line, and at least one digit.
std::string CollectMailAddresses(std::string_view text);
std::string CollectPhoneNumbers(std::string_view text);

// Every occurrence of the item replaced by its masked form. Positions count characters.
// Address: the at sign and every third character stay, the part from the last dot on stays.
std::string MaskMailAddress(std::string_view text, std::string_view address);
// Number: dashes become "-", every fourth character stays.
std::string MaskPhoneNumber(std::string_view text, std::string_view number);

// The masked form of an item, as the maskers write it.
std::string MaskedAddress(std::string_view address);
std::string MaskedNumber(std::string_view number);

// All addresses, then all numbers, masked in one pass over the text: where items start at the
// same place, the one collected first wins, as it would if they were replaced one by one.
std::string MaskPersonalData(std::string_view text);

}  // namespace tabiro
