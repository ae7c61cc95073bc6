// The check before sending: everything in a draft that would embarrass its sender, as findings
// with a place, and for most of them a fix. Texts are Shift_JIS with CR LF, as the commands see
// them; the messages are Shift_JIS too.
//
// A finding's fix is made only when asked for (FixOf), so a check of a big text stays a walk
// over it: reflowing a paragraph or making a character safe for mail costs far more than
// finding it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/reflow.h"
#include "text/foreign_chars.h"

namespace tabiro {

enum class CheckKind : std::uint8_t {
    MailUnsafe,        // characters that break or change in ISO-2022-JP mail
    Width,             // a line wider than the reflow width
    MixedForms,        // two forms of one character in one text; ～ and － alone
    PersonalData,      // mail addresses, phone numbers, postal codes
    Honorific,         // 各位様, 各位殿, 御中 followed by 様, a title followed by 様
    ReplyFrame,        // no greeting, no name of the sender, no signature
    ChangedQuotation,  // a quoted line whose words differ from the received text
};
inline constexpr std::size_t kCheckKinds = 7;

// The kind's name on the command line ("mail-unsafe", "width", ...), ASCII.
std::string_view CheckKindName(CheckKind kind);
// The kind's name for the user, in UTF-8 ("機種依存文字", ...).
std::string_view CheckKindCaption(CheckKind kind);

// A set of kinds, one bit each.
class CheckKinds {
  public:
    static CheckKinds All() { return CheckKinds((1u << kCheckKinds) - 1); }
    static CheckKinds None() { return CheckKinds(0); }
    bool Has(CheckKind kind) const { return (bits_ >> static_cast<unsigned>(kind)) & 1; }
    CheckKinds With(CheckKind kind) const {
        return CheckKinds(bits_ | (1u << static_cast<unsigned>(kind)));
    }
    CheckKinds Without(CheckKind kind) const {
        return CheckKinds(bits_ & ~(1u << static_cast<unsigned>(kind)));
    }
    bool operator==(const CheckKinds&) const = default;

  private:
    explicit CheckKinds(unsigned bits) : bits_(bits) {}
    unsigned bits_;
};

// A comma-separated list of kind names ("width,honorific"); nullopt when a name is unknown.
// An empty list is no kind.
std::optional<CheckKinds> ParseCheckKinds(std::string_view list);
// The names of the kinds in the set, comma-separated, in the order of CheckKind.
std::string CheckKindsList(CheckKinds kinds);

struct CheckOptions {
    CheckKinds kinds = CheckKinds::All();
    int width = kReflowDefaultWidth;  // the widest line allowed, in display columns
    bool fixQuoted = false;           // whether quoted lines get fixes (etiquette says no)
    // The message the draft replies to, Shift_JIS with CR LF; without it quotations are not
    // compared.
    std::optional<std::string_view> received;
    // The writer's signature as the settings keep it, Shift_JIS with CR LF: its lines in the
    // draft are the writer's own, like the closing block the check finds by itself.
    std::optional<std::string_view> signature;
    // The table the text was encoded through: a variant it gave a code is judged as the code
    // page's form it is sent as.
    const cp932::ForeignChars* foreign = nullptr;
};

// What a finding is about, within its kind; it words the message and chooses the fix.
enum class CheckDetail : std::uint8_t {
    None,
    WaveDashAlone,  // ～: some mail software encodes it badly
    MinusAlone,     // －: likewise
    MailAddress,
    PhoneNumber,
    PostalCode,
    NoGreeting,
    NoName,
    NoSignature,
    Placeholder,  // 〔会社名〕, ○○, XX, 【要確認】 ...: a gap left to fill in
};

struct CheckFinding {
    CheckKind kind = CheckKind::MailUnsafe;
    CheckDetail detail = CheckDetail::None;
    std::size_t offset = 0;  // of the text found, in bytes
    std::size_t length = 0;  // 0 for what is missing (a greeting, a signature)
    std::size_t line = 1;    // 1-based
    std::size_t column = 1;  // 1-based, in characters (a double-byte character counts one)
    bool quoted = false;     // on a quoted line
    bool fixable = false;    // a fix exists and may be applied (not on a quoted line unless
                             // the options allow it, never on the writer's own lines)
    bool own = false;        // on the writer's signature or the attribution line
    bool operator==(const CheckFinding&) const = default;
};

// Every finding of the kinds in the options, ordered by place (then by kind).
std::vector<CheckFinding> CheckBeforeSending(std::string_view text, const CheckOptions& options);

// A change of the text: `length` bytes at `offset` become `replacement`.
struct TextEdit {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::string replacement;
    bool operator==(const TextEdit&) const = default;
};

// The fix of a finding of CheckBeforeSending(text, options), or nullopt when it has none.
std::optional<TextEdit> FixOf(std::string_view text, const CheckFinding& finding,
                              const CheckOptions& options);

// The text with the fixes of the findings applied (findings of CheckBeforeSending(text,
// options)); fixes that overlap one before them are left. Reflows come last, each on the text
// the others made, since a fix may change a line's width.
std::string ApplyFixes(std::string_view text, const std::vector<CheckFinding>& findings,
                       const CheckOptions& options);

// The kinds of the fixable findings on lines `first` to `last` (1-based, both in), each once,
// in the order of CheckKind: what a fix of those lines changes.
std::vector<CheckKind> FixedKindsOnLines(const std::vector<CheckFinding>& findings,
                                         std::size_t first, std::size_t last);

// Every fixable finding's fix: ApplyFixes of all findings.
std::string FixBeforeSending(std::string_view text, const CheckOptions& options);

// The finding's message: "「部長様」→「部長」", "75桁 (幅70)", "挨拶がありません" … (Shift_JIS).
std::string CheckMessage(std::string_view text, const CheckFinding& finding,
                         const CheckOptions& options);

// For a finding without a fix: why it has none and how to let it be for this mail ("…のため
// 修正しません。…気にしないときは種類「表記の混在」(mixed) を外してください"); "" when it has
// a fix (Shift_JIS).
std::string NoFixNote(std::string_view text, const CheckFinding& finding,
                      const CheckOptions& options);

// One line per finding in the form compilers use: "LINE:COLUMN: KIND: message" and CR LF.
std::string CheckReport(std::string_view text, const std::vector<CheckFinding>& findings,
                        const CheckOptions& options);

}  // namespace tabiro
