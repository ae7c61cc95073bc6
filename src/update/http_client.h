// The one HTTP client of the program (libcurl): plain GETs with a fixed agent string, no cache,
// no cookies, no headers of our own, and bounded in time and size so that a hanging or endless
// server never holds a thread or memory for long.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tabiro::http {

struct Limits {
    long connectTimeoutSeconds = 10;
    long stallSeconds = 30;  // a transfer that moves no byte for this long is given up
    long maxRedirects = 3;
    long downloadSeconds = 600;  // a download that has not ended by then is given up
    std::uint64_t maxDownloadBytes = 256u << 20;  // a download is cut off beyond this
};

// The limits every request uses; tests shorten them.
Limits& CurrentLimits();

struct Request {
    std::string url;
    std::string agent;
    // Checked while the transfer runs: set, it ends the request as unanswered.
    const std::atomic<bool>* stop = nullptr;
};

// Receives an answer's body. `onLength` comes once, before any chunk, with the Content-Length
// (nullopt when the server sent none); `onChunk` returns false to end the transfer early.
struct BodySink {
    std::function<void(std::optional<std::uint64_t>)> onLength;
    std::function<bool(std::string_view)> onChunk;
};

struct Outcome {
    bool answered = false;  // an HTTP answer arrived, whatever its status
    bool complete = false;  // the whole body was received
    long status = 0;        // of the last answer
    std::string failure;    // what ended the transfer early, as the library tells it
    std::string redirect;   // where an answer sent the request on, when it was not followed
};

// GETs the URL (http or https, redirects too), handing the body to the sink.
Outcome Get(const Request& request, const BodySink& sink);

}  // namespace tabiro::http
