#include "cli/line_stream.h"

#include <cstring>
#include <memory>
#include <string_view>

namespace tabiro::cli {

StreamOutcome StreamPieces(const Reader& read, const Writer& write, const PieceCommand& command,
                           PieceEnd end, std::size_t pieceSize) {
    // Unprocessed input (the start of a line not yet ended) sits at the front of `buffer`.
    std::size_t capacity = pieceSize * 2;
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t used = 0;
    std::string out;  // output not yet written
    bool emitFailed = false;
    const Writer emit = [&](std::string_view bytes) {
        const bool written = (out.empty() || write(out)) && (bytes.empty() || write(bytes));
        out.clear();
        emitFailed = emitFailed || !written;
        return written;
    };
    bool ended = false;
    while (!ended) {
        if (capacity - used < pieceSize) {  // a line longer than a piece: room for more of it
            auto larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
            std::memcpy(larger.get(), buffer.get(), used);
            buffer = std::move(larger);
            capacity *= 2;
        }
        const std::size_t before = used;
        const std::ptrdiff_t n = read(buffer.get() + used, pieceSize);
        if (n < 0) return StreamOutcome::ReadFailed;
        used += static_cast<std::size_t>(n);
        ended = n == 0;
        const std::string_view unprocessed(buffer.get(), used);
        // Whole lines go now; a CR LF split between two reads is found once both halves are in.
        // What was kept before holds no CR LF (no CR or LF where pieces end after either): only
        // the new bytes (and the one before) are looked at, so a long line is not searched again
        // at every read.
        std::size_t cut = used;
        if (!ended && end == PieceEnd::AfterByteTriple) {
            cut = used / 3 * 3;
            if (cut == 0) continue;
        } else if (!ended && end == PieceEnd::AfterLineBreak) {
            const std::size_t from = before > 0 ? before - 1 : 0;
            const std::size_t lastBreak = unprocessed.substr(from).rfind("\r\n");
            if (lastBreak == std::string_view::npos) continue;
            cut = from + lastBreak + 2;
        } else if (!ended && end == PieceEnd::AfterLf) {
            const std::size_t lastBreak = unprocessed.substr(before).rfind('\n');
            if (lastBreak == std::string_view::npos) continue;
            cut = before + lastBreak + 1;
        } else if (!ended && end == PieceEnd::AfterCrOrLf) {
            const std::size_t lastBreak = unprocessed.substr(before).find_last_of("\r\n");
            if (lastBreak == std::string_view::npos) continue;
            cut = before + lastBreak + 1;
        }
        if (cut > 0 || ended) {
            std::string result = command(unprocessed.substr(0, cut), ended, emit);
            if (emitFailed) return StreamOutcome::WriteFailed;
            if (out.empty()) {
                out.swap(result);  // no copy: the usual case, a piece's result going out whole
            } else {
                out += result;
            }
        }
        std::memmove(buffer.get(), buffer.get() + cut, used - cut);
        used -= cut;
        if (out.size() >= pieceSize || ended) {
            if (!out.empty() && !write(out)) return StreamOutcome::WriteFailed;
            out.clear();
        }
    }
    return StreamOutcome::Done;
}

}  // namespace tabiro::cli
