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

ClipSynth::ClipSynth(double seconds, int channels, bool circular)
    : channels_(channels),
      circular_(circular),
      frames_(static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate))),
      mix_(frames_ * static_cast<std::size_t>(channels), 0.0) {}

double ClipSynth::midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

double ClipSynth::envelope(const Envelope& e, double t, double duration) {
    if (t < 0.0 || t >= duration) return 0.0;
    double attack = e.attack > 0.0 ? smoothstep(t / e.attack) : 1.0;
    double decay = e.decay > 0.0 ? std::exp(-t / e.decay) : 1.0;
    double release = e.release > 0.0 ? smoothstep((duration - t) / e.release) : 1.0;
    return attack * decay * release;
}

double ClipSynth::wave(Wave w, double phase, double t) {
    switch (w) {
        case Wave::Sine: return std::sin(phase);
        case Wave::Soft: return std::sin(phase) + 0.25 * std::sin(2.0 * phase) + 0.08 * std::sin(3.0 * phase);
        case Wave::Triangle: {
            double x = std::fmod(phase / kTau, 1.0);
            return 4.0 * std::abs(x - 0.5) - 1.0;
        }
        case Wave::Chime: return std::sin(phase) + 0.45 * std::exp(-t / 0.08) * std::sin(2.76 * phase);
    }
    return 0.0;
}

void ClipSynth::mix(std::size_t frame, double value, double pan) {
    if (circular_ && frames_ > 0) frame %= frames_;
    if (frame >= frames_) return;
    std::size_t at = frame * static_cast<std::size_t>(channels_);
    if (channels_ == 1) {
        mix_[at] += value;
        return;
    }
    // Equal-power pan keeps a moved sound as loud as a centred one.
    double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    mix_[at] += value * std::cos(angle) * std::numbers::sqrt2;
    mix_[at + 1] += value * std::sin(angle) * std::numbers::sqrt2;
}

void ClipSynth::add(const Note& n) {
    auto first = static_cast<std::size_t>(std::llround(n.start * kSampleRate));
    auto count = static_cast<std::size_t>(std::llround(n.duration * kSampleRate));
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double frequency = n.frequency * std::pow(n.glide, t / n.duration);
        mix(first + i, n.gain * envelope(n.envelope, t, n.duration) * wave(n.wave, phase, t), n.pan);
        phase += kTau * frequency / kSampleRate;
    }
}

void ClipSynth::add(const Noise& n) {
    auto first = static_cast<std::size_t>(std::llround(n.start * kSampleRate));
    auto count = static_cast<std::size_t>(std::llround(n.duration * kSampleRate));
    double low = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        seed_ = seed_ * 1664525u + 1013904223u;  // a fixed generator: the same sound on every run
        double white = static_cast<double>(seed_ >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        double k = n.brightness + (n.brightnessEnd - n.brightness) * (t / n.duration);
        low += std::clamp(k, 0.001, 1.0) * (white - low);
        mix(first + i, n.gain * envelope(n.envelope, t, n.duration) * low, n.pan);
    }
}

AudioClip ClipSynth::build(std::string name, double peak) const {
    double loudest = 0.0;
    for (double v : mix_) loudest = std::max(loudest, std::abs(v));
    double scale = loudest > 0.0 ? std::clamp(peak, 0.0, 1.0) / loudest : 0.0;
    std::vector<std::int16_t> samples(mix_.size());
    std::transform(mix_.begin(), mix_.end(), samples.begin(),
                   [scale](double v) { return static_cast<std::int16_t>(std::lround(v * scale * 32767.0)); });
    return AudioClip(std::move(name), channels_, kSampleRate, std::move(samples));
}

}  // namespace hoyo
