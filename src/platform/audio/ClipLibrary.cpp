#include "platform/audio/ClipLibrary.h"

#include <algorithm>
#include <optional>

#include "platform/audio/ClipSynth.h"
#include "platform/engine/Log.h"

namespace hoyo {
namespace {

using Wave = ClipSynth::Wave;
using Note = ClipSynth::Note;
using Noise = ClipSynth::Noise;
using Envelope = ClipSynth::Envelope;

// A putter on the ball: a woody knock with a short click of air.
AudioClip hit(const std::string& name, double frequency, double ring, double peak) {
    ClipSynth s(ring * 5.0 + 0.05, 1);
    s.add(Note{0.0, ring * 5.0, frequency, 1.0, Envelope{0.001, ring, 0.02}, Wave::Sine, 0.0, 0.9});
    s.add(Note{0.0, ring * 3.0, frequency * 2.3, 0.35, Envelope{0.001, ring * 0.5, 0.02}, Wave::Sine});
    s.add(Noise{0.0, 0.03, 0.5, Envelope{0.0005, 0.006, 0.01}, 0.6, 0.2});
    return s.build(name, peak);
}

AudioClip click() {
    ClipSynth s(0.06, 1);
    s.add(Note{0.0, 0.05, 1800.0, 1.0, Envelope{0.001, 0.012, 0.01}, Wave::Sine});
    s.add(Noise{0.0, 0.015, 0.3, Envelope{0.0005, 0.004, 0.005}, 0.5, 0.5});
    return s.build("click", 0.45);
}

// A rising major arpeggio ending on a held bell chord.
AudioClip win() {
    ClipSynth s(1.85, 1);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        double start = i * 0.13;
        double length = i == 3 ? 1.4 : 0.5;
        s.add(Note{start, length, ClipSynth::midi(notes[i]), 1.0, Envelope{0.004, i == 3 ? 0.5 : 0.18, 0.1}, Wave::Chime});
    }
    s.add(Note{0.39, 1.2, ClipSynth::midi(67), 0.4, Envelope{0.02, 0.6, 0.2}, Wave::Soft});
    return s.build("win", 0.7);
}

// Four falling tones, the last one drooping.
AudioClip lose() {
    ClipSynth s(1.7, 1);
    const int notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        double length = i == 3 ? 0.9 : 0.3;
        s.add(Note{i * 0.28, length, ClipSynth::midi(notes[i]), 1.0, Envelope{0.02, 0.6, 0.12}, Wave::Triangle, 0.0,
                   i == 3 ? 0.94 : 1.0});
    }
    return s.build("lose", 0.55);
}

// A burst of darkening noise with a few rising bubbles.
AudioClip splash() {
    ClipSynth s(0.9, 1);
    s.add(Noise{0.0, 0.8, 1.0, Envelope{0.006, 0.18, 0.2}, 0.5, 0.03});
    const double bubbles[][2] = {{0.12, 420.0}, {0.22, 560.0}, {0.34, 480.0}, {0.47, 650.0}};
    for (const auto& b : bubbles)
        s.add(Note{b[0], 0.07, b[1], 0.25, Envelope{0.004, 0.03, 0.02}, Wave::Sine, 0.0, 1.8});
    return s.build("splash", 0.6);
}

AudioClip star(int index) {
    const int notes[] = {81, 85, 88};  // A5, C#6, E6: each star a step up
    ClipSynth s(0.8, 1);
    double f = ClipSynth::midi(notes[index - 1]);
    s.add(Note{0.0, 0.75, f, 1.0, Envelope{0.002, 0.22, 0.1}, Wave::Chime});
    s.add(Note{0.0, 0.5, f * 2.0, 0.2, Envelope{0.002, 0.1, 0.1}, Wave::Sine});
    return s.build(str("star", index), 0.55);
}

// A dull bump against a rubber border.
AudioClip border() {
    ClipSynth s(0.2, 1);
    s.add(Note{0.0, 0.18, 170.0, 1.0, Envelope{0.002, 0.04, 0.03}, Wave::Soft, 0.0, 0.7});
    s.add(Noise{0.0, 0.05, 0.4, Envelope{0.001, 0.01, 0.02}, 0.15, 0.05});
    return s.build("border", 0.5);
}

// Four calm bars at 96 beats a minute (C, Am, F, G): soft pads, a bass on beats one and
// three, and a plucked arpeggio. Rendered circularly, so the tails of the last bar ring on
// into the first and the loop has no seam.
AudioClip music() {
    constexpr double beat = 60.0 / 96.0;
    constexpr double bar = 4.0 * beat;
    const int chords[4][4] = {{48, 60, 64, 67}, {45, 57, 60, 64}, {41, 53, 57, 60}, {43, 55, 59, 62}};
    const int arpeggio[8] = {1, 2, 3, 2, 1, 2, 3, 2};
    ClipSynth s(4.0 * bar, 2, true);
    for (int b = 0; b < 4; ++b) {
        double at = b * bar;
        const int* chord = chords[b];
        for (int k = 1; k < 4; ++k)
            s.add(Note{at, bar + 0.6, ClipSynth::midi(chord[k]), 0.16, Envelope{0.45, 0.0, 0.8}, Wave::Soft,
                       (k - 2) * 0.35});
        for (int half = 0; half < 2; ++half)
            s.add(Note{at + half * 2.0 * beat, 2.0 * beat + 0.3, ClipSynth::midi(chord[0]), 0.3,
                       Envelope{0.02, 0.9, 0.3}, Wave::Soft});
        for (int e = 0; e < 8; ++e)
            s.add(Note{at + e * beat / 2.0, 0.7, ClipSynth::midi(chord[arpeggio[e]] + 12), 0.1,
                       Envelope{0.004, 0.22, 0.15}, Wave::Chime, e % 2 == 0 ? -0.4 : 0.4});
    }
    return s.build("music", 0.35);
}

// Whether a clip made now would be heard, waiting for the device's answer when asked to;
// until the answer is known it would be.
bool audibleNow(bool audible, const std::shared_future<bool>& heard, bool wait = false) {
    if (!audible || !heard.valid()) return audible;
    if (!wait && heard.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return true;
    try {
        return heard.get();
    } catch (const std::future_error&) {
        return false;  // the probe ended without an answer: nothing opened
    }
}

}  // namespace

ClipLibrary ClipLibrary::synthesised(bool audible) {
    ClipLibrary library;
    library.audible_ = audible;
    library.addRecipe("hit_soft", [] { return hit("hit_soft", 820.0, 0.025, 0.55); });
    library.addRecipe("hit_hard", [] { return hit("hit_hard", 640.0, 0.045, 0.85); });
    library.addRecipe("click", click);
    library.addRecipe("win", win);
    library.addRecipe("lose", lose);
    library.addRecipe("splash", splash);
    for (int i = 1; i <= 3; ++i) library.addRecipe("star" + std::to_string(i), [i] { return star(i); });
    library.addRecipe("border", border);
    library.addRecipe("music", music);
    return library;
}

void ClipLibrary::add(std::shared_ptr<const AudioClip> clip) {
    if (clip) clips_[clip->name()] = std::move(clip);
}

void ClipLibrary::addRecipe(const std::string& name, std::function<AudioClip()> make) {
    clips_.erase(name);
    recipes_[name] = std::move(make);
}

void ClipLibrary::heardIf(std::shared_future<bool> deviceOpens) { heard_ = std::move(deviceOpens); }

std::shared_ptr<const AudioClip> ClipLibrary::make(const std::function<AudioClip()>& recipe, std::launch when) const {
    const bool known = !audible_ || !heard_.valid() || heard_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    const bool heard = audibleNow(audible_, heard_);
    if (heard && known && when == std::launch::deferred) return std::make_shared<const AudioClip>(recipe());
    // Its length comes from the recipe made silent, which mixes nothing.
    auto shape = [&] {
        ClipSynth::Silence silence;
        return recipe();
    }();
    if (!heard) return std::make_shared<const AudioClip>(std::move(shape));
    auto made = std::async(when, [recipe, audible = audible_, heard = heard_] {
        std::optional<ClipSynth::Silence> silence;
        if (!audibleNow(audible, heard, true)) silence.emplace();
        return std::make_shared<const AudioClip>(recipe());
    });
    return std::make_shared<const AudioClip>(
        AudioClip::later(shape.name(), shape.channels(), shape.sampleRate(), shape.frames(), made.share()));
}

void ClipLibrary::prefetch(const std::string& name) {
    auto recipe = recipes_.find(name);
    if (recipe == recipes_.end() || clips_.count(name)) return;
    clips_[name] = make(recipe->second, std::launch::async);
}

std::shared_ptr<const AudioClip> ClipLibrary::find(const std::string& name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    if (auto recipe = recipes_.find(name); recipe != recipes_.end()) {
        // Asked for before the probe has answered, its samples are made when first read.
        auto clip = make(recipe->second, std::launch::deferred);
        clips_[name] = clip;
        return clip;
    }
    Log::error(str("audio: there is no clip named \"", name, "\""));
    return nullptr;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, recipe] : recipes_) out.push_back(name);
    for (const auto& [name, clip] : clips_)
        if (!recipes_.count(name)) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace hoyo
