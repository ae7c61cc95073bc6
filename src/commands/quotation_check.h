// Whether the quotation of a draft still says what the received message said: etiquette
// forbids changing what one quotes. Texts are Shift_JIS with CR LF.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tabiro {

// A quoted line of the draft whose words are not the received message's.
struct ChangedQuote {
    std::size_t lineStart = 0;  // byte offset of the line in the draft
    std::size_t line = 0;       // 1-based
    std::size_t offset = 0;     // byte offset in the draft of the first word that differs
    std::size_t length = 0;     // from there to the line's end
};

// Every quoted line of `draft` whose words, with the marks of every quotation level and all
// spaces taken away, are not a run of the received text's words (likewise taken out of its
// quotation and spaces, its lines joined): a line rewrapped by reflow is still the received
// words, a word changed, added or dropped is not. The place is where the words first differ
// (the line's first word when no more than a chance character or two of it are found).
//
// The line that the tidying writes for folded levels (kOmittedQuotation) is the received words
// too when the received text holds a quotation to fold; and a line is the received words when
// it is a run of `alsoReceived`'s, the received text as the check's own fixes left it.
std::vector<ChangedQuote> FindChangedQuotation(std::string_view draft, std::string_view received,
                                               std::string_view alsoReceived = {});

}  // namespace tabiro
