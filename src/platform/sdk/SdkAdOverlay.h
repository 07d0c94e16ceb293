#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/System.h"

namespace hoyo {

class World;

// What a test ad of the SDK stand-ins looks like over the game: a strip at the bottom
// labelled "Test Ad" for a banner, a full-screen page with a close button for an
// interstitial, a video with a progress bar, a skip button that turns into a close button
// and a reward at the end for a rewarded ad. Window runs draw them on a canvas above every
// scene; headless runs draw nothing and keep only the list, which scripts act on through
// sdk-finish, sdk-skip and sdk-close.
//
// Main thread only: show, hide and the actions are called there, and the callbacks run
// there, inside the call or the click that causes them. An SDK stand-in that reports on a
// thread of its own hands them over to that thread itself.
class SdkAdOverlay : public System {
public:
    struct Callbacks {
        std::function<void()> onShown;
        std::function<void()> onClosed;
        std::function<void()> onRewarded;  // a rewarded video played to its end
        std::function<void()> onSkipped;   // a rewarded video left before its end (onClosed follows)
        std::function<void(const std::string& message)> onFailed;
    };
    struct Shown {
        int handle = 0;
        std::string network;
        std::string format;  // "banner", "interstitial" or "rewarded"
        std::string adId;
        bool rewarded = false;  // the video has been watched to its end
    };

    static constexpr int kSortOrder = 10000;  // above every canvas of the game
    static constexpr double kVideoSeconds = 15.0;  // a window run's test video

    explicit SdkAdOverlay(World& world);

    // Puts the ad on screen and calls onShown; onFailed instead, and 0, for a format the
    // overlay does not know. Returns the handle for hide.
    int show(const std::string& network, const std::string& format, const std::string& adId, Callbacks callbacks);
    // Takes the ad off the screen without any callback (a banner view destroyed by its
    // owner). Unknown handles are ignored.
    void hide(int handle);

    // Oldest first.
    std::vector<Shown> onScreen() const;
    // Act on the newest ad on screen; each returns why it cannot, or empty when done.
    // finish: a rewarded video ends and gives its reward, and stays until closed.
    // skip: a rewarded video is left before its end: onSkipped, then onClosed.
    // close: the newest ad goes (onClosed).
    std::string finish();
    std::string skip();
    std::string close();

    // Window runs: the rewarded videos' progress, and their reward once they are over.
    void beginFrame(World& world) override;

private:
    struct Entry {
        Shown shown;
        Callbacks callbacks;
        Ref<GameObject> view;
        Ref<GameObject> progress;
        Ref<GameObject> button;
        double startedAt = 0;
    };

    Entry* newest();
    Entry* find(int handle);
    void build(Entry& entry);
    void markRewarded(Entry& entry);
    // Removes the entry first, so that a callback that shows or hides ads sees the list as it is.
    void closeEntry(int handle, bool skipped);

    World& world_;
    std::vector<Entry> entries_;
    int nextHandle_ = 1;
};

}  // namespace hoyo
