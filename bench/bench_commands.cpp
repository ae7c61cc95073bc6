// Every pure command function on 1 MB and 10 MB of the corpus, in MB/s, beside a plain byte
// walk over the same text. The corpus folder comes from TABIRO_CORPUS (scripts/bench.sh).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "commands/byte_encodings.h"
#include "commands/conditional.h"
#include "commands/counting.h"
#include "commands/extraction.h"
#include "commands/halfwidth.h"
#include "commands/line_deletion.h"
#include "commands/line_edits.h"
#include "commands/mail_safety.h"
#include "commands/masking.h"
#include "commands/quote.h"
#include "commands/quote_levels.h"
#include "commands/quote_tidy.h"
#include "commands/reflow.h"
#include "commands/replacement.h"
#include "commands/reply_frame.h"
#include "commands/send_check.h"
#include "commands/url_encoding.h"
#include "text/cp932.h"

namespace {

using tabiro::ReplaceDirection;

// Reads the named corpus file whole, from the folder in TABIRO_CORPUS or from build/corpus under
// the working folder when that is unset. Binary mode keeps every byte as it is stored. A file that
// will not open ends the whole process with status 1, so no benchmark ever runs on an empty text.
std::string ReadCorpus(const std::string& name) {
    const char* folder = std::getenv("TABIRO_CORPUS");
    const std::string path = std::string(folder != nullptr ? folder : "build/corpus") + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "no corpus at " << path << " (run scripts/bench.sh)\n";
        std::exit(1);
    }
    // Streaming rdbuf into a stringstream copies the file's entire contents, however large, in one
    // statement.
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A plain walk that copies every byte into a new text, one at a time: the least a command that
// rewrites the text does, and the floor the commands are measured against.
std::size_t ByteWalk(std::string_view text) {
    // Reserving the full size first means the loop measures the byte copies alone, with no
    // regrowth of the buffer along the way.
    std::string out;
    out.reserve(text.size());
    for (char c : text) out.push_back(c);
    return out.size();
}

using Command = std::function<std::size_t(std::string_view)>;

// Wraps a command that returns a text into a Command that returns only that text's length. The
// length gives DoNotOptimize something to consume, so the call cannot be dropped. f is captured by
// value, so the Command does not depend on the caller's copy.
template <typename F>
Command Sized(F f) {
    return [f](std::string_view text) { return f(text).size(); };
}
// Picks the whole-text form of a command that also has one for a text in parts.
Command Sized(std::string (*f)(std::string_view)) { return Sized<decltype(f)>(f); }

// Registers one benchmark per command for one corpus. Each benchmark keeps a reference to text, so
// the caller must keep text alive until the benchmarks have run.
void Register(const std::string& corpusName, const std::string& text) {
    // Inputs that only some commands read: the text as Base64, URL-encoded, EUC-JP, Unicode.
    static std::vector<std::unique_ptr<std::string>> keep;
    // Valid Base64 of the corpus, read only by the Base64Decode benchmark.
    const std::string& base64 =
        *keep.emplace_back(std::make_unique<std::string>(tabiro::Base64Encode(text)));
    // The URL-encoded corpus, read only by the UrlDecode benchmark.
    const std::string& percent =
        *keep.emplace_back(std::make_unique<std::string>(tabiro::UrlEncode(text)));
    // The corpus in EUC-JP, read only by the EucJpToSjis benchmark.
    const std::string& euc =
        *keep.emplace_back(std::make_unique<std::string>(tabiro::SjisToEucJp(text)));
    // The guess stops at the first telling byte: its longest walk is over plain ASCII.
    const std::string& ascii = *keep.emplace_back(std::make_unique<std::string>(text.size(), 'a'));
    // Holds the UTF-16 text for the same reason, and in the same way, as keep.
    static std::vector<std::unique_ptr<std::u16string>> keep16;
    const std::u16string& unicode =
        *keep16.emplace_back(std::make_unique<std::u16string>(tabiro::cp932::Decode(text)));

    // Commands that read a derived input ignore the text they are handed. Their MB/s is still
    // counted per byte of the corpus, because SetBytesProcessed below uses text.size() and not the
    // size of what they actually read.
    const std::vector<std::pair<std::string, Command>> commands = {
        {"ByteWalk", [](std::string_view t) { return ByteWalk(t); }},
        {"QuoteLines", Sized([](std::string_view t) { return tabiro::QuoteLines(t, true); })},
        {"UnquoteLines", Sized(tabiro::UnquoteLines)},
        {"PrefixLines",
         Sized([](std::string_view t) { return tabiro::PrefixLines(t, "\x81\x45", true); })},
        {"SuffixLines",
         Sized([](std::string_view t) { return tabiro::SuffixLines(t, "\x81\x42", true); })},
        {"CutLinesAt", Sized([](std::string_view t) { return tabiro::CutLinesAt(t, ":"); })},
        {"IndentLines",
         Sized([](std::string_view t) { return tabiro::IndentLines(t, "\t", 0, 0, true); })},
        {"OutdentLines", Sized([](std::string_view t) { return tabiro::OutdentLines(t, 0, 0); })},
        {"DoubleLines", Sized([](std::string_view t) { return tabiro::DoubleLines(t, 0, 0); })},
        {"ReplacementRow", Sized([](std::string_view t) {
             return tabiro::ApplyReplacementRow(t, {"\x82\xA8", "x", false},
                                                ReplaceDirection::Forward, false);
         })},
        {"ReplacementRowNoCase", Sized([](std::string_view t) {
             // Differs from the row above by an ASCII pattern and by true as the final argument.
             return tabiro::ApplyReplacementRow(t, {"example", "x", false},
                                                ReplaceDirection::Forward, true);
         })},
        {"DeleteLinesContaining", Sized([](std::string_view t) {
             return tabiro::DeleteLinesContaining(t, "http", false, true);
         })},
        {"CutBeforeWord", Sized([](std::string_view t) {
             return tabiro::CutBeforeWord(t, ":", false, false, true);
         })},
        {"CutAfterWord",
         Sized([](std::string_view t) { return tabiro::CutAfterWord(t, ":", false, true, true); })},
        {"StripLineEnds",
         Sized([](std::string_view t) { return tabiro::StripLineEnds(t, "\x81\x42", true); })},
        {"ConditionalReplace", Sized([](std::string_view t) {
             return tabiro::ConditionalReplace(t, "http", "x", "1", "2", false, true);
         })},
        {"CountOccurrences",
         [](std::string_view t) { return tabiro::CountOccurrences(t, "\x82\xCC", false); }},
        {"StepNumbers", Sized([](std::string_view t) { return tabiro::StepNumbers(t, 2, true); })},
        {"CharCountCaption",
         Sized([](std::string_view t) { return tabiro::CharCountCaption(t, true); })},
        {"ExtractMailAddresses", Sized(tabiro::ExtractMailAddresses)},
        {"ExtractUrls", Sized(tabiro::ExtractUrls)},
        {"ConvertToHalfWidth",
         Sized([](std::string_view t) { return tabiro::ConvertToHalfWidth(t, 0, 0, false); })},
        {"UrlEncode", Sized(tabiro::UrlEncode)},
        {"UrlDecode", [&percent](std::string_view) { return tabiro::UrlDecode(percent).size(); }},
        {"EncodeTagLinks", Sized(tabiro::EncodeTagLinks)},
        {"Base64Encode", Sized(tabiro::Base64Encode)},
        {"Base64Decode",
         [&base64](std::string_view) { return tabiro::Base64Decode(base64).size(); }},
        {"GuessJapaneseEncoding",
         [&ascii](std::string_view) {
             // The guessed encoding is cast to a size only to match Command's return type; the
             // number is not a length.
             return static_cast<std::size_t>(tabiro::GuessJapaneseEncoding(ascii));
         }},
        {"SjisToEucJp", Sized(tabiro::SjisToEucJp)},
        {"EucJpToSjis", [&euc](std::string_view) { return tabiro::EucJpToSjis(euc).size(); }},
        {"MaskPersonalData", Sized(tabiro::MaskPersonalData)},
        {"ReflowText", Sized([](std::string_view t) { return tabiro::ReflowText(t, 70); })},
        {"UnwrapParagraphs", Sized([](std::string_view t) { return tabiro::UnwrapParagraphs(t); })},
        {"UnquoteAllLines", Sized(tabiro::UnquoteAllLines)},
        {"NormalizeQuoteMarks", Sized(tabiro::NormalizeQuoteMarks)},
        {"TidyQuotation", Sized([](std::string_view t) { return tabiro::TidyQuotation(t, 2); })},
        {"FrameReply",
         [](std::string_view t) {
             // A fixed date keeps each framing identical, so every iteration does the same work.
             return tabiro::FrameReply(t, {}, {2026, 12, 15}).text.size();
         }},
        {"FindMailUnsafe", [](std::string_view t) { return tabiro::FindMailUnsafe(t).size(); }},
        {"MakeMailSafe", [](std::string_view t) { return tabiro::MakeMailSafe(t).text.size(); }},
        {"CheckBeforeSending",
         [](std::string_view t) { return tabiro::CheckBeforeSending(t, {}).size(); }},
        {"TextAreaDecode", [](std::string_view t) { return tabiro::cp932::Decode(t).size(); }},
        {"TextAreaEncode",
         [&unicode](std::string_view) { return tabiro::cp932::Encode(unicode).bytes.size(); }},
    };
    // Each command is named "name/corpus", for example "Base64Encode/1MB".
    for (const auto& [name, command] : commands) {
        benchmark::RegisterBenchmark(
            (name + "/" + corpusName).c_str(),
            [command = command, &text](benchmark::State& state) {
                // DoNotOptimize on the returned size keeps the compiler from removing the call as
                // unused.
                for (auto _ : state) benchmark::DoNotOptimize(command(text));
                // Bytes processed are iterations times the corpus size. For example, 50 iterations
                // on the 1 MB corpus report 50 MB, which the library turns into MB/s.
                state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                                        static_cast<int64_t>(text.size()));
            })
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Static, so both texts outlive the benchmarks that hold references to them. Both are read
    // before Initialize, so a missing corpus stops the run before any benchmark starts.
    static const std::string oneMb = ReadCorpus("corpus-1mb.sjis");
    static const std::string tenMb = ReadCorpus("corpus-10mb.sjis");
    Register("1MB", oneMb);
    Register("10MB", tenMb);
    // Initialize runs after registration, so the flags it reads from argv, such as a filter, apply
    // to every benchmark registered above.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
