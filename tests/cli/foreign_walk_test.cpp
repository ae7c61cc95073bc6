// Characters beyond the code page must be, to every command, characters like any other: a
// search never matches inside the code standing for one, nor joins it with its neighbour. The
// judge: a command gives on a text of Hangul what it gives on the same text with each syllable
// replaced by a kanji of its own (an ordinary double-byte character), the kanji then put back;
// the commands that judge characters by their kind (the mail checks, reflow's line breaks) take
// them as they take user-defined characters, so there the judge replaces them by those.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/filter.h"
#include "text/cp932.h"
#include "text/utf8.h"

namespace tabiro::cli {
namespace {

constexpr std::size_t kDistinct = 175;

// `count` distinct kanji in UTF-8, in code order from the first level's first one.
std::vector<std::string> Kanji(std::size_t count) {
    std::vector<std::string> kanji;
    for (unsigned code = 0x889F; kanji.size() < count; ++code) {
        const unsigned trail = code & 0xFF;
        if (trail < 0x40 || trail == 0x7F || trail > 0xFC) continue;
        if (const auto c = cp932::CharacterOfCode(static_cast<std::uint16_t>(code))) {
            kanji.push_back(utf8::FromUtf16(std::u16string(1, *c)));
        }
    }
    return kanji;
}

// `count` user-defined characters (U+E000...) in UTF-8.
std::vector<std::string> UserDefined(std::size_t count) {
    std::vector<std::string> characters;
    for (std::size_t n = 0; n < count; ++n) {
        characters.push_back(utf8::FromUtf16(std::u16string(1, static_cast<char16_t>(0xE000 + n))));
    }
    return characters;
}

std::vector<std::string> Hangul(std::size_t count) {
    std::vector<std::string> syllables;
    for (std::size_t n = 0; n < count; ++n) {
        syllables.push_back(utf8::FromUtf16(std::u16string(1, static_cast<char16_t>(0xAC00 + n))));
    }
    return syllables;
}

std::string ReplaceEach(std::string text, const std::vector<std::string>& from,
                        const std::vector<std::string>& to) {
    for (std::size_t n = 0; n < from.size(); ++n) {
        for (std::size_t at = text.find(from[n]); at != std::string::npos;
             at = text.find(from[n], at + to[n].size())) {
            text.replace(at, from[n].size(), to[n]);
        }
    }
    return text;
}

// Every syllable once on the first line, then lines where they stand beside the letters that
// are the second bytes of codes ("@", "A", "B", ...), a mail address, a URL, a number, quotes.
std::string Mail(const std::vector<std::string>& h) {
    std::string text;
    for (const std::string& s : h) text += s;
    text += "\nA\n";
    for (std::size_t n = 100; n < h.size(); ++n) text += h[n] + (n % 2 == 0 ? "A" : "@");
    text += "\n> " + h[150] + "B" + h[151] + "C\n";
    text += h[160] + "a@example.jp " + h[161] + " http://example.jp/A" + h[162] + "\n";
    text += "\t" + h[170] + " 03-1234-5678 " + h[171] + "\n";
    text += "ⅱ" + h[20] + "A" + h[21] + "\n";
    return text;
}

// Arguments for the commands that take some: letters equal to second bytes.
std::vector<std::vector<std::string>> Cases() {
    std::vector<std::vector<std::string>> cases;
    const std::map<std::string_view, std::vector<std::vector<std::string>>> special = {
        {"step", {{"3"}}},
        {"greeting", {{"9"}}},
        {"count", {{"A"}, {"@"}, {"ⅱ"}, {"b", "--ignore-case"}}},
        {"delete-lines", {{"A"}, {"B"}, {"a", "--ignore-case"}}},
        {"cut-before", {{"A"}, {"@", "--drop-word"}}},
        {"cut-after", {{"A"}, {"@", "--drop-word"}}},
        {"replace", {{"A", "x"}, {"@", "\\n", "--esc"}}},
        {"reflow", {{"--width", "20"}}},
    };
    const std::vector<std::string> letters = {"A", "@", "B", "C"};
    for (const CommandEntry& entry : Commands()) {
        if (entry.needsRealBytes) continue;  // refuses such characters, tested with the filter
        const std::string name(entry.name);
        if (const auto found = special.find(entry.name); found != special.end()) {
            for (std::vector<std::string> args : found->second) {
                args.insert(args.begin(), name);
                cases.push_back(std::move(args));
            }
            continue;
        }
        std::vector<std::string> args = {name};
        for (std::size_t n = 0; n < entry.argumentCount; ++n) args.push_back(letters[n]);
        cases.push_back(std::move(args));
    }
    return cases;
}

TEST(ForeignWalk, EveryCommandTakesForeignCharactersAsWholeCharacters) {
    const std::vector<std::string> hangul = Hangul(kDistinct);
    const std::vector<std::string> kanji = Kanji(kDistinct);
    const std::string text = Mail(hangul);
    const std::vector<std::string> userDefined = UserDefined(kDistinct);
    for (std::vector<std::string> args : Cases()) {
        // The mail checks (and the check before sending) judge kinds; reflow and unwrap break
        // lines by the characters' classes, the frame of a reply reads names as kanji; a code
        // read without the table is a private-use character, as a user-defined one is.
        static const std::set<std::string> kByKind = {
            "mail-check", "mail-safe", "reflow", "unwrap", "check", "fix", "reply-frame"};
        const bool byKind = kByKind.contains(args[0]);
        const std::vector<std::string>& stand = byKind ? userDefined : kanji;
        args.push_back("--utf8");
        const FilterResult foreign = RunFilter(args, text);
        const FilterResult ordinary = RunFilter(args, ReplaceEach(text, hangul, stand));
        std::string command;
        for (const std::string& a : args) command += a + " ";
        EXPECT_EQ(foreign.exitCode, ordinary.exitCode) << command << foreign.err;
        EXPECT_EQ(foreign.out, ReplaceEach(ordinary.out, stand, hangul)) << command;
        EXPECT_EQ(foreign.err, ReplaceEach(ordinary.err, stand, hangul)) << command;
    }
}

// A mail of more distinct characters beyond the code page than the empty rows hold: still no
// search finds a letter inside their codes; beyond every code the table may give, the filter
// refuses instead of giving codes a search could split.
TEST(ForeignWalk, ManyDistinctCharactersAreNeverSplit) {
    constexpr FilterLocale kUtf8{files::FileEncoding::Utf8, false};
    std::string mail = "A\n";
    for (const std::string& syllable : Hangul(1300)) mail += syllable;
    mail += "\nend\n";
    const FilterResult count = RunFilter({"count", "A"}, mail, kUtf8);
    EXPECT_EQ(count.exitCode, 0) << count.err;
    EXPECT_EQ(count.out, "1\n");
    const FilterResult kept = RunFilter({"delete-lines", "A"}, mail, kUtf8);
    EXPECT_EQ(kept.exitCode, 0) << kept.err;
    EXPECT_EQ(kept.out, mail.substr(2));

    std::string more = "A\n";
    for (const std::string& syllable : Hangul(3000)) more += syllable;
    const FilterResult refused = RunFilter({"count", "A"}, more + "\n", kUtf8);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("U+"), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace tabiro::cli
