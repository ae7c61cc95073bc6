/*
 * Wraps one libcurl easy handle per Get, with its time, speed and redirect options taken from
 * CurrentLimits. Three callbacks share a Transfer that feeds the body to the sink, tracks the
 * latest Location header and polls the stop flag. The sink hears the length once, on the first
 * body chunk or at the end of a complete answer.
 */
#include "update/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <string>

namespace tabiro::http {
namespace {

void InitialiseOnce() {
    static std::once_flag once;
    // call_once runs the library's global setup a single time, even when requests start on several
    // threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    CURL* curl;
    const BodySink& sink;
    const std::atomic<bool>* stop;
    // Set by the first GiveLength, so onLength reaches the sink at most once.
    bool lengthGiven = false;
    bool endedBySink = false;
    std::string location;  // the Location header of the latest answer

    void GiveLength() {
        if (lengthGiven) return;
        lengthGiven = true;
        if (!sink.onLength) return;
        curl_off_t length = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        // The library reports -1 when no Content-Length is known; that becomes nullopt.
        sink.onLength(length >= 0 ? std::optional<std::uint64_t>(length) : std::nullopt);
    }
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    transfer.GiveLength();
    const std::size_t bytes = size * count;
    if (transfer.sink.onChunk && !transfer.sink.onChunk(std::string_view(data, bytes))) {
        transfer.endedBySink = true;
        // Returning this error code makes the library abort the transfer; a sink without onChunk
        // takes every byte.
        return CURL_WRITEFUNC_ERROR;
    }
    return bytes;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    constexpr std::string_view kLocation = "location:";
    // A status line opens every answer, so a Location from an earlier redirect does not stay with
    // a later answer.
    if (line.starts_with("HTTP/")) transfer.location.clear();  // a new answer
    // kLocation is lower case, so only the header's characters are folded; the size check requires
    // at least one byte after the colon.
    if (line.size() > kLocation.size() &&
        std::equal(kLocation.begin(), kLocation.end(), line.begin(), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        })) {
        std::string_view value = line.substr(kLocation.size());
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n'))
            value.remove_suffix(1);
        transfer.location = value;
    }
    return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& transfer = *static_cast<Transfer*>(user);
    // A nonzero return aborts the transfer; the library calls this repeatedly while it runs, so
    // setting the flag takes effect at the next call.
    return transfer.stop != nullptr && transfer.stop->load() ? 1 : 0;
}

}  // namespace

Limits& CurrentLimits() {
    static Limits limits;
    return limits;
}

Outcome Get(const Request& request, const BodySink& sink) {
    InitialiseOnce();
    if (request.url.empty()) return {};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return {};
    Transfer transfer{curl.get(), sink, request.stop, false, false, {}};
    const Limits& limits = CurrentLimits();
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_USERAGENT, request.agent.c_str());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // called from the check thread
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
    // Together with LOW_SPEED_TIME: less than one byte a second for stallSeconds ends the
    // transfer.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, limits.downloadSeconds);
    char failure[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, failure);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    // Zero turns progress calls on; without it OnProgress, and with it the stop flag, would never
    // run.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode result = curl_easy_perform(c);
    // A stopped transfer is reported as unanswered even if an answer had come.
    if (request.stop != nullptr && request.stop->load()) return {};
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    Outcome outcome;
    outcome.answered = status > 0;
    outcome.complete = result == CURLE_OK;
    outcome.status = status;
    if (!outcome.complete)
        outcome.failure = failure[0] != '\0' ? failure : curl_easy_strerror(result);
    // A last answer that sends the request on was not followed (a scheme other than http(s)).
    if (status / 100 == 3) outcome.redirect = transfer.location;
    // Covers a complete answer whose body was empty and so never reached OnBody.
    if (outcome.answered && outcome.complete) transfer.GiveLength();
    return outcome;
}

}  // namespace tabiro::http
