#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/System.h"
#include "platform/net/HttpRequest.h"

namespace hoyo {

// GETs over libcurl's multi interface. Transfers advance once a frame in beginFrame and
// never block it; a routine awaiting one resumes on the main thread. TLS peers and host
// names are always verified; plain http is allowed only to loopback addresses. Redirects
// are not followed, so a reply can never lead a request to an address the rule refuses.
// The app registers it with the world both as a system (so it is polled) and as a service.
class HttpClient : public System {
public:
    struct Limits {
        std::chrono::milliseconds connectTimeout{10'000};
        std::chrono::milliseconds totalTimeout{30'000};
        std::size_t maxBodyBytes = 1 << 20;
    };

    HttpClient();
    explicit HttpClient(Limits limits);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET. A refused address gives a request that has already failed.
    HttpRequest get(const std::string& url);

    // Why the client refuses this address, or empty when it may be fetched: https
    // anywhere, http only to 127.0.0.0/8, ::1 or localhost.
    static std::string addressProblem(const std::string& url);

    void beginFrame(World&) override { poll(); }
    // Advances the transfers without waiting; finished ones complete their requests.
    void poll();
    std::size_t pending() const { return transfers_.size(); }
    const Limits& limits() const { return limits_; }
    void setLimits(const Limits& limits) { limits_ = limits; }

private:
    struct Transfer;
    struct MultiCleanup {
        void operator()(void* multi) const;
    };

    void dropAbandoned();
    void collectFinished();
    void finish(Transfer& transfer, int curlCode);
    void remove(Transfer& transfer);

    Limits limits_;
    std::unique_ptr<void, MultiCleanup> multi_;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace hoyo
