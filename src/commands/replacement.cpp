/*
 * Applies one replacement row to a whole text, expanding the row's escapes first when its box is
 * set.
 */
#include "commands/replacement.h"

#include "text/sjis.h"

namespace tabiro {

std::string ApplyReplacementRow(std::string_view text, const ReplacementRow& row,
                                ReplaceDirection direction, bool ignoreCase) {
    const std::string left = row.escapes ? ExpandEscapes(row.left) : row.left;
    const std::string right = row.escapes ? ExpandEscapes(row.right) : row.right;
    const bool forward = direction == ReplaceDirection::Forward;
    // Reverse swaps the roles, so the right text is searched and the left one put in its place.
    const std::string_view search = forward ? left : right;
    const std::string_view replacement = forward ? right : left;
    return ignoreCase ? ReplaceAllNoCase(text, search, replacement)
                      : ReplaceAllText(text, search, replacement);
}

}  // namespace tabiro
