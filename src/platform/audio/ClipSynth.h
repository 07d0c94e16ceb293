#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hoyo {

// A small additive synthesiser for the game's sounds: notes and filtered noise with
// envelopes, mixed in floating point and scaled to a chosen peak when built, so no clip
// ever clips. A circular synth wraps whatever runs past its end back to its start, which
// makes a loop whose ends meet.
class ClipSynth {
public:
    static constexpr int kSampleRate = 44100;

    // While one lives on this thread, notes and noise are not rendered: clips keep their
    // length and come out silent (headless runs, where only the length matters).
    class Silence {
    public:
        Silence();
        ~Silence();
        Silence(const Silence&) = delete;
        Silence& operator=(const Silence&) = delete;

    private:
        bool previous_;
    };
    static bool silenced();

    enum class Wave {
        Sine,
        Soft,      // sine with a little of the 2nd and 3rd harmonics: warm pads and bass
        Triangle,  // hollow, for the sad tones
        Chime,     // sine with a quickly fading inharmonic partial: bells and stars
    };
    // Attack rises from silence, decay is the time constant of an exponential fall (0: none),
    // release fades to silence at the end of the note. All in seconds.
    struct Envelope {
        double attack = 0.005;
        double decay = 0.0;
        double release = 0.01;
    };
    struct Note {
        double start = 0.0;
        double duration = 0.1;
        double frequency = 440.0;
        double gain = 1.0;
        Envelope envelope;
        Wave wave = Wave::Sine;
        double pan = 0.0;    // -1 left .. 1 right (stereo only)
        double glide = 1.0;  // frequency factor reached at the end of the note
    };
    struct Noise {
        double start = 0.0;
        double duration = 0.1;
        double gain = 1.0;
        Envelope envelope;
        double brightness = 0.5;     // one-pole low-pass coefficient at the start, 0..1
        double brightnessEnd = 0.5;  // and at the end: a falling value darkens the noise
        double pan = 0.0;
    };

    ClipSynth(double seconds, int channels, bool circular = false);

    void add(const Note& note);
    void add(const Noise& noise);
    // Scales the mix so its loudest sample is `peak` of full scale (0..1).
    AudioClip build(std::string name, double peak) const;

    static double midi(int note);  // frequency of a MIDI note number (69 = A4 = 440 Hz)
    static double envelope(const Envelope& e, double t, double duration);

private:
    static constexpr double kChimePartialDecay = 0.08;  // seconds
    static constexpr double kChimePartial = 2.76;       // times the fundamental
    struct Rotor;
    struct Oscillator {
        double sine, cosine, partialSine, phase;
    };
    struct Pan {
        double left = 1.0;
        double right = 1.0;
    };

    void mix(std::size_t frame, double value, const Pan& pan);
    static Pan panGains(double pan);
    static double edges(const Envelope& e, double t, double duration);
    // `partial` is the current level of the chime's inharmonic partial.
    static double wave(Wave wave, const Oscillator& o, double partial);

    int channels_;
    bool circular_;
    bool silent_;  // made under Silence
    std::size_t frames_;
    std::vector<double> mix_;
    std::uint32_t seed_ = 0x2545F491u;
};

}  // namespace hoyo
