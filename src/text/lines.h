// The line walk shared by the line commands: lines are separated by CR LF only, a final CR LF
// yields no empty last line, and every line written to a result ends in CR LF.
#pragma once

#include <string>
#include <string_view>

namespace tabiro {

// Takes one line at a time from the front of a text, without copying it.
class LineWalk {
  public:
    explicit LineWalk(std::string_view text) : rest_(text) {}

    bool Next(std::string_view& line) {
        if (rest_.empty()) return false;
        std::size_t end = rest_.find("\r\n");  // CR is never a second byte, so this is SjisPos
        if (end == std::string_view::npos) {
            line = rest_;
            rest_ = {};
        } else {
            line = rest_.substr(0, end);
            rest_.remove_prefix(end + 2);
        }
        return true;
    }

  private:
    std::string_view rest_;
};

// Calls `visit(line, start, terminated)` for every line of a text: its bytes without CR LF, its
// offset, and whether a CR LF ended it. For the commands that leave an unterminated last line
// unterminated, unlike the line walk's rewrites.
template <typename Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        const bool terminated = end != std::string_view::npos;
        if (!terminated) end = text.size();
        visit(text.substr(start, end - start), start, terminated);
        start = end + (terminated ? 2 : 0);
    }
}

// What a blank line (a line without any byte) becomes in a command's result.
struct BlankLineRule {
    enum class Kind { Bare, Filled, Dropped };
    Kind kind = Kind::Bare;
    std::string_view filler;  // written before CR LF for Kind::Filled

    // The blank-line option of the quote and prefix commands: checked writes the mark.
    static BlankLineRule MarkedWhen(bool option, std::string_view mark) {
        return option ? BlankLineRule{Kind::Filled, mark} : BlankLineRule{};
    }
    // The blank-line option of the deleting commands: unchecked drops blank lines.
    static BlankLineRule KeptWhen(bool option) {
        return option ? BlankLineRule{} : BlankLineRule{Kind::Dropped, {}};
    }
};

// Rewrites a text line by line. `rewrite(out, line)` appends the result of a non-blank line
// (without its CR LF) and returns false to drop the line; blank lines follow `blank`.
template <typename Rewrite>
std::string RewriteLines(std::string_view text, BlankLineRule blank, Rewrite&& rewrite) {
    std::string out;
    out.reserve(text.size() + text.size() / 4 + 2);
    LineWalk walk(text);
    std::string_view line;
    while (walk.Next(line)) {
        if (line.empty()) {
            if (blank.kind == BlankLineRule::Kind::Dropped) continue;
            if (blank.kind == BlankLineRule::Kind::Filled) out.append(blank.filler);
            out.append("\r\n");
            continue;
        }
        std::size_t mark = out.size();
        if (rewrite(out, line)) {
            out.append("\r\n");
        } else {
            out.resize(mark);
        }
    }
    return out;
}

// The start of the line that holds `pos`: just after the last CR LF that ends before it, or 0.
// Searched backwards a line feed at a time, for the commands that find what they look for in
// the whole text first.
std::size_t LineStartBefore(std::string_view text, std::size_t pos);

// The line that holds `pos` (a place that is no byte of a CR LF): where it starts, where its
// bytes end, and whether a CR LF follows them (the next line then starts at `end` + 2).
struct LineAround {
    std::size_t start;
    std::size_t end;
    bool terminated;
    std::string_view In(std::string_view text) const { return text.substr(start, end - start); }
};
LineAround LineAt(std::string_view text, std::size_t pos);

// Lone CR and lone LF become CR LF; CR LF stays.
std::string ToCrLf(std::string_view text);

}  // namespace tabiro
