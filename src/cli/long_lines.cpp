#include "cli/long_lines.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "cli/held_bytes.h"
#include "cli/localized.h"
#include "commands/quote.h"
#include "text/sjis.h"

namespace tabiro::cli {
namespace {

CommandOutcome Done(std::string text) {
    CommandOutcome outcome;
    outcome.text = std::move(text);
    return outcome;
}

// The line a piece left open, until a CR LF or the text's end closes it.
class OpenLine {
  public:
    OpenLine(const WholeLineRule& rule, std::size_t inMemory) : rule_(rule), held_(inMemory) {}

    bool IsOpen() const { return open_; }
    void Open() {
        open_ = true;
        settled_ = false;
    }

    // Takes the next part of the line; `out` holds what is to follow what went out before.
    bool Take(std::string_view part, std::string& out, const Writer& emit) {
        if (!settled_ && rule_.settles(part)) {
            settled_ = true;
            if (rule_.settledDrops) {
                held_.Clear();
            } else if (!held_.Empty() && !GiveOutHeld(out, emit)) {
                return false;
            }
        }
        if (settled_) {
            if (!rule_.settledDrops) out.append(part);
            return true;
        }
        return held_.Add(part);
    }

    // The line has ended: it goes out with CR LF, as every line a line command writes.
    bool Close(std::string& out, const Writer& emit) {
        open_ = false;
        if (settled_) {
            if (!rule_.settledDrops) out.append(kCrLf);
            return true;
        }
        out.append(rule_.unsettledMark);
        if (!GiveOutHeld(out, emit)) return false;
        out.append(kCrLf);
        return true;
    }

  private:
    // False only when the scratch file fails: a failed write ends the run, and the writer
    // tells it.
    bool GiveOutHeld(std::string& out, const Writer& emit) {
        const bool readable = !emit(out) || held_.GiveOut(emit);
        out.clear();
        held_.Clear();
        return readable;
    }

    WholeLineRule rule_;
    HeldBytes held_;
    bool open_ = false;
    bool settled_ = false;
};

CommandOutcome CannotHold(const CommandInput& in) {
    CommandOutcome outcome;
    outcome.refusal = Say(say::kCannotHoldLine, in.options.japanese, {std::strerror(errno)});
    return outcome;
}

}  // namespace

PieceRunner WholeLinesAcrossLf(const CommandInput& in, CommandOutcome (*run)(const CommandInput&),
                               WholeLineRule rule) {
    // The runner is copied by its holders: what it carries is shared.
    auto line = std::make_shared<OpenLine>(std::move(rule), in.heldInMemory);
    return [in, run, line, first = true](std::string_view piece, bool last,
                                         const Writer& emit) mutable {
        std::string out;
        if (line->IsOpen()) {
            const std::size_t end = piece.find(kCrLf);
            const std::string_view part = piece.substr(0, end);
            if (!line->Take(part, out, emit)) return CannotHold(in);
            if (end == std::string_view::npos && !last) return Done(std::move(out));
            if (!line->Close(out, emit)) return CannotHold(in);
            piece.remove_prefix(end == std::string_view::npos ? piece.size() : end + 2);
        }
        // The lines the piece ends (all of them in the last piece) are the command's own.
        const std::size_t lastEnd = piece.rfind(kCrLf);
        const std::size_t whole =
            last ? piece.size() : (lastEnd == std::string_view::npos ? 0 : lastEnd + 2);
        if (whole > 0 || first) {  // the first piece tells a refusal for the arguments
            first = false;
            CommandOutcome outcome = run(CommandInput{piece.substr(0, whole), in.arguments,
                                                      in.options, in.foreign, in.heldInMemory});
            if (outcome.refusal || outcome.usageError) return outcome;
            out += outcome.text;
        }
        if (whole < piece.size()) {
            line->Open();
            if (!line->Take(piece.substr(whole), out, emit)) return CannotHold(in);
        }
        return Done(std::move(out));
    };
}

PieceRunner UnquoteAcrossLf(const CommandInput&) {
    return [atLineStart = true, any = false](std::string_view piece, bool last,
                                             const Writer&) mutable {
        std::string out;
        if (!piece.empty()) {
            any = true;
            const bool endsLine = piece.ends_with(kCrLf);
            if (!atLineStart) {  // the open line's rest goes as it is
                const std::size_t end = piece.find(kCrLf);
                const std::size_t rest = end == std::string_view::npos ? piece.size() : end + 2;
                out.append(piece.substr(0, rest));
                piece.remove_prefix(rest);
            }
            if (!piece.empty()) {
                out += UnquoteLines(piece);
                // The CR LF given to an open last line waits for the text's end.
                if (!piece.ends_with(kCrLf)) out.resize(out.size() - kCrLf.size());
            }
            atLineStart = endsLine;
        }
        if (last && any && !atLineStart) out.append(kCrLf);
        return Done(std::move(out));
    };
}

}  // namespace tabiro::cli
