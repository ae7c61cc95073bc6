// The update run after a Yes, against a real HTTP server on 127.0.0.1 with signed archives: what
// it starts, what it leaves in the program folder when it fails, and what it says.
#include "update/update_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "../scratch_folder.h"
#include "io/file_io.h"
#include "lha_writer.h"
#include "minisign_fixture.h"
#include "test_http_server.h"
#include "update/http_client.h"

namespace fs = std::filesystem;

namespace tabiro {
namespace {

using testing::LhaEntry;
using testing::Route;

// Each test gets a fresh scratch folder with a program folder and a keys folder, a new release key
// pair and its own server. CurrentLimits returns a reference that outlives the test, so it is
// saved here and restored in TearDown.
class UpdateRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base_ = FreshScratchFolder("tabiro-run");
        folder_ = base_ / "program";
        fs::create_directories(folder_);
        fs::create_directories(base_ / "keys");
        key_ = testing::MakeMinisignKey(base_ / "keys", "release");
        savedLimits_ = http::CurrentLimits();
    }
    void TearDown() override {
        http::CurrentLimits() = savedLimits_;
        fs::remove_all(base_);
    }

    // Serves the archive and its signature for version 1.03.
    void Publish(const std::string& archive, Route route = {}) {
        // The archive is written under keys/ only so it can be signed. The program folder sees
        // only what the update run writes.
        const fs::path file = base_ / "keys" / "TbrDL.lzh";
        std::ofstream(file, std::ios::binary) << archive;
        // The archive always becomes the body, so callers give only the kind and status.
        route.body = archive;
        server_.Serve("/files/TbrDL.lzh", route);
        // The signature names TbrDL.lzh and 1.03, which is the version Run announces.
        server_.Serve("/files/TbrDL.lzh.minisig",
                      {Route::Kind::Normal, 200,
                       testing::SignWithMinisign(key_, file, "file:TbrDL.lzh version:1.03")});
    }
    UpdateResult Run(const std::string& url, float programVersion = 1.02f,
                     const std::atomic<bool>* stop = nullptr) {
        // The announced version is 1.03. The default program version of 1.02 makes it newer.
        UpdateRequest request{folder_, url, server_.Host(), key_.publicKey, "1.03"};
        request.programVersion = programVersion;
        request.stop = stop;
        // The starter callback records the path and reports success, so started_ shows what the
        // run would have launched without running anything.
        return RunUpdate(request, {}, [this](const fs::path& program, const auto&) {
            started_.push_back(program);
            return true;
        });
    }
    // "none" marks a missing or unreadable file.
    std::string Read(const fs::path& path) const { return ReadWholeFile(path).value_or("none"); }
    void Plant(const std::string& name, const std::string& content) const {
        std::ofstream(folder_ / name, std::ios::binary) << content;
    }

    fs::path base_;
    fs::path folder_;
    testing::MinisignKey key_;
    http::Limits savedLimits_;
    testing::TestHttpServer server_;
    std::vector<fs::path> started_;
};

// Only an updater this archive wrote is started: one left in the folder before is not.
TEST_F(UpdateRunTest, StartsOnlyTheUpdaterTheArchiveWrote) {
    // An updater placed in the folder beforehand is left out of the archive, so the run must
    // report kNoUpdater and start nothing while still unpacking help/index.htm.
    Plant("TbrDL.exe", "#!/bin/sh\necho planted\n");
    Publish(testing::MakeLhaArchive({{"help/", "index.htm", "<html>new</html>"}}));
    const UpdateResult result = Run(server_.Url("/files/TbrDL.lzh"));
    EXPECT_EQ(result.outcome, UpdateOutcome::kNoUpdater);
    EXPECT_TRUE(started_.empty());
    EXPECT_EQ(Read(folder_ / "help" / "index.htm"), "<html>new</html>");

    // The mode 0100755 is a regular file with rwxr-xr-x permissions.
    Publish(testing::MakeLhaArchive({{"", "TbrDL.exe", "new updater", 0100755}}));
    EXPECT_EQ(Run(server_.Url("/files/TbrDL.lzh")).outcome, UpdateOutcome::kStarted);
    EXPECT_EQ(started_, std::vector<fs::path>{folder_ / "TbrDL.exe"});
    EXPECT_EQ(Read(folder_ / "TbrDL.exe"), "new updater");
}

// A write that fails part of the way leaves the program folder as it was.
TEST_F(UpdateRunTest, AFailedUnpackingChangesNothing) {
    struct Case {
        const char* what;
        std::vector<LhaEntry> entries;
        std::function<void()> prepare;
    };
    // The first case needs "x" to be a file and then a folder, so the unpack fails after the
    // program and updater entries. In the second case a non-empty folder sits where the updater
    // file must go.
    const Case cases[] = {
        {"a file, then a file below it",
         {{"", "tabiro", "new program", 0100755},
          {"", "TbrDL.exe", "new updater", 0100755},
          {"", "x", "a file"},
          {"x/", "y", "below a file"}},
         [] {}},
        {"a folder where the updater goes",
         {{"", "tabiro", "new program", 0100755}, {"", "TbrDL.exe", "new updater", 0100755}},
         [this] {
             fs::remove(folder_ / "TbrDL.exe");
             fs::create_directories(folder_ / "TbrDL.exe" / "inside");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is rebuilt for each case because the second case's prepare step replaces the
        // planted updater with a folder.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        Plant("tabiro", "old program");
        Plant("TbrDL.exe", "old updater");
        c.prepare();
        Publish(testing::MakeLhaArchive(c.entries));
        const UpdateResult result = Run(server_.Url("/files/TbrDL.lzh"));
        EXPECT_EQ(result.outcome, UpdateOutcome::kUnpackFailed);
        EXPECT_TRUE(started_.empty());
        EXPECT_EQ(Read(folder_ / "tabiro"), "old program");
        EXPECT_FALSE(fs::exists(folder_ / "x"));
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            left.push_back(entry.path().filename().string());
        }
        // directory_iterator gives no fixed order, so the names are sorted. Exactly the two
        // planted names may remain: no partial, temporary or extra entries.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"TbrDL.exe", "tabiro"}));
    }
}

// The signed version is compared with the program's own when the run starts.
TEST_F(UpdateRunTest, RefusesAVersionNotNewerThanTheProgram) {
    Publish(testing::MakeLhaArchive({{"", "TbrDL.exe", "updater", 0100755}}));
    // Both an equal version (1.03) and a higher one (1.1) must be refused, with a reason that
    // names the signed version.
    for (float program : {1.03f, 1.1f}) {
        const UpdateResult result = Run(server_.Url("/files/TbrDL.lzh"), program);
        EXPECT_EQ(result.outcome, UpdateOutcome::kRefused);
        EXPECT_NE(result.reason.find("1.03"), std::string::npos) << result.reason;
    }
    EXPECT_EQ(server_.CountRequests("/files/"), 0);
    EXPECT_TRUE(started_.empty());
}

// Each way the download can fail says what happened.
TEST_F(UpdateRunTest, DownloadFailuresSayWhatHappened) {
    // With a one-second limit, the 27-byte trickle needs about 2.7 s, so the "too slow" case must
    // fail with a reason that mentions "1 秒".
    http::CurrentLimits().downloadSeconds = 1;
    Publish("an archive never sent whole", {Route::Kind::Trickle, 200});
    server_.Serve("/moved", {Route::Kind::Redirect, 302, "", "file:///etc/passwd"});
    struct Case {
        const char* what;
        std::string url;
        UpdateOutcome outcome;
        const char* reasonPart;
    };
    std::string closed;
    {
        // The server is destroyed at the end of this block, so the address points at a port where
        // it no longer listens.
        testing::TestHttpServer gone;
        closed = gone.Url("/TbrDL.lzh");
    }
    const Case cases[] = {
        {"no archive there", server_.Url("/missing/TbrDL.lzh"), UpdateOutcome::kDownloadFailed,
         "404"},
        {"sent on to a file", server_.Url("/moved"), UpdateOutcome::kDownloadFailed, "file://"},
        {"no answer", closed, UpdateOutcome::kNoAnswer, "応答がありません"},
        {"too slow", server_.Url("/files/TbrDL.lzh"), UpdateOutcome::kDownloadFailed, "1 秒"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto start = std::chrono::steady_clock::now();
        const UpdateResult result = Run(c.url);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_NE(result.reason.find(c.reasonPart), std::string::npos) << result.reason;
        // Each failure must be reported within 5 seconds, and no archive may be left in the
        // program folder.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_FALSE(fs::exists(folder_ / "TbrDL.lzh"));
    }
}

// A run told to stop ends soon, with nothing to say and nothing written.
TEST_F(UpdateRunTest, StopsWhenCancelled) {
    // At 100 ms a byte, 1000 bytes would take about 100 s. The stop flag is set after 300 ms, and
    // the run must end within 3 s as kCancelled.
    Publish(std::string(1000, 'x'), {Route::Kind::Trickle, 200});
    std::atomic<bool> stop{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop = true;
    });
    const auto start = std::chrono::steady_clock::now();
    const UpdateResult result = Run(server_.Url("/files/TbrDL.lzh"), 1.02f, &stop);
    canceller.join();
    EXPECT_EQ(result.outcome, UpdateOutcome::kCancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_FALSE(fs::exists(folder_ / "TbrDL.lzh"));
}

}  // namespace
}  // namespace tabiro
