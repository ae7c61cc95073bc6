// The items the check before sending looks for in a line, each found where it starts: personal
// data, wrong honorifics, and the lines that make the frame of a reply. Lines are Shift_JIS
// without their CR LF, and every position is a byte offset into the line.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tabiro::send_check {

struct LineItem {
    std::size_t offset = 0;
    std::size_t length = 0;
};

// The mail address around the at sign ("@" or "＠") at `at` (`atLength` bytes): local part and
// domain of ASCII or full-width letters, digits and marks, the domain with a dot. Nothing when
// it is no address or is masked already (a "*" beside it).
std::optional<LineItem> MailAddressAt(std::string_view line, std::size_t at, std::size_t atLength);

// The phone number starting at the digit at `at` (or at the "(" just before it): 10 or 11
// digits (half- or full-width), starting with 0, as one run ("0312345678", not "00…") or in
// three groups parted by dashes or brackets ("03-1234-5678", "03(1234)5678", "(03)1234-5678").
// A run touching a Latin letter, a digit, "*", "_", "/", "." or "#" is a code, not a number.
// `end` is set to the end of the run of digits and marks looked at, number or not.
std::optional<LineItem> PhoneNumberAt(std::string_view line, std::size_t at, std::size_t& end);

// The postal code after the "〒" at `at`: optional spaces, three digits, a dash, four digits
// (half- or full-width). The item is the code without the mark.
std::optional<LineItem> PostalCodeAt(std::string_view line, std::size_t at);

// The wrong honorific ending with the "様" or "殿" at `at`: 各位様, 各位殿, 御中 (and spaces)
// followed by 様, a title followed by 様 (部長様, 社長様, ...). "様々" is none.
std::optional<LineItem> HonorificAt(std::string_view line, std::size_t at);

// The honorific's correct form: the item without its last character and the spaces before it
// ("部長様" -> "部長", "御中　様" -> "御中").
std::string_view CorrectHonorific(std::string_view item);

// Lines that make the frame of a reply.
bool IsGreetingLine(std::string_view line);    // お世話になっております and the like
bool IsSenderNameLine(std::string_view line);  // "…の鈴木です", "…と申します"
bool IsSignatureRule(std::string_view line);   // "--", "-- " or a rule of four or more
bool IsSignatureContactLine(std::string_view line);  // TEL, Mail, 〒 ...
bool IsAttributionLine(std::string_view line);       // "… からのメール:" before a quotation

}  // namespace tabiro::send_check
