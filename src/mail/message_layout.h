// Where a message's header ends, read loosely as mail readers read it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabiro::mail {

struct MessageLayout {
    std::vector<std::string> fieldNames;  // lower case, in order
    // The message as the MIME parser takes it: a CR alone ends a line (LF then), mbox "From "
    // lines are gone from the header, and a blank line ends the header where its first line that
    // is no field starts the body.
    std::string bytes;
};

// nullopt when the bytes do not start with a header field (an mbox "From " line before it
// allowed), or hold NUL in the header.
std::optional<MessageLayout> LayOutMessage(std::string_view bytes);

}  // namespace tabiro::mail
