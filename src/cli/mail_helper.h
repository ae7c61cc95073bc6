// reply-start reads mail through GMime, GLib and libxml2, whose loading alone took as long as a
// whole filter run of any other command; so it runs in a program of its own, the mail helper,
// and tabiro-text starts without them.
#pragma once

namespace tabiro::cli {

// When the arguments run reply-start, replaces this process by the helper with the same
// arguments, before anything is read; returns only when it runs elsewhere or the helper
// cannot be started (reply-start is then refused with a message that names it).
void HandReplyStartToMailHelper(int argc, char* argv[]);

}  // namespace tabiro::cli
