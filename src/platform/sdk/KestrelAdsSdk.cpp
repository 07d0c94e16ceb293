/*
 * Turns calls from the game into jobs that run one at a time, in order, on a private thread. A
 * load fetches an ad into loaded_, show moves it to shown_, and adEnded takes it out again and
 * reports the result; the banner has its own slot and flag. One mutex guards all of this state and
 * is released before a listener, a banner callback or the presenter is called, so these may call
 * back into the SDK. Stopping drops the jobs that are still queued.
 */
#include "platform/sdk/KestrelAdsSdk.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/json/LocalJson.h"
#include "platform/engine/BackgroundTask.h"
#include "platform/net/HttpClient.h"

namespace hoyo {

namespace {

constexpr const char* kNetwork = "kestrel";
// An ad reply is a few hundred bytes; anything near this is not one.
constexpr std::size_t kMaxReplyBytes = 64 * 1024;
// Thirty days, 2,592,000 seconds.
constexpr double kMaxExpirySeconds = 30.0 * 24 * 3600;

// Percent-encodes a value byte by byte for the query string: "a b" becomes "a%20b". Reading the
// text as unsigned char keeps bytes above 127 positive, so each gives exactly two hex digits.
std::string queryValue(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two digits and the terminating zero.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

// The thread starts inside the initialiser list and uses the mutex, the queue and the flags at
// once. It is declared last in the class so that all of them exist by then; keep it last.
KestrelAdsSdk::KestrelAdsSdk(std::string server)
    : server_(std::move(server)),
      placements_{{"video", Format::Interstitial}, {"rewardedVideo", Format::Rewarded}, {"banner", Format::Banner}},
      thread_([this] { loop(); }) {}

KestrelAdsSdk::~KestrelAdsSdk() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the loop cannot check the flag, miss the change and then sleep
        // through the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    // Waits for the job in progress, which may be a fetch still waiting for its reply.
    thread_.join();
}

const char* KestrelAdsSdk::formatName(Format format) {
    switch (format) {
    case Format::Banner: return "banner";
    case Format::Interstitial: return "interstitial";
    case Format::Rewarded: break;
    }
    return "rewarded";
}

const char* KestrelAdsSdk::finishStateName(FinishState state) {
    switch (state) {
    case FinishState::Failed: return "failed";
    case FinishState::Skipped: return "skipped";
    case FinishState::Completed: break;
    }
    return "completed";
}

void KestrelAdsSdk::addPlacement(const std::string& placementId, Format format) {
    std::lock_guard lock(mutex_);
    // Adding a known placement again replaces its format.
    placements_[placementId] = format;
}

void KestrelAdsSdk::setPresenter(Presenter presenter) {
    std::lock_guard lock(mutex_);
    presenter_ = std::move(presenter);
}

void KestrelAdsSdk::initialize(const std::string& gameId, bool testMode) {
    {
        std::lock_guard lock(mutex_);
        gameId_ = gameId;
        testMode_ = testMode;
        initialized_ = true;
    }
    Log::info(str("Kestrel SDK: initialised for game ", gameId, testMode ? " in test mode" : ""));
}

bool KestrelAdsSdk::isInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

bool KestrelAdsSdk::testMode() const {
    std::lock_guard lock(mutex_);
    return testMode_;
}

std::string KestrelAdsSdk::gameId() const {
    std::lock_guard lock(mutex_);
    return gameId_;
}

void KestrelAdsSdk::addListener(std::shared_ptr<Listener> listener) {
    if (!listener) return;
    std::lock_guard lock(mutex_);
    listeners_.push_back(std::move(listener));
}

std::vector<std::shared_ptr<KestrelAdsSdk::Listener>> KestrelAdsSdk::listeners() const {
    std::lock_guard lock(mutex_);
    // A copy, so callers can walk the list without the lock while a listener adds another one.
    return listeners_;
}

std::optional<KestrelAdsSdk::Format> KestrelAdsSdk::formatOf(const std::string& placementId) const {
    std::lock_guard lock(mutex_);
    auto it = placements_.find(placementId);
    if (it == placements_.end()) return std::nullopt;
    return it->second;
}

void KestrelAdsSdk::reportError(const std::string& message) {
    Log::warning(str("Kestrel SDK: ", message));
    for (const auto& l : listeners()) l->onKestrelAdsDidError(message);
}

void KestrelAdsSdk::load(const std::string& placementId) {
    // Whether the SDK was initialised when the game asked, not when the thread gets to it.
    run([this, placementId, initialized = isInitialized()] {
        if (!initialized) return reportError(str("load of \"", placementId, "\" before initialisation"));
        std::optional<Format> format = formatOf(placementId);
        if (!format) return reportError(str("the game has no placement \"", placementId, "\""));
        Fetched fetched = fetch(placementId, *format);
        if (!fetched.ad) return reportError(fetched.error);
        {
            std::lock_guard lock(mutex_);
            // Replaces an ad already held for the placement. A failed load returns earlier and
            // leaves the old ad in place.
            loaded_[placementId] = *fetched.ad;
        }
        for (const auto& l : listeners()) l->onKestrelAdsReady(placementId);
    });
}

bool KestrelAdsSdk::isReady(const std::string& placementId) const {
    std::lock_guard lock(mutex_);
    auto it = loaded_.find(placementId);
    // An ad whose reply gave zero seconds is already past its time here and never becomes ready.
    return it != loaded_.end() && std::chrono::steady_clock::now() < it->second.expires;
}

// Claims the ad on the caller's thread under the lock, so two quick calls cannot both show it.
// Only the callbacks and the drawing are left to the SDK's thread.
void KestrelAdsSdk::show(const std::string& placementId) {
    std::optional<Shown> shown;
    {
        std::lock_guard lock(mutex_);
        auto it = loaded_.find(placementId);
        auto format = placements_.find(placementId);
        // An ad is shown once; the next show needs a new load.
        bool fresh = it != loaded_.end() && std::chrono::steady_clock::now() < it->second.expires;
        // A placement with an ad on screen refuses a second show until adEnded, even if a new ad
        // has been loaded meanwhile; that ad stays loaded.
        if (fresh && format != placements_.end() && !shown_.count(placementId)) {
            shown = Shown{placementId, format->second, it->second.id, it->second.title};
            shown_[placementId] = *shown;
            loaded_.erase(it);
        }
    }
    if (!shown) {
        Log::warning(str("Kestrel SDK: \"", placementId, "\" is not ready to show"));
        // Even this immediate failure is queued, to keep listener calls on the SDK's thread.
        return run([this, placementId] {
            for (const auto& l : listeners()) l->onKestrelAdsDidFinish(placementId, FinishState::Failed);
        });
    }
    run([this, shown = *shown] {
        for (const auto& l : listeners()) l->onKestrelAdsDidStart(shown.placementId);
        present(shown, true);
    });
}

void KestrelAdsSdk::adEnded(const std::string& placementId, FinishState result) {
    std::optional<Shown> shown;
    {
        std::lock_guard lock(mutex_);
        auto it = shown_.find(placementId);
        // The first report wins: the entry is removed with it, so a repeated one finds nothing and
        // finish is reported once per ad.
        if (it == shown_.end()) return;
        shown = it->second;
        shown_.erase(it);
    }
    run([this, shown = *shown, result] {
        // The presenter is asked to hide even if it reported the end itself; this also clears the
        // ad when a script ended it.
        present(shown, false);
        for (const auto& l : listeners()) l->onKestrelAdsDidFinish(shown.placementId, result);
    });
}

std::vector<KestrelAdsSdk::Shown> KestrelAdsSdk::onScreen() const {
    std::lock_guard lock(mutex_);
    std::vector<Shown> out;
    for (const auto& [id, shown] : shown_) out.push_back(shown);
    if (bannerShown_ && banner_) out.push_back(*banner_);
    return out;
}

void KestrelAdsSdk::setBannerPosition(BannerPosition position) {
    std::lock_guard lock(mutex_);
    bannerPosition_ = position;
}

KestrelAdsSdk::BannerPosition KestrelAdsSdk::bannerPosition() const {
    std::lock_guard lock(mutex_);
    return bannerPosition_;
}

void KestrelAdsSdk::loadBanner(const std::string& placementId, std::function<void()> onLoaded,
                               std::function<void(const std::string& message)> onError) {
    // The initialised state is taken when the caller asks, as in load. Either callback may be
    // empty.
    run([this, placementId, onLoaded = std::move(onLoaded), onError = std::move(onError),
         initialized = isInitialized()] {
        auto fail = [&onError](const std::string& message) {
            Log::warning(str("Kestrel SDK: ", message));
            if (onError) onError(message);
        };
        if (!initialized) return fail(str("banner load of \"", placementId, "\" before initialisation"));
        std::optional<Format> format = formatOf(placementId);
        // An unknown placement gives an empty optional, which also differs from Banner, so one
        // test covers both cases.
        if (format != Format::Banner) return fail(str("the game has no banner placement \"", placementId, "\""));
        Fetched fetched = fetch(placementId, Format::Banner);
        if (!fetched.ad) return fail(fetched.error);
        {
            std::lock_guard lock(mutex_);
            // Only stores the banner; drawing waits for showBanner.
            banner_ = Shown{placementId, Format::Banner, fetched.ad->id, fetched.ad->title};
        }
        if (onLoaded) onLoaded();
    });
}

void KestrelAdsSdk::showBanner(const std::string& placementId) {
    run([this, placementId] {
        std::optional<Shown> banner;
        {
            std::lock_guard lock(mutex_);
            // Tested inside the job, so a show queued right after a load sees that load's result.
            // A banner already on screen is not drawn twice.
            if (!banner_ || banner_->placementId != placementId || bannerShown_) return;
            bannerShown_ = true;
            banner = banner_;
        }
        present(*banner, true);
    });
}

void KestrelAdsSdk::hideBanner(bool destroy) {
    run([this, destroy] {
        std::optional<Shown> banner;
        {
            std::lock_guard lock(mutex_);
            // Copied before the reset below, since the presenter still needs to know what to
            // remove. With no banner on screen nothing is presented, but destroy still forgets a
            // loaded one.
            if (bannerShown_) banner = banner_;
            bannerShown_ = false;
            if (destroy) banner_.reset();
        }
        if (banner) present(*banner, false);
    });
}

bool KestrelAdsSdk::bannerShown() const {
    std::lock_guard lock(mutex_);
    return bannerShown_;
}

void KestrelAdsSdk::present(const Shown& shown, bool show) const {
    std::function<void(const Shown&)> call;
    {
        std::lock_guard lock(mutex_);
        // The function is copied out and called without the lock, because a presenter may call
        // adEnded straight away and that locks the same mutex.
        call = show ? presenter_.show : presenter_.hide;
    }
    if (call) call(shown);
}

// Blocks the SDK's thread until the reply or a failure arrives, so later jobs wait behind it. The
// result holds either an ad or the reason there is none; callers test `ad`.
KestrelAdsSdk::Fetched KestrelAdsSdk::fetch(const std::string& placementId, Format format) const {
    std::string url;
    {
        std::lock_guard lock(mutex_);
        // The lock covers just the reading of the game id and test flag, not the request.
        url = str(server_, "sdk/", kNetwork, "/load?format=", formatName(format), "&unit=", queryValue(placementId),
                  "&game=", queryValue(gameId_), "&test=", testMode_ ? 1 : 0);
    }
    // A client of this thread's own, polled here: the game's client belongs to the main thread.
    HttpClient http(HttpClient::Limits{std::chrono::milliseconds(10'000), std::chrono::milliseconds(30'000),
                                       kMaxReplyBytes});
    HttpRequest request = http.get(url);
    while (!request.done()) {
        http.poll();
        // A short sleep between polls keeps the wait from using a whole core.
        if (!request.done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const HttpResponse& response = request.response();
    Fetched out;
    if (!response.ok) {
        // A response without error text is described by its status, for example "status 404".
        out.error = str("the load of \"", placementId, "\" from ", url, " failed: ",
                        response.error.empty() ? str("status ", response.status) : response.error);
        return out;
    }
    try {
        nlohmann::json reply = parseLocalJson(response.body);
        if (!reply.is_object() || !reply.contains("fill") || !reply["fill"].is_boolean())
            throw std::runtime_error("it has no boolean member \"fill\"");
        // No fill is a well-formed answer, not a broken reply. Missing or wrongly typed details
        // fall back to code 0 and "no fill".
        if (!reply["fill"].get<bool>()) {
            const nlohmann::json error = reply.value("error", nlohmann::json::object());
            int code = error.is_object() && error.contains("code") && error["code"].is_number_integer()
                           ? error["code"].get<int>()
                           : 0;
            std::string message = error.is_object() && error.contains("message") && error["message"].is_string()
                                      ? error["message"].get<std::string>()
                                      : std::string("no fill");
            out.error = str("no ad for \"", placementId, "\" (", code, "): ", message);
            return out;
        }
        const nlohmann::json& ad = reply.contains("ad") ? reply["ad"] : nlohmann::json();
        if (!ad.is_object() || !ad.contains("id") || !ad["id"].is_string())
            throw std::runtime_error("it fills without a member \"ad\" holding a text \"id\"");
        // One hour when the reply gives no lifetime.
        double expires = 3600;
        if (ad.contains("expires_s")) {
            if (!ad["expires_s"].is_number()) throw std::runtime_error("its \"expires_s\" is not a number");
            expires = ad["expires_s"].get<double>();
        }
        // Bounded, so a hostile number cannot overflow the clock.
        expires = expires < 0 ? 0 : expires > kMaxExpirySeconds ? kMaxExpirySeconds : expires;
        // The lifetime counts from now on the steady clock, so changes to the system time do not
        // affect it. A value of 1.5 gives 1500 ms, and -5 was raised to 0 above. A title that is
        // missing or not text becomes empty.
        out.ad = Ad{ad["id"].get<std::string>(),
                    ad.contains("title") && ad["title"].is_string() ? ad["title"].get<std::string>() : std::string(),
                    std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<std::int64_t>(expires * 1000.0))};
    } catch (const std::exception& e) {
        // Parse errors and the throws above all become error text, so a bad reply reaches the
        // caller as an ordinary failed load.
        out.error = str("the ad server's reply from ", url, " is not usable: ", e.what());
    }
    return out;
}

// Takes the mutex itself, so the caller must not hold it.
void KestrelAdsSdk::run(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        // The token ends with the job: run, or dropped when the SDK stops.
        jobs_.push_back([job = std::move(job), pending = std::make_shared<BackgroundWork>()] { job(); });
    }
    wake_.notify_all();
}

void KestrelAdsSdk::waitIdle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the running job has already left it, and busy_ covers that
    // one. Calling this from a job would wait for itself forever.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void KestrelAdsSdk::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Jobs left at the end are dropped: what their callbacks would reach may be gone.
        if (stopping_) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Jobs lock the mutex themselves, and other threads must be able to queue work during a
        // slow fetch.
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            // A throwing callback ends its own job, including calls to listeners further down the
            // list, but the thread goes on to the next job.
            Log::error(str("Kestrel SDK: a callback failed: ", e.what()));
        }
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace hoyo
