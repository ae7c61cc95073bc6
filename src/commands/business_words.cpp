/*
 * Classifies the words of a signature or address line by matching UTF-8 byte strings against fixed
 * lists: substring search for contact marks, company words and address parts, and suffix match for
 * departments, titles and address words. Splitting and trimming treat the half-width space, the
 * tab and the ideographic space alike, and the views they return point into the caller's text, so
 * that text must outlive them. A department check first rules out titles and the listed surnames.
 */
#include "commands/business_words.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <string>

#include "text/utf8.h"

namespace tabiro {
namespace {

constexpr std::string_view kIdeographicSpace = "\u3000";

// HasContactMark matches these against an ASCII-lowered copy, so "TEL", "Tel" and "tel" all hit
// the "tel" entry; "@" alone catches any mail address.
constexpr std::array<std::string_view, 17> kContactMarks{
    "tel", "fax", "phone", "mobile", "mail", "http",   "www.",   "携帯",  "電話",
    "〒",  "@",   "＠",    "内線",   "直通", "ＴＥＬ", "ＦＡＸ", "ｔｅｌ"};

// Matched case-sensitively, as substrings anywhere in the text, so "Co." also hits inside "Co.,".
constexpr std::array<std::string_view, 24> kCompanyWords{
    "株式会社",    "有限会社", "合同会社", "合資会社", "(株)",   "（株）", "㈱",   "(有)",
    "（有）",      "㈲",       "Co.,",     "Co.",      "Ltd",    "Inc.",   "Inc",  "Corp.",
    "Corporation", "LLC",      "K.K.",     "法人",     "事務所", "研究所", "大学", "協会"};

// LooksLikeAddress needs one of these followed later by a city ending: "東京都千代田区" has 都, then 区
// after it.
constexpr std::array<std::string_view, 4> kPrefectureEnds{"都", "道", "府", "県"};
constexpr std::array<std::string_view, 5> kCityEnds{"市", "区", "町", "村", "郡"};
constexpr std::array<std::string_view, 3> kBlockWords{"丁目", "番地", "番町"};

// Matched only as a proper suffix, so the token must be longer than the ending: "営業部" is a
// department but "部" alone is not.
constexpr std::array<std::string_view, 17> kDepartmentEnds{
    "部",     "課", "室",   "グループ", "センター",   "支店",  "支社", "営業所", "事業所",
    "チーム", "係", "本社", "Division", "Department", "Dept.", "Dept", "Section"};

// Surnames that end like a department.
constexpr std::array<std::string_view, 13> kSurnamesLikeDepartments{
    "阿部", "安部",   "岡部", "服部", "渡部", "長谷部", "矢部",
    "磯部", "日下部", "財部", "綾部", "石部", "武部"};

// TrailingTitle scans every entry and keeps the longest match, so the order does not matter:
// "営業本部長" gives "本部長" rather than "部長".
constexpr std::array<std::string_view, 44> kTitles{"代表取締役社長",
                                                   "代表取締役会長",
                                                   "代表取締役",
                                                   "取締役",
                                                   "執行役員",
                                                   "副社長",
                                                   "社長",
                                                   "会長",
                                                   "専務",
                                                   "常務",
                                                   "副部長",
                                                   "部長代理",
                                                   "本部長",
                                                   "部長",
                                                   "次長",
                                                   "課長代理",
                                                   "課長補佐",
                                                   "課長",
                                                   "係長",
                                                   "室長",
                                                   "センター長",
                                                   "支店長",
                                                   "所長",
                                                   "店長",
                                                   "工場長",
                                                   "主任",
                                                   "主査",
                                                   "院長",
                                                   "理事長",
                                                   "理事",
                                                   "教授",
                                                   "准教授",
                                                   "局長",
                                                   "リーダー",
                                                   "マネージャー",
                                                   "マネジャー",
                                                   "ディレクター",
                                                   "チーフ",
                                                   "Manager",
                                                   "Director",
                                                   "President",
                                                   "CEO",
                                                   "CTO",
                                                   "Leader"};

// Unlike the department endings, these also match a token that is the ending itself, so a lone "様"
// is an address word.
constexpr std::array<std::string_view, 6> kAddressEnds{"様", "さま", "さん", "殿", "御中", "各位"};

bool ContainsAny(std::string_view text, std::span<const std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return text.find(w) != std::string_view::npos; });
}

bool EndsWithAny(std::string_view text, std::span<const std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) {
        return text.size() > w.size() && text.ends_with(w);
    });
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Requires i < text.size(). On true, length gets the byte length of the space, 1 for a space or
// tab and 3 for U+3000, so callers can step past it; on false, length is left as it was.
bool IsSpaceAt(std::string_view text, std::size_t i, std::size_t& length) {
    if (text[i] == ' ' || text[i] == '\t') {
        length = 1;
        return true;
    }
    if (text.substr(i).starts_with(kIdeographicSpace)) {
        length = kIdeographicSpace.size();
        return true;
    }
    return false;
}

}  // namespace

// Decodes one character at a time and advances by the length the decoder reports.
std::u32string CodePoints(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const utf8::Decoded d = utf8::DecodeAt(text, i);
        out.push_back(d.codePoint);
        i += d.length;
    }
    return out;
}

// The front is stripped first, then the back, so an all-space text becomes empty. Cutting a
// trailing ' ' or tab byte never splits a character, because UTF-8 continuation bytes are 0x80 or
// above.
std::string_view TrimSpaces(std::string_view text) {
    std::size_t length = 0;
    while (!text.empty() && IsSpaceAt(text, 0, length)) text.remove_prefix(length);
    for (;;) {
        if (text.ends_with(' ') || text.ends_with('\t')) {
            text.remove_suffix(1);
        } else if (text.ends_with(kIdeographicSpace)) {
            text.remove_suffix(kIdeographicSpace.size());
        } else {
            return text;
        }
    }
}

// Outside spaces the scan moves one byte at a time. The space test at a continuation byte always
// fails, since neither ASCII spaces nor the lead byte of U+3000 can be a continuation byte, so
// valid UTF-8 tokens end on character boundaries.
std::vector<std::string_view> SplitTokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (IsSpaceAt(text, i, length)) {
            if (i > start) tokens.push_back(text.substr(start, i - start));
            i += length;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) tokens.push_back(text.substr(start));
    return tokens;
}

bool HasContactMark(std::string_view text) { return ContainsAny(LowerAscii(text), kContactMarks); }

bool HasCompanyWord(std::string_view text) { return ContainsAny(text, kCompanyWords); }

// The function returns true on a block word anywhere, or on a prefecture ending followed later by
// a city ending. Only the first place of each prefecture ending is tried.
bool LooksLikeAddress(std::string_view text) {
    if (ContainsAny(text, kBlockWords)) return true;
    for (std::string_view prefecture : kPrefectureEnds) {
        const std::size_t at = text.find(prefecture);
        if (at == std::string_view::npos) continue;
        if (ContainsAny(text.substr(at + prefecture.size()), kCityEnds)) return true;
    }
    return false;
}

// A title wins over a department ending, and the surnames are compared whole, so "服部" is no
// department but "総務部" is.
bool IsDepartment(std::string_view token) {
    if (IsTitle(token)) return false;
    if (std::find(kSurnamesLikeDepartments.begin(), kSurnamesLikeDepartments.end(), token) !=
        kSurnamesLikeDepartments.end()) {
        return false;
    }
    return EndsWithAny(token, kDepartmentEnds);
}

// A token equal to a title also counts. The result is a view into token, not into the table.
std::string_view TrailingTitle(std::string_view token) {
    std::string_view longest;
    for (std::string_view title : kTitles) {
        if (token.ends_with(title) && title.size() > longest.size()) longest = title;
    }
    return longest.empty() ? std::string_view() : token.substr(token.size() - longest.size());
}

bool IsTitle(std::string_view token) { return !TrailingTitle(token).empty(); }

bool IsGroupSignature(std::string_view token) { return token.ends_with("一同"); }

bool IsAddressWord(std::string_view token) {
    return std::any_of(kAddressEnds.begin(), kAddressEnds.end(),
                       [&](std::string_view end) { return token.ends_with(end); });
}

}  // namespace tabiro
