// One check of the maker's web server for a newer version. Runs on any thread: it touches no
// window and reports through its result and the busy callback.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "update/server_layout.h"

namespace tabiro {

// "http://HOST/", or empty when no host is set: then nothing is ever requested.
std::string ServerBaseAddress(std::string_view host);

// Whether the server answers at all (any status) to a GET of BASE + "soft/".
bool ProbeServer(std::string_view base, const std::atomic<bool>* stop = nullptr);

// The body of a GET, at most `maxBytes` + 1 bytes of it (so a caller can tell "too long"), cut at
// its first zero byte; empty when nothing could be fetched.
std::string HttpGetText(const std::string& url, std::size_t maxBytes,
                        const std::atomic<bool>* stop = nullptr,
                        const char* agent = server::kTextAgent);

struct VersionCheckResult {
    bool reachable = false;
    std::string serverVersionText;          // empty when the server was not reachable
    std::optional<std::string> archiveUrl;  // line 2 of the version file, when it has one
    bool newer = false;
};

struct VersionCheckHooks {
    const std::atomic<bool>* stop = nullptr;
    std::function<void(bool busy)> setBusy;  // around the probe
};

VersionCheckResult RunVersionCheck(std::string_view serverHost, float programVersion,
                                   const VersionCheckHooks& hooks = {});

}  // namespace tabiro
