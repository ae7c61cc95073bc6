// A small HTTP server on 127.0.0.1 for the tests, where each path can be made to misbehave.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tabiro::testing {

struct Route {
    enum class Kind {
        Normal,    // status, Content-Length and body
        NoLength,  // status and body, no Content-Length: the body ends with the connection
        Stall,     // reads the request and then sends nothing
        Endless,   // a body that never ends
        Redirect,  // 302 to `location`
        Trickle,   // status and Content-Length, then the body a byte every 100 ms
    };
    Kind kind = Kind::Normal;
    int status = 200;
    std::string body;
    std::string location;
};

struct SeenRequest {
    std::string method;
    std::string target;  // the path, with any query
    std::string agent;
    std::string head;  // the whole request head
};

class TestHttpServer {
  public:
    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return port_; }
    // "127.0.0.1:PORT", as the setting "ServerHost" names a server.
    std::string Host() const;
    std::string Url(const std::string& path) const;  // path starts with "/"

    // Paths without a route get a 404 error page.
    void Serve(const std::string& path, Route route);
    std::vector<SeenRequest> Requests() const;
    // Requests for one path so far.
    int CountRequests(const std::string& path) const;

  private:
    void AcceptLoop();
    void Answer(int fd);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::vector<SeenRequest> seen_;
    std::thread acceptor_;
    std::vector<std::thread> connections_;
};

}  // namespace tabiro::testing
