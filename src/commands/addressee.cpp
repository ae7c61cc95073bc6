/*
 * Guesses who wrote a message and turns such a guess into the address block of a reply. FindSender
 * fills one Addressee from the first signature's lines, or, without a signature, from the last two
 * non-blank lines when they name an affiliation. It then reads the From header and the opening
 * lines before the first signature. Each line is split by BracketParts and read by ReadPart into
 * company, department, title, group and name; a field once filled is not replaced, so earlier
 * sources win. AddressBlock then writes the company and recipient lines with 御中, 各位 or 様,
 * according to the kind chosen.
 */
#include "commands/addressee.h"

#include <algorithm>
#include <array>

#include "commands/business_words.h"
#include "commands/mail_signature.h"

namespace tabiro {
namespace {

// Company words that stand apart from the name they belong to: "株式会社 サンプル".
constexpr std::array<std::string_view, 9> kBareCompanyWords{
    "株式会社", "有限会社", "合同会社", "(株)", "（株）", "㈱", "㈲", "(有)", "（有）"};

// Short words of a signature that are no names.
constexpr std::array<std::string_view, 8> kNotNames{"担当", "宛", "より", "以上",
                                                    "署名", "拝", "敬具", "草々"};

// Labels before a name: "担当：山田", "氏名: 山田".
constexpr std::array<std::string_view, 2> kLabelMarks{"：", ":"};

// Tried in this order by ReadSelfIntroduction, and the first ending found in a line decides
// whether the line is an introduction.
constexpr std::array<std::string_view, 3> kSelfIntroductions{"でございます", "と申します", "です"};

// The openings of a message before its writer says who they are.
constexpr std::array<std::string_view, 7> kGreetings{
    "お世話", "お疲れ", "こんにちは", "いつも", "初めまして", "はじめまして", "突然"};

// kFirstLines caps the opening lines examined, kClosingLines the non-blank closing lines read
// without a signature, and kMaxNameCharacters the code points in one name word.
constexpr std::size_t kFirstLines = 8;
constexpr std::size_t kClosingLines = 2;
constexpr std::size_t kMaxNameCharacters = 8;

// CJK unified ideographs, extension A, compatibility ideographs, and the iteration mark 々
// (U+3005).
bool IsKanji(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0xF900 && c <= 0xFAFF) || c == 0x3005;
}
bool IsKana(char32_t c) {
    return (c >= 0x3041 && c <= 0x309F) || (c >= 0x30A0 && c <= 0x30FF);  // ー and ・ too
}
// Katakana letters from ァ to ヺ only, leaving out ー and ・, so a word of those marks alone cannot
// count as a name.
bool IsKatakana(char32_t c) { return c >= 0x30A1 && c <= 0x30FA; }

// A word of a Japanese name: kanji and kana, one with a kanji or a katakana.
bool IsJapaneseNameWord(std::string_view token) {
    // Counts code points, not bytes, so "山田" is two characters against the limit of eight.
    const std::u32string chars = CodePoints(token);
    if (chars.empty() || chars.size() > kMaxNameCharacters) return false;
    if (std::find(kNotNames.begin(), kNotNames.end(), token) != kNotNames.end()) return false;
    if (!std::all_of(chars.begin(), chars.end(),
                     [](char32_t c) { return IsKanji(c) || IsKana(c); })) {
        return false;
    }
    // An all-hiragana word such as "さとう" passes the check above but is rejected here.
    return std::any_of(chars.begin(), chars.end(),
                       [](char32_t c) { return IsKanji(c) || IsKatakana(c); });
}

bool IsLatinNameWord(std::string_view token) {
    // An ASCII capital, then at least one letter, hyphen, apostrophe or dot: "Smith" and "O'Neil"
    // pass, while "smith" and "J" do not.
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'Z') return false;
    return std::all_of(token.begin() + 1, token.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '\'' ||
               c == '.';
    });
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsBareCompanyWord(std::string_view token) {
    return std::find(kBareCompanyWords.begin(), kBareCompanyWords.end(), token) !=
           kBareCompanyWords.end();
}

std::string_view WithoutLabel(std::string_view token) {
    // The first mark found wins and everything up to it is dropped, so "担当：山田" gives "山田"; "：" is
    // tried before ":".
    for (std::string_view mark : kLabelMarks) {
        const std::size_t at = token.find(mark);
        if (at != std::string_view::npos) return token.substr(at + mark.size());
    }
    return token;
}

std::string Joined(const std::vector<std::string_view>& words) {
    std::string out;
    for (std::string_view w : words) {
        // Empty words are skipped, so no leading or doubled space appears.
        if (w.empty()) continue;
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

// The parts of a line outside and inside brackets: "山田 太郎（株式会社サンプル）" gives
// "山田 太郎 " and "株式会社サンプル". "(株)" stays where it is.
std::vector<std::string> BracketParts(std::string_view line) {
    // parts[0] collects the text outside brackets, with a space where each bracketed part was cut
    // out; later entries hold the bracketed contents in order.
    std::vector<std::string> parts(1);
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kBrackets{
        {{"(", ")"}, {"（", "）"}}};
    for (std::size_t i = 0; i < line.size();) {
        bool opened = false;
        for (const auto& [open, close] : kBrackets) {
            if (!line.substr(i).starts_with(open)) continue;
            const std::size_t end = line.find(close, i + open.size());
            // An unclosed bracket, or one holding only 株 or 有, is not split off and falls through
            // to the byte copy below.
            if (end == std::string_view::npos) break;
            const std::string_view inner = line.substr(i + open.size(), end - i - open.size());
            if (inner == "株" || inner == "有") break;
            parts.emplace_back(inner);
            parts.front() += ' ';
            i = end + close.size();
            opened = true;
            break;
        }
        // Copies one byte at a time; a multi-byte character still comes through whole because its
        // bytes are appended in turn.
        if (!opened) parts.front() += line[i++];
    }
    return parts;
}

// The words of a part with the bare company words joined to their name.
std::vector<std::string> JoinCompanyWords(const std::vector<std::string_view>& tokens) {
    std::vector<std::string> words;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        // A company word that opens the part takes the next word ("株式会社 サンプル" becomes "株式会社サンプル");
        // elsewhere it joins the word before it; standing alone, it stays a word of its own.
        if (IsBareCompanyWord(tokens[k])) {
            if (k == 0 && k + 1 < tokens.size()) {
                words.push_back(std::string(tokens[k]) + std::string(tokens[k + 1]));
                ++k;
                continue;
            }
            if (!words.empty()) {
                words.back() += tokens[k];
                continue;
            }
        }
        words.emplace_back(tokens[k]);
    }
    return words;
}

void ReadPart(std::string_view part, Addressee& into) {
    part = TrimSpaces(part);
    if (part.empty()) return;
    // An ASCII part is read either as a company, with any leading titles before ", " removed, or
    // as a name of two or three Latin words; nothing else is taken from it.
    if (IsAscii(part)) {
        if (HasCompanyWord(part)) {
            // "Director, Sample Inc.": the title before the company is no part of it.
            for (std::size_t comma = part.find(", ");
                 comma != std::string_view::npos && IsTitle(part.substr(0, comma));
                 comma = part.find(", ")) {
                part.remove_prefix(comma + 2);
            }
            if (into.company.empty()) into.company = part;
            return;
        }
        const std::vector<std::string_view> tokens = SplitTokens(part);
        if (into.name.empty() && tokens.size() >= 2 && tokens.size() <= 3 &&
            std::all_of(tokens.begin(), tokens.end(), IsLatinNameWord)) {
            into.name = part;
        }
        return;
    }
    const std::vector<std::string> words = JoinCompanyWords(SplitTokens(part));
    std::vector<std::string_view> departments;
    std::vector<std::string_view> name;
    // At most two name words are taken, and any word after them that is not taken closes the name;
    // when a name is already known, no name words are collected at all.
    bool nameDone = !into.name.empty();
    for (const std::string& word : words) {
        const std::string_view token = WithoutLabel(word);
        if (HasCompanyWord(token)) {
            if (into.company.empty()) into.company = token;
        } else if (IsGroupSignature(token)) {
            // The group is the token without its last six bytes, two kanji in UTF-8.
            if (into.group.empty()) into.group = token.substr(0, token.size() - 6);  // 一同
        } else if (IsDepartment(token)) {
            departments.push_back(token);
        } else if (IsTitle(token) && !IsAscii(token)) {
            if (into.title.empty()) into.title = token;
        } else if (!nameDone && name.size() < 2 && IsJapaneseNameWord(token)) {
            name.push_back(token);
            continue;
        }
        if (!name.empty()) nameDone = true;
    }
    // Every department word of the part is joined with spaces, but it fills the department only
    // when that field is empty.
    if (into.department.empty()) into.department = Joined(departments);
    if (into.name.empty()) into.name = Joined(name);
}

// "From: 山田太郎 <yamada@sample.co.jp>" gives "山田太郎".
std::string_view DisplayName(std::string_view header) {
    // Only lines accepted by IsFromHeader reach here, so one of the two colons is present; the
    // name starts after whichever is found.
    const std::size_t colon = header.find(':') != std::string_view::npos
                                  ? header.find(':') + 1
                                  : header.find("：") + std::string_view("：").size();
    std::string_view name = header.substr(std::min(colon, header.size()));
    // Everything from "<" onward is the address; without "<" the whole rest is kept.
    name = name.substr(0, name.find('<'));
    name = TrimSpaces(name);
    // Surrounding double quotes are stripped, so "\"山田 太郎\" <...>" gives 山田 太郎.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
        name = name.substr(1, name.size() - 2);
    }
    return name;
}

bool IsFromHeader(std::string_view line) {
    return line.starts_with("From:") || line.starts_with("差出人:") || line.starts_with("差出人：");
}

// "株式会社サンプルの山田です。" read as an affiliation and a name; false for other lines.
bool ReadSelfIntroduction(std::string_view line, Addressee& into) {
    for (std::string_view ending : kSelfIntroductions) {
        const std::size_t end = line.find(ending);
        if (end == std::string_view::npos) continue;
        std::string_view sentence = line.substr(0, end);
        // Only the sentence after the last 。 before the ending is read, so earlier sentences on
        // the line do not count.
        const std::size_t stop = sentence.rfind("。");
        if (stop != std::string_view::npos)
            sentence.remove_prefix(stop + std::string_view("。").size());
        // The last の splits the affiliation from the name: "株式会社サンプルの山田" gives affiliation
        // "株式会社サンプル" and name "山田"; without の the line is no introduction.
        const std::size_t of = sentence.rfind("の");
        if (of == std::string_view::npos) return false;
        const std::string_view name =
            TrimSpaces(sentence.substr(of + std::string_view("の").size()));
        if (!IsJapaneseNameWord(name)) return false;
        const std::string_view affiliation = TrimSpaces(sentence.substr(0, of));
        Addressee read;
        ReadPart(affiliation, read);
        // An affiliation that ReadPart found no company in, but that ends in 社, is taken whole as
        // the company.
        if (read.company.empty() && affiliation.ends_with("社")) read.company = affiliation;
        // Only an introduction that yields a company or a department is accepted, and its fields
        // then fill only the empty ones in `into`.
        if (read.company.empty() && read.department.empty()) return false;
        if (into.company.empty()) into.company = read.company;
        if (into.department.empty()) into.department = read.department;
        if (into.name.empty()) into.name = name;
        return true;
    }
    return false;
}

// A line naming where its writer works: "株式会社サンプル 営業部 部長 山田太郎".
bool IsAffiliationLine(std::string_view line) {
    // A line that ClassifySignatureLine gives no kind is never an affiliation line, whatever words
    // it holds.
    if (ClassifySignatureLine(line) == SignatureLineKind::None) return false;
    if (HasCompanyWord(line)) return true;
    const std::vector<std::string_view> tokens = SplitTokens(line);
    return std::any_of(tokens.begin(), tokens.end(),
                       [](std::string_view t) { return IsDepartment(t) || IsTitle(t); });
}

bool IsGreeting(std::string_view line) {
    return std::any_of(kGreetings.begin(), kGreetings.end(),
                       [&](std::string_view g) { return line.find(g) != std::string_view::npos; });
}

bool IsAddressLine(std::string_view line) {
    for (std::string_view token : SplitTokens(line)) {
        if (IsAddressWord(token)) return true;
    }
    return false;
}

// The address block writes a company's kind in full: "(株)サンプル" is "株式会社サンプル".
std::string CompanyInFull(std::string_view company) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kShort{{
        {"(株)", "株式会社"},
        {"（株）", "株式会社"},
        {"㈱", "株式会社"},
        {"(有)", "有限会社"},
        {"（有）", "有限会社"},
        {"㈲", "有限会社"},
    }};
    std::string full(company);
    for (const auto& [abbreviated, written] : kShort) {
        const std::size_t at = full.find(abbreviated);
        if (at != std::string::npos) full.replace(at, abbreviated.size(), written);
    }
    return full;
}

std::string_view WithoutEnding(std::string_view text, std::string_view ending) {
    return text.ends_with(ending) ? TrimSpaces(text.substr(0, text.size() - ending.size())) : text;
}

}  // namespace

void ReadAffiliation(std::string_view line, Addressee& into) {
    line = TrimSpaces(line);
    // Rule, contact and address lines are skipped, so their words are not read as company,
    // department or name.
    if (line.empty() || IsRuleLine(line) || HasContactMark(line) || LooksLikeAddress(line) ||
        IsAddressLine(line)) {
        return;
    }
    for (const std::string& part : BracketParts(line)) ReadPart(part, into);
}

Addressee FindSender(const std::vector<std::string>& lines, std::string_view ownCompany) {
    Addressee sender;
    // Only the first signature is read, from the line after its begin up to its end.
    const std::vector<LineRange> signatures = FindSignatures(lines);
    if (!signatures.empty()) {
        for (std::size_t k = signatures.front().begin + 1; k < signatures.front().end; ++k) {
            ReadAffiliation(lines[k], sender);
        }
    }
    // Without a signature, a name and affiliation closing the message
    // ("佐藤花子（株式会社テスト）").
    if (signatures.empty()) {
        std::size_t read = 0;
        // Walks back from the last line counting only non-blank lines, so at most two are
        // examined, even when neither names an affiliation.
        for (std::size_t k = lines.size(); k > 0 && read < kClosingLines; --k) {
            if (IsBlankText(lines[k - 1])) continue;
            ++read;
            if (IsAffiliationLine(lines[k - 1])) ReadAffiliation(lines[k - 1], sender);
        }
    }
    // The first lines: after the address block that opens the message, if there is one.
    std::vector<std::size_t> first;
    for (std::size_t k = 0; k < lines.size() && first.size() < kFirstLines; ++k) {
        // Lines at or after the first signature are not opening lines.
        if (!signatures.empty() && k >= signatures.front().begin) break;
        if (IsBlankText(lines[k])) continue;
        // A From header is read at once through its display name and never counts as an opening
        // line.
        if (IsFromHeader(lines[k])) {
            ReadAffiliation(DisplayName(lines[k]), sender);
            continue;
        }
        if (IsQuoteHeader(lines[k])) continue;
        if (IsAddressLine(lines[k])) {
            first.clear();  // the lines so far were the address block
            continue;
        }
        first.push_back(k);
    }
    // They tell who writes until the message itself begins.
    for (std::size_t k : first) {
        Addressee read;
        // Each opening line either introduces the writer, is a greeting to skip, or names an
        // affiliation; the first line that is none of these ends the search, and an introduction
        // ends it after its fields are merged.
        const bool introduced = ReadSelfIntroduction(lines[k], read);
        if (!introduced) {
            if (IsGreeting(lines[k])) continue;
            if (!IsAffiliationLine(lines[k])) break;
            ReadAffiliation(lines[k], read);
        }
        // A line whose company equals ownCompany is skipped without merging any of its fields.
        if (!ownCompany.empty() && read.company == ownCompany) continue;
        if (sender.company.empty()) sender.company = read.company;
        if (sender.department.empty()) sender.department = read.department;
        if (sender.title.empty()) sender.title = read.title;
        if (sender.name.empty()) sender.name = read.name;
        if (introduced) break;
    }
    // The kind follows the first rule that applies: a group makes Group, a name or a title makes
    // Person, and a company or a department makes Organisation; with none of them, the kind keeps
    // Addressee's default.
    if (!sender.group.empty()) {
        sender.kind = Addressee::Kind::Group;
    } else if (!sender.name.empty() || !sender.title.empty()) {
        sender.kind = Addressee::Kind::Person;
    } else if (!sender.company.empty() || !sender.department.empty()) {
        sender.kind = Addressee::Kind::Organisation;
    }
    return sender;
}

std::vector<std::string> AddressBlock(const Addressee& addressee) {
    // A name or a title written with an honorific or a title loses them here, so that 様 can
    // only ever follow a name: "山田部長" is read as 部長 and 山田.
    std::string_view name = TrimSpaces(addressee.name);
    std::string_view title = TrimSpaces(addressee.title);
    // Each honorific is stripped at most once, in list order, so "山田様" gives "山田".
    for (std::string_view honorific : {"様", "さま", "さん", "殿", "御中", "各位"}) {
        name = WithoutEnding(name, honorific);
        title = WithoutEnding(title, honorific);
    }
    // A trailing title is always cut from the name, but it fills the title only when none is set.
    const std::string_view trailing = TrailingTitle(name);
    if (!trailing.empty()) {
        if (title.empty()) title = trailing;
        name = TrimSpaces(name.substr(0, name.size() - trailing.size()));
    }
    // A title that IsTitle does not accept is dropped.
    if (!IsTitle(title)) title = {};
    // Without a company, kCompanyMarker takes the company line's place.
    const std::string company =
        addressee.company.empty() ? std::string(kCompanyMarker) : CompanyInFull(addressee.company);
    std::string group(TrimSpaces(addressee.group));
    // The group loses any 各位, 一同 or 様 ending, so that 各位 is written only once below.
    for (std::string_view ending : {"各位", "一同", "様"}) {
        group = std::string(WithoutEnding(group, ending));
    }

    switch (addressee.kind) {
        case Addressee::Kind::Organisation:
            // Organisation gives "COMPANY 御中" on one line, or the company and "DEPARTMENT 御中" on
            // two lines.
            if (addressee.department.empty()) return {company + " 御中"};
            return {company, addressee.department + " 御中"};
        case Addressee::Kind::Group: {
            // The department and group are written once when equal; with neither, 関係者 is used.
            std::string who =
                group == addressee.department ? group : Joined({addressee.department, group});
            if (who.empty()) who = "関係者";
            return {company, who + "各位"};
        }
        case Addressee::Kind::Person:
            break;
    }
    // A Person block is the company line, then the department, title and name with 様, skipping
    // empty parts, as in "営業部 部長 山田様"; a missing name becomes kNameMarker.
    const std::string person = (name.empty() ? std::string(kNameMarker) : std::string(name)) + "様";
    return {company, Joined({addressee.department, title, person})};
}

}  // namespace tabiro
