/*
 * Carries the reply settings between the settings file and the reply commands: the signature
 * escaped onto one line and back, the writer's profile, and the quote depth that is kept.
 */
#include "settings/reply_settings.h"

#include "commands/quote_tidy.h"

namespace tabiro {

std::string JoinLinesForSettings(std::string_view text) {
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CR LF becomes a backslash and an n, and the extra step skips its LF; a lone CR or LF is
        // copied unchanged.
        if (text.substr(i).starts_with("\r\n")) {
            value += "\\n";
            ++i;
        } else if (text[i] == '\\') {
            value += "\\\\";
        } else {
            value += text[i];
        }
    }
    return value;
}

std::string SplitLinesFromSettings(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Only these two escapes are undone; any other backslash, or one at the very end, stays as
        // it is.
        if (value[i] == '\\' && i + 1 < value.size() &&
            (value[i + 1] == 'n' || value[i + 1] == '\\')) {
            text += value[i + 1] == 'n' ? "\r\n" : "\\";
            ++i;
        } else {
            text += value[i];
        }
    }
    return text;
}

ReplyProfile ProfileOf(const ReplySettings& settings) {
    return {settings.name, settings.company, SplitLinesFromSettings(settings.signature),
            settings.style == "1"};
}

int QuoteDepthOf(const ReplySettings& settings) {
    return ParseTidyQuoteDepth(settings.quoteDepth).value_or(kTidyQuoteDefaultDepth);
}

}  // namespace tabiro
