/*
 * Rewrites the text line by line through RewriteLines. Each line is tested for the condition, then
 * every occurrence of the source in it gets replacement 1 or replacement 2. One flag sets whether
 * case is ignored, for both the test and the replacement.
 */
#include "commands/conditional.h"

#include "text/lines.h"
#include "text/sjis.h"

namespace tabiro {

std::string ConditionalReplace(std::string_view text, std::string_view condition,
                               std::string_view source, std::string_view replacement1,
                               std::string_view replacement2, bool ignoreCase, bool keepBlank) {
    return RewriteLines(
        text, BlankLineRule::KeptWhen(keepBlank), [&](std::string& out, std::string_view line) {
            // The condition is tested on the line as it was, before any replacement.
            const bool holds =
                (ignoreCase ? SjisPosNoCase(line, condition) : SjisPos(line, condition, 0)) != 0;
            const std::string_view replacement = holds ? replacement1 : replacement2;
            out.append(ignoreCase ? ReplaceAllNoCase(line, source, replacement)
                                  : ReplaceAllText(line, source, replacement));
            // True keeps the line, rewritten or not; the line deleters return false to drop one.
            return true;
        });
}

}  // namespace tabiro
