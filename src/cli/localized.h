// The filter's own messages, each written once in English and in Japanese; the locale picks.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "commands/messages.h"

namespace tabiro::cli {

// Both views must be constant expressions, so they point at text of static storage and a Localized
// can be passed and kept by value; Say uses one of the two and never mixes them.
struct Localized {
    std::string_view english;
    std::string_view japanese;
};

// The message in the chosen language, "%1", "%2", ... replaced by `values` in order.
std::string Say(const Localized& message, bool japanese,
                std::initializer_list<std::string_view> values = {});

namespace say {

// %1 is the option as it was given; each language holds it once.
inline constexpr Localized kUnknownOption{"unknown option '%1'", "不明なオプションです: '%1'"};
inline constexpr Localized kWidthNeedsNumber{"--width needs a number",
                                             "--width には数を指定してください"};
inline constexpr Localized kSelNeedsRange{"--sel needs START:LEN",
                                          "--sel には START:LEN を指定してください"};
// %1 is the refused value, quoted back to the user.
inline constexpr Localized kSelBadRange{
    "--sel needs START:LEN in bytes, not '%1'",
    "--sel にはバイト数で START:LEN を指定してください（'%1' ではなく）"};
inline constexpr Localized kEncodingNeedsName{
    "--encoding needs UTF-8, Shift_JIS, EUC-JP or ISO-2022-JP",
    "--encoding には UTF-8、Shift_JIS、EUC-JP、ISO-2022-JP のどれかを指定してください"};
// The four names listed here are the same as in kEncodingNeedsName; a name added to one belongs in
// the other too.
inline constexpr Localized kUnknownEncoding{
    "unknown encoding '%1' (UTF-8, Shift_JIS, EUC-JP or ISO-2022-JP)",
    "不明な文字コードです: '%1'（UTF-8、Shift_JIS、EUC-JP、ISO-2022-JP のどれか）"};
// %1 is the option that was given no value.
inline constexpr Localized kNeedsValue{"%1 needs a value", "%1 には値を指定してください"};
inline constexpr Localized kNoCommand{"no command given", "コマンドがありません"};
inline constexpr Localized kUnknownCommand{"unknown command '%1'", "不明なコマンドです: '%1'"};
// %2 is a count passed as text, since every value given to Say is a string_view; '(s)' covers one
// and several alike.
inline constexpr Localized kArgumentCount{"'%1' takes %2 argument(s)", "'%1' の引数は %2 個です"};
inline constexpr Localized kOptionNotTaken{"'%1' does not take %2",
                                           "'%1' には %2 を指定できません"};
// Two lines in one message: the newline between them is part of the text, so whoever prints it
// adds only the final one.
inline constexpr Localized kUsageLine{
    "usage: tabiro-text COMMAND [ARGUMENTS] [OPTIONS] < input > output\n"
    "'tabiro-text --help' lists the commands and options.",
    "使い方: tabiro-text コマンド [引数] [オプション] < 入力 > 出力\n"
    "コマンドとオプションの一覧は 'tabiro-text --help' で表示します。"};
// %1 names the encoding and %2 the position of the first byte that does not fit it.
inline constexpr Localized kNotInEncoding{"the input is not %1 (byte %2)",
                                          "入力が %1 ではありません（%2 バイト目）"};
// The Japanese text uses the values in the order %2, %3, %1; Say finds each by its number, so
// callers pass the values in one order for both languages.
inline constexpr Localized kNoUserDefinedCode{
    "%1 at line %2, column %3: no code of Shift_JIS is left for it",
    "%2 行 %3 桁の %1: Shift_JIS の外字コードが残っていません"};
inline constexpr Localized kPatternNotUtf8{"--pattern is not UTF-8",
                                           "--pattern が UTF-8 ではありません"};
inline constexpr Localized kReplyNotShiftJis{
    "the reply holds %1 (line %2), which Shift_JIS cannot write; read and write with --utf8",
    "Shift_JIS で書けない文字があります: %1（%2 行目）。--utf8 で読み書きしてください。"};
// %1 is the helper's name, which ReplyStartCommand passes; the two folders named here are the ones
// MailHelperPlaces builds, and they have to change together.
inline constexpr Localized kMailHelperMissing{
    "reply-start runs in %1, which could not be started (looked for beside tabiro-text and in "
    "../libexec/tabiro)",
    "reply-start は %1 で動きますが、起動できませんでした（tabiro-text と同じフォルダーと "
    "../libexec/tabiro を探しました）"};
inline constexpr Localized kNoShiftJisForm{"no Shift_JIS form for %1",
                                           "Shift_JIS にない文字です: %1"};
inline constexpr Localized kNotInOutputEncoding{"%1 cannot hold %2", "%1 にない文字です: %2"};
// %1 is a whole message already filled in by Say, and %2 is the line number; Say does not scan the
// values it inserts, so a '%' inside that message stays as it is.
inline constexpr Localized kAtLine{"%1 at line %2", "%1（%2 行目）"};
inline constexpr Localized kCannotReadInput{"cannot read standard input",
                                            "標準入力を読み込めません"};
inline constexpr Localized kCannotReadInputBecause{"cannot read standard input: %1",
                                                   "標準入力を読み込めません: %1"};
// The commands' refusals, the window's messages in Japanese.
// %1 names the empty argument, as the synopsis does.
inline constexpr Localized kNothingToConvert{"nothing to convert: %1 is empty",
                                             messages::kNothingToConvert};
inline constexpr Localized kNothingToSearch{"nothing to search for: %1 is empty",
                                            messages::kNothingToSearch};
inline constexpr Localized kNoTarget{"nothing to count: %1 is empty", messages::kNoTarget};
inline constexpr Localized kNoIncrement{"no step: %1 is empty", messages::kNoIncrement};
// The Japanese here is the same text as kNothingToConvert's, so the two messages differ only in
// English.
inline constexpr Localized kEmptyText{"nothing to convert: the text is empty",
                                      messages::kNothingToConvert};
inline constexpr Localized kAlreadyEucJp{"the text is already EUC-JP", messages::kAlreadyEucJp};
inline constexpr Localized kAlreadyShiftJis{"the text is already Shift_JIS",
                                            messages::kAlreadyShiftJis};
inline constexpr Localized kUtf8NotEucJp{"the text is UTF-8, not EUC-JP", messages::kUtf8NotEucJp};
// The commands' own usage errors and notices.
inline constexpr Localized kHourRange{"HOUR must be a whole number from 0 to 23",
                                      "HOUR には 0 から 23 までの整数を指定してください"};
// %1 names the field that holds the character.
inline constexpr Localized kFieldNotShiftJis{"%1 holds a character Shift_JIS cannot hold",
                                             "%1 に Shift_JIS にない文字があります"};
inline constexpr Localized kDateNeedsDay{
    "--date needs a day that exists, as YYYY-MM-DD",
    "--date には実在する日を YYYY-MM-DD の形で指定してください"};
inline constexpr Localized kKindsList{
    "--kinds takes a comma-separated list of %1, not '%2'",
    "--kinds には %1 をコンマで区切って指定してください（'%2' ではなく）"};
// The range in the English text is written out by hand, while the Japanese comes from messages; a
// change to the limits has to reach both.
inline constexpr Localized kReflowWidth{"--width takes a number from 10 to 1000",
                                        messages::kReflowWidthRange};
inline constexpr Localized kTidyQuoteDepth{"--depth takes a number from 1 to 20",
                                           messages::kTidyQuoteDepthRange};
// %1 is the count of bytes after the 0x1A that were left unconverted.
inline constexpr Localized kEndedAt1A{
    "the text ended at a byte 0x1A; the %1 bytes after it were not converted",
    "テキストは 0x1A のバイトで終わりました。その後の %1 バイトは変換していません"};
inline constexpr Localized kLeftWithoutSafeForm{"left as they were (no safe form):",
                                                "安全な形がないため、そのままにしました:"};
// %1 is the system's description of errno after the scratch file fails, as CannotHold passes it.
inline constexpr Localized kCannotHoldLine{"cannot set a long line aside in a scratch file: %1",
                                           "長い行を一時ファイルに置けません: %1"};
// %1 is the message of the error WriteAll reported; the caller puts 'tabiro-text: ' in front and
// ends the line.
inline constexpr Localized kCannotWriteOutput{"cannot write standard output: %1",
                                              "標準出力に書き込めません: %1"};

}  // namespace say
}  // namespace tabiro::cli
