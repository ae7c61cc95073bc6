/*
 * Tests CheckBeforeSending, which reports faults in a Shift_JIS reply by kind, and the fixes built
 * on its findings. FixOf turns one finding into a TextEdit, FixBeforeSending applies every fix,
 * and NoFixNote explains findings that have none. Each finding carries a kind, a 1-based line and
 * a column counted in characters, a byte offset and length, and the flags fixable and own. Quoted
 * lines are reported but fixed only with fixQuoted. The writer's own lines, such as the signature
 * and the attribution, are reported but never fixed. Parameterised tables pair drafts with the
 * exact findings expected.
 */
#include "commands/send_check.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "commands/masking.h"
#include "commands/quotation_check.h"
#include "commands/quote_tidy.h"
#include "random_text.h"
#include "text/cp932.h"

namespace tabiro {
namespace {

// Lines in UTF-8, joined with CR LF, in Shift_JIS.
std::string Draft(const std::vector<std::string_view>& lines) {
    // Every line, the last included, ends in CR LF.
    std::string text;
    for (std::string_view line : lines) text += SjisFromUtf8(line) + "\r\n";
    return text;
}
std::string Draft(std::initializer_list<std::string_view> lines) {
    return Draft(std::vector<std::string_view>(lines));
}
// Shift_JIS with CR LF back to UTF-8 with LF.
std::string Utf8(std::string_view sjis) {
    std::string utf8 = cp932::DecodeToUtf8(sjis);
    // After erasing the CR at at, the LF sits there, so searching on from at finds the next pair
    // and skips none.
    for (std::size_t at = utf8.find("\r\n"); at != std::string::npos; at = utf8.find("\r\n", at)) {
        utf8.erase(at, 1);
    }
    return utf8;
}

// Mirrors a finding, with the matched bytes decoded to UTF-8 so that mismatches print readably.
// The defaulted == lets whole vectors be compared.
struct Expected {
    CheckKind kind;
    std::size_t line;
    std::size_t column;
    std::string found;  // UTF-8
    bool fixable;
    bool operator==(const Expected&) const = default;
};
// gtest calls PrintTo to show an Expected in failure messages.
void PrintTo(const Expected& e, std::ostream* os) {
    *os << CheckKindName(e.kind) << " " << e.line << ":" << e.column << " '" << e.found << "'"
        << (e.fixable ? " fixable" : "");
}

std::vector<Expected> Found(std::string_view text, const CheckOptions& options) {
    std::vector<Expected> out;
    for (const CheckFinding& f : CheckBeforeSending(text, options)) {
        // The finding's byte span (offset, length) is cut from the text. A zero-length finding,
        // such as a missing greeting, gives "".
        out.push_back({f.kind, f.line, f.column, Utf8(text.substr(f.offset, f.length)), f.fixable});
    }
    return out;
}

// Default options except that only the one kind is checked.
CheckOptions Only(CheckKind kind) {
    CheckOptions options;
    options.kinds = CheckKinds::None().With(kind);
    return options;
}

// Lines written at the start and at the end of a reply that make its frame whole.
const std::string kOpening = "お世話になっております。ＡＢＣ商事の鈴木です。";
// With kOpening and this bare "--" separator a draft counts as framed, so cases about other kinds
// get no frame findings.
const std::string kSignature = "--";

using K = CheckKind;

// name becomes the test's name, and kind is the only kind checked in FindsExactlyWhatWasPlanted.
struct Case {
    const char* name;
    CheckKind kind;
    std::vector<std::string_view> lines;
    std::vector<Expected> expected;
};

// Planted faults of every kind, with the exact findings expected; near misses beside them.
const std::vector<Case> kCases = {
    {"MailUnsafeCharactersOneByOneAndKatakanaRuns",
     K::MailUnsafe,
     {"①会議と㈱山田", "ｶﾞｲﾄﾞ と ∮", "> ②引用"},
     {{K::MailUnsafe, 1, 1, "①", true},
      {K::MailUnsafe, 1, 5, "㈱", true},
      {K::MailUnsafe, 2, 1, "ｶﾞｲﾄﾞ", true},
      {K::MailUnsafe, 2, 9, "∮", true},
      {K::MailUnsafe, 3, 3, "②", false}}},
    {"LinesWiderThanTheWidth",
     K::Width,
     {"短い行",
      std::string_view(
          "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろ"),
      "> 引用のとても長い行引用のとても長い行引用のとても長い行引用のとても長い行"},
     {{K::Width, 2, 1,
       "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろ",
       true},
      {K::Width, 3, 1, "> 引用のとても長い行引用のとても長い行引用のとても長い行引用のとても長い行",
       false}}},
    {"BothMiddleDotsTheLessUsedOneIsTheFinding",
     K::MixedForms,
     {"営業部・総務部・経理部", "人事部･法務部"},
     {{K::MixedForms, 2, 4, "･", true}}},
    {"WaveDashAndMinusAloneAreWarningsWithoutFix",
     K::MixedForms,
     {"10時～12時", "気温は－5度"},
     {{K::MixedForms, 1, 4, "～", false}, {K::MixedForms, 2, 4, "－", false}}},
    {"MinusInsideAPhoneNumberIsWarnedOfToo",
     K::MixedForms,
     {"ＦＡＸ０３－１２３４－５６７８"},
     {{K::MixedForms, 1, 6, "－", false}, {K::MixedForms, 1, 11, "－", false}}},
    {"OneMiddleDotFormAloneIsNoFinding", K::MixedForms, {"営業部・総務部", "人事部・法務部"}, {}},
    {"PersonalDataOfEveryShape",
     K::PersonalData,
     {"連絡先 suzuki@example.co.jp、ｓａｔｏ＠ｅｘａｍｐｌｅ．ｊｐ。",
      "TEL 03-1234-5678 携帯09012345678", "代表 03(1234)5678 直通(045)123-4567",
      "ＦＡＸ０３－１２３４－５６７８", "〒100-0001 東京都", "> 引用 tanaka@example.jp"},
     {{K::PersonalData, 1, 5, "suzuki@example.co.jp", true},
      {K::PersonalData, 1, 26, "ｓａｔｏ＠ｅｘａｍｐｌｅ．ｊｐ", true},
      {K::PersonalData, 2, 5, "03-1234-5678", true},
      {K::PersonalData, 2, 20, "09012345678", true},
      {K::PersonalData, 3, 4, "03(1234)5678", true},
      {K::PersonalData, 3, 19, "(045)123-4567", true},
      {K::PersonalData, 4, 4, "０３－１２３４－５６７８", true},
      {K::PersonalData, 5, 2, "100-0001", true},
      {K::PersonalData, 6, 6, "tanaka@example.jp", false}}},
    {"NumbersThatAreNoPhoneNumbers",
     K::PersonalData,
     {"注文番号 1234-5678-9012", "受付番号 0001234567", "伝票 A-0312345678", "品番 0312345678X",
      "2026-12-15 10:00", "郵便 100-0001 (〒なし)", "masked **-1***-***8 **e**@**a**l**c*.jp"},
     {}},
    {"HonorificsDoubled",
     K::Honorific,
     {"関係者各位様", "社員各位殿", "株式会社テスト御中　様", "山田部長様、田中社長様、副社長様"},
     {{K::Honorific, 1, 4, "各位様", true},
      {K::Honorific, 2, 3, "各位殿", true},
      {K::Honorific, 3, 8, "御中　様", true},
      {K::Honorific, 4, 3, "部長様", true},
      {K::Honorific, 4, 9, "社長様", true},
      {K::Honorific, 4, 13, "副社長様", true}}},
    {"HonorificNearMisses",
     K::Honorific,
     {"お客様各位", "様々なご意見", "山田様、皆様", "部長の田中様", "御中"},
     {}},
    {"ReplyWithoutItsFrame",
     K::ReplyFrame,
     {"> ご質問です。", "", "回答します。", "よろしくお願いします。"},
     {{K::ReplyFrame, 3, 1, "", false},
      {K::ReplyFrame, 3, 1, "", false},
      {K::ReplyFrame, 4, 12, "", false}}},
    {"ReplyWithItsFrame",
     K::ReplyFrame,
     {"山田様", "", "いつもお世話になっております。", "テスト商事の佐藤です。", "",
      "> ご質問です。", "回答します。", "", "━━━━━━━━━━", "テスト商事 佐藤"},
     {}},
    {"SignatureByItsContactLines",
     K::ReplyFrame,
     {"初めまして、田中と申します。", "本文です。", "株式会社テスト 田中", "TEL: 03-1234-5678"},
     {}},
    {"AttributionLineIsNotTheUsersOpening",
     K::ReplyFrame,
     {"2026年12月15日(火) 14:03、山田 太郎 様 からのメール:", "> ご質問です。", "",
      "お世話になっております。テスト商事の佐藤です。", "回答します。", "-- "},
     {}},
    {"PhoneNumbersInBrackets",
     K::PersonalData,
     {"担当（03-5555-1234）まで", "(0312345678)", "(03)1234-5678"},
     {{K::PersonalData, 1, 4, "03-5555-1234", true},
      {K::PersonalData, 2, 2, "0312345678", true},
      {K::PersonalData, 3, 1, "(03)1234-5678", true}}},
    {"FrameMarkersLeftUnfilled",
     K::ReplyFrame,
     {"〔会社名〕", "〔お名前〕様", "", "お世話になっております。", "ＡＢＣ商事の鈴木です。", "",
      "回答します。", "", "--", "鈴木"},
     {{K::ReplyFrame, 1, 1, "〔会社名〕", false}, {K::ReplyFrame, 2, 1, "〔お名前〕", false}}},
    {"PlaceholdersInTheAnswer",
     K::ReplyFrame,
     {kOpening, "○○様にお渡しします。", "納期は2026年XX月、担当は××です。",
      "金額は＿＿円【要確認】", "〇〇部 ＸＸ", "--"},
     {{K::ReplyFrame, 2, 1, "○○", false},
      {K::ReplyFrame, 3, 9, "XX", false},
      {K::ReplyFrame, 3, 16, "××", false},
      {K::ReplyFrame, 4, 4, "＿＿", false},
      {K::ReplyFrame, 4, 7, "【要確認】", false},
      {K::ReplyFrame, 5, 1, "〇〇", false},
      {K::ReplyFrame, 5, 5, "ＸＸ", false}}},
    {"PlaceholderNearMisses",
     K::ReplyFrame,
     {kOpening, "サイズはXXLです。MAXX", "2×3の表、○の印", "＿＿＿＿＿＿＿＿", "〔〕", "> ○○様",
      "--"},
     {}},
    {"ContactsInTheBodyAreNoSignature",
     K::ReplyFrame,
     {kOpening, "本文です。", "〒100-0001 東京都千代田区1-1 までお送りください。",
      "お急ぎの際は TEL 03-1234-5678 までお電話ください。"},
     {{K::ReplyFrame, 4, 35, "", false}}},
};

// Each Case runs twice: with its kind alone, and with its kind among the default kinds.
class SendCheckCases : public testing::TestWithParam<Case> {};

TEST_P(SendCheckCases, FindsExactlyWhatWasPlanted) {
    // The expected list must match in order, holding every finding of the kind and nothing else.
    // For example, "> ②引用" is found at column 3 but is not fixable because it is quoted, and a
    // frameless draft gives two zero-length findings at 3:1.
    std::vector<std::string> lines(GetParam().lines.begin(), GetParam().lines.end());
    std::string text;
    for (const std::string& line : lines) text += SjisFromUtf8(line) + "\r\n";
    EXPECT_EQ(Found(text, Only(GetParam().kind)), GetParam().expected);
}

// A kind finds the same whatever other kinds are checked beside it.
TEST_P(SendCheckCases, KindsAreIndependent) {
    std::string text;
    for (std::string_view line : GetParam().lines) text += SjisFromUtf8(line) + "\r\n";
    std::vector<Expected> ofKind;
    // Filtering the default kinds' findings to this case's kind must give exactly what checking
    // the kind alone gives, so no kind depends on which others run.
    for (const Expected& e : Found(text, CheckOptions{})) {
        if (e.kind == GetParam().kind) ofKind.push_back(e);
    }
    EXPECT_EQ(ofKind, Found(text, Only(GetParam().kind)));
}

// The lambda makes each instance's test name the Case's name.
INSTANTIATE_TEST_SUITE_P(Drafts, SendCheckCases, testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

// A business reply with a fault of every kind, checked with every kind on.
std::string FaultyReply() {
    return Draft({"山田部長様", "", kOpening, "", "ご依頼の①の件、ｶﾞｲﾄﾞを添付します。",
                  "連絡は suzuki@example.co.jp または 03-1234-5678 へ。",
                  "営業部・総務部・経理部･法務部",
                  "この件につきましては、明日の午後に改めてご連絡を差し上げますので、"
                  "今しばらくお待ちいただけますようお願い申し上げます。",
                  "", "> 以前のご質問 tanaka@example.jp", "", kSignature, "鈴木 一郎"});
}

TEST(SendCheck, EveryKindInOneReply) {
    const std::string text = FaultyReply();
    // The half-width dot at 7:12 is found twice, as mail-unsafe and as a mixed form. Findings come
    // in text order, and the quoted address is found but not fixable.
    EXPECT_EQ(Found(text, CheckOptions{}),
              (std::vector<Expected>{
                  {K::Honorific, 1, 3, "部長様", true},
                  {K::MailUnsafe, 5, 5, "①", true},
                  {K::MailUnsafe, 5, 9, "ｶﾞｲﾄﾞ", true},
                  {K::PersonalData, 6, 5, "suzuki@example.co.jp", true},
                  {K::PersonalData, 6, 30, "03-1234-5678", true},
                  {K::MailUnsafe, 7, 12, "･", true},
                  {K::MixedForms, 7, 12, "･", true},
                  {K::Width, 8, 1,
                   "この件につきましては、明日の午後に改めてご連絡を差し上げますので、"
                   "今しばらくお待ちいただけますようお願い申し上げます。",
                   true},
                  {K::PersonalData, 10, 10, "tanaka@example.jp", false},
              }));
}

TEST(SendCheck, AllFixesThenNothingFixableIsLeft) {
    const std::string text = FaultyReply();
    const CheckOptions options;
    // Checking again after every fix may leave findings, but none of them can have a fix. The
    // searches below show what was written: 部長様 becomes 部長, ① becomes (1), ｶﾞｲﾄﾞ becomes ガイド, the
    // address is masked by MaskedAddress, and 03-1234-5678 becomes **-1***-***8. The dots become
    // ・, and the quoted line is left as it was.
    const std::string fixed = FixBeforeSending(text, options);
    EXPECT_NE(fixed, text);
    for (const CheckFinding& f : CheckBeforeSending(fixed, options)) {
        EXPECT_FALSE(FixOf(fixed, f, options)) << "line " << f.line << " " << CheckKindName(f.kind);
    }
    // What the fixes wrote.
    const std::string utf8 = Utf8(fixed);
    EXPECT_NE(utf8.find("山田部長\n"), std::string::npos) << utf8;
    EXPECT_NE(utf8.find("(1)の件、ガイドを添付"), std::string::npos) << utf8;
    EXPECT_NE(utf8.find(Utf8(MaskedAddress("suzuki@example.co.jp"))), std::string::npos) << utf8;
    EXPECT_NE(utf8.find("**-1***-***8"), std::string::npos) << utf8;
    EXPECT_NE(utf8.find("経理部・法務部"), std::string::npos) << utf8;
    EXPECT_NE(utf8.find("> 以前のご質問 tanaka@example.jp"), std::string::npos) << utf8;
}

TEST(SendCheck, FixedKindsOfLinesNameWhatAFixChanges) {
    const std::string text = FaultyReply();
    const std::vector<CheckFinding> found = CheckBeforeSending(text, CheckOptions{});
    EXPECT_EQ(FixedKindsOnLines(found, 1, 1), std::vector<CheckKind>{K::Honorific});
    EXPECT_EQ(FixedKindsOnLines(found, 5, 7),
              (std::vector<CheckKind>{K::MailUnsafe, K::MixedForms, K::PersonalData}));
    // The quoted address is not fixed: nothing names line 10.
    EXPECT_EQ(FixedKindsOnLines(found, 9, 13), std::vector<CheckKind>{});
}

TEST(SendCheck, QuotedLinesAreFixedOnlyWhenAllowed) {
    // Without fixQuoted the quoted address stays as written; with it the address is masked like
    // any other.
    const std::string text = Draft({"> 以前のご質問 tanaka@example.jp"});
    CheckOptions options = Only(K::PersonalData);
    EXPECT_EQ(FixBeforeSending(text, options), text);
    options.fixQuoted = true;
    EXPECT_EQ(Utf8(FixBeforeSending(text, options)),
              "> 以前のご質問 " + Utf8(MaskedAddress("tanaka@example.jp")) + "\n");
}

TEST(SendCheck, CleanReplyFindsNothing) {
    // The received text holds the quoted words, so even ChangedQuotation finds nothing, and the
    // greeting and "--" keep the frame whole.
    const std::string text =
        Draft({"山田様", "", "いつもお世話になっております。", "ＡＢＣ商事の鈴木です。", "",
               "> 見積書の件、いかがでしょうか。", "", "ご確認いただき、ありがとうございます。",
               "明日の午後にお送りします。", "", "--", "ＡＢＣ商事 営業部 鈴木一郎"});
    const std::string received = Draft({"見積書の件、いかがでしょうか。"});
    CheckOptions options;
    options.received = received;
    EXPECT_EQ(Found(text, options), std::vector<Expected>{});
}

TEST(SendCheck, EachFixAlone) {
    // "各位様" is three double-byte characters, 6 bytes at offset 0, and the fix writes 各位 there. The
    // second line starts at byte 8, after 6 bytes and CR LF. ｶﾞｲﾄﾞ is five single-byte half-width
    // katakana, so its edit spans 5 bytes and writes ガイド.
    const std::string text = Draft({"各位様", "ｶﾞｲﾄﾞ ∮"});
    const CheckOptions options;
    const std::vector<CheckFinding> found = CheckBeforeSending(text, Only(K::Honorific));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(FixOf(text, found[0], options), (TextEdit{0, 6, SjisFromUtf8("各位")}));
    const std::vector<CheckFinding> unsafe = CheckBeforeSending(text, Only(K::MailUnsafe));
    ASSERT_EQ(unsafe.size(), 2u);
    EXPECT_EQ(FixOf(text, unsafe[0], options), (TextEdit{8, 5, SjisFromUtf8("ガイド")}));
    EXPECT_EQ(FixOf(text, unsafe[1], options), std::nullopt);  // ∮ has no safe form
}

TEST(SendCheck, WidthFixReflowsTheParagraphOnly) {
    CheckOptions options = Only(K::Width);
    // Full-width characters count two columns. The 15-character line is 30 columns, wider than 20,
    // and is reflowed into 10 + 5 characters. The paragraphs around it, separated by blank lines,
    // stay as they were.
    options.width = 20;
    const std::string text = Draft({"短い", "", "一二三四五六七八九十一二三四五", "", "末尾"});
    const std::vector<CheckFinding> found = CheckBeforeSending(text, options);
    ASSERT_EQ(found.size(), 1u);
    const std::optional<TextEdit> edit = FixOf(text, found[0], options);
    ASSERT_TRUE(edit);
    EXPECT_EQ(Utf8(FixBeforeSending(text, options)),
              "短い\n\n一二三四五六七八九十\n一二三四五\n\n末尾\n");
    // A word longer than the width cannot be shortened: found, without a fix.
    const std::string url = Draft({"http://example.jp/aaaaaaaaaaaaaaaaaaaaaaaa"});
    // The URL has no space to break at, so it is found but FixOf gives nothing.
    const std::vector<CheckFinding> long_ = CheckBeforeSending(url, options);
    ASSERT_EQ(long_.size(), 1u);
    EXPECT_EQ(FixOf(url, long_[0], options), std::nullopt);
}

// The wide lines are fixed in one walk over the text: each comes out as the fix the check
// offered for it (made on the text as checked) makes it.
TEST(SendCheck, WidthFixesInOneWalkAsEachAlone) {
    // The pieces cover quote prefixes, the signature separator, full-width and ASCII spaces,
    // punctuation, URLs, 記 and 以上 lines, numbered items, rules and brackets, all of which the
    // reflow must handle.
    const std::string pieces[] = {SjisFromUtf8("一二三四五六七八九十"),
                                  "abc def ",
                                  "\r\n",
                                  "\r\n\r\n",
                                  "> ",
                                  ">> ",
                                  "-- \r\n",
                                  SjisFromUtf8("　"),
                                  "  ",
                                  SjisFromUtf8("、。"),
                                  SjisFromUtf8("・ "),
                                  "http://example.jp/x ",
                                  SjisFromUtf8("記\r\n"),
                                  SjisFromUtf8("以上\r\n"),
                                  "1. ",
                                  "----------\r\n",
                                  SjisFromUtf8("「"),
                                  SjisFromUtf8("」")};
    // A fixed seed makes every failing text reproducible.
    std::mt19937 random(43);
    for (int n = 0; n < 400; ++n) {
        const std::string text = TextOfPieces(pieces, random() % 600, random);
        CheckOptions options = Only(K::Width);
        options.width = 10 + static_cast<int>(random() % 20);
        options.fixQuoted = random() % 2 == 0;
        std::string eachAlone = text;
        const std::vector<CheckFinding> wide = CheckBeforeSending(text, options);
        // The edits are applied from the last finding to the first, so each one's offsets, taken
        // on the unchanged text, still point at the right bytes. Applied front to back, earlier
        // edits would shift the later spans.
        for (auto f = wide.rbegin(); f != wide.rend(); ++f) {
            if (const std::optional<TextEdit> edit = FixOf(text, *f, options)) {
                eachAlone.replace(edit->offset, edit->length, edit->replacement);
            }
        }
        // The fixes applied in one walk must equal the edits made one by one.
        ASSERT_EQ(Utf8(FixBeforeSending(text, options)), Utf8(eachAlone))
            << "width " << options.width << " of:\n"
            << Utf8(text);
    }
}

// Each wide paragraph is reflowed where it stands, and the fine one between them is left: the
// first one's reflow moves what follows it by more than the second one's line.
TEST(SendCheck, WidthFixesReflowEveryWideParagraphInPlace) {
    CheckOptions options = Only(K::Width);
    options.width = 20;
    std::string first;
    std::string firstReflowed;
    // The first paragraph is 23 × 10 characters, 460 columns on one line. It reflows into 23 lines
    // of 10, adding 22 line breaks that push the second wide paragraph far from its offset in the
    // checked text.
    for (int k = 0; k < 23; ++k) {
        first += "あいうえおかきくけこ";
        firstReflowed += "あいうえおかきくけこ\n";
    }
    const std::string text =
        Draft({first, "", "短い行", "二行目", "", "一二三四五六七八九十一二三四五", "", "末尾"});
    EXPECT_EQ(Utf8(FixBeforeSending(text, options)),
              firstReflowed + "\n短い行\n二行目\n\n一二三四五六七八九十\n一二三四五\n\n末尾\n");
}

TEST(SendCheck, MiddleDotFixTakesTheFormUsedMostUnlessItIsUnsafe) {
    // The half-width dot is used twice and the full-width dot once. With MixedForms alone the
    // most-used half-width form wins. With the default kinds the half-width dot is also
    // mail-unsafe, so the full-width form is taken.
    const std::string text = Draft({"a･b･c・d"});
    EXPECT_EQ(Utf8(FixBeforeSending(text, Only(K::MixedForms))), "a･b･c･d\n");
    EXPECT_NE(Utf8(FixBeforeSending(text, CheckOptions{})).find("a・b・c・d\n"), std::string::npos);
}

TEST(SendCheck, KindsByName) {
    // Names are separated by commas. An empty string gives no kinds, and one unknown name rejects
    // the whole list with nullopt. CheckKindsList writes a set back in a form that parses to the
    // same set.
    EXPECT_EQ(ParseCheckKinds("width,honorific"),
              CheckKinds::None().With(K::Width).With(K::Honorific));
    EXPECT_EQ(ParseCheckKinds(""), CheckKinds::None());
    EXPECT_EQ(ParseCheckKinds("width,nonsense"), std::nullopt);
    EXPECT_EQ(ParseCheckKinds(CheckKindsList(CheckKinds::All())), CheckKinds::All());
}

TEST(SendCheck, ReportInTheFormCompilersUse) {
    // Each finding becomes "line:column: kind: message", and the message names the replacement
    // after →.
    const std::string text = Draft({"部長様", "各位殿"});
    EXPECT_EQ(Utf8(CheckReport(text, CheckBeforeSending(text, Only(K::Honorific)), {})),
              "1:1: honorific: 敬称の重なり「部長様」 → 「部長」\n"
              "2:1: honorific: 敬称の重なり「各位殿」 → 「各位」\n");
}

TEST(ChangedQuotation, ComparedWithTheReceivedWords) {
    const std::string received =
        Draft({"お見積もりの件、", "金額は十万円でお願いします。", "> 前回の話"});
    const std::string draft =
        Draft({"> お見積もりの件、金額は", "> 十万円でお願いします。",
               "> 金額は五万円でお願いします。", "> > 前回の話", ">", "本文 金額は五万円"});
    const std::vector<ChangedQuote> changed = FindChangedQuotation(draft, received);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].line, 3u);
    // Where the words first differ: after "> 金額は".
    EXPECT_EQ(Utf8(std::string_view(draft).substr(changed[0].offset, changed[0].length)),
              "五万円でお願いします。");

    CheckOptions options = Only(K::ChangedQuotation);
    EXPECT_EQ(Found(draft, options), std::vector<Expected>{});  // nothing received: not compared
    options.received = received;
    EXPECT_EQ(
        Found(draft, options),
        (std::vector<Expected>{{K::ChangedQuotation, 3, 6, "五万円でお願いします。", false}}));
}

}  // namespace
}  // namespace tabiro

namespace tabiro {
namespace {

// The writer's own lines hold contacts on purpose: the signature (set for replies, or the
// closing block the writer ended with) and the attribution line above a quotation.
struct OwnCase {
    const char* name;
    std::vector<std::string_view> lines;
    std::vector<std::string_view> setSignature;  // UTF-8 lines, none for no signature set
    std::vector<Expected> expected;
};

const std::vector<OwnCase> kOwnCases = {
    {"SignatureAfterDashes",
     {"お世話になっております。ＡＢＣ商事の鈴木です。", "本文です。", "", "-- ", "ＡＢＣ商事 鈴木",
      "TEL: 03-1234-5678", "Mail: suzuki@example.co.jp"},
     {},
     {}},
    {"SignatureAfterARule",
     {"本文です。", "", "━━━━━━━━━━", "株式会社テスト 営業部 佐藤", "〒100-0001 東京都千代田区1-1",
      "TEL 03-1234-5678"},
     {},
     {}},
    {"RuleFramedBlockBeforeTheSignatureIsTheAnswers",
     {"本文です。", "━━━━━━━━━━", "連絡先：田中 090-1111-2222", "━━━━━━━━━━", "株式会社テスト 佐藤",
      "TEL 03-1234-5678", "", ""},
     {},
     {{K::PersonalData, 3, 8, "090-1111-2222", true}}},
    {"ClosingBlockWithoutARule",
     {"本文です。", "株式会社テスト 田中", "TEL: 03-1234-5678"},
     {},
     {}},
    {"AttributionLine",
     {"2026年12月15日(火) 14:03、山田 太郎 様 <yamada@example.jp> からのメール:", "> ご質問です。"},
     {},
     {}},
    {"SetSignatureAboveTheQuotation",
     {"回答です。", "佐藤 花子", "携帯 090-1234-5678", "",
      "山田 太郎 様 <yamada@example.jp> からのメール:", "> 質問"},
     {"佐藤 花子", "携帯 090-1234-5678"},
     {}},
    {"OthersContactsInTheAnswerAndTheQuotation",
     {"お世話になっております。", "田中様の番号 03-9876-5432 にお電話します。",
      "> 連絡先 tanaka@example.jp", "", "-- ", "鈴木", "TEL 03-1234-5678"},
     {},
     {{K::PersonalData, 2, 8, "03-9876-5432", true},
      {K::PersonalData, 3, 7, "tanaka@example.jp", false}}},
    {"ContactsInTheLastSentenceAreNoSignature",
     {"本文です。", "お急ぎの際は 03-1234-5678 までお電話ください。"},
     {},
     {{K::PersonalData, 2, 8, "03-1234-5678", true}}},
};

class OwnLineCases : public testing::TestWithParam<OwnCase> {};

// The first, second, fourth and fifth cases are the writer's own lines: contacts after "-- " or a
// rule, a closing block at the end, and an attribution. A block framed by rules with another
// signature below it belongs to the answer. A contact inside the last sentence is no signature. A
// set signature above the quotation is own too.
TEST_P(OwnLineCases, PersonalDataOnlyWhereItWouldLeak) {
    const std::string text = Draft(GetParam().lines);
    std::string signature;
    for (std::string_view line : GetParam().setSignature) signature += SjisFromUtf8(line) + "\r\n";
    CheckOptions options = Only(K::PersonalData);
    // With no lines set, options.signature keeps its default.
    if (!signature.empty()) options.signature = signature;
    EXPECT_EQ(Found(text, options), GetParam().expected);
    // What is not found is not fixed either, with every kind on.
    CheckOptions all;
    all.signature = options.signature;
    const std::string fixed = FixBeforeSending(text, all);
    if (GetParam().expected.empty()) {
        // Masking writes asterisks and no draft line holds one, so a '*' in the fixed text would
        // mean a contact was masked although nothing was found.
        EXPECT_EQ(Utf8(fixed).find('*'), std::string::npos) << Utf8(fixed);
    }
}

INSTANTIATE_TEST_SUITE_P(Drafts, OwnLineCases, testing::ValuesIn(kOwnCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Other findings on the writer's own lines are told, never fixed, and say why.
TEST(SendCheck, OwnLinesAreToldButNotFixed) {
    const std::string text = Draft({"お世話になっております。ＡＢＣ商事の鈴木です。", "本文です。",
                                    "", "-- ", "㈱ＡＢＣ商事 鈴木", "TEL 03-1234-5678"});
    // ㈱ in the signature after "-- " is found, marked own and not fixable, and its message
    // mentions 署名. FixBeforeSending with every default kind therefore leaves the text byte for
    // byte.
    const std::vector<CheckFinding> found = CheckBeforeSending(text, Only(K::MailUnsafe));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].own);
    EXPECT_FALSE(found[0].fixable);
    EXPECT_NE(Utf8(CheckMessage(text, found[0], {})).find("署名"), std::string::npos);
    EXPECT_EQ(FixBeforeSending(text, CheckOptions{}), text);
    // The width of the attribution and of the signature is the writer's choice.
    CheckOptions narrow = Only(K::Width);
    narrow.width = 20;
    // At width 20 the attribution and signature lines would be too wide, but they are own lines.
    // "本文です。" is 5 characters, 10 columns, and "> 質問" is quoted, so nothing is found.
    EXPECT_EQ(
        Found(Draft({"2026年12月15日(火) 14:03、山田 太郎 様 <yamada@example.jp> からのメール:",
                     "> 質問", "本文です。", "-- ",
                     "株式会社テスト 営業部 第一課 課長代理 鈴木 一郎", "TEL 03-1234-5678"}),
              narrow),
        std::vector<Expected>{});
}

}  // namespace
}  // namespace tabiro

namespace tabiro {
namespace {

// The quotation compared with the received text after the program's own work on it: the
// tidying's folding line and the fixes of quoted lines are no change by the writer.
enum class Made { AsWritten, Tidied, FixedWithQuotes };
// made says how the draft is prepared before it is compared with the received text.
struct QuotationCase {
    const char* name;
    std::vector<std::string_view> received;
    std::vector<std::string_view> draft;
    Made made;
    std::vector<Expected> expected;
};

const std::vector<QuotationCase> kQuotationCases = {
    {"FoldingLineOfTheTidying",
     {"ご確認ください（至急）。", "> 以前のお話", "> > もっと前のお話"},
     {"お世話になっております。", "", "> ご確認ください（至急）。", "> > 以前のお話",
      "> > > もっと前のお話", "", "承知しました。"},
     Made::Tidied,
     {}},
    {"FoldingLineWithNothingToFoldIsFoundWhole",
     {"ご確認ください（至急）。"},
     {"> ご確認ください（至急）。", "> （以前の引用は省略）"},
     Made::AsWritten,
     {{K::ChangedQuotation, 2, 3, "（以前の引用は省略）", false}}},
    {"QuotedLinesTheFixesChanged",
     {"①の件、㈱山田の見積もりｶﾞｲﾄﾞです。"},
     {"お世話になっております。", "> ①の件、㈱山田の見積もりｶﾞｲﾄﾞです。", "", "承知しました。"},
     Made::FixedWithQuotes,
     {}},
    {"TheWritersOwnEditIsStillFound",
     {"金額は十万円でお願いします。"},
     {"> 金額は五万円でお願いします。"},
     Made::AsWritten,
     {{K::ChangedQuotation, 1, 6, "五万円でお願いします。", false}}},
    {"AChanceCharacterIsNoSharedStart",
     {"（株）山田の件"},
     {"> （新しい行です）"},
     Made::AsWritten,
     {{K::ChangedQuotation, 1, 3, "（新しい行です）", false}}},
};

class QuotationCases : public testing::TestWithParam<QuotationCase> {};

TEST_P(QuotationCases, OnlyTheWritersEditsAreFound) {
    const QuotationCase& c = GetParam();
    const std::string received = Draft(c.received);
    std::string draft = Draft(c.draft);
    if (c.made == Made::Tidied) {
        const std::string tidied = TidyQuotation(draft);
        // The assertion makes sure TidyQuotation really wrote its folding line, kOmittedQuotation,
        // so the case tests what it claims.
        ASSERT_NE(Utf8(tidied).find(kOmittedQuotation), std::string::npos) << Utf8(tidied);
        draft = tidied;
    } else if (c.made == Made::FixedWithQuotes) {
        CheckOptions fixes;
        fixes.fixQuoted = true;
        // With fixQuoted the fixes reach the quotation too, turning ① into (1). The comparison
        // must accept that change as the program's.
        const std::string fixed = FixBeforeSending(draft, fixes);
        ASSERT_NE(Utf8(fixed).find("> (1)"), std::string::npos) << Utf8(fixed);
        draft = fixed;
    }
    CheckOptions options = Only(K::ChangedQuotation);
    options.received = received;
    // A folding line with nothing folded is found whole. One chance shared character, （ in the
    // last case, is no common start, so that finding starts at column 3, right after "> ".
    EXPECT_EQ(Found(draft, options), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Drafts, QuotationCases, testing::ValuesIn(kQuotationCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tabiro

namespace tabiro {
namespace {

// With the default kinds every finding either has a fix or says why not and how to let it be
// for this mail.
struct NoteCase {
    const char* name;
    std::vector<std::string_view> lines;
    bool fixQuoted;
    std::string_view note;  // UTF-8, in the note of one finding at least
};

const std::vector<NoteCase> kNoteCases = {
    {"QuotedCharactersFixedOnlyWithTheQuotation",
     {kOpening, "> ①の件、㈱山田", "--"},
     false,
     "「引用も修正」(--fix-quoted) で直せます"},
    {"WaveDashQuotedOrNot",
     {kOpening, "10時～12時", "> 10時～12時", "--"},
     true,
     "(mixed) を外して"},
    {"NoFrame", {"回答します。"}, false, "種類「返信の形」(frame) を外してください"},
    {"Placeholder", {kOpening, "〔会社名〕", "--"}, false, "書き込んでください"},
    {"NoSafeForm", {kOpening, "∮の記号", "--"}, false, "(mail-unsafe) を外して"},
    {"OwnLine",
     {kOpening, "本文です。", "-- ", "㈱ＡＢＣ 鈴木", "TEL 03-1234-5678"},
     false,
     "署名"},
};

class NoteCases : public testing::TestWithParam<NoteCase> {};

TEST_P(NoteCases, EveryFindingHasAFixOrANote) {
    const std::string text = Draft(GetParam().lines);
    CheckOptions options;
    options.fixQuoted = GetParam().fixQuoted;
    const std::vector<CheckFinding> found = CheckBeforeSending(text, options);
    // Without a finding the check on noted below could not pass, so the draft must produce at
    // least one.
    ASSERT_FALSE(found.empty());
    bool noted = false;
    for (const CheckFinding& f : found) {
        // A finding counts as fixed only when it is flagged fixable and FixOf really returns an
        // edit. EXPECT_NE demands exactly one of a fix or a note, never both and never neither.
        const bool fix = f.fixable && FixOf(text, f, options).has_value();
        const std::string note = Utf8(NoFixNote(text, f, options));
        EXPECT_NE(fix, !note.empty()) << f.line << ":" << f.column << " " << note;
        // At least one note must hold the case's phrase, such as the --fix-quoted option, the
        // kind's name to turn off, or 署名 for an own line.
        noted = noted || note.find(GetParam().note) != std::string::npos;
    }
    EXPECT_TRUE(noted) << GetParam().note;
}

INSTANTIATE_TEST_SUITE_P(Drafts, NoteCases, testing::ValuesIn(kNoteCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tabiro
