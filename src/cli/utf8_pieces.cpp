#include "cli/utf8_pieces.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "cli/text_edges.h"
#include "text/sjis.h"
#include "text/sjis_chars.h"

namespace tabiro::cli {
namespace {

// The length of the front of Shift_JIS bytes that ends at a character: all of them, unless the
// last is a lead byte whose second byte has not come yet.
std::size_t CompleteCharacters(std::string_view sjis) {
    std::size_t at = 0;
    while (at < sjis.size()) {
        const std::size_t length = Cp932CharLength(sjis, at);
        if (at + 1 == sjis.size() && IsCp932LeadByte(static_cast<unsigned char>(sjis[at]))) break;
        at += length;
    }
    return at;
}

struct Utf8RunState {
    std::optional<bool> unixLines;  // told by the first line end
    std::string carry;              // Shift_JIS after the last CR LF, when pieces end there
    InputPlace at;                  // where the next piece stands in the input
    std::string pending;            // output ending in a lead byte whose second has not come
};

}  // namespace

PieceRunner Utf8LinePieces(PieceRunner inner, PieceEnd innerEnd, cp932::ForeignChars& foreign,
                           bool japanese) {
    auto state = std::make_shared<Utf8RunState>();
    return [inner = std::move(inner), innerEnd, &foreign, japanese, state](
               std::string_view piece, bool last, const Writer& emit) mutable {
        Utf8RunState& s = *state;
        if (!s.unixLines && (last || piece.find('\n') != std::string_view::npos)) {
            s.unixLines = EndsLinesInLf(piece);
        }
        const bool unixLines = s.unixLines.value_or(false);
        std::string error;
        std::optional<std::string> sjis =
            ToShiftJis(piece, files::FileEncoding::Utf8, foreign, japanese, error, s.at);
        if (!sjis) {
            CommandOutcome failed;
            failed.refusal = std::move(error);
            return failed;
        }
        s.at.byte += piece.size();
        s.at.lines += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
        std::string text = std::move(s.carry);
        s.carry.clear();
        text += unixLines ? ReplaceAllText(*sjis, "\n", "\r\n") : *sjis;
        std::string_view given = text;
        if (innerEnd == PieceEnd::AfterLineBreak && !last) {
            const std::size_t end = text.rfind(kCrLf);
            const std::size_t cut = end == std::string::npos ? 0 : end + 2;
            s.carry = text.substr(cut);
            given = given.substr(0, cut);
            if (given.empty()) return CommandOutcome{};
        }
        // The command's Shift_JIS made UTF-8 with the line ends it came with; a lead byte at
        // the end of a block given out waits for its second byte.
        const auto toText = [&](std::string_view out, bool end) {
            std::string bytes = std::move(s.pending);
            s.pending.clear();
            bytes += unixLines ? ReplaceAllText(out, kCrLf, "\n") : std::string(out);
            const std::size_t complete = end ? bytes.size() : CompleteCharacters(bytes);
            s.pending = bytes.substr(complete);
            bytes.resize(complete);
            std::string unused;
            return FromShiftJis(bytes, files::FileEncoding::Utf8, &foreign, japanese, unused)
                .value_or(std::string());  // every character has a form in UTF-8
        };
        const Writer converting = [&](std::string_view out) { return emit(toText(out, false)); };
        CommandOutcome outcome = inner(given, last, converting);
        if (outcome.refusal || outcome.usageError) return outcome;
        outcome.text = toText(outcome.text, last);
        return outcome;
    };
}

}  // namespace tabiro::cli
