#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace hoyo {

class MainThreadQueue;
class SdkAdOverlay;

// Desktop stand-in of Google's mobile ads SDK. Ads are loaded over HTTP from the local ad
// server's "sdk/admob/load" endpoint (docs/sdk.md) and shown on the SdkAdOverlay.
//
// Like the real SDK, it works on a thread of its own: loads, their replies and every
// listener call (initialisation complete, loaded, failed, opening, closed, reward) happen
// on that thread, never on the caller's. Callers that touch the game hand them to the main
// thread themselves (MainThreadQueue). The calls into the SDK (create, load, show,
// destroy) are made on the main thread, as the game does; show and destroy reach the
// overlay there.
class AdMobSdk {
public:
    struct Settings {
        std::string server;                 // base address, ending in "/"
        SdkAdOverlay* overlay = nullptr;    // none: shows fail with a message
        MainThreadQueue* mainThread = nullptr;  // where a loaded banner goes on screen
    };
    // An ad request: the extras go to the network as query pairs ("npa" = "1").
    struct AdRequest {
        std::vector<std::pair<std::string, std::string>> extras;
        AdRequest& addExtra(std::string key, std::string value) {
            extras.emplace_back(std::move(key), std::move(value));
            return *this;
        }
    };
    struct LoadError {
        int code = 0;
        std::string message;
    };
    // Every event the SDK reports; each is optional, each is called on the SDK's thread.
    struct Listener {
        std::function<void()> onLoaded;
        std::function<void(const LoadError&)> onFailedToLoad;
        std::function<void()> onOpening;
        std::function<void(const std::string& message)> onFailedToShow;
        std::function<void()> onEarnedReward;
        std::function<void()> onClosed;
        std::function<void()> onLeftApplication;
    };

    class Core;  // the SDK's thread and settings, shared with its ads

    // One ad object of a format ("banner", "interstitial", "rewarded") for an ad unit.
    // A banner shows itself once loaded and goes when destroyed; the others are shown by
    // show() once loaded. A loaded ad stops counting as loaded once the server's expiry
    // time has passed.
    class Ad : public std::enable_shared_from_this<Ad> {
    public:
        Ad(std::shared_ptr<Core> core, std::string format, std::string unit);
        ~Ad();
        Ad(const Ad&) = delete;
        Ad& operator=(const Ad&) = delete;

        // Set before load; the SDK reads it on its thread.
        void setListener(Listener listener);
        void load(const AdRequest& request);
        bool isLoaded() const;
        // Interstitial and rewarded ads: on the main thread.
        void show();
        // Banners (and any ad): takes it off the screen; later events are dropped.
        void destroy();

        const std::string& format() const { return format_; }
        const std::string& unit() const { return unit_; }
        std::string adId() const;
        bool destroyed() const;

    private:
        void finishLoad(int generation, bool fill, std::string id, long long expiresSeconds, LoadError error);
        void report(std::function<void(const Listener&)> call);
        void showOnOverlay();

        std::shared_ptr<Core> core_;
        const std::string format_;
        const std::string unit_;
        mutable std::mutex mutex_;
        Listener listener_;
        bool loaded_ = false;
        bool used_ = false;
        bool destroyed_ = false;
        int generation_ = 0;
        std::string adId_;
        std::chrono::steady_clock::time_point expires_;
        int overlayHandle_ = 0;
    };

    explicit AdMobSdk(Settings settings);
    ~AdMobSdk();
    AdMobSdk(const AdMobSdk&) = delete;
    AdMobSdk& operator=(const AdMobSdk&) = delete;

    // Starts the SDK; onComplete is called on its thread once it is up.
    void initialize(std::function<void()> onComplete);
    bool initialized() const;

    std::shared_ptr<Ad> createBanner(const std::string& unit);  // standard size, bottom of the screen
    std::shared_ptr<Ad> createInterstitial(const std::string& unit);
    std::shared_ptr<Ad> createRewarded(const std::string& unit);

    // The address a load asks for (the endpoint, the format, the unit and the extras).
    static std::string loadUrl(const std::string& server, const std::string& format, const std::string& unit,
                               const AdRequest& request);
    std::thread::id threadId() const;
    // Blocks until the SDK's thread has nothing left to do (tests and scripts).
    void waitIdle() const;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace hoyo
