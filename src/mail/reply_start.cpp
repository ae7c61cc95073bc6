/*
 * Assembles a reply's opening text from a read message, gathers the notes shown beside it, and
 * finds the local offset a caller can pass as shownOffsetMinutes.
 */
#include "mail/reply_start.h"

#include <ctime>

#include "commands/quote.h"
#include "text/lines.h"

namespace tabiro::mail {
std::string ReplyStart(const ReceivedMessage& message, std::string_view pattern,
                       int shownOffsetMinutes) {
    // The first CR LF ends the attribution line and the second makes the blank line before the
    // quotation.
    std::string out = Attribution(message, pattern, shownOffsetMinutes) + "\r\n\r\n";
    if (!message.body.empty()) out += QuoteEveryLine(ToCrLf(message.body));
    return out;
}

std::vector<Note> ReadingNotes(const ReceivedMessage& message) {
    std::vector<Note> notes = message.notes;
    if (!message.attachments.empty()) {
        Note line{"attachments (not opened): ", "添付ファイル（開いていません）: "};
        for (std::size_t i = 0; i < message.attachments.size(); ++i) {
            // A separator goes only before the second name onward: a.pdf and b.png give
            // "attachments (not opened): a.pdf, b.png".
            line.english += (i > 0 ? ", " : "") + message.attachments[i];
            line.japanese += (i > 0 ? "、" : "") + message.attachments[i];
        }
        notes.push_back(std::move(line));
    }
    return notes;
}

int LocalOffsetMinutes(std::int64_t unixSeconds) {
    const std::time_t at = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // tm_gmtoff is seconds east of UTC, so Japan's 32400 gives 540; a failed conversion falls back
    // to 0, that is UTC.
    if (localtime_r(&at, &local) == nullptr) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace tabiro::mail
