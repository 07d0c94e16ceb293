/*
 * Runs KestrelAdsSdk against an in-process ad server on a loopback port and compares its callbacks
 * and the server's request log with exact strings. The fixture starts a server from a piece of
 * scenario JSON, points the SDK at that server's address and attaches a recorder. Callbacks come
 * on the SDK's thread and the tests read the recorder without its lock, so each test calls
 * waitIdle() before it looks at what was recorded. The recorder is never cleared, so a later check
 * in a test repeats the earlier lines.
 */
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "AdServer.h"
#include "platform/sdk/KestrelAdsSdk.h"

namespace hoyo::test {
namespace {

using FinishState = KestrelAdsSdk::FinishState;

// The real ad server in-process, with an "sdk" member for the network "kestrel".
class KestrelAdServer {
public:
    // The argument is pasted in as a complete JSON value: "{}" gives {"config": {"id": 7}, "sdk":
    // {"kestrel": {}}}.
    explicit KestrelAdServer(const std::string& kestrel)
        : server_(Scenario::parse(R"({"config": {"id": 7}, "sdk": {"kestrel": )" + kestrel + "}}"),
                  PageFolder(std::filesystem::temp_directory_path()), quiet_) {
        // Port 0 lets the system pick a free port. Binding comes before the thread and the client
        // because both depend on it; a throw here leaves no thread to join.
        if (server_.bind("127.0.0.1", 0) < 0) throw std::runtime_error("the ad server could not bind");
        thread_ = std::thread([this] { server_.run(); });
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port());
    }
    ~KestrelAdServer() {
        // Has to precede the join, which waits for run() to return.
        server_.stop();
        thread_.join();
    }
    std::string base() const { return server_.address(); }
    int port() const { return std::stoi(base().substr(base().rfind(':') + 1)); }
    std::vector<std::string> loads() {
        std::vector<std::string> out;
        // The log holds one JSON object per line, with requests of other kinds among them. A
        // failed request gives an empty list.
        auto res = client_->Get("/_requests");
        if (!res) return out;
        std::istringstream lines(res->body);
        for (std::string line; std::getline(lines, line);) {
            std::string target = nlohmann::json::parse(line).value("target", "");
            // A starts-with test: rfind from position 0 can match only at the front.
            if (target.rfind("/sdk/kestrel/", 0) == 0) out.push_back(target);
        }
        return out;
    }

private:
    // Declared before server_, whose constructor is handed this stream; members are built in
    // declaration order.
    std::ostringstream quiet_;
    AdServer server_;
    std::thread thread_;
    std::unique_ptr<httplib::Client> client_;
};

// Every callback as one line, with the thread it came on.
struct Recorder : KestrelAdsSdk::Listener {
    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    void note(std::string call) {
        // Callbacks arrive on the SDK's thread. Both vectors grow under one lock, so threads[i]
        // belongs to calls[i].
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
        threads.push_back(std::this_thread::get_id());
    }
    void onKestrelAdsReady(const std::string& id) override { note("ready " + id); }
    void onKestrelAdsDidError(const std::string& message) override { note("error " + message); }
    void onKestrelAdsDidStart(const std::string& id) override { note("start " + id); }
    void onKestrelAdsDidFinish(const std::string& id, FinishState r) override {
        note("finish " + id + " " + KestrelAdsSdk::finishStateName(r));
    }
};

class KestrelSdk : public ::testing::Test {
protected:
    void startWith(const std::string& kestrel) {
        server = std::make_unique<KestrelAdServer>(kestrel);
        sdk = std::make_unique<KestrelAdsSdk>(server->base());
        sdk->addListener(recorder);
    }
    // The SDK goes while the server and the recorder it works with still exist.
    void TearDown() override { sdk.reset(); }

    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::unique_ptr<KestrelAdServer> server;
    std::unique_ptr<KestrelAdsSdk> sdk;
};

TEST_F(KestrelSdk, LoadsFromTheAdServerAndCallsBackOnItsOwnThread) {
    startWith("{}");
    sdk->initialize("4711", true);
    sdk->load("video");
    sdk->load("rewardedVideo");
    sdk->waitIdle();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"ready video", "ready rewardedVideo"}));
    for (std::thread::id t : recorder->threads) EXPECT_NE(t, std::this_thread::get_id());
    // The format follows from the placement id, and test=1 from the true given to initialize().
    EXPECT_EQ(server->loads(),
              (std::vector<std::string>{"/sdk/kestrel/load?format=interstitial&unit=video&game=4711&test=1",
                                        "/sdk/kestrel/load?format=rewarded&unit=rewardedVideo&game=4711&test=1"}));
    EXPECT_TRUE(sdk->isReady("video"));
    EXPECT_TRUE(sdk->isReady("rewardedVideo"));

    sdk->show("rewardedVideo");
    // Checked without waitIdle(), so show() must use the ad up before it returns.
    EXPECT_FALSE(sdk->isReady("rewardedVideo")) << "a shown ad is used up";
    sdk->adEnded("rewardedVideo", FinishState::Skipped);
    sdk->adEnded("rewardedVideo", FinishState::Completed);  // no longer on screen: nothing
    sdk->show("rewardedVideo");                             // not loaded again: fails at once
    sdk->waitIdle();
    // The second adEnded() adds no line, and the show() without an ad gives "failed" with no
    // "start" before it.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"ready video", "ready rewardedVideo", "start rewardedVideo",
                                                         "finish rewardedVideo skipped",
                                                         "finish rewardedVideo failed"}));
}

TEST_F(KestrelSdk, TheScenariosNoFillAndExpiryAreWhatTheGameSees) {
    // The two formats fail differently: "video" gets no ad and an error, while "rewardedVideo" is
    // filled and reported ready, yet isReady() is false because its lifetime is 0 seconds.
    startWith(R"({"interstitial": {"fill": false, "error_code": 2, "error_message": "Network error."},
                  "rewarded": {"expires_s": 0}})");
    sdk->initialize("4711", false);
    sdk->load("video");
    sdk->load("rewardedVideo");
    sdk->waitIdle();
    ASSERT_EQ(recorder->calls.size(), 2u);
    EXPECT_EQ(recorder->calls[0], "error no ad for \"video\" (2): Network error.");
    EXPECT_EQ(recorder->calls[1], "ready rewardedVideo");
    EXPECT_FALSE(sdk->isReady("video"));
    EXPECT_FALSE(sdk->isReady("rewardedVideo")) << "an ad that expires at once is never ready";
}

TEST_F(KestrelSdk, LoadsThatCannotBeMadeReportAnError) {
    startWith("{}");
    // The early load is reported and dropped, not kept for after initialize(); the empty request
    // log at the end shows it.
    sdk->load("video");  // before initialisation
    sdk->initialize("4711", false);
    sdk->load("Video");  // not a placement of the game
    std::string bannerError;
    // A banner's error goes to the callback of its own call, which is why it is missing from the
    // recorder's list.
    sdk->loadBanner("video", [] {}, [&bannerError](const std::string& m) { bannerError = m; });
    sdk->waitIdle();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"error load of \"video\" before initialisation",
                                                         "error the game has no placement \"Video\""}));
    EXPECT_EQ(bannerError, "the game has no banner placement \"video\"");
    EXPECT_TRUE(server->loads().empty());
}

TEST_F(KestrelSdk, AServerThatIsDownIsAnErrorNamingTheAddress) {
    startWith("{}");
    // Taken before the reset, because the address can't be asked of a server that is gone.
    const std::string address = server->base();
    server.reset();
    sdk->initialize("4711", false);
    sdk->load("video");
    sdk->waitIdle();
    ASSERT_EQ(recorder->calls.size(), 1u);
    // Compares only the start of the message, leaving the query and the reason of the failed
    // connection open.
    EXPECT_EQ(recorder->calls[0].rfind("error the load of \"video\" from " + address + "sdk/kestrel/load", 0), 0u)
        << recorder->calls[0];
}

}  // namespace
}  // namespace hoyo::test
