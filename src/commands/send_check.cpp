#include "commands/send_check.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>

#include "commands/mail_safety.h"
#include "commands/masking.h"
#include "commands/quotation_check.h"
#include "commands/quote_levels.h"
#include "commands/send_check_items.h"
#include "commands/send_check_own_lines.h"
#include "text/char_stops.h"
#include "text/common_ends.h"
#include "text/cp932.h"
#include "text/lines.h"
#include "text/sjis.h"
#include "text/sjis_chars.h"

namespace tabiro {
namespace {

using send_check::LineItem;

constexpr std::array<std::string_view, kCheckKinds> kNames{
    "mail-unsafe", "width", "mixed", "personal", "honorific", "frame", "quotation"};
constexpr std::array<std::string_view, kCheckKinds> kCaptions{
    "機種依存文字", "行の幅", "表記の混在", "個人情報", "敬称", "返信の形", "引用の改変"};

// How many lines written by the user at the start make the opening (greeting and name).
constexpr std::size_t kOpeningLines = 5;

constexpr unsigned kMiddleDot = 0x8145;         // ・
constexpr unsigned char kHalfMiddleDot = 0xA5;  // ･
constexpr unsigned kWaveDash = 0x8160;          // ～ (also 〜: one code in Shift_JIS)
constexpr unsigned kMinus = 0x817C;             // － (also −)
constexpr unsigned kFullAt = 0x8197;            // ＠
constexpr unsigned kPostalMark = 0x81A7;        // 〒
constexpr unsigned kSama = 0x976C;              // 様
constexpr unsigned kDono = 0x9361;              // 殿

struct Line {
    std::string_view bytes;
    std::size_t start = 0;
    std::size_t number = 0;
    bool quoted = false;
};

// A line written by the user, kept for the frame of the reply.
struct UserLine {
    std::size_t start = 0;
    std::size_t number = 0;
    std::string_view bytes;
};

std::string FixedAsQuoted(std::string_view received, const CheckOptions& options);

class Checker {
  public:
    Checker(std::string_view text, const CheckOptions& options)
        : text_(text),
          options_(options),
          unsafe_(On(CheckKind::MailUnsafe)),
          forms_(On(CheckKind::MixedForms)),
          personal_(On(CheckKind::PersonalData)),
          honorific_(On(CheckKind::Honorific)),
          gaps_(On(CheckKind::ReplyFrame)) {}

    std::vector<CheckFinding> Run() {
        own_ = FindOwnLines(text_, options_.signature);
        // Room for a finding every 32 bytes, so that a text full of them is not copied while
        // the list grows; what is not written takes no memory.
        found_.reserve(text_.size() / 32);
        std::size_t number = 0;
        ForEachLine(text_, [&](std::string_view bytes, std::size_t start, bool) {
            const QuotePrefix prefix = ParseQuotePrefix(bytes);
            Visit(Line{bytes, start, ++number, prefix.levels > 0});
        });
        ownLine_ = false;
        // What is decided once the whole text is seen goes in at its place.
        DecideMixedForms();
        CheckFrame();
        if (options_.kinds.Has(CheckKind::ChangedQuotation) && options_.received) {
            AddChangedQuotation();
        }
        std::sort(late_.begin(), late_.end(), ByPlace);
        // The few late findings are merged in from the back, in the list's own room.
        const std::size_t early = found_.size();
        found_.resize(early + late_.size());
        auto to = found_.rbegin();
        auto from = found_.rbegin() + static_cast<std::ptrdiff_t>(late_.size());
        for (auto late = late_.rbegin(); late != late_.rend(); ++to) {
            if (from != found_.rend() && ByPlace(*late, *from)) {
                *to = *from++;
            } else {
                *to = *late++;
            }
        }
        return std::move(found_);
    }

  private:
    bool On(CheckKind kind) const { return options_.kinds.Has(kind); }

    static bool ByPlace(const CheckFinding& a, const CheckFinding& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.kind < b.kind;
    }

    void Add(const Line& line, CheckKind kind, std::size_t offset, std::size_t length, bool hasFix,
             CheckDetail detail = CheckDetail::None) {
        Add(found_, line, kind, offset, length, hasFix, detail);
    }
    void Add(std::vector<CheckFinding>& into, const Line& line, CheckKind kind, std::size_t offset,
             std::size_t length, bool hasFix, CheckDetail detail = CheckDetail::None) {
        AddAt(into, line, CharCount(line.bytes.substr(0, offset)) + 1, kind, offset, length, hasFix,
              detail);
    }
    void AddAt(std::vector<CheckFinding>& into, const Line& line, std::size_t column,
               CheckKind kind, std::size_t offset, std::size_t length, bool hasFix,
               CheckDetail detail = CheckDetail::None) {
        // The writer's own telephone and address are meant to be sent, and the program or the
        // writer chose the width of these lines.
        if (ownLine_ && (kind == CheckKind::PersonalData || kind == CheckKind::Width)) return;
        CheckFinding f;
        f.kind = kind;
        f.detail = detail;
        f.offset = line.start + offset;
        f.length = length;
        f.line = line.number;
        f.column = column;
        f.quoted = line.quoted;
        f.own = ownLine_;
        f.fixable = hasFix && !ownLine_ && (!line.quoted || options_.fixQuoted);
        into.push_back(f);
    }

    void Visit(const Line& line) {
        const std::size_t before = found_.size();
        ownLine_ = !line.quoted &&
                   (own_.IsSignatureLine(line.number) || send_check::IsAttributionLine(line.bytes));
        if (On(CheckKind::Width) &&
            line.bytes.size() > static_cast<std::size_t>(std::max(options_.width, 0))) {
            Add(line, CheckKind::Width, 0, line.bytes.size(), true);
        }
        if (unsafe_ || forms_ || personal_ || honorific_ || gaps_) ScanCharacters(line);
        // A line's findings come in the order of their places but for the width's, at its
        // start; the few of one line are put in order.
        if (found_.size() - before > 1) {
            std::sort(found_.begin() + static_cast<std::ptrdiff_t>(before), found_.end(), ByPlace);
        }
        if (On(CheckKind::ReplyFrame)) KeepForFrame(line);
    }

    // What the walk does with a byte where a character starts.
    enum Step : std::uint8_t {
        kPlain,     // ASCII that starts no item
        kAscii,     // a digit or "@"
        kHalfKana,  // 0xA1-0xDF
        kNoLead,    // a byte that starts no character
        kLead,      // a lead byte
        kGapX,      // "X", which may start a gap ("XX月")
    };
    static Step StepOf(unsigned b) {
        if (b == 'X') return kGapX;
        if (b < 0x80) return (b >= '0' && b <= '9') || b == '@' ? kAscii : kPlain;
        if (b >= 0xA1 && b <= 0xDF) return kHalfKana;
        return IsCp932LeadByte(static_cast<unsigned char>(b)) ? kLead : kNoLead;
    }
    static const std::array<Step, 256>& Steps() {
        static const std::array<Step, 256> steps = [] {
            std::array<Step, 256> made{};
            for (unsigned b = 0; b < made.size(); ++b) made[b] = StepOf(b);
            return made;
        }();
        return steps;
    }
    // The characters the walk stops at: digits and "@", every byte of 0x80 or more that is no
    // double-byte character (half-width katakana, bytes that start none, lone lead bytes), the
    // double-byte codes unsafe in mail and those that start an item. A bit each, so the set
    // stays in the nearest cache while the walk passes the rest.
    static const CharStops& CharactersToLookAt() {
        static const CharStops stops = [] {
            CharStops made;
            made.AddRange('0', '9');
            made.Add('@');
            made.Add('X');
            made.AddRange(0x80, 0xFF);
            const std::array<std::uint8_t, 0x10000>& unsafe = MailUnsafeCodeTable();
            for (unsigned code = 0x100; code < unsafe.size(); ++code) {
                if (unsafe[code] != 0) made.Add(code);
            }
            made.AddRange(0x824F, 0x8258);  // ０-９
            for (unsigned code = 0x8140; code <= 0x82FF; ++code) {
                if (send_check::MayStartPlaceholder(code)) made.Add(code);
            }
            for (unsigned code :
                 {kMiddleDot, kWaveDash, kMinus, kFullAt, kPostalMark, kSama, kDono}) {
                made.Add(code);
            }
            return made;
        }();
        return stops;
    }

    // One walk over the characters for everything that starts with a character of its own.
    // Unsafe characters are judged by the mail check's table; a run of half-width katakana is
    // one finding, since its voiced marks join its letters. The characters before `i` are the
    // bytes before it less `doubles`, the double-byte characters among them, for the columns.
    void ScanCharacters(const Line& line) {
        const std::string_view s = line.bytes;
        const auto* p = reinterpret_cast<const unsigned char*>(s.data());
        const bool unsafe = unsafe_;
        const bool forms = forms_;
        const bool personal = personal_;
        const bool honorific = honorific_;
        // Gaps are left by the writer: none in a quotation.
        const bool gaps = gaps_ && !line.quoted;
        std::size_t gapsFrom = 0;  // a run of a mark looked at already ends here
        const std::array<std::uint8_t, 0x10000>& unsafeCodes = unsafeCodes_;
        const std::array<Step, 256>& steps = steps_;
        const CharStops& stops = stops_;
        std::size_t i = 0;
        std::size_t doubles = 0;
        const auto column = [&](std::size_t offset) {
            const std::size_t chars = i - doubles;
            if (offset == i) return chars + 1;  // most items start where the walk stands
            return offset > i ? chars + CharCount(s.substr(i, offset - i)) + 1
                              : chars - CharCount(s.substr(offset, i - offset)) + 1;
        };
        const auto add = [&](std::vector<CheckFinding>& into, CheckKind kind, std::size_t offset,
                             std::size_t length, bool hasFix,
                             CheckDetail detail = CheckDetail::None) {
            AddAt(into, line, column(offset), kind, offset, length, hasFix, detail);
        };
        const auto item = [&](CheckKind kind, const std::optional<send_check::LineItem>& found,
                              CheckDetail detail = CheckDetail::None) {
            if (found) add(found_, kind, found->offset, found->length, true, detail);
        };
        // A run of digits and marks is looked at as one, for a phone number, and passed; its
        // "－" are still warned of.
        const auto digitRun = [&] {
            const send_check::DigitRun run = send_check::DigitRunAt(s, i);
            if (run.MayBePhoneNumber()) {
                item(CheckKind::PersonalData, send_check::PhoneNumberAt(s, i, run),
                     CheckDetail::PhoneNumber);
            }
            if (!forms || !run.fullDash) {
                i = run.end;
                doubles += run.doubles;
                return;
            }
            while (i < run.end) {
                const std::size_t length = Cp932CharLength(s, i);
                if (length == 2) {
                    if ((static_cast<unsigned>(p[i]) << 8 | p[i + 1]) == kMinus) {
                        add(found_, CheckKind::MixedForms, i, 2, false, CheckDetail::MinusAlone);
                    }
                    ++doubles;
                }
                i += length;
            }
        };
        const auto gap = [&] {
            if (!gaps || i < gapsFrom) return;
            if (const std::optional<LineItem> found = send_check::PlaceholderAt(s, i, gapsFrom)) {
                add(found_, CheckKind::ReplyFrame, found->offset, found->length, false,
                    CheckDetail::Placeholder);
            }
        };
        while ((i = stops.Next(s, i, doubles)) < s.size()) {
            const unsigned char b = p[i];
            switch (steps[b]) {
                case kPlain:
                    ++i;
                    continue;
                case kAscii:
                    if (personal && b != '@') {
                        digitRun();
                        continue;
                    }
                    if (personal) {
                        item(CheckKind::PersonalData, send_check::MailAddressAt(s, i, 1),
                             CheckDetail::MailAddress);
                    }
                    ++i;
                    continue;
                case kHalfKana: {
                    std::size_t end = i;
                    while (end < s.size() && steps[p[end]] == kHalfKana) ++end;
                    if (unsafe) add(found_, CheckKind::MailUnsafe, i, end - i, true);
                    for (; i < end; ++i) {
                        if (forms && p[i] == kHalfMiddleDot) {
                            add(halfDots_, CheckKind::MixedForms, i, 1, true);
                        }
                    }
                    continue;
                }
                case kNoLead:
                    if (unsafe) add(found_, CheckKind::MailUnsafe, i, 1, false);  // no character
                    ++i;
                    continue;
                case kGapX:
                    gap();
                    ++i;
                    continue;
                case kLead:
                    break;
            }
            if (i + 1 >= s.size() || !IsCp932TrailByte(p[i + 1])) {
                if (unsafe) add(found_, CheckKind::MailUnsafe, i, 1, false);  // a lone lead byte
                ++i;
                continue;
            }
            unsigned code = static_cast<unsigned>(b) << 8 | p[i + 1];
            // A variant is judged as the form it is sent as (a yen sign as a backslash).
            if (const std::optional<std::uint16_t> folded =
                    cp932::VariantCode(static_cast<std::uint16_t>(code), options_.foreign)) {
                code = *folded;
            }
            if (const std::uint8_t kind = code > 0xFF ? unsafeCodes[code] : 0;
                unsafe && kind != 0) {
                add(found_, CheckKind::MailUnsafe, i, 2,
                    kind != static_cast<unsigned>(MailUnsafeKind::NotACharacter) + 1);
            }
            if (personal && code >= 0x824F && code <= 0x8258) {  // ０-９
                digitRun();
                continue;
            }
            switch (code) {
                case kMiddleDot:
                    if (forms) add(fullDots_, CheckKind::MixedForms, i, 2, true);
                    break;
                case kWaveDash:
                    if (forms) {
                        add(found_, CheckKind::MixedForms, i, 2, false, CheckDetail::WaveDashAlone);
                    }
                    break;
                case kMinus:
                    if (forms) {
                        add(found_, CheckKind::MixedForms, i, 2, false, CheckDetail::MinusAlone);
                    }
                    break;
                case kFullAt:
                    if (personal) {
                        item(CheckKind::PersonalData, send_check::MailAddressAt(s, i, 2),
                             CheckDetail::MailAddress);
                    }
                    break;
                case kPostalMark:
                    if (personal) {
                        item(CheckKind::PersonalData, send_check::PostalCodeAt(s, i),
                             CheckDetail::PostalCode);
                    }
                    break;
                case kSama:
                case kDono:
                    if (honorific) item(CheckKind::Honorific, send_check::HonorificAt(s, i));
                    break;
                default:
                    if (gaps && send_check::MayStartPlaceholder(code)) gap();
                    break;
            }
            i += 2;
            ++doubles;
        }
    }

    // Both middle dots in one text: every one of the form used less becomes the other. A form
    // that is itself unsafe in mail (･) is never chosen while that kind is checked.
    void DecideMixedForms() {
        if (fullDots_.empty() || halfDots_.empty()) return;
        const bool halfAllowed = !On(CheckKind::MailUnsafe);
        const bool toHalf = halfAllowed && halfDots_.size() > fullDots_.size();
        std::vector<CheckFinding>& changed = toHalf ? fullDots_ : halfDots_;
        late_.insert(late_.end(), changed.begin(), changed.end());
    }

    void KeepForFrame(const Line& line) {
        const bool blank =
            line.bytes.empty() || ((line.bytes[0] == ' ' || line.bytes[0] == '\t') &&
                                   line.bytes.find_first_not_of(" \t") == std::string_view::npos);
        if (line.quoted || blank) return;
        if (send_check::IsAttributionLine(line.bytes)) return;
        const UserLine user{line.start, line.number, line.bytes};
        if (opening_.size() < kOpeningLines) opening_.push_back(user);
        last_ = user;
    }

    void CheckFrame() {
        if (!On(CheckKind::ReplyFrame) || opening_.empty()) return;
        const auto any = [](const auto& lines, bool (*test)(std::string_view)) {
            return std::any_of(lines.begin(), lines.end(),
                               [&](const UserLine& l) { return test(l.bytes); });
        };
        const UserLine& first = opening_.front();
        const Line firstLine{first.bytes, first.start, first.number, false};
        if (!any(opening_, send_check::IsGreetingLine)) {
            Add(late_, firstLine, CheckKind::ReplyFrame, 0, 0, false, CheckDetail::NoGreeting);
        }
        if (!any(opening_, send_check::IsSenderNameLine)) {
            Add(late_, firstLine, CheckKind::ReplyFrame, 0, 0, false, CheckDetail::NoName);
        }
        if (!own_.HasSignature()) {
            Add(late_, Line{last_.bytes, last_.start, last_.number, false}, CheckKind::ReplyFrame,
                last_.bytes.size(), 0, false, CheckDetail::NoSignature);
        }
    }

    void AddChangedQuotation() {
        std::vector<ChangedQuote> changed = FindChangedQuotation(text_, *options_.received);
        // Lines the fixes changed ("①" made "(1)") are the received words as fixed.
        if (!changed.empty()) {
            changed = FindChangedQuotation(text_, *options_.received,
                                           FixedAsQuoted(*options_.received, options_));
        }
        for (const ChangedQuote& c : changed) {
            const std::size_t end = text_.find("\r\n", c.lineStart);
            const std::string_view bytes = text_.substr(
                c.lineStart, (end == std::string_view::npos ? text_.size() : end) - c.lineStart);
            Add(late_, Line{bytes, c.lineStart, c.line, true}, CheckKind::ChangedQuotation,
                c.offset - c.lineStart, c.length, false);
        }
    }

    std::string_view text_;
    const CheckOptions& options_;
    // The kinds the walk over the characters looks for.
    const bool unsafe_;
    const bool forms_;
    const bool personal_;
    const bool honorific_;
    const bool gaps_;
    // The walk's tables, made once for every check.
    const CharStops& stops_ = CharactersToLookAt();
    const std::array<std::uint8_t, 0x10000>& unsafeCodes_ = MailUnsafeCodeTable();
    const std::array<Step, 256>& steps_ = Steps();
    std::vector<CheckFinding> found_;  // in the order of their places
    std::vector<CheckFinding> late_;   // decided after the walk

    std::vector<CheckFinding> fullDots_;
    std::vector<CheckFinding> halfDots_;
    std::vector<UserLine> opening_;
    UserLine last_;  // the last line written by the user
    OwnLines own_;
    bool ownLine_ = false;  // the line visited is the writer's own
};

// The received text quoted once and given every fix a quoted line may have: what the draft's
// quotation becomes once the check's own fixes are made in it. (A line fixed in part is still
// told.)
std::string FixedAsQuoted(std::string_view received, const CheckOptions& options) {
    std::string quoted;
    quoted.reserve(received.size() + received.size() / 8);
    ForEachLine(received, [&](std::string_view line, std::size_t, bool) {
        quoted.append("> ").append(line).append("\r\n");
    });
    CheckOptions fixes;
    // Every kind: the fixes may have been made while kinds now off were on.
    fixes.kinds = CheckKinds::All()
                      .Without(CheckKind::ChangedQuotation)
                      .Without(CheckKind::ReplyFrame)
                      .Without(CheckKind::Width);
    fixes.fixQuoted = true;
    fixes.foreign = options.foreign;
    return FixBeforeSending(quoted, fixes);
}

// The edit that turns `before` into `after`: the part between what they share at both ends.
TextEdit EditBetween(std::string_view before, std::string_view after) {
    const auto [prefix, suffix] = CommonEndsOf(before, after);
    return {prefix, before.size() - suffix - prefix,
            std::string(after.substr(prefix, after.size() - suffix - prefix))};
}

std::string Sjis(std::string_view utf8) { return SjisFromUtf8(utf8); }

}  // namespace

std::string_view CheckKindName(CheckKind kind) { return kNames[static_cast<std::size_t>(kind)]; }
std::string_view CheckKindCaption(CheckKind kind) {
    return kCaptions[static_cast<std::size_t>(kind)];
}

std::optional<CheckKinds> ParseCheckKinds(std::string_view list) {
    CheckKinds kinds = CheckKinds::None();
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (name.empty()) continue;
        const auto known = std::find(kNames.begin(), kNames.end(), name);
        if (known == kNames.end()) return std::nullopt;
        kinds = kinds.With(static_cast<CheckKind>(known - kNames.begin()));
    }
    return kinds;
}

std::string CheckKindsList(CheckKinds kinds) {
    std::string list;
    for (std::size_t k = 0; k < kCheckKinds; ++k) {
        if (!kinds.Has(static_cast<CheckKind>(k))) continue;
        if (!list.empty()) list += ',';
        list += kNames[k];
    }
    return list;
}

std::vector<CheckFinding> CheckBeforeSending(std::string_view text, const CheckOptions& options) {
    return Checker(text, options).Run();
}

std::optional<TextEdit> FixOf(std::string_view text, const CheckFinding& finding,
                              const CheckOptions& options) {
    if (!finding.fixable || finding.offset + finding.length > text.size()) return std::nullopt;
    const std::string_view found = text.substr(finding.offset, finding.length);
    std::string replacement;
    switch (finding.kind) {
        case CheckKind::MailUnsafe: {
            MailSafeResult safe = MakeMailSafe(found, options.foreign);
            if (!safe.kept.empty()) return std::nullopt;
            replacement = std::move(safe.text);
            break;
        }
        case CheckKind::Width: {
            const std::string reflowed =
                ReflowText(text, options.width, finding.offset, finding.length);
            if (reflowed == text) return std::nullopt;
            return EditBetween(text, reflowed);
        }
        case CheckKind::MixedForms:
            replacement = found.size() == 1 ? Sjis("・") : Sjis("･");
            break;
        case CheckKind::PersonalData:
            replacement = finding.detail == CheckDetail::MailAddress ? MaskedAddress(found)
                                                                     : MaskedNumber(found);
            break;
        case CheckKind::Honorific:
            replacement = std::string(send_check::CorrectHonorific(found));
            break;
        case CheckKind::ReplyFrame:
        case CheckKind::ChangedQuotation:
            return std::nullopt;
    }
    if (replacement == found) return std::nullopt;
    return TextEdit{finding.offset, finding.length, std::move(replacement)};
}

std::string ApplyFixes(std::string_view text, const std::vector<CheckFinding>& findings,
                       const CheckOptions& options) {
    std::vector<TextEdit> edits;
    bool reflow = false;
    for (const CheckFinding& f : findings) {
        if (!f.fixable) continue;
        if (f.kind == CheckKind::Width) {
            reflow = true;
            continue;
        }
        if (std::optional<TextEdit> edit = FixOf(text, f, options)) edits.push_back(*edit);
    }
    std::stable_sort(edits.begin(), edits.end(),
                     [](const TextEdit& a, const TextEdit& b) { return a.offset < b.offset; });
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (const TextEdit& edit : edits) {
        if (edit.offset < copied) continue;  // overlaps one applied before it
        out.append(text.substr(copied, edit.offset - copied)).append(edit.replacement);
        copied = edit.offset + edit.length;
    }
    out.append(text.substr(copied));
    if (!reflow) return out;
    // The lines still too wide once the other fixes are in, each reflowed as its own fix would.
    CheckOptions widthOnly = options;
    widthOnly.kinds = CheckKinds::None().With(CheckKind::Width);
    std::vector<LineSelection> wide;
    for (const CheckFinding& f : CheckBeforeSending(out, widthOnly)) {
        if (f.fixable) wide.push_back({f.offset, f.length});
    }
    return ReflowSelections(out, options.width, wide);
}

std::vector<CheckKind> FixedKindsOnLines(const std::vector<CheckFinding>& findings,
                                         std::size_t first, std::size_t last) {
    CheckKinds seen = CheckKinds::None();
    for (const CheckFinding& f : findings) {
        if (f.fixable && f.line >= first && f.line <= last) seen = seen.With(f.kind);
    }
    std::vector<CheckKind> kinds;
    for (std::size_t k = 0; k < kCheckKinds; ++k) {
        if (seen.Has(static_cast<CheckKind>(k))) kinds.push_back(static_cast<CheckKind>(k));
    }
    return kinds;
}

std::string FixBeforeSending(std::string_view text, const CheckOptions& options) {
    return ApplyFixes(text, CheckBeforeSending(text, options), options);
}

namespace {

// Why a finding has no fix, in a few words (UTF-8); "" when it has one.
std::string_view NoFixReason(std::string_view text, const CheckFinding& finding,
                             const CheckOptions& options) {
    if (finding.fixable && (finding.kind == CheckKind::Width || FixOf(text, finding, options))) {
        return {};
    }
    if (finding.own) return "署名・引用元の行のため修正しません";
    if (finding.quoted && !options.fixQuoted) {
        CheckFinding allowed = finding;
        allowed.fixable = true;
        CheckOptions quotedToo = options;
        quotedToo.fixQuoted = true;
        if (FixOf(text, allowed, quotedToo)) {
            return "引用のため修正しません。「引用も修正」(--fix-quoted) で直せます";
        }
    }
    switch (finding.kind) {
        case CheckKind::MailUnsafe:
            return "メールで送れる同じ意味の文字がありません。書き換えてください";
        case CheckKind::Width:
            return "折り返せない長い語です";
        case CheckKind::MixedForms:
            return "置き換えられる文字がありません。「から」「マイナス」などに書き換えてください";
        case CheckKind::PersonalData:
        case CheckKind::Honorific:
            return "修正がありません";
        case CheckKind::ReplyFrame:
            return finding.detail == CheckDetail::Placeholder ? "書き込んでください"
                                                              : "書き足してください";
        case CheckKind::ChangedQuotation:
            return "受信した文のとおりに戻してください";
    }
    return {};
}

}  // namespace

std::string CheckMessage(std::string_view text, const CheckFinding& finding,
                         const CheckOptions& options) {
    const std::string_view found = text.substr(finding.offset, finding.length);
    const auto quotedFound = [&] { return Sjis("「") + std::string(found) + Sjis("」"); };
    std::string message;
    switch (finding.kind) {
        case CheckKind::MailUnsafe: {
            const std::vector<MailUnsafe> kinds = FindMailUnsafe(found, options.foreign);
            message = kinds.empty() ? std::string() : Sjis(MailUnsafeKindName(kinds.front().kind));
            message += quotedFound();
            break;
        }
        case CheckKind::Width:
            message = std::to_string(finding.length) + Sjis("桁 (幅") +
                      std::to_string(options.width) + Sjis(")");
            break;
        case CheckKind::MixedForms:
            if (finding.detail == CheckDetail::WaveDashAlone ||
                finding.detail == CheckDetail::MinusAlone) {
                message = quotedFound() + Sjis("はメールソフトによって化けることがあります");
            } else {
                message = Sjis("「・」と「･」が混在") + quotedFound();
            }
            break;
        case CheckKind::PersonalData:
            message = Sjis(finding.detail == CheckDetail::MailAddress   ? "メールアドレス"
                           : finding.detail == CheckDetail::PhoneNumber ? "電話番号"
                                                                        : "郵便番号") +
                      quotedFound();
            break;
        case CheckKind::Honorific:
            message = Sjis("敬称の重なり") + quotedFound();
            break;
        case CheckKind::ReplyFrame:
            message = finding.detail == CheckDetail::Placeholder
                          ? Sjis("未記入") + quotedFound()
                          : Sjis(finding.detail == CheckDetail::NoGreeting ? "挨拶がありません"
                                 : finding.detail == CheckDetail::NoName ? "名乗りがありません"
                                                                         : "署名がありません");
            break;
        case CheckKind::ChangedQuotation:
            message = Sjis("受信した文と違う引用") + quotedFound();
            break;
    }
    if (finding.kind == CheckKind::Width) {
        if (finding.fixable) message += Sjis(" → 段落を折り返す");
    } else if (finding.fixable) {
        if (const std::optional<TextEdit> fix = FixOf(text, finding, options)) {
            message += Sjis(" → 「") + fix->replacement + Sjis("」");
        }
    }
    if (finding.own) {
        message += Sjis(" (署名・引用元の行のため修正しません)");
    } else if (finding.quoted && !options.fixQuoted &&
               finding.kind != CheckKind::ChangedQuotation) {
        message += Sjis(" (引用のため修正しません)");
    } else if (const std::string_view reason = NoFixReason(text, finding, options);
               !reason.empty()) {
        message += Sjis(" (" + std::string(reason) + ")");
    }
    return message;
}

std::string NoFixNote(std::string_view text, const CheckFinding& finding,
                      const CheckOptions& options) {
    const std::string_view reason = NoFixReason(text, finding, options);
    if (reason.empty()) return {};
    return Sjis(std::string(reason) + "。このメールで気にしないときは種類「" +
                std::string(CheckKindCaption(finding.kind)) + "」(" +
                std::string(CheckKindName(finding.kind)) + ") を外してください");
}

std::string CheckReport(std::string_view text, const std::vector<CheckFinding>& findings,
                        const CheckOptions& options) {
    std::string report;
    for (const CheckFinding& f : findings) {
        report += std::to_string(f.line) + ":" + std::to_string(f.column) + ": " +
                  std::string(CheckKindName(f.kind)) + ": " + CheckMessage(text, f, options) +
                  "\r\n";
    }
    return report;
}

}  // namespace tabiro
