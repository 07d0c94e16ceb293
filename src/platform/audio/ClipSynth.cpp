/*
 * Renders notes and noise sample by sample into a buffer of doubles, then converts that buffer to
 * 16-bit samples. Both add() overloads compute a value per frame and hand it to mix(), which deals
 * with panning, wrapping and the end of the buffer. build() must come last: it scans the whole mix
 * for its loudest value before scaling. A synth made under Silence keeps its frame count but has
 * an empty mix, so nothing may be written to it.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hoyo {
namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

double smoothstep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

}  // namespace

namespace {
// Held per thread, so a worker making a clip silently does not mute one being rendered on another
// thread.
thread_local bool gSilenced = false;
}

// A synth made under Silence has no mix at all: the headless music alone would be 7 MB of
// zeros to add to, scan and convert.
ClipSynth::ClipSynth(double seconds, int channels, bool circular)
    : channels_(channels),
      circular_(circular),
      silent_(gSilenced),
      frames_(static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate))),
      mix_(silent_ ? 0 : frames_ * static_cast<std::size_t>(channels), 0.0) {}

// Twelve notes up doubles the frequency: 81 gives 440 * 2^(12/12) = 880 Hz.
double ClipSynth::midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

double ClipSynth::envelope(const Envelope& e, double t, double duration) {
    if (t < 0.0 || t >= duration) return 0.0;
    double decay = e.decay > 0.0 ? std::exp(-t / e.decay) : 1.0;
    return edges(e, t, duration) * decay;
}

// The attack and release of the envelope, without its decay.
double ClipSynth::edges(const Envelope& e, double t, double duration) {
    // A zero attack or release skips its ramp, which also avoids dividing by zero.
    double attack = e.attack > 0.0 && t < e.attack ? smoothstep(t / e.attack) : 1.0;
    double release = e.release > 0.0 && duration - t < e.release ? smoothstep((duration - t) / e.release) : 1.0;
    return attack * release;
}

void ClipSynth::mix(std::size_t frame, double value, const Pan& pan) {
    // In a circular synth of 1000 frames, frame 1200 is added to frame 200, so a tail sounds over
    // the start.
    if (circular_ && frames_ > 0 && frame >= frames_) frame %= frames_;
    // Without wrapping, whatever runs past the end is cut off.
    if (frame >= frames_) return;
    std::size_t at = frame * static_cast<std::size_t>(channels_);
    if (channels_ == 1) {
        mix_[at] += value;
        return;
    }
    mix_[at] += value * pan.left;
    mix_[at + 1] += value * pan.right;
}

// Equal power: a sound moved to one side is as loud as a centred one.
ClipSynth::Pan ClipSynth::panGains(double pan) {
    // The pan maps to an angle from 0 to a quarter turn. The centre gives both sides cos(45°) *
    // sqrt(2) = 1, and -1 gives left 1.41 and right 0.
    double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    return {std::cos(angle) * std::numbers::sqrt2, std::sin(angle) * std::numbers::sqrt2};
}

// A sine and cosine advanced by rotation instead of calls to sin: a few thousand notes of
// music are synthesised at start-up. Renormalised now and then against rounding drift.
struct ClipSynth::Rotor {
    double c = 1.0, s = 0.0, stepC = 1.0, stepS = 0.0;
    explicit Rotor(double step) : stepC(std::cos(step)), stepS(std::sin(step)) {}
    void advance(std::size_t i) {
        double nc = c * stepC - s * stepS;
        s = s * stepC + c * stepS;
        c = nc;
        // True for the last of each 1024 samples, when the pair is scaled back to length 1.
        if ((i & 1023u) == 1023u) {
            double r = 1.0 / std::sqrt(c * c + s * s);
            c *= r;
            s *= r;
        }
    }
};

// Exponential falls run as per-sample factors, like the rotors.

ClipSynth::Silence::Silence() : previous_(gSilenced) { gSilenced = true; }
// Restoring the earlier value instead of false lets one Silence live inside another.
ClipSynth::Silence::~Silence() { gSilenced = previous_; }
bool ClipSynth::silenced() { return gSilenced; }

void ClipSynth::add(const Note& n) {
    // silent_ must be tested as well as the thread's flag: a synth can outlive the Silence it was
    // made under, and its mix has no elements to add to.
    if (gSilenced || silent_) return;
    auto first = static_cast<std::size_t>(std::llround(n.start * kSampleRate));
    auto count = static_cast<std::size_t>(std::llround(n.duration * kSampleRate));
    if (count == 0) return;
    Pan pan = panGains(n.pan);
    double step = kTau * n.frequency / kSampleRate;
    bool gliding = n.glide != 1.0;
    // Multiplying the step by this factor once per sample reaches the full glide after count
    // samples. With a glide of 0.25 over 2 samples the factor is 0.5.
    double stepGrowth = gliding ? std::pow(n.glide, 1.0 / static_cast<double>(count)) : 1.0;
    // The product of these factors falls to 1/e after decay seconds, without calling exp for each
    // sample.
    double decayFactor = n.envelope.decay > 0.0 ? std::exp(-1.0 / (n.envelope.decay * kSampleRate)) : 1.0;
    double partialFactor = std::exp(-1.0 / (kChimePartialDecay * kSampleRate));
    double decay = 1.0, partial = 1.0, phase = 0.0;
    Rotor fundamental(step), inharmonic(step * kChimePartial);
    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // A rotor turns by a fixed step, so a gliding note takes its sines from the accumulated
        // phase instead.
        Oscillator o = gliding ? Oscillator{std::sin(phase), std::cos(phase), std::sin(kChimePartial * phase), phase}
                               : Oscillator{fundamental.s, fundamental.c, inharmonic.s, phase};
        double value = n.gain * edges(n.envelope, t, n.duration) * decay * wave(n.wave, o, partial);
        mix(first + i, value, pan);
        phase += step;
        step *= stepGrowth;
        decay *= decayFactor;
        partial *= partialFactor;
        fundamental.advance(i);
        inharmonic.advance(i);
    }
}

double ClipSynth::wave(Wave w, const Oscillator& o, double partial) {
    double s = o.sine;
    switch (w) {
        case Wave::Sine: return s;
        // The harmonics come from identities, with no further calls to sin: sin 2x = 2 sin x cos x
        // and sin 3x = 3 sin x - 4 sin³ x.
        case Wave::Soft: return s + 0.25 * (2.0 * s * o.cosine) + 0.08 * (3.0 * s - 4.0 * s * s * s);
        case Wave::Triangle: {
            // x is the position within the cycle: 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
            double x = std::fmod(o.phase / kTau, 1.0);
            return 4.0 * std::abs(x - 0.5) - 1.0;
        }
        case Wave::Chime: return s + 0.45 * partial * o.partialSine;
    }
    return 0.0;
}

void ClipSynth::add(const Noise& n) {
    if (gSilenced || silent_) return;
    auto first = static_cast<std::size_t>(std::llround(n.start * kSampleRate));
    auto count = static_cast<std::size_t>(std::llround(n.duration * kSampleRate));
    Pan pan = panGains(n.pan);
    double low = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // The seed carries on from one noise to the next within a synth, so the order of add()
        // calls affects the sound. Unsigned overflow wraps, as the generator needs.
        seed_ = seed_ * 1664525u + 1013904223u;  // a fixed generator: the same sound on every run
        double white = static_cast<double>(seed_ >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        double k = n.brightness + (n.brightnessEnd - n.brightness) * (t / n.duration);
        // Low-pass step: low moves by the fraction k towards the new white value. At 1 it follows
        // the noise exactly; small values smooth it. The lower clamp keeps it moving.
        low += std::clamp(k, 0.001, 1.0) * (white - low);
        mix(first + i, n.gain * envelope(n.envelope, t, n.duration) * low, pan);
    }
}

AudioClip ClipSynth::build(std::string name, double peak) const {
    if (silent_) return AudioClip::silent(std::move(name), channels_, kSampleRate, frames_);
    double loudest = 0.0;
    for (double v : mix_) loudest = std::max(loudest, std::abs(v));
    // An empty or all-zero mix gets scale 0 instead of a division by zero. Limiting the peak to 1
    // keeps results within ±32767: a loudest value of 2 with peak 0.5 gives scale 0.25 and a top
    // sample of 16384.
    double scale = loudest > 0.0 ? std::clamp(peak, 0.0, 1.0) / loudest : 0.0;
    std::vector<std::int16_t> samples(mix_.size());
    std::transform(mix_.begin(), mix_.end(), samples.begin(),
                   [scale](double v) { return static_cast<std::int16_t>(std::lround(v * scale * 32767.0)); });
    return AudioClip(std::move(name), channels_, kSampleRate, std::move(samples));
}

}  // namespace hoyo
