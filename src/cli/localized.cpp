/*
 * Fills a message's numbered placeholders with the given values, in the language chosen.
 */
#include "cli/localized.h"

namespace tabiro::cli {

std::string Say(const Localized& message, bool japanese,
                std::initializer_list<std::string_view> values) {
    const std::string_view text = japanese ? message.japanese : message.english;
    std::string out;
    out.reserve(text.size() + 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // n is the value index named by the next character, so '%2' gives 1; a '%' that names no
        // given value is copied as it is.
        const std::size_t n = i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : 9;
        if (text[i] == '%' && n < values.size()) {
            out += values.begin()[n];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace tabiro::cli
