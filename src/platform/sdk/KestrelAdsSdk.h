#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace hoyo {

// Desktop stand-in of the engine vendor's video ad network SDK ("Kestrel"). Ads are held by
// placement id; a load asks the local ad server
// (`GET <server>sdk/kestrel/load?format=...&unit=<placement id>`) what the network would
// answer. Like the real SDK it does its network work on a thread of its own and calls the
// listeners and the banner callbacks ON THAT THREAD, never on the caller's: the game must
// hand them to its main thread itself.
//
// Showing: the SDK reports the start at once and then tells its presenter (the test-ad
// overlay in the app) what to draw; the presenter reports how the ad ended with `adEnded`,
// from any thread, and the finished callback follows on the SDK's thread. With no presenter
// nothing is drawn and the ad stays on screen until `adEnded` is called (scripts, tests).
//
// Destroy it before anything its callbacks reach: the destructor waits for its thread.
class KestrelAdsSdk {
public:
    enum class Format { Banner, Interstitial, Rewarded };
    enum class FinishState { Failed, Skipped, Completed };
    enum class BannerPosition { TopCenter, BottomCenter };

    // The SDK's four callbacks, on the SDK's thread.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void onKestrelAdsReady(const std::string& placementId) = 0;
        virtual void onKestrelAdsDidError(const std::string& message) = 0;
        virtual void onKestrelAdsDidStart(const std::string& placementId) = 0;
        virtual void onKestrelAdsDidFinish(const std::string& placementId, FinishState result) = 0;
    };

    // What the presenter is asked to draw or remove.
    struct Shown {
        std::string placementId;
        Format format = Format::Interstitial;
        std::string adId;
        std::string title;
    };
    struct Presenter {
        std::function<void(const Shown&)> show;
        std::function<void(const Shown&)> hide;
    };

    // `server`: the base address of the ad server, ending in "/". The placements configured
    // for the game: "video" (interstitial), "rewardedVideo" (rewarded), "banner" (banner).
    explicit KestrelAdsSdk(std::string server);
    ~KestrelAdsSdk();
    KestrelAdsSdk(const KestrelAdsSdk&) = delete;
    KestrelAdsSdk& operator=(const KestrelAdsSdk&) = delete;

    static const char* formatName(Format format);  // "banner", "interstitial", "rewarded"
    static const char* finishStateName(FinishState state);

    // Configures one more placement of the game (tests).
    void addPlacement(const std::string& placementId, Format format);
    void setPresenter(Presenter presenter);

    void initialize(const std::string& gameId, bool testMode);
    bool isInitialized() const;
    bool testMode() const;
    std::string gameId() const;
    void addListener(std::shared_ptr<Listener> listener);

    // Loads run in request order on the SDK's thread. Before initialisation, or for a
    // placement the game does not have, the error callback reports why.
    void load(const std::string& placementId);
    bool isReady(const std::string& placementId) const;
    // A loaded ad stays ready for the `expires_s` seconds of its reply.
    // Shows a loaded ad: started at once, finished once the presenter reports its end. An ad
    // that is not ready finishes as failed without starting.
    void show(const std::string& placementId);
    // How the ad on screen of this placement ended; nothing when none is.
    void adEnded(const std::string& placementId, FinishState result);
    std::vector<Shown> onScreen() const;

    void setBannerPosition(BannerPosition position);
    BannerPosition bannerPosition() const;
    void loadBanner(const std::string& placementId, std::function<void()> onLoaded,
                    std::function<void(const std::string& message)> onError);
    // Shows the loaded banner of the placement; nothing when none has loaded.
    void showBanner(const std::string& placementId);
    // Takes the banner off screen; `destroy` also forgets it, so showing it needs a new load.
    void hideBanner(bool destroy);
    bool bannerShown() const;

    // Blocks until every job handed to the SDK's thread so far has run (tests, scripts).
    void waitIdle();

private:
    struct Ad {
        std::string id;
        std::string title;
        std::chrono::steady_clock::time_point expires;  // not ready from then on
    };
    struct Fetched {
        std::optional<Ad> ad;
        std::string error;  // why there is no ad
    };

    void run(std::function<void()> job);  // on the SDK's thread
    void loop();
    Fetched fetch(const std::string& placementId, Format format) const;
    std::optional<Format> formatOf(const std::string& placementId) const;
    std::vector<std::shared_ptr<Listener>> listeners() const;
    void reportError(const std::string& message);
    void present(const Shown& shown, bool show) const;

    const std::string server_;
    mutable std::mutex mutex_;
    std::map<std::string, Format> placements_;
    std::map<std::string, Ad> loaded_;
    std::map<std::string, Shown> shown_;
    std::vector<std::shared_ptr<Listener>> listeners_;
    Presenter presenter_;
    bool initialized_ = false;
    bool testMode_ = false;
    std::string gameId_;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    std::optional<Shown> banner_;  // the loaded banner
    bool bannerShown_ = false;

    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace hoyo
