// reply-start reads mail through GMime, GLib and libxml2, whose loading alone took as long as a
// whole filter run of any other command; so it runs in a program of its own, the mail helper,
// and tabiro-text starts without them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabiro::cli {

inline constexpr std::string_view kMailHelperName = "tabiro-text-mail";

// Where the helper is looked for, given the folder of the running tabiro-text: beside it (a
// build) and in ../libexec/tabiro (an installed program).
std::vector<std::string> MailHelperPlaces(std::string_view programFolder);

// Whether the arguments run reply-start on a text (not its --help, not a wrong command line,
// which tabiro-text tells of itself).
bool RunsInMailHelper(const std::vector<std::string>& args);

// When the arguments run reply-start, replaces this process by the helper with the same
// arguments, before anything is read; returns only when it runs elsewhere or the helper
// cannot be started (reply-start is then refused with a message that names it).
void HandReplyStartToMailHelper(int argc, char* argv[]);

}  // namespace tabiro::cli
