#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>

#include "PageFolder.h"
#include "RequestLog.h"
#include "Scenario.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace hoyo {

// The publisher's ad server and web host as one local HTTP server: the configuration and
// campaign replies of a scenario, the pages folder, and a record of every request.
class AdServer {
public:
    AdServer(Scenario scenario, PageFolder pages, std::ostream& log, RequestLog::Limits recordLimits = {});
    ~AdServer();
    AdServer(const AdServer&) = delete;
    AdServer& operator=(const AdServer&) = delete;

    // Port 0 picks a free port. Returns the bound port, or -1 when the address cannot be taken.
    int bind(const std::string& host, int port);
    // Serves until stop(); false when serving could not start. Returns at once when stop()
    // came first.
    bool run();
    // Safe from any thread, before or during run(); cuts short every delayed reply.
    void stop();
    // "http://HOST:PORT/" of the bound address: what "{base}" becomes in the replies. A
    // wildcard address (0.0.0.0, ::) reads as loopback, which a client on this machine reaches.
    std::string address() const;

private:
    void addRoutes();
    void answer(const ReplyOverride& reply, std::string builtBody, const char* contentType, httplib::Response& res);
    void serveConfig(const httplib::Request& req, httplib::Response& res);
    void serveCampaigns(const httplib::Request& req, httplib::Response& res);
    void serveSdkLoad(const httplib::Request& req, httplib::Response& res);
    void servePage(const std::string& urlPath, httplib::Response& res);
    void logLine(const httplib::Request& req, const httplib::Response& res);
    // False when the server is stopping.
    bool waitFor(std::chrono::milliseconds delay);

    Scenario scenario_;
    PageFolder pages_;
    std::ostream& log_;
    std::mutex logMutex_;
    RequestLog requests_;
    std::unique_ptr<httplib::Server> server_;
    std::string host_;
    int port_ = 0;
    std::atomic<long long> sdkAds_{0};

    std::mutex stopMutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
    bool running_ = false;
    bool finished_ = false;
};

}  // namespace hoyo
