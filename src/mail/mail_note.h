// What the reading of a message tells the user, in the two languages the program speaks: the
// window shows the Japanese, the filter the one its locale asks for.
#pragma once

#include <string>

namespace tabiro::mail {

struct Note {
    std::string english;  // UTF-8
    std::string japanese;
    const std::string& In(bool inJapanese) const { return inJapanese ? japanese : english; }
    bool operator==(const Note&) const = default;
};

}  // namespace tabiro::mail
