/*
 * Keeps a list of the test ads on screen and, unless the world is headless, builds a view for
 * each. beginFrame moves the progress of rewarded videos and grants the reward at the end; the
 * button, or the finish, skip and close calls, do the same by hand. Callbacks may show or hide ads
 * and so change the list, which is why handles and callbacks are copied out before they are used.
 */
#include "platform/sdk/SdkAdOverlay.h"

#include <algorithm>
#include <utility>

#include "platform/engine/World.h"
#include "platform/i18n/Translations.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hoyo {
namespace {

constexpr glm::vec4 kShade{0.05f, 0.05f, 0.08f, 0.96f};
constexpr glm::vec4 kStrip{0.95f, 0.95f, 0.95f, 1.0f};
constexpr glm::vec4 kInk{0.15f, 0.15f, 0.15f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kButton{0.20f, 0.52f, 0.88f, 1.0f};
constexpr glm::vec4 kBar{0.26f, 0.70f, 0.33f, 1.0f};
constexpr float kBarWidth = 900.0f;

// Both anchors sit on one point and the pivot is central, so `at` is the offset of the element's
// centre from that point and `size` its full size.
GameObject& element(World& world, GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                    glm::vec2 size) {
    GameObject& o = world.createObject(name, &parent);
    auto& rt = o.addComponent<ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = glm::vec2(0.5f);
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return o;
}

void paint(GameObject& o, glm::vec4 colour, float corner = 0.0f) {
    auto& img = o.addComponent<ui::Image>();
    img.color = colour;
    img.cornerRadius = corner;
}

void label(World& world, GameObject& parent, const std::string& value, float size, glm::vec2 anchor, glm::vec2 at,
           glm::vec2 box, glm::vec4 colour) {
    GameObject& o = element(world, parent, "Text", anchor, at, box);
    auto& t = o.addComponent<ui::Text>(value);
    t.fontSize = size;
    t.color = colour;
    t.horizontalAlignment = ui::HorizontalAlignment::Center;
    t.verticalAlignment = ui::VerticalAlignment::Middle;
}

bool knownFormat(const std::string& format) {
    return format == "banner" || format == "interstitial" || format == "rewarded";
}

}  // namespace

SdkAdOverlay::SdkAdOverlay(World& world) : world_(world) {}

std::vector<SdkAdOverlay::Shown> SdkAdOverlay::onScreen() const {
    std::vector<Shown> out;
    for (const Entry& e : entries_) out.push_back(e.shown);
    return out;
}

int SdkAdOverlay::show(const std::string& network, const std::string& format, const std::string& adId,
                       Callbacks callbacks) {
    // Refused before a handle is used up or an entry added; the caller gets onFailed and a zero.
    if (!knownFormat(format)) {
        if (callbacks.onFailed) callbacks.onFailed("unknown ad format \"" + format + "\"");
        return 0;
    }
    Entry entry;
    entry.shown = {nextHandle_++, network, format, adId, false};
    entry.callbacks = std::move(callbacks);
    entry.startedAt = world_.time().time();
    entries_.push_back(std::move(entry));
    Entry& added = entries_.back();
    // Without a view there is no progress bar, so beginFrame passes over the entry and a rewarded
    // video ends through finish, skip or close.
    if (!world_.headless()) build(added);
    // Taken before onShown runs, since that handler may remove the entry and leave `added`
    // dangling. The callback is copied for the same reason.
    int handle = added.shown.handle;
    if (auto onShown = added.callbacks.onShown) onShown();
    return handle;
}

void SdkAdOverlay::build(Entry& entry) {
    const int handle = entry.shown.handle;
    GameObject& root = world_.createObject("SdkAd " + entry.shown.network + " " + entry.shown.format);
    root.addComponent<ui::Canvas>().sortOrder = kSortOrder;
    root.addComponent<ui::RectTransform>().stretch();
    world_.dontDestroyOnLoad(root);
    entry.view = &root;
    if (entry.shown.format == "banner") {
        // Centred 45 units above the bottom edge and 90 high, so the strip rests on that edge.
        GameObject& strip = element(world_, root, "Strip", glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, 45.0f),
                                    glm::vec2(728.0f, 90.0f));
        paint(strip, kStrip);
        label(world_, strip, tr(world_, "Test Ad"), 30.0f, glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(700.0f, 80.0f),
              kInk);
        // A banner has no button of its own; hide or close takes it down.
        return;
    }
    GameObject& page = world_.createObject("Page", &root);
    page.addComponent<ui::RectTransform>().stretch();
    paint(page, kShade);
    label(world_, page, tr(world_, "Test Ad"), 64.0f, glm::vec2(0.5f), glm::vec2(0.0f, 80.0f),
          glm::vec2(900.0f, 100.0f), kWhite);
    label(world_, page, entry.shown.network + " " + entry.shown.format + " " + entry.shown.adId, 26.0f,
          glm::vec2(0.5f), glm::vec2(0.0f, 0.0f), glm::vec2(1000.0f, 40.0f), kWhite);
    bool video = entry.shown.format == "rewarded";
    if (video) {
        GameObject& track = element(world_, page, "Track", glm::vec2(0.5f), glm::vec2(0.0f, -120.0f),
                                    glm::vec2(kBarWidth, 24.0f));
        paint(track, glm::vec4(0.3f, 0.3f, 0.3f, 1.0f), 12.0f);
        GameObject& bar = element(world_, track, "Progress", glm::vec2(0.0f, 0.5f), glm::vec2(0.0f), glm::vec2(0.0f, 24.0f));
        // The pivot moves to the left end, so the bar grows to the right as its width increases.
        bar.getComponent<ui::RectTransform>()->pivot = glm::vec2(0.0f, 0.5f);
        paint(bar, kBar, 12.0f);
        // Set for rewarded videos alone; beginFrame uses it to pick out the entries it has to
        // advance.
        entry.progress = &bar;
    }
    GameObject& button = element(world_, page, "Close", glm::vec2(1.0f, 1.0f), glm::vec2(-110.0f, -60.0f),
                                 glm::vec2(180.0f, 70.0f));
    paint(button, kButton, 20.0f);
    label(world_, button, tr(world_, video ? "Skip" : "Close"), 30.0f, glm::vec2(0.5f), glm::vec2(0.0f),
          glm::vec2(170.0f, 60.0f), kWhite);
    // The same button skips a video that is still playing and closes one that is over.
    button.addComponent<ui::Button>().onClick.addListener([this, handle] {
        // Looked up by handle at the moment of the click, because the entry may be gone by then.
        Entry* e = find(handle);
        if (e) closeEntry(handle, e->shown.format == "rewarded" && !e->shown.rewarded);
    });
    entry.button = &button;
}

void SdkAdOverlay::beginFrame(World& world) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        // A video that has paid its reward stays on screen until it is closed, but needs no more
        // updates.
        if (!e.progress || e.shown.rewarded) continue;
        double part = std::clamp((world.time().time() - e.startedAt) / kVideoSeconds, 0.0, 1.0);
        // The elapsed share of the video sets the width: a quarter of the way through gives 0.25 *
        // 900 = 225.
        e.progress->getComponent<ui::RectTransform>()->sizeDelta.x = static_cast<float>(part) * kBarWidth;
        if (part >= 1.0) {
            int handle = e.shown.handle;
            markRewarded(e);
            if (!find(handle)) i = 0;  // the reward handler changed the list
        }
    }
}

void SdkAdOverlay::markRewarded(Entry& entry) {
    // Set before the handler runs, so an ad closed from inside it counts as watched rather than
    // skipped.
    entry.shown.rewarded = true;
    if (entry.button)
        if (GameObject* text = entry.button->children().empty() ? nullptr : entry.button->children().front())
            if (auto* t = text->getComponent<ui::Text>()) t->text = tr(world_, "Close");
    if (auto onRewarded = entry.callbacks.onRewarded) onRewarded();
}

// Removes the ad without running its callbacks, so the side that asked for the removal gets no
// close report. An unknown handle does nothing.
void SdkAdOverlay::hide(int handle) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [handle](const Entry& e) { return e.shown.handle == handle; });
    if (it == entries_.end()) return;
    if (it->view) world_.destroy(*it->view);
    entries_.erase(it);
}

SdkAdOverlay::Entry* SdkAdOverlay::newest() { return entries_.empty() ? nullptr : &entries_.back(); }

SdkAdOverlay::Entry* SdkAdOverlay::find(int handle) {
    for (Entry& e : entries_)
        if (e.shown.handle == handle) return &e;
    return nullptr;
}

void SdkAdOverlay::closeEntry(int handle, bool skipped) {
    Entry* e = find(handle);
    if (!e) return;
    // Copied because hide destroys the entry. Hiding first means the handlers see the ad already
    // gone and can show another.
    Callbacks callbacks = e->callbacks;
    hide(handle);
    // A skipped video gets both calls, onSkipped and then onClosed.
    if (skipped && callbacks.onSkipped) callbacks.onSkipped();
    if (callbacks.onClosed) callbacks.onClosed();
}

// Grants the reward at once but leaves the video on screen, to be closed separately. An empty
// result means success; otherwise it is the reason nothing happened.
std::string SdkAdOverlay::finish() {
    Entry* e = newest();
    if (!e) return "no ad on screen";
    if (e->shown.format != "rewarded") return "the newest ad is a " + e->shown.format + ", not a rewarded video";
    if (e->shown.rewarded) return "the rewarded video on screen has already ended";
    // Filled here because beginFrame no longer touches the bar once the reward is marked.
    if (e->progress) e->progress->getComponent<ui::RectTransform>()->sizeDelta.x = kBarWidth;
    markRewarded(*e);
    return {};
}

std::string SdkAdOverlay::skip() {
    Entry* e = newest();
    if (!e) return "no ad on screen";
    if (e->shown.format != "rewarded") return "the newest ad is a " + e->shown.format + ", not a rewarded video";
    if (e->shown.rewarded) return "the rewarded video on screen has already ended; close it";
    closeEntry(e->shown.handle, true);
    return {};
}

std::string SdkAdOverlay::close() {
    Entry* e = newest();
    if (!e) return "no ad on screen";
    // Same rule as the button: closing a rewarded video before its reward counts as a skip.
    // Banners and interstitials simply close.
    closeEntry(e->shown.handle, e->shown.format == "rewarded" && !e->shown.rewarded);
    return {};
}

}  // namespace hoyo
