#pragma once
// Building blocks of the game's sounds: a mono buffer, tones from harmonic tables,
// filtered noise and envelopes. Everything is deterministic: the same call gives the
// same samples on every run.
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;

// Mono samples. A looping buffer wraps what runs past its end back to the start, so a
// note ringing over the loop point sounds on at the beginning and the seam is smooth.
struct Buffer {
    std::vector<float> samples;
    bool loops = false;

    Buffer(double seconds, bool loops_);
    Buffer(long frames, bool loops_);
    long frames() const { return long(samples.size()); }
    void add(long frame, float value);
    // Scales so the loudest sample is `peak`; short fades keep one-shots from clicking.
    void finish(float peak);
};

// Small, fast and the same everywhere.
class Rng {
  public:
    explicit Rng(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t next();
    double uniform(); // [0, 1)
    int below(int n) { return int(uniform() * n); }
    float noise() { return float(uniform() * 2 - 1); }

  private:
    uint64_t m_state;
};

// Level over time: attack to 1, exponential fall towards `sustain` with time constant
// `decay`, held until the note ends, then an exponential release.
struct Envelope {
    double attack = 0.005, decay = 0.2, sustain = 1, release = 0.05;
    double at(double t, double length) const;
    // How long after the end of the note anything is still heard.
    double tail() const { return release * 5; }
};

// Relative strengths of harmonics 1, 2, 3, ...
using Timbre = std::vector<float>;
namespace timbre {
extern const Timbre sine, accordion, fiddle, brass, square, pluck, flute, organ;
}

struct Tone {
    double freq = 440;
    double glideTo = 0; // end frequency (exponential glide over the note); 0 keeps the pitch
    double length = 0.2;
    const Timbre* timbre = &timbre::sine;
    Envelope env;
    float gain = 0.5f;
    double vibratoHz = 0, vibratoCents = 0, vibratoDelay = 0.12;
    double detuneCents = 0; // adds a second voice this far above: the beating of reeds
};
void addTone(Buffer& out, double start, const Tone& tone);

enum class Filter { Low, Band, High };
struct Noise {
    double length = 0.2;
    Envelope env;
    Filter filter = Filter::Low;
    double cutoff = 2000, cutoffTo = 0; // Hz; cutoffTo sweeps (exponentially) when set
    double resonance = 0.7;             // 0.5 soft … 4 ringing
    float gain = 0.5f;
    double crackle = 0; // 0 steady; towards 1 the noise breaks into random pops
    uint64_t seed = 1;
};
void addNoise(Buffer& out, double start, const Noise& noise);

// Frequency of a MIDI note number (69 = A 440 Hz).
double noteHz(double midi);

// A soft room: a feedback echo that also wraps in looping buffers.
void addEcho(Buffer& out, double delaySeconds, float feedback);

} // namespace soundgen
