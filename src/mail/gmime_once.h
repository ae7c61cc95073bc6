// GMime's tables (charset names, the parser's) are set up once, by whichever reading comes first.
#pragma once

#include <gmime/gmime.h>

#include <mutex>

namespace tabiro::mail {

inline void InitGMime() {
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

}  // namespace tabiro::mail
