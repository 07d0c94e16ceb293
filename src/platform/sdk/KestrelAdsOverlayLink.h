#pragma once

#include "platform/sdk/KestrelAdsSdk.h"

namespace hoyo {

class MainThreadQueue;
class SdkAdOverlay;

// Shows the Kestrel SDK's ads on the shared test-ad overlay. The SDK asks its presenter on
// its own thread and the overlay lives on the main thread, so every show and hide is handed
// over through the queue; the overlay's callbacks (on the main thread) tell the SDK how the
// ad ended: an interstitial closed is completed, a rewarded video closed after its reward
// is completed and one closed before it is skipped, a failure is failed.
//
// The SDK, the queue and the overlay must outlive each other's use: destroy the SDK first.
class KestrelAdsOverlayLink {
public:
    static void attach(KestrelAdsSdk& sdk, MainThreadQueue& queue, SdkAdOverlay& overlay);
};

}  // namespace hoyo
