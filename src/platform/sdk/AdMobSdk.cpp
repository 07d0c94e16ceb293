/*
 * Carries ads from request to screen across two threads. Core owns a worker thread with a job
 * queue; each Ad shares that Core and queues its loads there, where the reply is fetched, parsed
 * and handed to finishLoad(). Showing goes through the overlay instead, and the overlay's
 * callbacks return to the worker through report(). Core's mutex guards the queue and the overlay
 * and main-thread pointers, each Ad's mutex guards that ad's state, and listeners are called with
 * neither held. A stopped Core drops new jobs, so ads that outlive the SDK report nothing more.
 */
#include "platform/sdk/AdMobSdk.h"

#include <atomic>
#include <exception>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/PercentEncoding.h"
#include "platform/engine/BackgroundTask.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/SdkAdOverlay.h"

namespace hoyo {

namespace {

constexpr const char* kNetwork = "admob";
// The codes of the real SDK for a request that could not be sent and for an answer it
// could not read.
constexpr int kErrorInternal = 0;
constexpr int kErrorNetwork = 2;
constexpr auto kPollInterval = std::chrono::milliseconds(2);

std::string queryValue(const std::string& text) { return percentEncode(text, "/"); }

}  // namespace

// The SDK's thread: one job at a time, in the order they were given.
class AdMobSdk::Core {
public:
    explicit Core(Settings settings) : settings_(std::move(settings)) {
        thread_ = std::thread([this] { loop(); });
    }
    ~Core() { stop(); }

    void run(std::function<void()> job) {
        std::lock_guard lock(mutex_);
        // After a stop the job is dropped silently, and its caller gets no sign of it.
        if (stopping_) return;
        // The token ends with the job: run, or dropped when the SDK stops.
        jobs_.push_back([job = std::move(job), pending = std::make_shared<BackgroundWork>()] { job(); });
        wake_.notify_all();
    }

    // Drops the waiting jobs and lets the running one finish. Later calls return at once, so both
    // ~AdMobSdk and ~Core can call it.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            stopping_ = true;
            jobs_.clear();
            // Ads may keep this Core alive after the SDK has gone; with the pointers cleared they
            // can no longer reach the overlay or the queue.
            settings_.overlay = nullptr;
            settings_.mainThread = nullptr;
            wake_.notify_all();
        }
        // A thread cannot join itself, which would happen if a listener stopped the SDK from
        // inside a job.
        if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    }

    // Must not be called from a job: busy_ stays true while that job runs, so the wait could not
    // end before a stop.
    void waitIdle() const {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return stopping_ || (jobs_.empty() && !busy_); });
    }

    // On the SDK's thread: the reply body, or an error.
    HttpResponse fetch(const std::string& url) {
        HttpRequest request = http_->get(url);
        while (!request.done()) {
            // Checked on every round, so that a slow server cannot hold up the join in stop().
            if (stopping()) return HttpResponse{false, 0, {}, "the SDK is shutting down"};
            http_->poll();
            if (!request.done()) std::this_thread::sleep_for(kPollInterval);
        }
        return request.response();
    }

    bool stopping() const {
        std::lock_guard lock(mutex_);
        return stopping_;
    }
    // Needs no lock, because the address is not written after construction.
    std::string server() const { return settings_.server; }
    SdkAdOverlay* overlay() const {
        std::lock_guard lock(mutex_);
        return settings_.overlay;
    }
    MainThreadQueue* mainThread() const {
        std::lock_guard lock(mutex_);
        return settings_.mainThread;
    }
    std::thread::id threadId() const { return thread_.get_id(); }
    std::atomic<bool> initialized{false};

private:
    void loop() {
        http_ = std::make_unique<HttpClient>();
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                // Clearing busy_ and taking the next job both happen under the mutex. waitIdle()
                // therefore cannot see an empty queue while a job that was just taken has yet to
                // run.
                busy_ = false;
                idle_.notify_all();
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (stopping_) break;
                job = std::move(jobs_.front());
                jobs_.pop_front();
                busy_ = true;
            }
            // A listener that throws must not end the SDK's thread.
            try {
                job();
            } catch (const std::exception& e) {
                Log::error(str("AdMob SDK: a listener threw: ", e.what()));
            }
        }
        http_.reset();
        std::lock_guard lock(mutex_);
        busy_ = false;
        idle_.notify_all();
    }

    Settings settings_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    mutable std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    bool busy_ = false;
    std::unique_ptr<HttpClient> http_;  // made and used on the SDK's thread only
    std::thread thread_;
};

AdMobSdk::AdMobSdk(Settings settings) : core_(std::make_shared<Core>(std::move(settings))) {}

// Stops the thread explicitly, because ads that still share the Core would delay its destructor.
AdMobSdk::~AdMobSdk() { core_->stop(); }

void AdMobSdk::initialize(std::function<void()> onComplete) {
    // Captures a plain pointer, since a shared one in the Core's own queue would make the Core
    // keep itself alive.
    core_->run([core = core_.get(), onComplete = std::move(onComplete)] {
        core->initialized = true;
        Log::info("AdMob SDK: initialised");
        if (onComplete) onComplete();
    });
}

bool AdMobSdk::initialized() const { return core_->initialized; }

std::shared_ptr<AdMobSdk::Ad> AdMobSdk::createBanner(const std::string& unit) {
    return std::make_shared<Ad>(core_, "banner", unit);
}
std::shared_ptr<AdMobSdk::Ad> AdMobSdk::createInterstitial(const std::string& unit) {
    return std::make_shared<Ad>(core_, "interstitial", unit);
}
std::shared_ptr<AdMobSdk::Ad> AdMobSdk::createRewarded(const std::string& unit) {
    return std::make_shared<Ad>(core_, "rewarded", unit);
}

std::string AdMobSdk::loadUrl(const std::string& server, const std::string& format, const std::string& unit,
                              const AdRequest& request) {
    // Format "banner", unit "u1" and the extra "npa" = "1" give
    // "sdk/admob/load?format=banner&unit=u1&npa=1" after the server address.
    std::string url = server + "sdk/" + kNetwork + "/load?format=" + queryValue(format) + "&unit=" + queryValue(unit);
    for (const auto& [key, value] : request.extras) url += "&" + queryValue(key) + "=" + queryValue(value);
    return url;
}

std::thread::id AdMobSdk::threadId() const { return core_->threadId(); }
void AdMobSdk::waitIdle() const { core_->waitIdle(); }

AdMobSdk::Ad::Ad(std::shared_ptr<Core> core, std::string format, std::string unit)
    : core_(std::move(core)), format_(std::move(format)), unit_(std::move(unit)) {}

AdMobSdk::Ad::~Ad() = default;

void AdMobSdk::Ad::setListener(Listener listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

// Each load takes a new generation number and forgets the previous ad's loaded and used state. If
// load 2 starts before the reply to load 1 arrives, finishLoad() sees 1 against 2 and drops the
// older reply. A destroyed ad cannot be loaded again.
void AdMobSdk::Ad::load(const AdRequest& request) {
    int generation;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) return;
        loaded_ = false;
        used_ = false;
        generation = ++generation_;
    }
    // The address is built here, but the transfer and its reply belong to the SDK's thread.
    std::string url = loadUrl(core_->server(), format_, unit_, request);
    // The shared pointer keeps the ad alive until its reply is handled, even if the game lets go
    // of it.
    core_->run([self = shared_from_this(), url, generation] {
        HttpResponse reply = self->core_->fetch(url);
        if (!reply.ok) {
            std::string why = reply.error.empty() ? "the ad server answered " + std::to_string(reply.status) : reply.error;
            return self->finishLoad(generation, false, {}, 0, {kErrorNetwork, "Network error: " + why});
        }
        try {
            auto body = nlohmann::json::parse(reply.body);
            // With "fill" true the reply needs ad.id, and expires_s defaults to 3600, one hour;
            // otherwise it needs error.code and error.message. A missing field or a wrong type
            // throws.
            if (body.at("fill").get<bool>()) {
                const auto& ad = body.at("ad");
                return self->finishLoad(generation, true, ad.at("id").get<std::string>(),
                                        ad.value("expires_s", 3600LL), {});
            }
            const auto& error = body.at("error");
            self->finishLoad(generation, false, {}, 0,
                             {error.at("code").get<int>(), error.at("message").get<std::string>()});
        } catch (const std::exception& e) {
            self->finishLoad(generation, false, {}, 0, {kErrorInternal, str("Internal error: unreadable reply: ", e.what())});
        }
    });
}

void AdMobSdk::Ad::finishLoad(int generation, bool fill, std::string id, long long expiresSeconds, LoadError error) {
    {
        std::lock_guard lock(mutex_);
        // A later load (or a destroy) replaced this one.
        if (destroyed_ || generation != generation_) return;
        loaded_ = fill;
        if (fill) {
            adId_ = std::move(id);
            // The lifetime counts from the reply's arrival, on a steady clock that changes to the
            // system time do not move.
            expires_ = std::chrono::steady_clock::now() + std::chrono::seconds(expiresSeconds);
        }
    }
    if (!fill) {
        Log::info(str("AdMob SDK: ", format_, " ", unit_, " failed to load: ", error.code, " ", error.message));
        Listener l;
        {
            std::lock_guard lock(mutex_);
            // The listener is copied under the lock and called outside it, so it may call
            // isLoaded() or load() on this ad without deadlock.
            l = listener_;
        }
        if (l.onFailedToLoad) l.onFailedToLoad(error);
        return;
    }
    // A banner goes on screen by a posted task, so onLoaded may be heard before it is visible.
    // Without a main-thread queue it is not shown.
    if (format_ == "banner")
        if (MainThreadQueue* main = core_->mainThread())
            main->post([self = shared_from_this()] { self->showOnOverlay(); });
    Listener l;
    {
        std::lock_guard lock(mutex_);
        l = listener_;
    }
    if (l.onLoaded) l.onLoaded();
}

bool AdMobSdk::Ad::isLoaded() const {
    std::lock_guard lock(mutex_);
    return loaded_ && !used_ && !destroyed_ && std::chrono::steady_clock::now() < expires_;
}

std::string AdMobSdk::Ad::adId() const {
    std::lock_guard lock(mutex_);
    return adId_;
}

bool AdMobSdk::Ad::destroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

// Queues a listener call for the worker. The destroyed flag and the listener are read when the job
// runs, not when it is queued, so a destroy() in between silences the event.
void AdMobSdk::Ad::report(std::function<void(const Listener&)> call) {
    core_->run([self = shared_from_this(), call = std::move(call)] {
        Listener l;
        {
            std::lock_guard lock(self->mutex_);
            if (self->destroyed_) return;
            l = self->listener_;
        }
        call(l);
    });
}

void AdMobSdk::Ad::show() {
    if (format_ == "banner") return;  // banners show themselves once loaded
    // isLoaded() locks the same non-recursive mutex, so it has to be called before the lock below.
    bool ready = isLoaded();
    {
        std::lock_guard lock(mutex_);
        // Marked before the overlay is asked, so a show that fails also uses up the ad; only a new
        // load() makes it ready again.
        if (ready) used_ = true;  // an ad is shown once
    }
    if (!ready) {
        report([](const Listener& l) {
            if (l.onFailedToShow) l.onFailedToShow("The ad is not ready to be shown.");
        });
        return;
    }
    showOnOverlay();
}

void AdMobSdk::Ad::showOnOverlay() {
    SdkAdOverlay* overlay = core_->overlay();
    // A banner's posted task can run after destroy(), and must then show nothing.
    if (destroyed()) return;
    if (!overlay) {
        report([](const Listener& l) {
            if (l.onFailedToShow) l.onFailedToShow("This run cannot show ads.");
        });
        return;
    }
    SdkAdOverlay::Callbacks callbacks;
    // The overlay calls these on the main thread; the listener hears them on the SDK's.
    auto forward = [weak = weak_from_this()](std::function<void(const Listener&)> call) {
        return [weak, call] {
            if (auto self = weak.lock()) self->report(call);
        };
    };
    if (format_ != "banner") {
        callbacks.onShown = forward([](const Listener& l) {
            if (l.onOpening) l.onOpening();
        });
        callbacks.onClosed = forward([](const Listener& l) {
            if (l.onClosed) l.onClosed();
        });
    }
    callbacks.onRewarded = forward([](const Listener& l) {
        if (l.onEarnedReward) l.onEarnedReward();
    });
    // Built apart from forward(), whose callbacks take no argument, because this one carries a
    // message.
    callbacks.onFailed = [weak = weak_from_this()](const std::string& message) {
        if (auto self = weak.lock())
            self->report([message](const Listener& l) {
                if (l.onFailedToShow) l.onFailedToShow(message);
            });
    };
    int handle = overlay->show(kNetwork, format_, adId(), std::move(callbacks));
    std::lock_guard lock(mutex_);
    overlayHandle_ = handle;
}

// Final for this ad. The handle is taken and zeroed under the lock, so a second call hides
// nothing; zero means there is nothing to hide. The overlay is called after the lock is released.
void AdMobSdk::Ad::destroy() {
    int handle;
    {
        std::lock_guard lock(mutex_);
        destroyed_ = true;
        loaded_ = false;
        handle = overlayHandle_;
        overlayHandle_ = 0;
    }
    if (handle)
        if (SdkAdOverlay* overlay = core_->overlay()) overlay->hide(handle);
}

}  // namespace hoyo
