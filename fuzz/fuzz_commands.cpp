// Every pure command on fuzzed text and arguments: no crash, no undefined behaviour, and the
// same output for the same input.
#include <cstdlib>
#include <string>

#include "commands/byte_encodings.h"
#include "commands/conditional.h"
#include "commands/counting.h"
#include "commands/extraction.h"
#include "commands/halfwidth.h"
#include "commands/line_deletion.h"
#include "commands/line_edits.h"
#include "commands/masking.h"
#include "commands/phrases.h"
#include "commands/quote.h"
#include "commands/quote_levels.h"
#include "commands/quote_tidy.h"
#include "commands/reflow.h"
#include "commands/replacement.h"
#include "commands/reply_frame.h"
#include "commands/send_check.h"
#include "commands/url_encoding.h"
#include "fuzz_input.h"
#include "text/cp932.h"
#include "text/sjis.h"

using namespace tabiro;

namespace {

// Maps one fuzz input to one of 40 commands and returns the output as a string, with numeric
// results turned into text, so that two runs can be compared.
std::string Run(const fuzz::FuzzInput& in) {
    const std::string& t = in.text;
    const std::string& a = in.arguments[0];
    const std::string& b = in.arguments[1];
    const std::string& c = in.arguments[2];
    const std::string& d = in.arguments[3];
    const bool f0 = in.Flag(0), f1 = in.Flag(1), f2 = in.Flag(2);
    // The selection start can pass the end of the text by up to two bytes. For example, a[0] = 1
    // on a 5-byte text gives 7 % 8 = 7. The +3 also keeps the divisor above zero when the text is
    // empty.
    const std::size_t selStart =
        static_cast<unsigned char>(a.empty() ? 0 : a[0]) * 7 % (t.size() + 3);
    // The selection length is derived the same way but without the factor 7, so it also ranges up
    // to t.size() + 2.
    const std::size_t selLength = static_cast<unsigned char>(b.empty() ? 0 : b[0]) % (t.size() + 3);
    // Every choice byte lands on a case. Since 256 = 6 × 40 + 16, cases 0 to 15 are reached by
    // seven byte values each and the rest by six.
    switch (in.choice % 40) {
        case 0:
            return QuoteLines(t, f0);
        case 1:
            return UnquoteLines(t);
        case 2:
            return PrefixLines(t, a, f0);
        case 3:
            return SuffixLines(t, a, f0);
        case 4:
            return CutLinesAt(t, a);
        case 5:
            return IndentLines(t, f0 ? "    " : "\t", selStart, selLength, f1);
        case 6:
            return OutdentLines(t, selStart, selLength);
        case 7:
            return DoubleLines(t, selStart, selLength);
        case 8:
            return ApplyReplacementRow(
                t, {a, b, f0}, f1 ? ReplaceDirection::Reverse : ReplaceDirection::Forward, f2);
        case 9:
            return DeleteLinesContaining(t, a, f0, f1);
        case 10:
            return CutBeforeWord(t, a, f0, f1, f2);
        case 11:
            return CutAfterWord(t, a, f0, f1, f2);
        case 12:
            return StripLineEnds(t, a, f0);
        case 13:
            return ConditionalReplace(t, a, b, c, d, f0, f1);
        case 14:
            return std::to_string(CountOccurrences(t, a, f0));
        case 15:
            return StepNumbers(t, ValInt(a), f0);
        case 16:
            return CharCountCaption(t, f0);
        case 17:
            return ExtractMailAddresses(t);
        case 18:
            return ExtractUrls(t);
        case 19:
            return ConvertToHalfWidth(t, selStart, selLength, f0);
        case 20:
            return UrlEncode(t);
        case 21:
            return UrlDecode(t);
        case 22:
            return EncodeTagLinks(t);
        case 23:
            return Base64Encode(t);
        case 24:
            return Base64Decode(t);
        case 25:
            return std::to_string(static_cast<int>(GuessJapaneseEncoding(t)));
        case 26:
            return SjisToEucJp(t);
        case 27:
            return EucJpToSjis(t);
        case 28:
            return MaskPersonalData(t);
        case 29:
            return ExpandEscapes(t);
        case 30:
            return ReplaceAllNoCase(t, a, b);
        case 31:
            return std::to_string(SjisPos(t, a, selLength)) + "/" +
                   std::to_string(SjisPosNoCase(t, a));
        case 32:
            return FormatNumber(a, t);
        case 33:
            return GreetingForHour(ValInt(a)) + CollectMailAddresses(t) + CollectPhoneNumbers(t);
        case 34:
            // The width is never below kReflowMinWidth and at most 69 above it; the parity of
            // selStart sets the last switch.
            return ReflowText(t, kReflowMinWidth + static_cast<int>(selLength % 70), selStart,
                              selLength, selStart % 2 == 0);
        case 35:
            return UnwrapParagraphs(t, selStart, selLength);
        case 36:
            return UnquoteAllLines(t) + NormalizeQuoteMarks(t);
        case 37:
            // The quote level passed is always between 1 and 5.
            return TidyQuotation(t, static_cast<int>(selLength % 5) + 1);
        case 38: {
            // The month is 1 to 12 and the day 1 to 28, so every date built here exists in every
            // month.
            const CalendarDate date{2026, static_cast<int>(selStart % 12) + 1,
                                    static_cast<int>(selLength % 28) + 1};
            const FramedReply framed = FrameReply(t, {a, b, c, f0}, date);
            // The selection the reply returns must lie within its own text.
            if (framed.selectionStart + framed.selectionLength > framed.text.size()) std::abort();
            return framed.text;
        }
        case 39: {
            CheckOptions options;
            options.width = 10 + static_cast<int>(selLength % 60);
            options.fixQuoted = f0;
            // received is set only when f1 is on, so both with and without it are exercised.
            if (f1) options.received = a;
            // The report and the fixed text are joined, so a difference between runs in either one
            // shows up.
            return CheckReport(t, CheckBeforeSending(t, options), options) +
                   FixBeforeSending(t, options);
        }
    }
    // Never reached, as every value of choice % 40 has a case that returns.
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Splits the bytes into a choice, the flags, four arguments and the text.
    const fuzz::FuzzInput in(data, size, 4);
    const std::string first = Run(in);
    if (Run(in) != first) std::abort();  // a pure function gives the same output every time
    return 0;
}
