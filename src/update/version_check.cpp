/*
 * Asks the server for its version in two requests: a probe of the base address to learn whether
 * anything answers, then a capped GET of the version file, whose body ReadVersionFile parses. An
 * empty host gives an empty base address, and then nothing is requested. ProbeServer and
 * HttpGetText both hand http::Get a body sink whose return value says whether the transfer goes
 * on.
 */
#include "update/version_check.h"

#include "update/http_client.h"
#include "update/server_layout.h"
#include "update/version_file.h"

namespace tabiro {

std::string ServerBaseAddress(std::string_view host) {
    if (host.empty()) return {};
    return "http://" + std::string(host) + "/";
}

bool ProbeServer(std::string_view base, const std::atomic<bool>* stop) {
    if (base.empty()) return false;
    // The body is not wanted: the transfer ends with its first byte.
    const http::BodySink sink{{}, [](std::string_view) { return false; }};
    return http::Get({std::string(base) + server::kProbePath, server::kProbeAgent, stop}, sink)
        .answered;
}

std::string HttpGetText(const std::string& url, std::size_t maxBytes, const std::atomic<bool>* stop,
                        const char* agent) {
    std::string body;
    const http::BodySink sink{{}, [&](std::string_view chunk) {
                                  // Keeps at most maxBytes + 1 bytes and asks for more only while
                                  // within maxBytes: with maxBytes 200, a body of 190 bytes and a
                                  // 50-byte chunk appends 11 bytes, reaches 201 and ends the
                                  // transfer.
                                  body.append(chunk.substr(0, maxBytes + 1 - body.size()));
                                  return body.size() <= maxBytes;
                              }};
    http::Get({url, agent, stop}, sink);
    body.resize(std::min(body.size(), body.find('\0')));
    return body;
}

VersionCheckResult RunVersionCheck(std::string_view serverHost, float programVersion,
                                   const VersionCheckHooks& hooks) {
    const std::string base = ServerBaseAddress(serverHost);
    if (base.empty()) return {};  // no server set: nothing is asked, not even the cursor changes
    if (hooks.setBusy) hooks.setBusy(true);
    const bool reachable = ProbeServer(base, hooks.stop);
    if (hooks.setBusy) hooks.setBusy(false);
    VersionCheckResult result;
    if (!reachable) return result;
    result.reachable = true;
    const std::string body =
        HttpGetText(base + server::kVersionFilePath, kMaxVersionFileBytes, hooks.stop);
    VersionFile file = ReadVersionFile(body, programVersion);
    result.serverVersionText = std::move(file.serverVersionText);
    result.archiveUrl = std::move(file.archiveUrl);
    result.newer = file.newer;
    return result;
}

}  // namespace tabiro
