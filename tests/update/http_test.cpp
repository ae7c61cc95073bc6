// The version check and the download against a real HTTP server on 127.0.0.1: what is sent, the
// version-file rules end to end, and the bounds that keep a bad server from holding us.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "io/file_io.h"
#include "test_http_server.h"
#include "update/download.h"
#include "update/http_client.h"
#include "update/version_check.h"
#include "update/version_file.h"

namespace fs = std::filesystem;

namespace tabiro {
namespace {

using testing::Route;
using testing::TestHttpServer;
using Clock = std::chrono::steady_clock;

// 1.0205 lies between 1.02 and 1.021, so in the cases below "1.02" and "1.020" are not newer,
// while "1.021" is.
constexpr float kOwnVersion = 1.0205f;  // the program's 1.0.2.0
const std::string kVersionPath = "/soft/Attestation/Tabiro/Version.txt";

// The process-wide limits are saved, then the stall limit is cut to 1 s and the connect limit to 2
// s so bad-server cases end quickly. TearDown restores the saved limits for later tests. Each test
// gets its own server as a member.
class HttpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = http::CurrentLimits();
        http::CurrentLimits().stallSeconds = 1;
        http::CurrentLimits().connectTimeoutSeconds = 2;
    }
    void TearDown() override { http::CurrentLimits() = saved_; }

    // A port on which nothing listens.
    static std::string ClosedHost() {
        std::string host;
        {
            TestHttpServer gone;
            host = gone.Host();
        }
        return host;
    }
    static double SecondsSince(Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    http::Limits saved_;
    TestHttpServer server_;
};

TEST_F(HttpTest, CheckSendsTwoPlainGetsWithItsAgents) {
    server_.Serve(kVersionPath, {Route::Kind::Normal, 200, "1.03\r\n"});
    // The check first probes "/soft/" with the agent "Tabiro", then fetches the version file with
    // "TabiroGet". The server must see exactly these two requests.
    const VersionCheckResult result = RunVersionCheck(server_.Host(), kOwnVersion);
    EXPECT_TRUE(result.newer);
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/soft/");
    EXPECT_EQ(requests[0].agent, "Tabiro");
    EXPECT_EQ(requests[1].target, kVersionPath);
    EXPECT_EQ(requests[1].agent, "TabiroGet");
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "GET");
        // Nothing about the user: no cookie, no referrer, no headers of our own.
        EXPECT_EQ(request.head, "GET " + request.target + " HTTP/1.1\r\nHost: " + server_.Host() +
                                    "\r\nUser-Agent: " + request.agent + "\r\nAccept: */*\r\n\r\n");
    }
}

// The reported text is the first line as it was sent, whether or not it counts as newer. "v1.03"
// counts as newer and "Ver 1.03" does not.
TEST_F(HttpTest, VersionFileRulesEndToEnd) {
    struct Case {
        const char* body;
        bool newer;
        const char* text;
        std::optional<std::string> archive;
    };
    // 6 + 195 = 201 bytes. The case expects the whole file to be refused, with empty text, rather
    // than its first line being read.
    const std::string twoHundredOne = "1.05\r\n" + std::string(195, 'x');
    const std::vector<Case> cases = {
        {"1.021\r\n", true, "1.021", std::nullopt},
        {"1.1\r\n", true, "1.1", std::nullopt},
        {"1.02\r\n", false, "1.02", std::nullopt},
        {"1.020\r\n", false, "1.020", std::nullopt},
        {"v1.03\r\n", true, "v1.03", std::nullopt},
        {"Ver 1.03\r\n", false, "Ver 1.03", std::nullopt},
        {"1.05", true, "1.05", std::nullopt},
        {"1.05\r\nhttp://example.jp/TbrDL.lzh", true, "1.05", std::nullopt},
        {"1.05\r\nhttp://example.jp/TbrDL.lzh\r\nfree\r\ntext\r\nmore", true, "1.05",
         "http://example.jp/TbrDL.lzh"},
        {twoHundredOne.c_str(), false, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        server_.Serve(kVersionPath, {Route::Kind::Normal, 200, c.body});
        const VersionCheckResult result = RunVersionCheck(server_.Host(), kOwnVersion);
        EXPECT_TRUE(result.reachable);
        EXPECT_EQ(result.newer, c.newer);
        EXPECT_EQ(result.serverVersionText, c.text);
        EXPECT_EQ(result.archiveUrl, c.archive);
    }
    // An error page in place of the file: reachable, nothing newer.
    server_.Serve(kVersionPath, {Route::Kind::Normal, 404, "<html>1.99 Not Found</html>"});
    // A version-like number inside an error page is not read as newer.
    EXPECT_FALSE(RunVersionCheck(server_.Host(), kOwnVersion).newer);
}

TEST_F(HttpTest, UnreachableOrUnsetServerEndsTheCheckQuietly) {
    // An empty host and a closed port both end the check with nothing reachable, nothing newer and
    // empty text.
    for (const std::string& host : {ClosedHost(), std::string()}) {
        SCOPED_TRACE(host);
        const VersionCheckResult result = RunVersionCheck(host, kOwnVersion);
        EXPECT_FALSE(result.reachable);
        EXPECT_FALSE(result.newer);
        EXPECT_EQ(result.serverVersionText, "");
    }
    // Any answer at all counts as reachable, an error status too.
    server_.Serve("/soft/", {Route::Kind::Normal, 500, "<html>down</html>"});
    // ProbeServer counts any HTTP answer as reachable, even a 500.
    EXPECT_TRUE(ProbeServer(ServerBaseAddress(server_.Host())));
    EXPECT_EQ(ServerBaseAddress(""), "");
    EXPECT_EQ(ServerBaseAddress("www.example.jp"), "http://www.example.jp/");
}

TEST_F(HttpTest, BusyCursorOnlyAroundTheProbe) {
    server_.Serve(kVersionPath, {Route::Kind::Normal, 200, "1.03\r\n"});
    std::vector<std::pair<bool, int>> calls;  // busy, requests seen by then
    // The first member is the stop flag (none here); the second is called with the busy state.
    const VersionCheckHooks hooks{
        nullptr, [&](bool busy) { calls.emplace_back(busy, int(server_.Requests().size())); }};
    RunVersionCheck(server_.Host(), kOwnVersion, hooks);
    // Busy is set before the first request and cleared after exactly one request, the probe, so
    // the version-file fetch runs without the busy state.
    EXPECT_EQ(calls, (std::vector<std::pair<bool, int>>{{true, 0}, {false, 1}}));
    calls.clear();
    RunVersionCheck("", kOwnVersion, hooks);  // no server: nothing at all
    EXPECT_TRUE(calls.empty());
}

TEST_F(HttpTest, BadServersAreBoundedInTimeAndSize) {
    const std::string base = ServerBaseAddress(server_.Host());
    // A stalled answer is given up after the stall limit (1 s here).
    server_.Serve("/soft/", {Route::Kind::Stall});
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(ProbeServer(base));
    // The 5 s bound leaves room above the 1 s stall limit while still catching a wait that does
    // not end.
    EXPECT_LT(SecondsSince(start), 5.0);

    // An endless body: the text read stops one byte past what a version file may hold.
    server_.Serve("/endless", {Route::Kind::Endless});
    start = Clock::now();
    // Reading stops one byte past the limit, so a caller can tell a body that is too large from
    // one that fits exactly.
    EXPECT_EQ(HttpGetText(server_.Url("/endless"), kMaxVersionFileBytes).size(),
              kMaxVersionFileBytes + 1);
    EXPECT_LT(SecondsSince(start), 5.0);

    // A redirect loop ends after a few hops; a redirect to another scheme is not followed.
    server_.Serve("/loop", {Route::Kind::Redirect, 302, "", server_.Url("/loop")});
    EXPECT_EQ(HttpGetText(server_.Url("/loop"), 200), "");
    // The loop is requested at most once plus the allowed number of redirects.
    EXPECT_LE(server_.CountRequests("/loop"), 1 + http::CurrentLimits().maxRedirects);
    server_.Serve("/to-file", {Route::Kind::Redirect, 302, "", "file:///etc/passwd"});
    EXPECT_EQ(HttpGetText(server_.Url("/to-file"), 200), "");

    // The text ends at a zero byte.
    server_.Serve("/nul", {Route::Kind::Normal, 200, std::string("1.03\0\r\nrest", 11)});
    EXPECT_EQ(HttpGetText(server_.Url("/nul"), 200), "1.03");
}

TEST_F(HttpTest, StopEndsARunningCheckAtOnce) {
    // With a 30 s stall limit, only the stop flag can end the check within the 5 s bound. The
    // stopper sets the flag after 200 ms.
    http::CurrentLimits().stallSeconds = 30;
    server_.Serve("/soft/", {Route::Kind::Stall});
    std::atomic<bool> stop{false};
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop = true;
    });
    const Clock::time_point start = Clock::now();
    const VersionCheckResult result = RunVersionCheck(server_.Host(), kOwnVersion, {&stop, {}});
    stopper.join();
    EXPECT_FALSE(result.reachable);
    EXPECT_LT(SecondsSince(start), 5.0);
    // Stopping during the probe means the version file is never requested.
    EXPECT_EQ(server_.CountRequests(kVersionPath), 0);
}

// Each process gets its own folder, named by its process id. SetUp does not create the "sub"
// folder, so tests that do not make it expect DownloadFile to create it.
class DownloadTest : public HttpTest {
  protected:
    void SetUp() override {
        HttpTest::SetUp();
        folder_ = fs::temp_directory_path() / ("tabiro-download-" + std::to_string(::getpid()));
        target_ = folder_ / "sub" / "TbrDL.lzh";
        fs::remove_all(folder_);
    }
    void TearDown() override {
        fs::remove_all(folder_);
        HttpTest::TearDown();
    }

    // The progress callbacks are wired to counters. begin records each maximum, advance sums the
    // bytes, and end and fileError are counted.
    DownloadResult Download(const std::string& url) {
        DownloadProgress progress;
        progress.begin = [this](std::uint64_t maximum) { maxima_.push_back(maximum); };
        progress.advance = [this](std::uint64_t bytes) { advanced_ += bytes; };
        progress.end = [this] { ++ends_; };
        progress.fileError = [this] { ++fileErrors_; };
        return DownloadFile(target_, url, progress);
    }

    fs::path folder_;
    fs::path target_;
    std::vector<std::uint64_t> maxima_;
    std::uint64_t advanced_ = 0;
    int ends_ = 0;
    int fileErrors_ = 0;
};

TEST_F(DownloadTest, BodyIsStoredWithProgressFromItsLength) {
    // A zero byte and a 0xFF byte make the body binary, so it must be stored unchanged.
    const std::string body = std::string(100000, 'a') + std::string("\0\xFF", 2);
    server_.Serve("/with-length", {Route::Kind::Normal, 200, body});
    fs::create_directories(target_.parent_path());
    // The older, shorter content must be replaced completely, not overwritten in part.
    std::ofstream(target_) << "an older download";
    EXPECT_EQ(Download(server_.Url("/with-length")), kAnswered);
    EXPECT_EQ(ReadWholeFile(target_), body);
    EXPECT_EQ(maxima_, std::vector<std::uint64_t>{body.size()});
    EXPECT_EQ(advanced_, body.size());
    EXPECT_EQ(ends_, 1);
    // Downloads use a different agent from the version-file fetch.
    EXPECT_EQ(server_.Requests().back().agent, "TabiroGet_");
}

TEST_F(DownloadTest, NoLengthGivesMaximumZeroAndTheWholeFile) {
    const std::string body(70000, 'b');
    server_.Serve("/no-length", {Route::Kind::NoLength, 200, body});
    EXPECT_EQ(Download(server_.Url("/no-length")), kAnswered);
    EXPECT_EQ(ReadWholeFile(target_), body);
    // Without a Content-Length, begin is given 0 and the whole body is still stored.
    EXPECT_EQ(maxima_, std::vector<std::uint64_t>{0});
}

TEST_F(DownloadTest, ErrorPageIsStoredAndNoAnswerIsMinusOne) {
    server_.Serve("/missing", {Route::Kind::Normal, 404, "<html>Not Found</html>"});
    // An error status still counts as answered, and its body is stored as the file.
    EXPECT_EQ(Download(server_.Url("/missing")), kAnswered);
    EXPECT_EQ(ReadWholeFile(target_), "<html>Not Found</html>");
    EXPECT_EQ(Download("http://" + ClosedHost() + "/TbrDL.lzh"), kNoAnswer);
    EXPECT_EQ(Download(""), kNoAnswer);
    // Only the answered download calls begin; the closed port and the empty address never do.
    EXPECT_EQ(maxima_.size(), 1u);  // progress only for the answered one
}

TEST_F(DownloadTest, EndlessBodyIsCutAtTheLimit) {
    // The limit is 1 MiB, and the stored file must be exactly that size.
    http::CurrentLimits().maxDownloadBytes = 1 << 20;
    server_.Serve("/endless", {Route::Kind::Endless});
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(Download(server_.Url("/endless")), kAnswered);
    EXPECT_EQ(fs::file_size(target_), 1u << 20);
    EXPECT_LT(SecondsSince(start), 10.0);
}

TEST_F(DownloadTest, UnwritableTargetIsAFileErrorButStillAnswered) {
    fs::create_directories(folder_);
    // A file named "sub" stands where the target's folder must go, so the target cannot be
    // created.
    std::ofstream(folder_ / "sub") << "a file where the folder should be";
    server_.Serve("/file", {Route::Kind::Normal, 200, "content"});
    EXPECT_EQ(Download(server_.Url("/file")), kAnswered);
    EXPECT_EQ(fileErrors_, 1);
    // Even after a file error, the download counts as answered and end is called once.
    EXPECT_EQ(ends_, 1);
}

}  // namespace
}  // namespace tabiro
