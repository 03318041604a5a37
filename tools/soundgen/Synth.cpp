/*
 * Synthesises tones and filtered noise by adding samples into a shared buffer, so sounds overlap
 * freely. A looping buffer wraps whatever runs past its end back to the start, while a one-shot
 * drops it. Add the sounds first, then any echo, and call finish() last, because it sets the level
 * from what is there. Waveform tables are cached for the whole program behind a mutex.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace soundgen {

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr int kTableSize = 4096;

// One cycle of a timbre, built once per timbre; reading it costs one look-up per sample.
const std::vector<float>& cycleOf(const Timbre& timbre) {
    // Keyed by address, so a timbre must stay alive and unchanged once used. Map entries do not
    // move on insertion, so the returned reference stays valid after the lock is released.
    static std::map<const Timbre*, std::vector<float>> tables;
    static std::mutex guard;
    std::lock_guard lock(guard);
    auto [it, fresh] = tables.try_emplace(&timbre);
    if (fresh) {
        std::vector<float>& table = it->second;
        // The extra entry repeats the start of the cycle, so readCycle can interpolate after the
        // last point without a wrap test.
        table.assign(kTableSize + 1, 0.f);
        float sum = 0;
        for (float h : timbre)
            sum += std::fabs(h);
        for (int i = 0; i <= kTableSize; ++i) {
            double v = 0;
            for (size_t k = 0; k < timbre.size(); ++k)
                v += timbre[k] * std::sin(kTwoPi * double(k + 1) * i / kTableSize);
            // Dividing by the sum of the strengths keeps the wave within -1 to 1.
            table[size_t(i)] = float(v / sum);
        }
    }
    return it->second;
}

// Phase must be in [0, 1); 0.25 reads entry 1024.
float readCycle(const std::vector<float>& table, double phase) {
    double pos = phase * kTableSize;
    int i = int(pos);
    float frac = float(pos - i);
    return table[size_t(i)] + (table[size_t(i) + 1] - table[size_t(i)]) * frac;
}
} // namespace

Buffer::Buffer(double seconds, bool loops_) : Buffer(long(std::lround(seconds * kRate)), loops_) {}
// At least one frame, so that add() never takes a remainder by zero.
Buffer::Buffer(long frames, bool loops_) : samples(size_t(std::max(frames, 1L)), 0.f), loops(loops_) {}

void Buffer::add(long frame, float value) {
    long n = frames();
    if (loops)
        frame = ((frame % n) + n) % n;
    else if (frame < 0 || frame >= n)
        return;
    samples[size_t(frame)] += value;
}

void Buffer::finish(float peak) {
    float loudest = 0;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0)
        for (float& s : samples)
            s *= peak / loudest;
    // A fade would leave an audible dip at the seam of a loop.
    if (loops) return;
    // About 4 ms, or 176 frames, against clicks at either end; very short sounds fade over a
    // quarter of their length.
    long fade = std::min(frames() / 4, long(kRate * 0.004));
    for (long i = 0; i < fade; ++i) {
        float g = float(i) / float(fade);
        samples[size_t(i)] *= g;
        samples[size_t(frames() - 1 - i)] *= g;
    }
}

uint64_t Rng::next() {
    // xorshift64*
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return m_state * 0x2545F4914F6CDD1Dull;
}

double Rng::uniform() {
    // The top 53 bits fill a double exactly, giving a value from 0 up to but not including 1.
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Envelope::at(double t, double length) const {
    if (t < 0) return 0;
    double level = t < attack ? t / attack : sustain + (1 - sustain) * std::exp(-(t - attack) / decay);
    // Release scales the level reached so far, so a note ending during its attack or decay does
    // not jump.
    if (t > length) level *= std::exp(-(t - length) / release);
    return level;
}

namespace timbre {
const Timbre sine = {1};
const Timbre accordion = {1, 0.7f, 0.55f, 0.4f, 0.32f, 0.22f, 0.15f, 0.1f, 0.06f};
const Timbre fiddle = {1, 0.5f, 0.38f, 0.25f, 0.2f, 0.16f, 0.12f, 0.1f, 0.07f, 0.05f, 0.04f};
const Timbre brass = {1, 0.85f, 0.7f, 0.55f, 0.42f, 0.3f, 0.2f, 0.12f};
// Odd harmonics only, at roughly 1/n.
const Timbre square = {1, 0, 0.33f, 0, 0.2f, 0, 0.14f, 0, 0.11f};
const Timbre pluck = {1, 0.45f, 0.25f, 0.12f, 0.06f};
const Timbre flute = {1, 0.25f, 0.08f, 0.03f};
const Timbre organ = {1, 0.5f, 0, 0.25f, 0, 0.12f, 0, 0.06f};
} // namespace timbre

void addTone(Buffer& out, double start, const Tone& tone) {
    const auto& table = cycleOf(*tone.timbre);
    long first = long(std::lround(start * kRate));
    long count = long((tone.length + tone.env.tail()) * kRate);
    // The glide is exponential, so it moves evenly in pitch: from 100 to 48 Hz the midpoint is
    // about 69 Hz.
    double ratio = tone.glideTo > 0 ? std::log(tone.glideTo / tone.freq) : 0;
    double detune = std::pow(2.0, tone.detuneCents / 1200);
    double phase = 0, phase2 = 0.25;
    for (long i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        double f = tone.freq * (ratio != 0 ? std::exp(ratio * std::min(t / tone.length, 1.0)) : 1.0);
        if (tone.vibratoHz > 0 && t > tone.vibratoDelay) {
            // Vibrato swells in over 0.15 s after its delay.
            double depth = std::min((t - tone.vibratoDelay) / 0.15, 1.0) * tone.vibratoCents;
            f *= std::pow(2.0, depth * std::sin(kTwoPi * tone.vibratoHz * t) / 1200);
        }
        float v = readCycle(table, phase);
        if (tone.detuneCents != 0) {
            v = 0.5f * (v + readCycle(table, phase2));
            phase2 += f * detune / kRate;
            phase2 -= std::floor(phase2);
        }
        // Phase is summed sample by sample, so a changing frequency bends the wave without a jump.
        // Dropping the whole part keeps it in readCycle's range.
        phase += f / kRate;
        phase -= std::floor(phase);
        out.add(first + i, float(v * tone.gain * tone.env.at(t, tone.length)));
    }
}

void addNoise(Buffer& out, double start, const Noise& noise) {
    Rng rng(noise.seed);
    long first = long(std::lround(start * kRate));
    long count = long((noise.length + noise.env.tail()) * kRate);
    double ratio = noise.cutoffTo > 0 ? std::log(noise.cutoffTo / noise.cutoff) : 0;
    double damping = 1 / noise.resonance;
    double low = 0, band = 0;
    float gate = 1;
    for (long i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        double fc = noise.cutoff * (ratio != 0 ? std::exp(ratio * std::min(t / noise.length, 1.0)) : 1.0);
        // Chamberlin state-variable filter; stable while fc stays well under a sixth of the rate.
        double f = 2 * std::sin(M_PI * std::min(fc, kRate / 6.5) / kRate);
        double in = rng.noise();
        // The order matters: low uses the previous band, then high uses the new low, and band the
        // new high.
        low += f * band;
        double high = in - low - damping * band;
        band += f * high;
        double v = noise.filter == Filter::Low ? low : noise.filter == Filter::Band ? band : high;
        // Every 64 samples, crackle is the chance of cutting the level to under a fifth.
        if (noise.crackle > 0 && i % 64 == 0)
            gate = rng.uniform() < noise.crackle ? float(rng.uniform()) * 0.2f : 1.f;
        out.add(first + i, float(v * gate * noise.gain * noise.env.at(t, noise.length)));
    }
}

double noteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12);
}

void addEcho(Buffer& out, double delaySeconds, float feedback) {
    long d = long(delaySeconds * kRate), n = out.frames();
    if (d <= 0 || d >= n) return;
    // Around a loop twice: the echo of the end lands on the start, as it would when repeating.
    long passes = out.loops ? 2 : 1;
    // Kept apart from the dry samples while it feeds on itself, so successive echoes fade as 0.2,
    // 0.04 and so on at a feedback of 0.2. The second pass overwrites the first, now with the tail
    // from the end of the loop available.
    std::vector<float> wet(size_t(n), 0.f);
    for (long pass = 0; pass < passes; ++pass)
        for (long i = 0; i < n; ++i) {
            long from = i - d;
            if (from < 0 && !out.loops) continue;
            from = (from + n) % n;
            wet[size_t(i)] = feedback * (out.samples[size_t(from)] + wet[size_t(from)]);
        }
    for (long i = 0; i < n; ++i)
        out.samples[size_t(i)] += wet[size_t(i)];
}

} // namespace soundgen
