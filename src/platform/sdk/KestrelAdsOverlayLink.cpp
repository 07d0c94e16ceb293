/*
 * Joins the SDK's presenter to the overlay by posting each show and hide to the main thread queue.
 * A table shared by both presenter functions maps a placement to its overlay handle, so a later
 * hide can find the ad. When an ad ends on the overlay, its callback drops the handle and passes
 * the result to the SDK.
 */
#include "platform/sdk/KestrelAdsOverlayLink.h"

#include <map>
#include <memory>
#include <string>

#include "platform/engine/MainThreadQueue.h"
#include "platform/sdk/SdkAdOverlay.h"

namespace hoyo {

namespace {

constexpr const char* kNetwork = "kestrel";

// Overlay handles by placement id; touched on the main thread only.
struct Handles {
    std::map<std::string, int> byPlacement;
};

}  // namespace

void KestrelAdsOverlayLink::attach(KestrelAdsSdk& sdk, MainThreadQueue& queue, SdkAdOverlay& overlay) {
    auto handles = std::make_shared<Handles>();
    KestrelAdsSdk::Presenter presenter;
    presenter.show = [&sdk, &queue, &overlay, handles](const KestrelAdsSdk::Shown& shown) {
        queue.post([&sdk, &overlay, handles, shown] {
            using FinishState = KestrelAdsSdk::FinishState;
            const std::string placement = shown.placementId;
            // Shared, because the reward and close callbacks are separate objects and the second
            // must see what the first set.
            auto rewarded = std::make_shared<bool>(false);
            SdkAdOverlay::Callbacks callbacks;
            callbacks.onRewarded = [rewarded] { *rewarded = true; };
            callbacks.onClosed = [&sdk, handles, placement, rewarded, format = shown.format] {
                // Dropped before adEnded, which makes the SDK ask for a hide; that hide then finds
                // no handle and does nothing.
                handles->byPlacement.erase(placement);
                bool completed = format != KestrelAdsSdk::Format::Rewarded || *rewarded;
                sdk.adEnded(placement, completed ? FinishState::Completed : FinishState::Skipped);
            };
            callbacks.onFailed = [&sdk, handles, placement](const std::string&) {
                handles->byPlacement.erase(placement);
                sdk.adEnded(placement, FinishState::Failed);
            };
            int handle = overlay.show(kNetwork, KestrelAdsSdk::formatName(shown.format), shown.adId, callbacks);
            // Zero means the overlay refused the ad and onFailed has already run.
            if (handle != 0) handles->byPlacement[placement] = handle;
        });
    };
    presenter.hide = [&queue, &overlay, handles](const KestrelAdsSdk::Shown& shown) {
        queue.post([&overlay, handles, placement = shown.placementId] {
            auto it = handles->byPlacement.find(placement);
            if (it == handles->byPlacement.end()) return;
            overlay.hide(it->second);
            handles->byPlacement.erase(it);
        });
    };
    sdk.setPresenter(std::move(presenter));
}

}  // namespace hoyo
