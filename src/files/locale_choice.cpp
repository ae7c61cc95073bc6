/*
 * Works out the message language and text encoding from the locale variables. For each part,
 * LC_ALL wins, then the more specific variable, then LANG. Null and empty values are skipped.
 */
#include "files/locale_choice.h"

#include <cstdlib>
#include <string_view>

namespace tabiro::files {
namespace {

// Returns the first value that is neither null nor empty, or an empty view when there is none.
std::string_view FirstSet(std::initializer_list<const char*> values) {
    for (const char* value : values) {
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

}  // namespace

LocaleChoice ChooseFromLocale(const char* lcAll, const char* lcMessages, const char* lcCtype,
                              const char* lang) {
    LocaleChoice choice;
    const std::string_view messages = FirstSet({lcAll, lcMessages, lang});
    // An empty view never starts with "ja", so an unset locale gives English.
    choice.japanese = messages.starts_with("ja");
    std::string_view ctype = FirstSet({lcAll, lcCtype, lang});
    ctype = ctype.substr(0, ctype.find('@'));  // "ja_JP.UTF-8@modifier"
    // A locale without a dot, such as "C", leaves the encoding unset.
    if (const std::size_t dot = ctype.find('.'); dot != std::string_view::npos) {
        choice.encoding = ParseEncodingName(ctype.substr(dot + 1));
    }
    return choice;
}

LocaleChoice ProcessLocale() {
    return ChooseFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                            std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

}  // namespace tabiro::files
