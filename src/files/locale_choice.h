// What the locale asks of a program's texts, as POSIX programs read it from the environment:
// the language of its messages and the encoding of the text it reads and writes.
#pragma once

#include <optional>

#include "files/file_encoding.h"

namespace tabiro::files {

struct LocaleChoice {
    bool japanese = false;  // messages in Japanese (else English)
    // The locale's encoding when it is one of ours (ja_JP.UTF-8, C.UTF-8, ja_JP.eucJP, ...);
    // nullopt for the C and POSIX locales and for any other.
    std::optional<FileEncoding> encoding;
};

// The values of LC_ALL, LC_MESSAGES, LC_CTYPE and LANG (nullptr or empty when not set); the
// first one set decides each part, LC_ALL before the others.
LocaleChoice ChooseFromLocale(const char* lcAll, const char* lcMessages, const char* lcCtype,
                              const char* lang);

// The same for this process's environment.
LocaleChoice ProcessLocale();

}  // namespace tabiro::files
