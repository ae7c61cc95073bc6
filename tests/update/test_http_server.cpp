/*
 * Runs a loopback HTTP server for the tests. The constructor binds a listening socket to a
 * kernel-chosen port and starts an accept thread. Each accepted connection gets its own thread,
 * which reads the request head, records it, looks up a route by exact target and answers in the
 * way the route's kind asks for. Routes and recorded requests share one mutex, so a test can add
 * routes and read requests while connections are being answered. The destructor sets stopping_,
 * which ends the accept loop, header reading and the trickle, stall and endless answers, and then
 * joins every thread.
 */
#include "test_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace tabiro::testing {
namespace {

// send may write fewer bytes than asked, so the loop resends the rest. MSG_NOSIGNAL makes a write
// to a closed peer return an error instead of raising SIGPIPE, which would end the test process.
// The result is false on an error or a zero-byte send.
bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// True while the peer keeps the connection open.
bool PeerStillThere(int fd) {
    // With a zero timeout, "nothing readable" counts as still there. If the socket is readable, a
    // peeked recv returning 0 means an orderly close and -1 means an error; both give false. Data
    // left unread is not consumed.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return true;
    char byte;
    return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

// The key begins with CR LF, so it matches only at the start of a header line. The request line
// always comes first, so every header is preceded by CR LF. For example "\r\nUser-Agent: x\r\n"
// gives "x". Names must match exactly, including case, and a missing header gives an empty string.
std::string HeaderValue(const std::string& head, const std::string& name) {
    const std::string key = "\r\n" + name + ": ";
    const std::size_t at = head.find(key);
    if (at == std::string::npos) return {};
    const std::size_t start = at + key.size();
    return head.substr(start, head.find("\r\n", start) - start);
}

std::string StatusLine(int status) {
    // Only 200 and 302 get their own reason phrase, so a 404 route is sent as "HTTP/1.1 404
    // Error".
    const char* reason = status == 200 ? "OK" : status == 302 ? "Found" : "Error";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
}

}  // namespace

TestHttpServer::TestHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is left at zero, so bind takes a free port. getsockname then writes the chosen port
    // back into address.
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("test server: no socket on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // The thread starts last, after port_ and listener_ are set, because AcceptLoop reads both.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    // The acceptor polls with a 50 ms timeout, so it sees stopping_ quickly. Joining it first
    // means no thread is appended to connections_ while the loop below walks that vector.
    acceptor_.join();
    ::close(listener_);
    // Each connection thread checks stopping_ in its waits and sends, so these joins end even for
    // Stall and Endless routes.
    for (std::thread& connection : connections_) connection.join();
}

std::string TestHttpServer::Host() const { return "127.0.0.1:" + std::to_string(port_); }

std::string TestHttpServer::Url(const std::string& path) const { return "http://" + Host() + path; }

void TestHttpServer::Serve(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    // A later call for the same path replaces the earlier route. Running connections already hold
    // their own copy.
    routes_[path] = std::move(route);
}

std::vector<SeenRequest> TestHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    // A copy is returned so the caller can look at it without holding the lock.
    return seen_;
}

int TestHttpServer::CountRequests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    // Targets are compared whole, so a path with a query string or a longer path is not counted.
    for (const SeenRequest& request : seen_) count += request.target == path ? 1 : 0;
    return count;
}

void TestHttpServer::AcceptLoop() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // The 50 ms timeout makes the loop recheck stopping_ at least that often.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        // Each connection runs in its own thread, so a route that stalls does not hold up other
        // requests. The thread closes fd after Answer returns.
        connections_.emplace_back([this, fd] {
            Answer(fd);
            ::close(fd);
        });
    }
}

void TestHttpServer::Answer(int fd) {
    std::string head;
    char buffer[4096];
    // Reading the head stops at the blank line, at 64 KiB, after 10 seconds, or when the server is
    // stopping. In the last two cases nothing is answered.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        if (stopping_ || std::chrono::steady_clock::now() > deadline) return;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        // recv returns 0 when the peer has closed and -1 on an error; either way there is no
        // request to answer.
        if (got <= 0) return;
        head.append(buffer, static_cast<std::size_t>(got));
    }
    SeenRequest request;
    const std::size_t firstSpace = head.find(' ');
    // For "GET /a?q HTTP/1.1" the method is "GET" and the target is "/a?q".
    const std::size_t secondSpace = head.find(' ', firstSpace + 1);
    request.method = head.substr(0, firstSpace);
    request.target = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    request.agent = HeaderValue(head, "User-Agent");
    request.head = head;

    Route route;
    {
        std::lock_guard lock(mutex_);
        // The request is recorded before the route lookup, so requests for unknown paths are
        // counted as well.
        seen_.push_back(request);
        const auto found = routes_.find(request.target);
        if (found != routes_.end()) {
            // The route is copied under the lock so the sending below runs without the lock held.
            route = found->second;
        } else {
            route.status = 404;
            route.body = "<html><body><h1>404 Not Found</h1></body></html>\n";
        }
    }

    // Every answer closes the connection, so each connection carries exactly one request.
    const std::string close = "Connection: close\r\n";
    switch (route.kind) {
        case Route::Kind::Normal:
            SendAll(fd, StatusLine(route.status) + close + "Content-Length: " +
                            std::to_string(route.body.size()) + "\r\n\r\n" + route.body);
            break;
        case Route::Kind::NoLength:
            // With no Content-Length, the client can find the end of the body only when the thread
            // closes fd.
            SendAll(fd, StatusLine(route.status) + close + "\r\n" + route.body);
            break;
        case Route::Kind::Redirect:
            // The status is always 302, whatever route.status says.
            SendAll(fd, StatusLine(302) + close + "Location: " + route.location +
                            "\r\nContent-Length: 0\r\n\r\n");
            break;
        case Route::Kind::Trickle:
            // The header promises the whole body. At 100 ms a byte, a 27-byte body takes about 2.7
            // s to arrive.
            if (!SendAll(fd, StatusLine(route.status) + close + "Content-Length: " +
                                 std::to_string(route.body.size()) + "\r\n\r\n")) {
                break;
            }
            for (char byte : route.body) {
                if (stopping_ || !SendAll(fd, std::string(1, byte))) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            break;
        case Route::Kind::Stall:
            // No status line is ever sent. The thread waits in 20 ms steps until the peer closes
            // or the server stops.
            while (!stopping_ && PeerStillThere(fd)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            break;
        case Route::Kind::Endless: {
            // There is no Content-Length, and 16 KiB chunks are sent until a send fails or the
            // server stops.
            if (!SendAll(fd, StatusLine(200) + close + "\r\n")) break;
            const std::string chunk(16384, 'x');
            while (!stopping_ && SendAll(fd, chunk)) {
            }
            break;
        }
    }
}

}  // namespace tabiro::testing
