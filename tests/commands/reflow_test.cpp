/*
 * Checks the reflow of CP932 text. ReflowText(text, width, start, length, hang) rewraps paragraphs
 * to a width in columns by the Japanese line-breaking rules while keeping lines a writer laid out
 * on their own, and UnwrapParagraphs joins each paragraph into a single line. Inputs are UTF-8
 * literals that already carry CR LF, converted to CP932; results are decoded and split by Lines,
 * so each expectation lists output lines. Wide characters, ambiguous ones included, count two
 * columns and narrow ones one, and several tests reflow their own output again and expect no
 * change.
 */
#include "commands/reflow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/mail_signature.h"
#include "text/cp932.h"
#include "text/utf8.h"

namespace tabiro {
namespace {

// No line-end conversion here: the literals already use \r\n.
std::string Sjis(std::string_view utf8) { return SjisFromUtf8(utf8); }

// The reflowed lines in UTF-8.
std::vector<std::string> Lines(std::string_view sjis) {
    // The TextArea decode must turn each CR LF into one \n, since lines are cut at \n and the
    // expectations hold no \r.
    const std::string text = utf8::FromUtf16(cp932::Decode(sjis, cp932::LineBreaks::TextArea));
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // A text ending in a line break adds no empty last line, an unterminated last line is still
    // kept, and an empty text gives no lines.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Converts, reflows to `width` columns with the other arguments left at their defaults, and
// returns the lines in UTF-8.
std::vector<std::string> Reflowed(std::string_view utf8, int width) {
    return Lines(ReflowText(Sjis(utf8), width));
}

// Where a plain greedy wrap at 10 columns would put the character at the start of the second
// line (or an opening bracket at the end of the first), the rules move the break.
TEST(ReflowText, NoLineStartsWithAClosingMarkOrEndsWithAnOpeningOne) {
    // "あいうえお" fills the 10 columns, so a plain wrap would start the second line with the mark; the
    // rule must carry a character down with it. The ASSERT stops the check from passing on a text
    // that never wrapped.
    for (const char* mark : {"、", "。", "，", "．", "・", "：", "；", "？", "！", "ー", "」",
                             "』", "）", "］", "｝", "〉", "》", "】", "〕", "ぁ", "っ", "ゃ",
                             "ゅ", "ょ", "ァ", "ッ", "ャ", "ュ", "ョ", "ヵ", "ヶ"}) {
        const std::vector<std::string> lines =
            Reflowed(std::string("あいうえお") + mark + "かきくけ\r\n", 10);
        ASSERT_GE(lines.size(), 2u) << mark;
        for (const std::string& line : lines) EXPECT_FALSE(line.starts_with(mark)) << mark;
    }
    // "あいうえ" takes 8 columns and the bracket the last 2, so a plain wrap would leave it ending the
    // first line.
    for (const char* mark : {"「", "『", "（", "［", "｛", "〈", "《", "【", "〔"}) {
        const std::vector<std::string> lines =
            Reflowed(std::string("あいうえ") + mark + "かきくけこ\r\n", 10);
        ASSERT_GE(lines.size(), 2u) << mark;
        for (const std::string& line : lines) EXPECT_FALSE(line.ends_with(mark)) << mark;
    }
}

TEST(ReflowText, KeepsWordsNumbersAndUrlsWhole) {
    const struct {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"one two three four five six\r\n", 10, {"one two", "three four", "five six"}},
        {"price 1,234,567.89 yen\r\n", 12, {"price", "1,234,567.89", "yen"}},
        {"see https://example.jp/a/b/c?q=1 now\r\n",
         12,
         {"see", "https://example.jp/a/b/c?q=1", "now"}},
        {"a supercalifragilistic word\r\n", 10, {"a", "supercalifragilistic", "word"}},
        {"well-known trade-off\r\n", 10, {"well-known", "trade-off"}},
        // Lines of a paragraph join: beside Japanese without a space, Latin with one.
        {"日本語の\r\n文章と\r\nEnglish\r\nwords\r\n", 30, {"日本語の文章とEnglish words"}},
        // Mixed widths: half-width katakana count one column, full-width letters two.
        // A space beside a Japanese character is the writer's: never a break, which would
        // lose it.
        {"ｱｲｳｴｵｶｷｸｹｺｻｼ ＡＢＣＤＥ\r\n", 12, {"ｱｲｳｴｵｶｷｸｹｺｻ", "ｼ ＡＢＣＤＥ"}},
    };
    // Latin text breaks only at spaces, so a number, URL or word wider than the width stands whole
    // on a line of its own, and a hyphen is no break. In the katakana row the 12 half-width ones
    // fill the 12 columns exactly; a break at the space after them would drop it, so the break
    // comes before the last one and "ｼ ＡＢＣＤＥ" takes 1 + 1 + 10 = 12 columns.
    for (const auto& c : cases) EXPECT_EQ(Reflowed(c.text, c.width), c.lines) << c.text;
}

// At width 11, "> aaa bbb" is 9 columns and " ccc" would make 13, so the prefix counts toward the
// width. ">>iii" joins the "> > " paragraph and takes its form. The blank line, the full-width
// mark and "|" each start a new paragraph; "plain text" is 10 columns and " here" would reach 15.
TEST(ReflowText, EachQuotationIsAParagraphOfItsOwnAndCountsInTheWidth) {
    const std::string text =
        "> aaa bbb ccc ddd\r\n"
        "> eee\r\n"
        "> > fff ggg hhh\r\n"
        ">>iii\r\n"
        "\r\n"
        "＞ｊｊ kk\r\n"
        "| ll mm nn\r\n"
        "plain text here\r\n";
    EXPECT_EQ(Reflowed(text, 11), (std::vector<std::string>{
                                      "> aaa bbb",
                                      "> ccc ddd",
                                      "> eee",
                                      "> > fff ggg",
                                      "> > hhh iii",  // ">>" is the same quotation as "> >"
                                      "",
                                      "＞ｊｊ kk",
                                      "| ll mm nn",
                                      "plain text",
                                      "here",
                                  }));
}

// The widths run from 10 to 1000, the last wider than every line; at each the second pass must
// neither rejoin what the first broke nor break what it joined.
TEST(ReflowText, ReflowingAgainChangesNothing) {
    const std::string text = Sjis(
        "> これは「テスト」です。日本語の文章を折り返して、読みやすくします。See "
        "https://example.jp/path?q=1 for details, well-known words 1,000.5 stay whole.\r\n"
        "> > 二段目の  引用 です。日本 語\r\n"
        "\r\n"
        "本文です。①②③ ｶﾀｶﾅ ＡＢＣ abc\r\n");
    for (int width : {10, 17, 30, 70, 1000}) {
        const std::string once = ReflowText(text, width);
        EXPECT_EQ(ReflowText(once, width), once) << width;
    }
}

TEST(ReflowText, OnlyTheSelectedLinesChangeAndNothingIsLost) {
    // The first line with its CR LF is 25 bytes, so offset 26 falls inside "aa bb cc"; that line
    // fits in 10 columns and stays, and the first line, though wider than 10, is outside the
    // selection and stays too. With offset and length 0 all three lines form one paragraph and
    // wrap, and the unterminated last line stays unterminated.
    const std::string text = "keep this line as it is\r\naa bb cc\r\nlast line untouched";
    // The selection touches the second line only.
    EXPECT_EQ(ReflowText(text, 10, 26, 2),
              "keep this line as it is\r\naa bb cc\r\nlast line untouched");
    EXPECT_EQ(ReflowText(text, 10, 0, 0),
              "keep this\r\nline as it\r\nis aa bb\r\ncc last\r\nline\r\nuntouched");
    // Stand-ins of bytes without a character come back as they were.
    const std::string odd("a\x80 b\x00 c\r\n", 8);
    EXPECT_EQ(ReflowText(odd, 10), odd);
    EXPECT_EQ(ReflowText("", 70), "");
}

// Whole texts as they come: a business mail, a quoted reply with a signature inside the
// quotation, a forum post, quotations with names.
constexpr const char* kBusinessMail =
    "株式会社サンプル\r\n"
    "山田太郎様\r\n"
    "\r\n"
    "いつもお世話になっております。\r\n"
    "株式会社テストの佐藤です。\r\n"
    "\r\n"
    "先日ご相談いただいた件について、以下の点をご確認いただけますでしょうか。\r\n"
    "この件については、\r\n"
    "Pythonで集計した資料を添付いたしました。\r\n"
    "\r\n"
    "・納期は来月末でよろしいでしょうか。\r\n"
    "・支払い条件は従来どおり、月末締め翌月末払いでよろしいでしょうか。\r\n"
    "\r\n"
    "記\r\n"
    "日時：2027年1月20日（水）14:00～15:00\r\n"
    "場所：本社 3階 第1会議室\r\n"
    "以上\r\n"
    "\r\n"
    "┌──────┬──────┐\r\n"
    "│品名　　　　│数量　　　　│\r\n"
    "├──────┼──────┤\r\n"
    "│部品Ａ　　　│　　　　１００│\r\n"
    "└──────┴──────┘\r\n"
    "\r\n"
    "詳細は下記のページをご覧ください。\r\n"
    "https://example.co.jp/products/parts/catalog-2027.html\r\n"
    "ご不明な点がございましたら、\r\n"
    "お気軽にお問い合わせください。\r\n"
    "よろしくお願いいたします。\r\n"
    "\r\n"
    "-- \r\n"
    "株式会社テスト 営業部\r\n"
    "佐藤花子\r\n"
    "TEL: 03-1234-5678\r\n"
    "Mail: sato@example.co.jp\r\n";

constexpr const char* kQuotedReply =
    "佐藤様\r\n"
    "\r\n"
    "ご連絡ありがとうございます。\r\n"
    "納期の件、\r\n"
    "承知しました。\r\n"
    "\r\n"
    "> いつもお世話になっております。\r\n"
    "> 先日の件について、\r\n"
    "> ご確認をお願いします。\r\n"
    "> \r\n"
    "> -- \r\n"
    "> 株式会社テスト 営業部\r\n"
    "> 佐藤花子\r\n"
    "> TEL: 03-1234-5678\r\n";

// The reply with its paragraphs joined: what the unwrap gives; the reflow keeps the line that
// ends a sentence.
const std::vector<std::string> kQuotedReplyJoined = {
    "佐藤様",
    "",
    "ご連絡ありがとうございます。納期の件、承知しました。",
    "",
    "> いつもお世話になっております。",
    "> 先日の件について、ご確認をお願いします。",
    "> ",
    "> -- ",
    "> 株式会社テスト 営業部",
    "> 佐藤花子",
    "> TEL: 03-1234-5678",
};

// Anchors such as ">>123" and "＞＞１２７" are kept lines rather than quotation marks, while "> "
// starts a quotation whose two lines join.
constexpr const char* kForumPost =
    ">>123\r\n"
    "それは違うと思います。\r\n"
    "公式の発表では\r\n"
    "来月からと書いてありました。\r\n"
    ">>125-126\r\n"
    "＞＞１２７\r\n"
    "ソースはこちら\r\n"
    "https://example.jp/news/1\r\n"
    "> 来月からです\r\n"
    "> と書いてあります\r\n";

// A name before the marks is part of the prefix, so lines sharing it join as one quotation.
constexpr const char* kNamedQuotation =
    "山田> 先日の件ですが、\r\n"
    "山田> 来週でも\r\n"
    "山田> よろしいでしょうか。\r\n"
    "WM> > 元の文です\r\n"
    "WM> > 続きです\r\n"
    "\r\n"
    "はい、来週で\r\n"
    "大丈夫です。\r\n";

// At width 70 the long sentence breaks before "か": the 34 characters before it fill 68 columns and
// か would fill the last 2, but "。" may not start a line, so か goes down with it. At 30 a list
// item's continuation stands 2 columns in, under the text after "・", and the "日時：" line's 6
// columns in; box lines, the URL, the addressee block, the signature after "-- " and lines ending
// a sentence stay as written.
TEST(ReflowText, WholeTextsComeOutAsTheirWritersLaidThemOut) {
    const struct {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {kBusinessMail,
         70,
         {
             "株式会社サンプル",
             "山田太郎様",
             "",
             "いつもお世話になっております。",
             "株式会社テストの佐藤です。",
             "",
             "先日ご相談いただいた件について、以下の点をご確認いただけますでしょう",
             "か。",
             "この件については、Pythonで集計した資料を添付いたしました。",
             "",
             "・納期は来月末でよろしいでしょうか。",
             "・支払い条件は従来どおり、月末締め翌月末払いでよろしいでしょうか。",
             "",
             "記",
             "日時：2027年1月20日（水）14:00～15:00",
             "場所：本社 3階 第1会議室",
             "以上",
             "",
             "┌──────┬──────┐",
             "│品名　　　　│数量　　　　│",
             "├──────┼──────┤",
             "│部品Ａ　　　│　　　　１００│",
             "└──────┴──────┘",
             "",
             "詳細は下記のページをご覧ください。",
             "https://example.co.jp/products/parts/catalog-2027.html",
             "ご不明な点がございましたら、お気軽にお問い合わせください。",
             "よろしくお願いいたします。",
             "",
             "-- ",
             "株式会社テスト 営業部",
             "佐藤花子",
             "TEL: 03-1234-5678",
             "Mail: sato@example.co.jp",
         }},
        {kBusinessMail,
         30,
         {
             "株式会社サンプル",
             "山田太郎様",
             "",
             "いつもお世話になっております。",
             "株式会社テストの佐藤です。",
             "",
             "先日ご相談いただいた件につい",
             "て、以下の点をご確認いただけま",
             "すでしょうか。",
             "この件については、Pythonで集計",
             "した資料を添付いたしました。",
             "",
             "・納期は来月末でよろしいでしょ",
             "  うか。",
             "・支払い条件は従来どおり、月末",
             "  締め翌月末払いでよろしいで",
             "  しょうか。",
             "",
             "記",
             "日時：2027年1月20日（水）14:00",
             "      ～15:00",
             "場所：本社 3階 第1会議室",
             "以上",
             "",
             "┌──────┬──────┐",
             "│品名　　　　│数量　　　　│",
             "├──────┼──────┤",
             "│部品Ａ　　　│　　　　１００│",
             "└──────┴──────┘",
             "",
             "詳細は下記のページをご覧くださ",
             "い。",
             "https://example.co.jp/products/parts/catalog-2027.html",
             "ご不明な点がございましたら、お",
             "気軽にお問い合わせください。",
             "よろしくお願いいたします。",
             "",
             "-- ",
             "株式会社テスト 営業部",
             "佐藤花子",
             "TEL: 03-1234-5678",
             "Mail: sato@example.co.jp",
         }},
        {kQuotedReply,
         70,
         {
             "佐藤様",
             "",
             "ご連絡ありがとうございます。",
             "納期の件、承知しました。",
             "",
             "> いつもお世話になっております。",
             "> 先日の件について、ご確認をお願いします。",
             "> ",
             "> -- ",
             "> 株式会社テスト 営業部",
             "> 佐藤花子",
             "> TEL: 03-1234-5678",
         }},
        {kForumPost,
         70,
         {
             ">>123",
             "それは違うと思います。",
             "公式の発表では来月からと書いてありました。",
             ">>125-126",
             "＞＞１２７",
             "ソースはこちら",
             "https://example.jp/news/1",
             "> 来月からですと書いてあります",
         }},
        {kNamedQuotation,
         70,
         {
             "山田> 先日の件ですが、来週でもよろしいでしょうか。",
             "WM> > 元の文です続きです",
             "",
             "はい、来週で大丈夫です。",
         }},
    };
    for (const auto& c : cases) EXPECT_EQ(Reflowed(c.text, c.width), c.lines) << c.width;
}

// Each whole text is reflowed at five widths, with and without hanging punctuation, and the second
// pass must leave the first unchanged; unwrapping an unwrapped text must change nothing either.
TEST(ReflowText, ReflowingAndUnwrappingWholeTextsAgainChangesNothing) {
    for (const char* utf8 : {kBusinessMail, kQuotedReply, kForumPost, kNamedQuotation}) {
        const std::string text = Sjis(utf8);
        for (const int width : {10, 17, 30, 40, 70}) {
            for (const bool hang : {false, true}) {
                const std::string once = ReflowText(text, width, 0, 0, hang);
                EXPECT_EQ(ReflowText(once, width, 0, 0, hang), once) << width << utf8;
            }
        }
        const std::string unwrapped = UnwrapParagraphs(text);
        EXPECT_EQ(UnwrapParagraphs(unwrapped), unwrapped) << utf8;
        // Unwrapping a reflowed text gives back the unwrapped one: only the paragraph breaks
        // the reflow made go.
        EXPECT_EQ(UnwrapParagraphs(ReflowText(unwrapped, 1000)), unwrapped) << utf8;
    }
}

// A Japanese writer ends a line after a sentence on purpose: the reflow joins only the lines
// broken mid-sentence and wraps the long ones; 段落を1行に still joins everything.
TEST(ReflowText, ALineThatEndsASentenceEndsItsLine) {
    // In the width-18 row the first nine characters fill the 18 columns, so the sentence wraps,
    // and since it ends with "。" the next line "たちつてと" stays a line of its own instead of joining
    // "こさしすせそ。".
    const struct {
        const char* name;
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"each sentence on its line stays",
         "先日の件について、確認させてください。\r\n以下の点についてご回答をお願いします。\r\n",
         70,
         {"先日の件について、確認させてください。", "以下の点についてご回答をお願いします。"}},
        {"a line broken mid-sentence is joined, up to the sentence's end",
         "詳しくは添付の資料を\r\nご覧ください。\r\nよろしく\r\nお願いします。\r\n",
         70,
         {"詳しくは添付の資料をご覧ください。", "よろしくお願いします。"}},
        {"！ ？ and a closing bracket after them end a line too",
         "「承知しました。」\r\n本当ですか？\r\nはい！ \r\n続き\r\n",
         70,
         {"「承知しました。」", "本当ですか？", "はい！", "続き"}},
        {"a 。 inside the line does not end it",
         "一文目。二文目の\r\n途中\r\n",
         70,
         {"一文目。二文目の途中"}},
        {"a long line that ends a sentence is wrapped, the next line not joined to it",
         "あいうえおかきくけこさしすせそ。\r\nたちつてと\r\n",
         18,
         {"あいうえおかきくけ", "こさしすせそ。", "たちつてと"}},
        {"in a quotation as well",
         "> 確認しました。\r\n> 明日\r\n> 伺います。\r\n",
         70,
         {"> 確認しました。", "> 明日伺います。"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Reflowed(c.text, c.width), c.lines) << c.name;
    // UnwrapParagraphs, unlike the reflow, joins a line that ends a sentence with the next.
    EXPECT_EQ(Lines(UnwrapParagraphs(Sjis("確認しました。\r\n明日\r\n伺います。\r\n"))),
              (std::vector<std::string>{"確認しました。明日伺います。"}));
}

TEST(UnwrapParagraphs, EachParagraphBecomesOneLineAndKeptLinesStay) {
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {kQuotedReply, kQuotedReplyJoined},
        {"Lines of an English\r\nparagraph join "
         "with\r\nspaces.\r\n\r\n・項目\r\n　字下げの段落は\r\n一行に。\r\n",
         {"Lines of an English paragraph join with spaces.", "", "・項目",
          "　字下げの段落は一行に。"}},
        {"> 引用の\r\n> 段落も\r\n> > 二段目は\r\n> > 別に\r\n",
         {"> 引用の段落も", "> > 二段目は別に"}},
    };
    // English lines join with a space and Japanese ones without; a list item stays alone, and an
    // ideographic-space indent or a change of quote level starts a new paragraph.
    for (const auto& c : cases) EXPECT_EQ(Lines(UnwrapParagraphs(Sjis(c.text))), c.lines) << c.text;
    // Only the lines the selection touches.
    const std::string text = Sjis("あ\r\nい\r\n\r\nう\r\nえ\r\n");
    // The selection starts at "う" and is 5 bytes long, reaching into the line of "え", so only
    // those two lines join; "あ" and "い", a paragraph of their own, stay apart.
    EXPECT_EQ(Lines(UnwrapParagraphs(text, text.find(Sjis("う")), 5)),
              (std::vector<std::string>{"あ", "い", "", "うえ"}));
}

// Each rule that keeps a line of its own, beside a case that looks alike and is joined.
TEST(ReflowText, WhatAWriterLaidOutStaysALineOfItsOwn) {
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        // List items: bullets, numbers, letters.
        {"・納期は来月末です。\r\n・支払いは月末です。\r\n",
         {"・納期は来月末です。", "・支払いは月末です。"}},
        {"納期は来月末です。支払いは\r\n月末です。\r\n", {"納期は来月末です。支払いは月末です。"}},
        {"● a\r\n○ b\r\n■ c\r\n□ d\r\n◆ e\r\n◇ f\r\n※ g\r\n★ h\r\n☆ i\r\n→ j\r\n",
         {"● a", "○ b", "■ c", "□ d", "◆ e", "◇ f", "※ g", "★ h", "☆ i", "→ j"}},
        {"- a\r\n* b\r\n+ c\r\n", {"- a", "* b", "+ c"}},
        {"-5度\r\nです\r\n*強調*\r\nです\r\n", {"-5度です*強調*です"}},
        {"・・・そうですね\r\nはい\r\n", {"・・・そうですねはい"}},
        {"① 価格\r\n⑳ 数量\r\n(1) 場所\r\n（１）日時\r\n(a) 案\r\n（ア）案\r\n",
         {"① 価格", "⑳ 数量", "(1) 場所", "（１）日時", "(a) 案", "（ア）案"}},
        {"1. one\r\n2) two\r\n１．三\r\n４）四\r\na) five\r\nア．六\r\n",
         {"1. one", "2) two", "１．三", "４）四", "a) five", "ア．六"}},
        {"(株)テストの\r\n件です\r\n1.5倍の\r\n量です\r\na. b\r\nc\r\n",
         {"(株)テストの件です1.5倍の量ですa. b c"}},
        // Headings and labels.
        {"【重要】\r\n本日は\r\n件名：見積もり\r\n本文は\r\n以下の通り：\r\n続き\r\n",
         {"【重要】", "本日は", "件名：見積もり", "本文は", "以下の通り：", "続き"}},
        {"10:30に\r\n伺います\r\n", {"10:30に伺います"}},
        // 記 … 以上, and every line between.
        {"記\r\n日時 あ\r\n場所 い\r\n以上\r\n", {"記", "日時 あ", "場所 い", "以上"}},
        {"記録\r\nです\r\n以上ですが\r\nよろしく\r\n", {"記録です以上ですがよろしく"}},
        {"ご確認ください。\r\n以上\r\n", {"ご確認ください。", "以上"}},
        // A line holding only a URL, a mail address or forum anchors.
        {"詳細は\r\nhttps://example.jp/a\r\nをご覧\r\n",
         {"詳細は", "https://example.jp/a", "をご覧"}},
        {"詳細は https://example.jp/a\r\nをご覧\r\n", {"詳細は https://example.jp/aをご覧"}},
        {"連絡先\r\n<taro@example.jp>\r\nまで\r\n", {"連絡先", "<taro@example.jp>", "まで"}},
        {">>123\r\nそれは\r\n違う\r\n>>125-126 >>7\r\n", {">>123", "それは違う", ">>125-126 >>7"}},
        {">>12,15\r\nそれは\r\n違う\r\n", {">>12,15", "それは違う"}},
        {"＞＞１２，１５、２０\r\nそれは\r\n", {"＞＞１２，１５、２０", "それは"}},
        // Layout: box drawing, rules, alignment, deeper indentation.
        {"表\r\n┌─┐\r\n│a│\r\n", {"表", "┌─┐", "│a│"}},
        {"区切り\r\n====\r\n本文\r\n", {"区切り", "====", "本文"}},
        {"a\r\n==\r\nb\r\n", {"a == b"}},
        {"品名  数量\r\n部品\t100\r\n品名　　数量\r\n",
         {"品名  数量", "部品\t100", "品名　　数量"}},
        {"End.  Next\r\nline\r\n品名　数量\r\nです\r\n", {"End.  Next line品名　数量です"}},
        {"本文です\r\n    字下げ\r\n続き\r\n", {"本文です", "    字下げ", "続き"}},
        {"  あ\r\n  い\r\n", {"  あい"}},
        // The Japanese paragraph indent begins a paragraph.
        {"　本文です。続き\r\nです。\r\n　次の段落の\r\n続き。\r\n",
         {"　本文です。続きです。", "　次の段落の続き。"}},
        // Signatures: after "-- ", "--", or a rule over a closing block, to the quotation's
        // end.
        {"本文\r\n-- \r\n佐藤\r\n営業部\r\n", {"本文", "-- ", "佐藤", "営業部"}},
        {"本文\r\n--\r\n佐藤\r\n営業部\r\n", {"本文", "--", "佐藤", "営業部"}},
        {"a --\r\nb\r\n", {"a -- b"}},
        {"本文\r\n━━━━\r\n株式会社テスト\r\n佐藤花子\r\n〒100-0001 東京都\r\n",
         {"本文", "━━━━", "株式会社テスト", "佐藤花子", "〒100-0001 東京都"}},
        {"────\r\n本文の\r\n続きです。\r\n", {"────", "本文の続きです。"}},
        // The closing block without a rule, and the addressee block.
        {"株式会社テスト\r\n営業部 佐藤花子\r\nsato@example.jp\r\n",
         {"株式会社テスト", "営業部 佐藤花子", "sato@example.jp"}},
        {"株式会社テストの件で、\r\n佐藤が伺います。\r\n",
         {"株式会社テストの件で、佐藤が伺います。"}},
        {"株式会社サンプル\r\n山田太郎様\r\n", {"株式会社サンプル", "山田太郎様"}},
        {"株式会社サンプルの\r\n山田です。\r\n", {"株式会社サンプルの山田です。"}},
        // A blank line, even one of a tab or ideographic spaces, ends a paragraph.
        {"あ\r\n\t\r\nい\r\n　\r\nう\r\n", {"あ", "\t", "い", "　", "う"}},
    };
    // At width 40 no row needs wrapping, so only the choice to keep a line or join it shows. The
    // look-alikes join: a mark with no space after it ("-5度", "*強調*"), "==" shorter than a rule, a
    // URL or "--" with text before it, and lines of equal indentation.
    for (const auto& c : cases) {
        const std::vector<std::string> lines = Reflowed(c.text, 40);
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(ReflowText(ReflowText(Sjis(c.text), 40), 40), ReflowText(Sjis(c.text), 40))
            << c.text;
    }
}

// Reflow opens a signature at the lines the tidying of a quotation opens one at: rule lines of
// any rule character (ー, ￣, ‐, +, # …), spaced or not, and "--" with spaces after it.
TEST(ReflowText, OpensASignatureAtTheLinesTheTidyingOpensOneAt) {
    for (const char* opening : {"ーーーー", "￣￣￣￣", "- - - -", "++++++", "--  "}) {
        // The ASSERT ties each opening line to the tidying's own tests, so the two agree on where
        // a signature opens; the reflow must then keep that line and every line after it as
        // written.
        ASSERT_TRUE(IsRuleLine(opening) || IsSignatureDelimiter(opening)) << opening;
        const std::string text = std::string("本文です。\r\n") + opening +
                                 "\r\n株式会社テスト\r\n佐藤花子\r\nTEL 03-1234-5678\r\n";
        const std::vector<std::string> expected{"本文です。", opening, "株式会社テスト", "佐藤花子",
                                                "TEL 03-1234-5678"};
        EXPECT_EQ(Reflowed(text, 40), expected) << opening;
    }
}

// A kept line longer than the width wraps, its continuation under its text.
TEST(ReflowText, ALongKeptLineWrapsUnderItsText) {
    const struct {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"・あいうえおかきくけこ\r\n", 12, {"・あいうえお", "  かきくけこ"}},
        {"1. one two three four\r\n", 12, {"1. one two", "   three", "   four"}},
        {"件名：あいうえおかきく\r\n", 14, {"件名：あいうえ", "      おかきく"}},
        {"> ① あいうえおかき\r\n", 14, {"> ① あいうえ", ">    おかき"}},
        // A table or a URL is never broken.
        {"┃あいうえおかきくけこ┃\r\n", 12, {"┃あいうえおかきくけこ┃"}},
    };
    // Continuations stand under the text after the marker: "・" is 2 columns, "1. " 3, "件名：" 6, and
    // "> ① " 5 (① is ambiguous, so wide), giving ">" and four spaces. The box line, wider than 12
    // columns, stays whole.
    for (const auto& c : cases) {
        EXPECT_EQ(Reflowed(c.text, c.width), c.lines) << c.text;
        const std::string once = ReflowText(Sjis(c.text), c.width);
        EXPECT_EQ(ReflowText(once, c.width), once) << c.text;
    }
}

// Joins add a space only between two narrow characters.
TEST(ReflowText, JoinsAddASpaceOnlyBetweenTwoNarrowCharacters) {
    const struct {
        const char* first;
        const char* second;
        const char* joined;
    } cases[] = {
        {"日本", "語", "日本語"},
        {"この件については、", "Pythonで", "この件については、Pythonで"},
        {"Python", "で書く", "Pythonで書く"},
        {"ＡＢＣ", "abc", "ＡＢＣabc"},
        {"abc", "ＡＢＣ", "abcＡＢＣ"},
        {"ｱｲｳ", "ｴｵ", "ｱｲｳｴｵ"},
        {"abc", "ｱｲｳ", "abcｱｲｳ"},
        {"1,000", "円", "1,000円"},
        {"「引用」", "abc", "「引用」abc"},
        // Ambiguous characters are wide: ○ ※ and Greek beside kana or Latin.
        // (A line that begins with ○ or ※ is a list item, so they end the first line here.)
        {"点○", "b", "点○b"},
        {"注※", "b", "注※b"},
        {"a", "×", "a×"},
        {"α", "b", "αb"},
        {"かな", "β", "かなβ"},
        {"abc", "def", "abc def"},
        {"end.", "Next", "end. Next"},
    };
    // Latin pairs such as "abc"/"def" and "end."/"Next" get a space; joins involving half-width
    // katakana, full-width letters, "、", brackets or ambiguous characters get none.
    for (const auto& c : cases) {
        const std::string text = std::string(c.first) + "\r\n" + c.second + "\r\n";
        EXPECT_EQ(Reflowed(text, 70), std::vector<std::string>{c.joined}) << text;
    }
    // Ambiguous characters take two columns: with one, "a" would fit.
    for (const std::string ambiguous : {"○", "※", "α"}) {
        // "あ", the ambiguous character and "いうえ" take 2 + 2 + 6 = 10 columns, the whole width, so
        // "a" goes to a second line.
        EXPECT_EQ(Reflowed("あ" + ambiguous + "いうえa\r\n", 10),
                  (std::vector<std::string>{"あ" + ambiguous + "いうえ", "a"}))
            << ambiguous;
    }
}

TEST(ReflowText, HangingPunctuationStandsPastTheWidth) {
    const std::string text = Sjis("あいうえお、かきくけこ。さしすせそ\r\n");
    // Without hanging, "お" fills columns 9 and 10 but "、" may not start a line, so "お" moves down
    // and the first line holds 8 columns.
    EXPECT_EQ(Lines(ReflowText(text, 10)),
              (std::vector<std::string>{"あいうえ", "お、かきく", "けこ。さし", "すせそ"}));
    // With hanging, "、" and "。" stay at the end of their lines past the width, making lines of 12
    // columns.
    EXPECT_EQ(Lines(ReflowText(text, 10, 0, 0, true)),
              (std::vector<std::string>{"あいうえお、", "かきくけこ。", "さしすせそ"}));
    // Hanging output must also be stable at widths where the punctuation falls at different
    // columns.
    for (const int width : {10, 11, 12, 13}) {
        const std::string once = ReflowText(text, width, 0, 0, true);
        EXPECT_EQ(ReflowText(once, width, 0, 0, true), once) << width;
    }
}

// Only the digits of a number from 10 to 1000 are accepted; a leading space, a decimal point, a
// sign or letters give std::nullopt.
TEST(ParseReflowWidth, AcceptsTenToAThousand) {
    EXPECT_EQ(ParseReflowWidth("10"), 10);
    EXPECT_EQ(ParseReflowWidth("70"), 70);
    EXPECT_EQ(ParseReflowWidth("1000"), 1000);
    for (const char* bad : {"", "9", "1001", "-5", "7x", "x", " 70", "70.5"}) {
        EXPECT_EQ(ParseReflowWidth(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace tabiro
