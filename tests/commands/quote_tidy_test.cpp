/*
 * Checks the tidying of quoted mail text. TidyQuotation takes CP932 text with CR LF line ends and
 * a depth, removes the signature blocks it finds at each quote level, and replaces the lines of
 * levels deeper than the depth with one line of marks followed by kOmittedQuotation. RunCases
 * sends each table case through a conversion, the tidying, a comparison of the decoded result, the
 * line-order check of ExpectOnlyLinesTakenOrFolded and a second tidying. The other tests cover the
 * depth parser and the helpers the signature detection rests on: rule lines, delimiters, line
 * kinds and business words.
 */
#include "commands/quote_tidy.h"

#include <gtest/gtest.h>

#include "commands/business_words.h"
#include "commands/mail_signature.h"
#include "commands/quote_levels.h"
#include "text/cp932.h"
#include "text/lines.h"

namespace tabiro {
namespace {

// Turns a UTF-8 literal into the bytes the tidier works on: CP932, with the bare \n of the
// literals passed through ToCrLf.
std::string Sjis(std::string_view utf8) { return ToCrLf(SjisFromUtf8(utf8)); }

// Copies each line ForEachLine reports into its own string, so lines can be compared with == and
// kept after the loop; the offset and flag it also passes are ignored.
std::vector<std::string> LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    ForEachLine(text, [&](std::string_view line, std::size_t, bool) { lines.emplace_back(line); });
    return lines;
}

// What tidying may do and nothing else: every line of the result but the folded levels' is a
// line of the text, byte for byte and in the same order, and every unquoted line stays.
void ExpectOnlyLinesTakenOrFolded(std::string_view text, std::string_view tidied) {
    // `next` is a cursor into the original lines that only moves forward, so each kept line must
    // be found after the one matched before it; a reordered, repeated or altered line runs the
    // cursor off the end.
    const std::vector<std::string> before = LinesOf(text);
    const std::string omitted = SjisFromUtf8(kOmittedQuotation);
    std::size_t next = 0;
    std::vector<std::string> unquotedAfter;
    for (const std::string& line : LinesOf(tidied)) {
        // Collected before the fold check; at the end these must equal the text's unquoted lines,
        // in order.
        if (ParseQuotePrefix(line).levels == 0) unquotedAfter.push_back(line);
        // A folded line is exactly a quote prefix followed by the notice; the length check refuses
        // a line that only ends with the notice after other text, which must then be found among
        // the original lines.
        if (line.ends_with(omitted) &&
            ParseQuotePrefix(line).length + omitted.size() == line.size()) {
            continue;
        }
        while (next < before.size() && before[next] != line) ++next;
        // ASSERT leaves the helper at the first unmatched line, before `before` would be indexed
        // past its end.
        ASSERT_LT(next, before.size()) << "a line not in the text: " << line;
        ++next;
    }
    std::vector<std::string> unquotedBefore;
    for (const std::string& line : before) {
        if (ParseQuotePrefix(line).levels == 0) unquotedBefore.push_back(line);
    }
    EXPECT_EQ(unquotedAfter, unquotedBefore);
}

// One table row: `what` labels failures, `text` and `tidied` are UTF-8 literals of the input and
// the expected output, and `depth` is how many quote levels stay whole; 9 exceeds every level in
// kSignatureCases, so those rows test the signature removal alone.
struct TidyCase {
    const char* what;
    const char* text;
    int depth;
    const char* tidied;
};

// Real shapes of the closing blocks of Japanese business mail.
const TidyCase kSignatureCases[] = {
    {"company first, after --",
     "> 山田です。\n> 見積書を送ります。\n> \n> --\n> 株式会社サンプル 営業部\n> 山田 太郎\n"
     "> TEL: 03-1234-5678\n> Mail: yamada@sample.co.jp\n",
     9, "> 山田です。\n> 見積書を送ります。\n"},
    {"company last, in a box of rules",
     "> よろしくお願いします。\n> ━━━━━━━━━━━━━━━━━━\n> 山田 太郎\n> サンプル株式会社 営業部\n"
     "> 〒100-0001 東京都千代田区千代田1-1\n> TEL 03-1234-5678 / FAX 03-1234-5679\n"
     "> ━━━━━━━━━━━━━━━━━━\n",
     9, "> よろしくお願いします。\n"},
    {"title on a line of its own, 携帯",
     "> 承知しました。\n> ==========\n> 営業部 部長\n> 山田 太郎\n> 株式会社サンプル\n"
     "> 携帯: 090-1234-5678\n",
     9, "> 承知しました。\n"},
    {"English name and URL, after \"-- \"",
     "> Thank you.\n> -- \n> Taro Yamada\n> Sales Manager\n> Sample Trading Co., Ltd.\n"
     "> Phone: +81-3-1234-5678\n> https://www.sample.co.jp/\n",
     9, "> Thank you.\n"},
    {"(株) and 携帯 under a row of stars",
     "＞ 了解です。\n＞ ＊＊＊＊＊＊＊＊\n＞ (株)サンプル　山田\n＞ 携帯 090-1111-2222\n", 9,
     "＞ 了解です。\n"},
    {"two signatures in a thread, one per level",
     "> 承知しました。\n> \n> --\n> 山田\n> 株式会社サンプル\n> \n> > 佐藤です。\n"
     "> > 資料をお送りします。\n> > \n> > ------------------------------\n"
     "> > 株式会社テスト 佐藤花子\n> > sato@test.co.jp\n",
     9, "> 承知しました。\n> \n> > 佐藤です。\n> > 資料をお送りします。\n"},
    {"a signature before the quoted header of an older message",
     "> 了解です。\n> --\n> 山田 太郎\n> yamada@sample.co.jp\n> \n> -----Original Message-----\n"
     "> From: 佐藤 <sato@test.co.jp>\n> Subject: 見積\n> \n> 見積をお願いします。\n",
     9,
     "> 了解です。\n> \n> -----Original Message-----\n> From: 佐藤 <sato@test.co.jp>\n"
     "> Subject: 見積\n> \n> 見積をお願いします。\n"},
    {"a rule in the body followed by prose is no signature",
     "> 以下の日程でお願いします。\n> ----------\n> 12月1日 10時から\n> 場所は本社です。\n"
     "> ----------\n> 山田\n",
     9,
     "> 以下の日程でお願いします。\n> ----------\n> 12月1日 10時から\n> 場所は本社です。\n"
     "> ----------\n> 山田\n"},
    {"a block framed by rules before the signature stays",
     "> 下記のとおりです。\n> ----------\n> 日時：12月1日 10:00\n> 場所：本社 会議室\n> "
     "----------\n"
     "> 山田\n> 株式会社サンプル\n",
     9, "> 下記のとおりです。\n> ----------\n> 日時：12月1日 10:00\n> 場所：本社 会議室\n"},
    {"a rule inside a signature after --",
     "> 了解。\n> --\n> 山田太郎\n> ----------\n> 株式会社サンプル\n> TEL 03-1111-2222\n", 9,
     "> 了解。\n"},
    {"a box of rules with a rule inside",
     "> 了解。\n> ━━━━━━\n> 株式会社サンプル\n> ━━━━━━\n> 山田太郎 TEL 03-1111-2222\n"
     "> ━━━━━━\n",
     9, "> 了解。\n"},
    {"-- followed by prose is no signature", "> --\n> 追伸です。来週もよろしくお願いします。\n", 9,
     "> --\n> 追伸です。来週もよろしくお願いします。\n"},
    {"more than ten lines after the rule is no signature",
     "> ----------\n> 株式会社サンプル\n> a\n> b\n> c\n> d\n> e\n> f\n> g\n> h\n> i\n> j\n", 9,
     "> ----------\n> 株式会社サンプル\n> a\n> b\n> c\n> d\n> e\n> f\n> g\n> h\n> i\n> j\n"},
    {"the writer's own signature, unquoted, stays",
     "> 了解です。\n\n--\n株式会社テスト 佐藤\nTEL 03-0000-0000\n", 9,
     "> 了解です。\n\n--\n株式会社テスト 佐藤\nTEL 03-0000-0000\n"},
};

// A thread of four levels, each message with a signature.
constexpr const char* kFourLevels =
    "> 山田です。\n> 日程は了解しました。\n> \n> --\n> 株式会社サンプル 山田\n> \n"
    "> > 佐藤です。\n> > 日程の候補を送ります。\n> > \n> > > 山田です。\n> > > 候補をください。\n"
    "> > > \n> > > > 佐藤です。\n> > > > 打ち合わせをお願いします。\n> > > > -- \n"
    "> > > > 株式会社テスト 佐藤\n";

// With kFourLevels, depth n keeps levels 1 to n and puts one notice line, with the marks of level
// n, where the deeper lines began: at depth 1 everything after the first message becomes "> " and
// the notice. The level-1 signature goes at every depth, and at depth 4 the level-4 one too. The
// notice takes the first folded line's marks cut to the depth and in their own style, so "＞＞＞" at
// depth 2 gives "＞＞" with no space.
const TidyCase kDepthCases[] = {
    {"depth 2", kFourLevels, 2,
     "> 山田です。\n> 日程は了解しました。\n> \n> > 佐藤です。\n> > 日程の候補を送ります。\n> > \n"
     "> > （以前の引用は省略）\n"},
    {"depth 1", kFourLevels, 1,
     "> 山田です。\n> 日程は了解しました。\n> \n> （以前の引用は省略）\n"},
    {"depth 3", kFourLevels, 3,
     "> 山田です。\n> 日程は了解しました。\n> \n> > 佐藤です。\n> > 日程の候補を送ります。\n> > \n"
     "> > > 山田です。\n> > > 候補をください。\n> > > \n> > > （以前の引用は省略）\n"},
    {"depth 4: only the signatures go", kFourLevels, 4,
     "> 山田です。\n> 日程は了解しました。\n> \n> > 佐藤です。\n> > 日程の候補を送ります。\n> > \n"
     "> > > 山田です。\n> > > 候補をください。\n> > > \n> > > > 佐藤です。\n"
     "> > > > 打ち合わせをお願いします。\n"},
    {"the marks of the first folded line, full-width and packed",
     "＞＞＞ 古い\n＞＞＞＞ もっと古い\n＞＞ 新しい\n", 2,
     "＞＞（以前の引用は省略）\n＞＞ 新しい\n"},
    {"folded levels between two parts of a message stay apart",
     "> a\n> > > x\n> > > y\n> b\n> > > z\n", 2,
     "> a\n> > （以前の引用は省略）\n> b\n> > （以前の引用は省略）\n"},
    {"runs of empty quoted lines become one; none at the end of the quotation",
     "> a\n> \n>\n> 　\n> b\n> \n> \n\nmy answer\n", 9, "> a\n> \n> b\n\nmy answer\n"},
    {"between levels the empty line of the fewest marks stays", "> > a\n> > \n> \n> b\n", 9,
     "> > a\n> \n> b\n"},
    {"an unterminated last line stays unterminated", "> a\n> b", 9, "> a\n> b"},
    {"unquoted blank lines are the writer's", "a\n\n\n\nb\n", 2, "a\n\n\n\nb\n"},
};

// The comparison is made on decoded UTF-8 so failure messages are readable. Tidying the result
// again with the same depth must return it unchanged, so a notice line or a shortened quotation
// gives nothing more to remove.
void RunCases(std::span<const TidyCase> cases) {
    for (const TidyCase& c : cases) {
        const std::string text = Sjis(c.text);
        const std::string tidied = TidyQuotation(text, c.depth);
        EXPECT_EQ(cp932::DecodeToUtf8(tidied), cp932::DecodeToUtf8(Sjis(c.tidied))) << c.what;
        ExpectOnlyLinesTakenOrFolded(text, tidied);
        EXPECT_EQ(TidyQuotation(tidied, c.depth), tidied) << "tidy again: " << c.what;
    }
}

TEST(QuoteTidy, SignaturesAreTakenFromEveryLevelAndNothingElse) { RunCases(kSignatureCases); }

TEST(QuoteTidy, LevelsDeeperThanTheDepthBecomeOneLine) { RunCases(kDepthCases); }

// The input is ASCII, which is the same bytes in CP932, so Sjis is not needed. The one line of
// 1,000,000 packed marks becomes its first two marks and the notice at depth 2, and the level-1
// line after it stays.
TEST(QuoteTidy, ALineOfAMillionMarksIsFoldedAtOnce) {
    const std::string marks(1'000'000, '>');
    EXPECT_EQ(TidyQuotation(marks + " x\r\n> y\r\n", 2),
              ">>" + SjisFromUtf8(kOmittedQuotation) + "\r\n> y\r\n");
}

// Only the digits of a number from 1 to 20 are taken; an empty string, a value out of range, a
// sign, a trailing letter or a leading space give std::nullopt.
TEST(QuoteTidy, TheDepthIsAWholeNumberFromOneToTwenty) {
    EXPECT_EQ(ParseTidyQuoteDepth("2"), 2);
    EXPECT_EQ(ParseTidyQuoteDepth("20"), 20);
    for (const char* bad : {"", "0", "21", "-1", "2a", "1000", " 2"}) {
        EXPECT_EQ(ParseTidyQuoteDepth(bad), std::nullopt) << bad;
    }
}

// Four rule characters pass and three dashes do not; mixed characters and spaces around them are
// allowed, while a header between dashes, a word before them or a row of "・" is no rule. "--" and
// "-- " are delimiters, text after the space or a third dash is not.
TEST(MailSignature, RuleLinesAndDelimiters) {
    for (const char* rule : {"----", "====", "____", "****", "━━━━", "──────", "～～～～",
                             "＝＝＝＝", "  -=-=-=-=  ", "ーーーー", "――――"}) {
        EXPECT_TRUE(IsRuleLine(rule)) << rule;
    }
    for (const char* line : {"---", "-----Original Message-----", "", "a----", "・・・・"}) {
        EXPECT_FALSE(IsRuleLine(line)) << line;
    }
    EXPECT_TRUE(IsSignatureDelimiter("-- "));
    EXPECT_TRUE(IsSignatureDelimiter("--"));
    EXPECT_FALSE(IsSignatureDelimiter("-- a"));
    EXPECT_FALSE(IsSignatureDelimiter("---"));
}

// Marked lines carry a sign of a closing block (company form, phone or mobile label, postal mark,
// address, mail address, URL); Short ones are brief lines without such a sign, like a name or a
// department with a title; a sentence is None even when it names a company.
TEST(MailSignature, LinesOfASignatureAreToldFromProse) {
    using enum SignatureLineKind;
    const std::pair<const char*, SignatureLineKind> cases[] = {
        {"株式会社サンプル", Marked},
        {"サンプル株式会社 営業部", Marked},
        {"営業部 部長", Short},
        {"TEL: 03-1234-5678", Marked},
        {"携帯 090-1234-5678", Marked},
        {"〒100-0001", Marked},
        {"東京都千代田区千代田1-1", Marked},
        {"yamada@sample.co.jp", Marked},
        {"https://www.sample.co.jp/", Marked},
        {"山田 太郎", Short},
        {"Taro Yamada", Short},
        {"阿部 一郎", Short},
        {"株式会社サンプルの件でご連絡しました。", None},
        {"見積書は明日お送りしますのでご確認ください", None},
        {"この度はお忙しいところお時間をいただき誠にありがとうございました", None},
    };
    for (const auto& [line, kind] : cases) EXPECT_EQ(ClassifySignatureLine(line), kind) << line;
}

// Surnames ending in 部, titles ending in 部長 and a lone 部 are not departments. TrailingTitle
// returns the longest title at the end, so "副部長" comes back whole, and "" when there is none.
// SplitTokens splits on ASCII spaces, ideographic spaces and tabs.
TEST(BusinessWords, DepartmentsTitlesAndSurnames) {
    for (const char* d :
         {"営業部", "総務課", "広報室", "開発グループ", "サポートセンター", "大阪支店"}) {
        EXPECT_TRUE(IsDepartment(d)) << d;
    }
    for (const char* n : {"阿部", "服部", "長谷部", "部長", "営業部長", "部"}) {
        EXPECT_FALSE(IsDepartment(n)) << n;
    }
    EXPECT_EQ(TrailingTitle("山田部長"), "部長");
    EXPECT_EQ(TrailingTitle("副部長"), "副部長");
    EXPECT_EQ(TrailingTitle("代表取締役社長"), "代表取締役社長");
    EXPECT_EQ(TrailingTitle("山田"), "");
    EXPECT_EQ(SplitTokens("株式会社サンプル　営業部 部長\t山田"),
              (std::vector<std::string_view>{"株式会社サンプル", "営業部", "部長", "山田"}));
}

}  // namespace
}  // namespace tabiro
