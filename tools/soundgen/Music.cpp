// Looping shanties in 6/8: oom-pa-pa bass and accordion, a fiddle or squeezebox tune
// made up from the chords, and a frame-drum heartbeat. Each loop is whole bars long.
#include "Sounds.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

// Semitones above the tonic for each scale degree; midiOf adds the octaves.
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
// Dorian: minor with a raised sixth, the old sea-song colour.
constexpr int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};

struct Song {
    int key; // MIDI note of the tonic, around the middle of the piano
    bool dorian;
    double eighth;            // seconds per eighth note
    std::vector<int> chords;  // scale degree 0-6 of each bar's chord
    // Number new phrases in order of first appearance (0, then 1, and so on), because render()
    // appends each new tune to the end of its list. Four bars per entry should add up to the size
    // of chords.
    std::vector<int> phrases; // tune phrase (4 bars each) played by each group of 4 bars
    uint64_t seed;
    // playTune compares this address with timbre::fiddle to choose vibrato or detuning, so point
    // it at the shared timbre, not at a copy.
    const Timbre* lead;
    bool busyDrums; // a tap on every eighth, for battles
    float leadGain = 0.3f;
};

struct Note {
    int step;   // scale step above the tonic; 7 is the octave
    int start;  // eighths from the start of the phrase
    int length; // eighths
};

// Renders one song, once: render() moves the buffer out at the end. Tune and drums draw from the
// same m_rng, so adding, dropping or reordering a draw changes everything random that comes after
// it, even with the same seed.
class Arranger {
  public:
    // The eighth is rounded to whole frames first and the loop length is built from it, so the
    // seam falls exactly on a beat. At 0.25 s an eighth is 11025 frames, and 12 bars of 6 make
    // 793800 frames, or 18 s.
    explicit Arranger(const Song& song)
        : m_song(song), m_eighthFrames(std::lround(song.eighth * kRate)),
          m_out(long(song.chords.size()) * 6 * m_eighthFrames, true), m_rng(song.seed) {}

    Buffer render() {
        std::vector<std::vector<Note>> tunes;
        for (size_t group = 0; group < m_song.phrases.size(); ++group) {
            size_t phrase = size_t(m_song.phrases[group]);
            // A phrase is composed over the chords of the group where it first appears; later
            // groups replay those same notes over their own bars.
            if (phrase >= tunes.size()) tunes.push_back(makeTune(int(group) * 4));
            bool repeat =
                std::count(m_song.phrases.begin(), m_song.phrases.begin() + long(group), int(phrase)) > 0;
            // The repeat flag is set when an earlier group had this phrase. With phrases {0, 1, 0}
            // only the third group gets the added harmony.
            playTune(tunes[phrase], int(group) * 4, repeat);
        }
        for (int bar = 0; bar < int(m_song.chords.size()); ++bar) {
            playBass(bar);
            playDrums(bar);
        }
        // The echo must come before finish(), which scales the loudest sample to 0.85; added
        // afterwards it could push the peak above that.
        addEcho(m_out, m_song.eighth * 1.5, 0.2f);
        m_out.finish(0.85f);
        return std::move(m_out);
    }

  private:
    // Counts in rounded frames rather than in m_song.eighth, so that rounding errors do not build
    // up along the loop and beats stay on whole frames.
    double at(int eighths) const { return double(eighths * m_eighthFrames) / kRate; }

    int midiOf(int step) const {
        // Floor rather than plain integer division, so steps below the tonic work: step -3 gives
        // octave -1 and degree 4, which is 5 semitones under the key.
        int octave = int(std::floor(step / 7.0));
        int degree = step - octave * 7;
        return m_song.key + 12 * octave + (m_song.dorian ? kDorian : kMajor)[degree];
    }

    // The tune sits between middle C and the second A above it.
    int leadOctave() const { return m_song.key < 58 ? 12 : 0; }

    // Chord tones of the bar nearest to `from`.
    int nearestChordTone(int bar, int from) {
        int root = m_song.chords[size_t(bar)];
        int best = from, bestDistance = 99;
        // Tries the steps a tune may use, plus a few below the tonic for the closing note and the
        // clamp in makeTune to deal with.
        for (int step = -3; step <= 12; ++step) {
            // Steps above the chord root, brought into 0-6 even when negative: step -1 over root 4
            // gives -5, then 2, the third of the chord. Only root, third and fifth pass.
            int d = ((step - root) % 7 + 7) % 7;
            if (d != 0 && d != 2 && d != 4) continue;
            // Doubling the distance leaves room for a random 0-2 that varies the choice. A tone
            // one step farther can tie with a nearer one but not beat it, and on a tie the lower
            // step, tried first, stays.
            int distance = std::abs(step - from) * 2 + m_rng.below(3);
            if (distance < bestDistance) best = step, bestDistance = distance;
        }
        return best;
    }

    // Walks through four bars from the fifth, drawing a rhythm for each of the first three. Strong
    // beats jump to a chord tone near the previous note, and the notes between them wander by
    // step, so the tune follows the harmony without spelling out chords.
    std::vector<Note> makeTune(int firstBar) {
        // Every pattern adds up to 6 eighths and has a note starting at eighth 3, so both strong
        // beats of the bar get a chord tone. A new pattern must keep both properties, and the draw
        // below must match the number of patterns.
        static const std::vector<std::vector<int>> rhythms = {
            {2, 1, 2, 1}, {3, 1, 1, 1}, {2, 1, 1, 1, 1}, {1, 1, 1, 2, 1}, {2, 1, 3}, {1, 1, 1, 1, 1, 1}};
        std::vector<Note> tune;
        int step = 4;
        for (int b = 0; b < 4; ++b) {
            // Holds on to the last chord if the phrase runs past the end of the song.
            int bar = std::min(firstBar + b, int(m_song.chords.size()) - 1);
            bool last = b == 3;
            const std::vector<int> rhythm = last ? std::vector<int>{3, 3} : rhythms[size_t(m_rng.below(6))];
            int pos = 0;
            for (int length : rhythm) {
                if (pos == 0 || pos == 3) {
                    step = nearestChordTone(bar, step);
                } else {
                    int move = m_rng.below(4) + 1; // 1-2 steps either way
                    // Draws 1 and 2 go up by that much; 3 becomes -1 and 4 becomes -2.
                    step += move <= 2 ? move : 2 - move;
                }
                // Keeps the walk within about an octave and a half of the tonic, since random
                // steps could otherwise drift out of range.
                step = std::clamp(step, 0, 11);
                tune.push_back({step, b * 6 + pos, length});
                pos += length;
            }
        }
        // A phrase comes home on a chord tone of its last bar, long.
        tune.back().step = nearestChordTone(std::min(firstBar + 3, int(m_song.chords.size()) - 1), 7);
        return tune;
    }

    void playTune(const std::vector<Note>& tune, int firstBar, bool repeat) {
        for (const Note& n : tune) {
            int start = firstBar * 6 + n.start;
            Tone t;
            t.freq = noteHz(midiOf(n.step) + leadOctave());
            // Stops a little before the next note so that repeated pitches are heard apart: 3
            // eighths at 0.25 s sound for 0.7125 s, and then the release follows.
            t.length = (n.length - 0.15) * m_song.eighth;
            t.timbre = m_song.lead;
            t.env = {0.02, 0.35, 0.75, 0.06};
            // Notes starting on eighth 0 or 3 of a bar are accented.
            t.gain = m_song.leadGain * (n.start % 3 == 0 ? 1.f : 0.8f);
            if (m_song.lead == &timbre::fiddle) {
                t.vibratoHz = 5.5, t.vibratoCents = 16;
            } else {
                t.detuneCents = 11;
            }
            addTone(m_out, at(start), t);
            // The second time round the squeezebox joins a third below.
            if (repeat) {
                Tone h = t;
                // Two scale steps down, not a fixed number of semitones, so the harmony stays in
                // the key. Step 0 becomes -2, which is 3 semitones below the tonic in major.
                h.freq = noteHz(midiOf(n.step - 2) + leadOctave());
                h.timbre = &timbre::accordion;
                // The copy may carry the fiddle's vibrato, so it is switched off here.
                h.detuneCents = 9, h.vibratoHz = 0;
                h.gain *= 0.45f;
                addTone(m_out, at(start), h);
            }
        }
    }

    // Root on the first beat and fifth on the second, two octaves down, with short chords on the
    // eighths between them.
    void playBass(int bar) {
        int root = m_song.chords[size_t(bar)];
        int first = bar * 6;
        Tone bass;
        bass.timbre = &timbre::pluck;
        bass.env = {0.004, 0.25, 0.25, 0.05};
        bass.gain = 0.42f;
        bass.length = m_song.eighth * 2.4;
        bass.freq = noteHz(midiOf(root) - 24);
        addTone(m_out, at(first), bass);
        bass.freq = noteHz(midiOf(root + 4) - 24);
        addTone(m_out, at(first + 3), bass);

        Tone chord;
        chord.timbre = &timbre::accordion;
        chord.env = {0.01, 0.12, 0.55, 0.04};
        chord.detuneCents = 10;
        chord.gain = 0.075f;
        chord.length = m_song.eighth * 0.7;
        for (int e : {1, 2, 4, 5})
            for (int s : {0, 2, 4}) {
                // Chord notes past step 6 drop an octave, which keeps the accompaniment within one
                // octave whatever the root. Root 4 gives 4, 6 and 8, and the 8 sounds as 1.
                chord.freq = noteHz(midiOf(root + s) - (root + s > 6 ? 12 : 0));
                addTone(m_out, at(first + e), chord);
            }
    }

    void playDrums(int bar) {
        int first = bar * 6;
        for (int e : {0, 3}) {
            Tone thump;
            // The pitch falls from 100 to 48 Hz during the hit, which gives the skin its thud; the
            // noise burst below adds the stroke.
            thump.freq = 100, thump.glideTo = 48;
            thump.length = 0.16;
            thump.env = {0.002, 0.07, 0, 0.03};
            thump.gain = e == 0 ? 0.6f : 0.45f;
            addTone(m_out, at(first + e), thump);
            addNoise(m_out, at(first + e),
                     {.length = 0.02,
                      .env = {0.001, 0.015, 0, 0.01},
                      .cutoff = 1200,
                      .gain = 0.25f,
                      .seed = m_rng.next()});
        }
        for (int e = 0; e < 6; ++e) {
            // Calm songs tap only on the eighth that leads into each strong beat.
            if (!m_song.busyDrums && e != 2 && e != 5) continue;
            addNoise(m_out, at(first + e),
                     {.length = 0.015,
                      .env = {0.001, 0.012, 0, 0.01},
                      .filter = Filter::High,
                      .cutoff = 5500,
                      .gain = e % 3 == 0 ? 0.12f : 0.08f,
                      .seed = m_rng.next()});
        }
    }

    // Held by reference, so the song must outlive the Arranger; play() ensures this by rendering
    // before it returns.
    const Song& m_song;
    // Must stay declared before m_out, whose length is computed from it during construction.
    long m_eighthFrames;
    Buffer m_out;
    Rng m_rng;
};

Buffer play(const Song& song) {
    return Arranger(song).render();
}

} // namespace

// Nothing is rendered here; each recipe composes its song when called. The fixed seeds make
// repeated calls produce the same music.
std::vector<SoundRecipe> musicRecipes() {
    return {
        {"music/music_login.mp3", true,
         [] {
             return play({.key = 62,
                          .dorian = false,
                          .eighth = 0.25,
                          .chords = {0, 3, 0, 4, 0, 3, 4, 0, 5, 3, 4, 0},
                          .phrases = {0, 1, 0},
                          .seed = 11,
                          .lead = &timbre::accordion,
                          .busyDrums = false});
         }},
        {"music/music_index.mp3", true,
         [] {
             return play({.key = 55,
                          .dorian = false,
                          .eighth = 0.28,
                          .chords = {0, 4, 0, 3, 0, 4, 3, 0, 3, 0, 4, 0},
                          .phrases = {0, 0, 1},
                          .seed = 23,
                          .lead = &timbre::fiddle,
                          .busyDrums = false});
         }},
        {"music/music_fight_1.mp3", true,
         [] {
             return play({.key = 52,
                          .dorian = true,
                          .eighth = 0.2,
                          .chords = {0, 6, 0, 6, 0, 6, 3, 0, 2, 6, 3, 0, 2, 6, 3, 0},
                          .phrases = {0, 0, 1, 1},
                          .seed = 37,
                          .lead = &timbre::fiddle,
                          .busyDrums = true});
         }},
        {"music/music_fight_2.mp3", true,
         [] {
             // Phrase 0 opens groups one, two and four, so the second and fourth carry the
             // squeezebox harmony.
             return play({.key = 50,
                          .dorian = true,
                          .eighth = 0.19,
                          .chords = {0, 0, 6, 6, 0, 0, 6, 0, 3, 3, 6, 6, 0, 2, 6, 0},
                          .phrases = {0, 0, 1, 0},
                          .seed = 41,
                          .lead = &timbre::accordion,
                          .busyDrums = true});
         }},
        {"music/music_bg.mp3", true,
         [] {
             return play({.key = 60,
                          .dorian = false,
                          .eighth = 0.25,
                          .chords = {0, 5, 3, 4, 0, 5, 3, 4, 3, 4, 0, 0},
                          .phrases = {0, 1, 0},
                          .seed = 53,
                          .lead = &timbre::fiddle,
                          .busyDrums = false});
         }},
        {"music/music_login_bg.mp3", true,
         [] {
             return play({.key = 53,
                          .dorian = false,
                          .eighth = 0.3,
                          .chords = {0, 3, 4, 0, 0, 3, 4, 0},
                          .phrases = {0, 0},
                          .seed = 67,
                          .lead = &timbre::flute,
                          .busyDrums = false,
                          .leadGain = 0.35f});
         }},
        {"music/music_index_bg.mp3", true,
         [] {
             // Neither phrase returns, so this loop has no added harmony.
             return play({.key = 57,
                          .dorian = false,
                          .eighth = 0.27,
                          .chords = {0, 4, 3, 0, 5, 3, 4, 0},
                          .phrases = {0, 1},
                          .seed = 71,
                          .lead = &timbre::organ,
                          .busyDrums = false});
         }},
    };
}

} // namespace soundgen
