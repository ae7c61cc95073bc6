/*
 * Builds the reply-start output from a received message's bytes. The message is read, the
 * attribution pattern is chosen, and the reply text is made and converted to Shift_JIS with the
 * message's line ends. The reading notes are then gathered for standard error. Each step that
 * fails sets either refusal or usageError in the outcome and returns at once, leaving the text
 * empty.
 */
#include "cli/reply_start_command.h"

#include "cli/localized.h"
#include "mail/received_message.h"
#include "mail/reply_start.h"
#include "text/cp932.h"
#include "text/sjis.h"
#include "text/utf8.h"

namespace tabiro::cli {
namespace {

// True only when the text has an LF and no CR LF anywhere; a text with no line end at all is not
// LF-only, so the CR LF output is kept.
bool EndsLinesWithLfAlone(std::string_view text) {
    return text.find('\n') != std::string_view::npos && text.find("\r\n") == std::string_view::npos;
}

}  // namespace

CommandOutcome ReplyStartCommand(const CommandInput& in) {
    CommandOutcome outcome;
    auto read = mail::ReadReceivedMessage(in.text);
    if (const auto* refused = std::get_if<mail::NotMail>(&read)) {
        outcome.refusal = refused->reason.In(in.options.japanese);
        return outcome;
    }
    const mail::ReceivedMessage& message = std::get<mail::ReceivedMessage>(read);
    std::string_view pattern = mail::kDefaultAttributionPattern;
    if (const auto given = in.options.values.find("--pattern"); given != in.options.values.end()) {
        pattern = given->second;
    }
    // Without a Date, the local offset is taken at Unix second zero.
    const int offset =
        mail::LocalOffsetMinutes(message.date ? message.date->unixSeconds : std::int64_t{0});
    // A failed conversion of the built reply is reported as a usage error about the pattern, not
    // as a refusal.
    const std::optional<std::u16string> text =
        utf8::ToUtf16(mail::ReplyStart(message, pattern, offset));
    if (!text) {
        outcome.usageError = Say(say::kPatternNotUtf8, in.options.japanese);
        return outcome;
    }
    cp932::Encoded encoded = cp932::Encode(*text, cp932::LineBreaks::AsIs, in.foreign);
    if (encoded.error) {
        outcome.refusal = Say(say::kReplyNotShiftJis, in.options.japanese,
                              {cp932::DescribeForMessage(encoded.error->codePoint),
                               std::to_string(encoded.error->line)});
        return outcome;
    }
    // Encode keeps CR LF, so an LF-only message has every CR LF turned back into LF.
    outcome.text = EndsLinesWithLfAlone(in.text) ? ReplaceAllText(encoded.bytes, "\r\n", "\n")
                                                 : std::move(encoded.bytes);
    for (const mail::Note& note : mail::ReadingNotes(message)) {
        outcome.notice += "tabiro-text: " + note.In(in.options.japanese) + "\n";
    }
    return outcome;
}

}  // namespace tabiro::cli
