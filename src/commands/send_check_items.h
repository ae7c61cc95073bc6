// The items the check before sending looks for in a line, each found where it starts: personal
// data, wrong honorifics, and the lines that make the frame of a reply. Lines are Shift_JIS
// without their CR LF, and every position is a byte offset into the line.
#pragma once

#include <cstddef>
#include <cstdint>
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

// What a phone number's run is made of: digits, dashes and brackets, half- or full-width.
enum class RunChar : std::uint8_t { Digit, Dash, Open, Close, Other };
struct RunStep {
    RunChar kind = RunChar::Other;
    std::size_t length = 0;  // 0 for any other character
};
// The run's character at `i`, told without walking by characters: its double-byte characters
// (０-９, －, （, ）) all have the lead byte 0x81 or 0x82 and a valid second byte. Inline, as
// a text of figures has a run every few characters.
inline RunStep RunStepAt(std::string_view line, std::size_t i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c >= '0' && c <= '9') return {RunChar::Digit, 1};
    if (c == '-') return {RunChar::Dash, 1};
    if (c == '(') return {RunChar::Open, 1};
    if (c == ')') return {RunChar::Close, 1};
    if ((c == 0x81 || c == 0x82) && i + 1 < line.size()) {
        const unsigned code =
            static_cast<unsigned>(c) << 8 | static_cast<unsigned char>(line[i + 1]);
        if (code >= 0x824F && code <= 0x8258) return {RunChar::Digit, 2};
        if (code == 0x817C) return {RunChar::Dash, 2};
        if (code == 0x8169) return {RunChar::Open, 2};
        if (code == 0x816A) return {RunChar::Close, 2};
    }
    return {};
}

// The run starting at `at`.
struct DigitRun {
    std::size_t end = 0;      // where it ends
    std::size_t digits = 0;   // the digits in it
    std::size_t doubles = 0;  // the double-byte characters in it
    bool fullDash = false;    // whether a "－" is among them
    bool MayBePhoneNumber() const { return digits >= 10 && digits <= 11; }
};
inline DigitRun DigitRunAt(std::string_view line, std::size_t at) {
    DigitRun run;
    std::size_t i = at;
    while (i < line.size()) {
        const RunStep step = RunStepAt(line, i);
        if (step.kind == RunChar::Other) break;
        run.digits += step.kind == RunChar::Digit;
        if (step.length == 2) {
            ++run.doubles;
            run.fullDash = run.fullDash || step.kind == RunChar::Dash;
        }
        i += step.length;
    }
    run.end = i;
    return run;
}

// The phone number starting at the digit at `at` (or at the "(" just before it), `run` being
// DigitRunAt(line, at): 10 or 11 digits (half- or full-width), starting with 0, as one run
// ("0312345678", not "00…") or in three groups parted by dashes or brackets ("03-1234-5678",
// "03(1234)5678", "(03)1234-5678"). A run touching a Latin letter, a digit, "*", "_", "/", "."
// or "#" is a code, not a number.
std::optional<LineItem> PhoneNumberAt(std::string_view line, std::size_t at, const DigitRun& run);

// The postal code after the "〒" at `at`: optional spaces, three digits, a dash, four digits
// (half- or full-width). The item is the code without the mark.
std::optional<LineItem> PostalCodeAt(std::string_view line, std::size_t at);

// The wrong honorific ending with the "様" or "殿" at `at`: 各位様, 各位殿, 御中 (and spaces)
// followed by 様, a title followed by 様 (部長様, 社長様, ...). "様々" is none.
std::optional<LineItem> HonorificAt(std::string_view line, std::size_t at);

// The honorific's correct form: the item without its last character and the spaces before it
// ("部長様" -> "部長", "御中　様" -> "御中").
std::string_view CorrectHonorific(std::string_view item);

// The gap left to fill in that starts at `at`: a word in 〔〕 ("〔会社名〕", as the frame of a
// reply leaves them), 【要確認】, or a run of two or more ○ 〇 × ＿ Ｘ or "X" ("○○様", "XX月")
// that is not the whole line (a rule of ＿ is none) nor part of a word ("XXL"). `next` is set
// to where a walk looks for the next one (after a whole run of a mark, found or not).
std::optional<LineItem> PlaceholderAt(std::string_view line, std::size_t at, std::size_t& next);
// Whether a gap may start with the character of this code (its two bytes, or an ASCII byte).
bool MayStartPlaceholder(unsigned code);

// Lines that make the frame of a reply.
bool IsGreetingLine(std::string_view line);     // お世話になっております and the like
bool IsSenderNameLine(std::string_view line);   // "…の鈴木です", "…と申します"
bool IsAttributionLine(std::string_view line);  // "… からのメール:" before a quotation

}  // namespace tabiro::send_check
