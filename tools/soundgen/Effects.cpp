// One-shot effects, all under a second: pops and pings for the board, booms and swishes
// for the fight, brass for wins and losses, bells for rewards.
#include "Sounds.h"

#include <cmath>

namespace soundgen {
namespace {

// A 2 ms attack and no sustain: the sound is struck and then only dies away. Give the tone a
// length of at least its decay, or the fade is cut short.
Envelope hit(double decay, double release = 0.02) {
    return {0.002, decay, 0, release};
}

// A struck metal or glass note: the fundamental plus two bell-like partials.
void ping(Buffer& b, double at, double hz, double decay, float gain) {
    // Each higher partial is quieter and fades sooner, so the note starts bright and ends plain. A
    // decay of 0.12 gives lengths of 0.36, 0.24 and 0.12 s. The ratios 2.76 and 5.4 are not whole
    // numbers, which is what makes it sound like metal and not like a string.
    addTone(b, at, {.freq = hz, .length = decay * 3, .env = hit(decay), .gain = gain});
    addTone(b, at, {.freq = hz * 2.76, .length = decay * 2, .env = hit(decay * 0.5), .gain = gain * 0.35f});
    addTone(b, at, {.freq = hz * 5.4, .length = decay, .env = hit(decay * 0.25), .gain = gain * 0.15f});
}

// A water-drop pop that rises as it bursts.
void pop(Buffer& b, double at, double hz, float gain) {
    // Rises by a ratio of 1.6, so 520 Hz ends at 832 Hz.
    addTone(b, at, {.freq = hz, .glideTo = hz * 1.6, .length = 0.07, .env = hit(0.035, 0.01), .gain = gain});
}

// Low thud falling in pitch with a rumble of filtered noise.
void boom(Buffer& b, double at, double length, float gain, uint64_t seed) {
    // Both layers end before the given length: for 0.6 s the tone lasts 0.36 s and the noise 0.42
    // s. Callers choose the buffer with that in mind.
    addTone(
        b, at,
        {.freq = 130, .glideTo = 32, .length = length * 0.6, .env = hit(length * 0.25, 0.05), .gain = gain});
    // The cutoff closes from 900 to 90 Hz while the tone falls, so both layers darken together.
    addNoise(b, at,
             {.length = length * 0.7,
              .env = hit(length * 0.3, 0.06),
              .cutoff = 900,
              .cutoffTo = 90,
              .gain = gain * 1.2f,
              .seed = seed});
}

// Air pushed past the ear: band-passed noise sweeping between two pitches.
void swish(Buffer& b, double at, double length, double fromHz, double toHz, float gain, uint64_t seed) {
    // The envelope scales with the length: a swish of 0.3 s swells for 0.09 s and falls for 0.12
    // s. The slow rise keeps it from sounding like a blow.
    addNoise(b, at,
             {.length = length,
              .env = {length * 0.3, length * 0.4, 0.2, 0.03},
              .filter = Filter::Band,
              .cutoff = fromHz,
              .cutoffTo = toHz,
              .resonance = 2.5,
              .gain = gain,
              .seed = seed});
}

// Each note rings for 0.36 s, so spacings below that make the notes overlap into a chord. Four
// notes 0.08 s apart start at 0, 0.08, 0.16 and 0.24 s.
void bells(Buffer& b, double at, std::initializer_list<double> midis, double spacing, float gain) {
    for (double m : midis) {
        ping(b, at, noteHz(m), 0.12, gain);
        at += spacing;
    }
}

// The vibrato waits 0.15 s, so the short notes of a fanfare stay straight and only held ones
// waver.
Tone brassNote(double midi, double length, float gain) {
    return {.freq = noteHz(midi),
            .length = length,
            .timbre = &timbre::brass,
            .env = {0.025, 0.3, 0.7, 0.06},
            .gain = gain,
            .vibratoHz = 5,
            .vibratoCents = 10,
            .vibratoDelay = 0.15};
}

// The last step of each recipe here: it takes the buffer over, finishes it at the shared 0.9 and
// hands it back. Add all layers before calling it.
Buffer done(Buffer b) {
    b.finish(0.9f);
    return b;
}

// The pops climb a major chord to the octave, 0.055 s apart, and a ping closes the run at 0.22 s.
// Three in a combo starts at note 72 and eight at note 82.
Buffer comboPop(int n) {
    Buffer b(0.45, false);
    double base = 72 + (n - 3) * 2; // each step of the combo sits higher
    double at = 0;
    for (double step : {0.0, 4.0, 7.0, 12.0}) {
        pop(b, at, noteHz(base + step), 0.5f);
        at += 0.055;
    }
    ping(b, at, noteHz(base + 19), 0.09, 0.25f);
    return done(std::move(b));
}

// Three quick notes lead into the full chord at 0.27 s. The base climbs from note 67 for n = 3 to
// 75 for n = 7. The square tone on top has a gain of 0.04 times n - 2, so 0.04 grows to 0.2; n
// below 3 would leave it silent or negative.
Buffer praise(int n) {
    Buffer b(0.8, false);
    double base = 67 + (n - 3) * 2;
    double at = 0;
    for (double step : {0.0, 4.0, 7.0}) {
        addTone(b, at, brassNote(base + step, 0.09, 0.3f));
        at += 0.09;
    }
    // These four share one start time, so they sound as a chord; each is softer than the lead-in
    // notes because their levels add up.
    for (double step : {0.0, 4.0, 7.0, 12.0})
        addTone(b, at, brassNote(base + step, 0.3, 0.2f));
    // Brighter praise for longer combos.
    addTone(b, at,
            {.freq = noteHz(base + 24),
             .length = 0.3,
             .timbre = &timbre::square,
             .env = hit(0.15),
             .gain = 0.04f * float(n - 2)});
    return done(std::move(b));
}

} // namespace

// Returns the recipes without rendering anything: each entry holds a path and a function that
// builds its buffer when called. A layer with a fixed seed draws the same noise on each build, so
// changing the seed changes the sound.
std::vector<SoundRecipe> effectRecipes() {
    std::vector<SoundRecipe> list = {
        {"music/music_click.mp3", false,
         [] {
             Buffer b(0.09, false);
             // The falling tone gives the click its pitch and the 8 ms noise tick its hard edge.
             // Both start at 0 so they are heard as one.
             addTone(b, 0,
                     {.freq = 1400, .glideTo = 900, .length = 0.03, .env = hit(0.012, 0.008), .gain = 0.6f});
             addNoise(b, 0,
                      {.length = 0.008,
                       .env = hit(0.004, 0.004),
                       .filter = Filter::High,
                       .cutoff = 4000,
                       .gain = 0.3f});
             return done(std::move(b));
         }},
        {"music/music_list.mp3", false,
         [] {
             Buffer b(0.14, false);
             addTone(b, 0,
                     {.freq = 720,
                      .glideTo = 520,
                      .length = 0.04,
                      .timbre = &timbre::flute,
                      .env = hit(0.02),
                      .gain = 0.5f});
             // Starts 10 ms late, so the soft flute note is heard first and the noise follows as a
             // tail.
             addNoise(
                 b, 0.01,
                 {.length = 0.03, .env = hit(0.015), .filter = Filter::Band, .cutoff = 2500, .gain = 0.3f});
             return done(std::move(b));
         }},
        {"music/music_miss.mp3", false,
         [] {
             Buffer b(0.16, false);
             // The same pop as the combo sounds, once and without the climb.
             pop(b, 0, 520, 0.6f);
             return done(std::move(b));
         }},
        {"music/music_cuizi.mp3", false,
         [] {
             Buffer b(0.5, false);
             // Three layers make one impact: a bright burst, ringing metal 5 ms later, and
             // crackling debris from 0.03 s on.
             addNoise(b, 0,
                      {.length = 0.06,
                       .env = hit(0.03),
                       .filter = Filter::High,
                       .cutoff = 3000,
                       .gain = 0.6f,
                       .crackle = 0.3,
                       .seed = 3});
             // The pitches form no simple chord, so together they sound like struck metal and not
             // like a tune.
             for (double hz : {2500.0, 3700.0, 5200.0})
                 ping(b, 0.005, hz, 0.06, 0.18f);
             addNoise(b, 0.03,
                      {.length = 0.25,
                       .env = hit(0.08),
                       .filter = Filter::Band,
                       .cutoff = 6000,
                       .cutoffTo = 2000,
                       .resonance = 1.5,
                       .gain = 0.35f,
                       .crackle = 0.45,
                       .seed = 4});
             return done(std::move(b));
         }},
        {"music/music_pai_miss.mp3", false,
         [] {
             Buffer b(0.55, false);
             // The noise sweeps up while the square tone drops from 1300 to 180 Hz, so the two
             // cross each other.
             swish(b, 0, 0.3, 700, 6000, 0.7f, 5);
             addTone(b, 0.02,
                     {.freq = 1300,
                      .glideTo = 180,
                      .length = 0.25,
                      .timbre = &timbre::square,
                      .env = hit(0.1),
                      .gain = 0.25f});
             return done(std::move(b));
         }},
        {"music/music_bomb_click.mp3", false,
         [] {
             Buffer b(0.65, false);
             // A length of 0.6 s leaves the longer noise layer ending at 0.42 s, well inside the
             // buffer.
             boom(b, 0, 0.6, 0.8f, 6);
             return done(std::move(b));
         }},
        {"music/music_skillRay.mp3", false,
         [] {
             Buffer b(0.4, false);
             addNoise(b, 0,
                      {.length = 0.28,
                       .env = hit(0.1),
                       .filter = Filter::High,
                       .cutoff = 2000,
                       .gain = 0.7f,
                       .crackle = 0.5,
                       .seed = 7});
             // A vibrato of 40 Hz is too fast to follow as a waver and is heard as a rough buzz.
             // It has no delay, so the buzz is there from the first moment.
             addTone(b, 0,
                     {.freq = 95,
                      .glideTo = 60,
                      .length = 0.25,
                      .timbre = &timbre::square,
                      .env = hit(0.09),
                      .gain = 0.35f,
                      .vibratoHz = 40,
                      .vibratoCents = 80,
                      .vibratoDelay = 0});
             return done(std::move(b));
         }},
        {"music/attack_Boxing.mp3", false,
         [] {
             Buffer b(0.26, false);
             // The quick fall from 170 to 55 Hz is the body of the punch; the 40 ms of noise is
             // the slap on its front.
             addTone(b, 0,
                     {.freq = 170, .glideTo = 55, .length = 0.12, .env = hit(0.06, 0.03), .gain = 0.9f});
             addNoise(b, 0, {.length = 0.04, .env = hit(0.02), .cutoff = 1600, .gain = 0.6f, .seed = 8});
             return done(std::move(b));
         }},
        {"music/music_attack_cisha.mp3", false,
         [] {
             Buffer b(0.32, false);
             swish(b, 0, 0.16, 1500, 7000, 0.8f, 9);
             // Starts at 0.12 s, before the 0.16 s swish is over, so the metal rings out of the
             // moving air without a gap.
             ping(b, 0.12, 3300, 0.04, 0.15f);
             return done(std::move(b));
         }},
        {"music/music_skill_1007_daotan.mp3", false,
         [] {
             Buffer b(0.85, false);
             boom(b, 0, 0.7, 0.8f, 10);
             // Crackling noise begins 0.05 s after the blast and outlasts it, ending at 0.55 s
             // against 0.49 s for the boom's noise.
             addNoise(b, 0.05,
                      {.length = 0.5,
                       .env = hit(0.2, 0.06),
                       .cutoff = 1800,
                       .cutoffTo = 300,
                       .gain = 0.35f,
                       .crackle = 0.4,
                       .seed = 11});
             return done(std::move(b));
         }},
        {"music/music_1004_feng.mp3", false,
         [] {
             Buffer b(0.9, false);
             // The attack takes 0.25 s of the 0.6 s, so this swells as a gust and has no strike.
             // The band climbs two octaves, from 350 to 1400 Hz.
             addNoise(b, 0,
                      {.length = 0.6,
                       .env = {0.25, 0.5, 0.5, 0.05},
                       .filter = Filter::Band,
                       .cutoff = 350,
                       .cutoffTo = 1400,
                       .resonance = 3,
                       .gain = 0.8f,
                       .seed = 12});
             return done(std::move(b));
         }},
        {"music/skill_1005_shen.mp3", false,
         [] {
             Buffer b(0.85, false);
             // A major chord up to its octave. The noise under it has a fifth of the bells' gain
             // and only adds air.
             bells(b, 0, {84, 88, 91, 96}, 0.08, 0.4f);
             addNoise(b, 0,
                      {.length = 0.5,
                       .env = {0.2, 0.3, 0.3, 0.05},
                       .filter = Filter::High,
                       .cutoff = 7000,
                       .gain = 0.08f,
                       .seed = 13});
             return done(std::move(b));
         }},
        {"music/music_skill_1007_fire.mp3", false,
         [] {
             Buffer b(0.8, false);
             // The cutoff opens from 600 to 2600 Hz, the reverse of a boom, so the fire flares up
             // instead of dying down.
             addNoise(b, 0,
                      {.length = 0.55,
                       .env = {0.08, 0.3, 0.4, 0.05},
                       .cutoff = 600,
                       .cutoffTo = 2600,
                       .gain = 0.8f,
                       .crackle = 0.35,
                       .seed = 14});
             // A low tone just under the noise gives it weight; its slower attack avoids a thump
             // at the start.
             addTone(b, 0,
                     {.freq = 70, .glideTo = 50, .length = 0.5, .env = {0.05, 0.3, 0.3, 0.05}, .gain = 0.3f});
             return done(std::move(b));
         }},
        {"music/music_1008_yanwei.mp3", false,
         [] {
             Buffer b(0.55, false);
             // No tone and a cutoff closing from 900 to 300 Hz keep this a dull puff.
             addNoise(b, 0,
                      {.length = 0.35,
                       .env = {0.05, 0.15, 0.2, 0.04},
                       .cutoff = 900,
                       .cutoffTo = 300,
                       .gain = 0.8f,
                       .seed = 15});
             return done(std::move(b));
         }},
        {"music/music_skill_1009_bisha.mp3", false,
         [] {
             Buffer b(0.75, false);
             swish(b, 0, 0.14, 1000, 8000, 0.7f, 16);
             // The blow lands at 0.12 s, 20 ms before the swish ends, and the ping starts with it
             // so both read as one hit.
             boom(b, 0.12, 0.5, 0.7f, 17);
             ping(b, 0.12, 3000, 0.07, 0.2f);
             return done(std::move(b));
         }},
        {"music/skill_1016_jiguang.mp3", false,
         [] {
             Buffer b(0.5, false);
             Tone beam{.freq = 2200,
                       .glideTo = 500,
                       .length = 0.35,
                       .timbre = &timbre::square,
                       .env = {0.005, 0.3, 0.6, 0.03},
                       .gain = 0.4f,
                       .vibratoHz = 30,
                       .vibratoCents = 60,
                       .vibratoDelay = 0};
             addTone(b, 0, beam);
             // The second layer reuses the beam an octave up, 4400 falling to 1000 Hz, as a sine
             // at half the gain. Envelope and vibrato stay shared, so the layers move as one. The
             // first layer must be added before these changes.
             beam.freq *= 2, beam.glideTo *= 2, beam.timbre = &timbre::sine, beam.gain = 0.2f;
             addTone(b, 0, beam);
             return done(std::move(b));
         }},
        {"music/music_skill_1001.mp3", false,
         [] {
             Buffer b(0.5, false);
             swish(b, 0, 0.12, 2000, 6000, 0.6f, 18);
             // The two pings are about a fifth apart and start 20 ms from each other, so they
             // shimmer and do not fuse into one note.
             ping(b, 0.08, 2637, 0.1, 0.3f);
             ping(b, 0.1, 3951, 0.08, 0.2f);
             return done(std::move(b));
         }},
        {"music/music_skill_1002_2.mp3", false,
         [] {
             Buffer b(0.8, false);
             addNoise(b, 0,
                      {.length = 0.4,
                       .env = hit(0.15, 0.05),
                       .cutoff = 3000,
                       .cutoffTo = 400,
                       .gain = 0.8f,
                       .seed = 19});
             // A generator with a fixed seed scatters the pops irregularly but alike on each
             // build. A draw of 0.5 for both time and pitch would put a pop at 0.325 s and 700 Hz.
             Rng rng(20);
             for (int i = 0; i < 6; ++i)
                 pop(b, 0.1 + rng.uniform() * 0.45, 400 + rng.uniform() * 600, 0.25f);
             return done(std::move(b));
         }},
        {"music/music_skill_1002.mp3", false,
         [] {
             Buffer b(0.3, false);
             addNoise(b, 0,
                      {.length = 0.06,
                       .env = hit(0.03),
                       .filter = Filter::Band,
                       .cutoff = 1800,
                       .gain = 0.8f,
                       .seed = 21});
             // Falls from 900 to 300 Hz under the short burst and outlasts it by 0.04 s.
             addTone(b, 0, {.freq = 900, .glideTo = 300, .length = 0.1, .env = hit(0.05), .gain = 0.4f});
             return done(std::move(b));
         }},
        {"music/music_1003_niaojiao.mp3", false,
         [] {
             Buffer b(0.6, false);
             // Three chirps at 0, 0.14 and 0.28 s, each followed by a pause as long as itself.
             // They start at 2500, 2700 and 2900 Hz but all aim for 3800, so each glide is
             // narrower than the last.
             for (int i = 0; i < 3; ++i)
                 addTone(b, i * 0.14,
                         {.freq = 2500 + i * 200.0,
                          .glideTo = 3800,
                          .length = 0.07,
                          .env = {0.005, 0.05, 0.5, 0.015},
                          .gain = 0.5f,
                          .vibratoHz = 25,
                          .vibratoCents = 50,
                          .vibratoDelay = 0});
             return done(std::move(b));
         }},
        {"music/music_1004_ray.mp3", false,
         [] {
             Buffer b(0.7, false);
             // The square tone and the fiddle an octave above it have the same envelope and
             // vibrato. Change these in both, or the ray splits into two wavering voices.
             addTone(b, 0,
                     {.freq = 110,
                      .length = 0.5,
                      .timbre = &timbre::square,
                      .env = {0.01, 0.3, 0.6, 0.05},
                      .gain = 0.4f,
                      .vibratoHz = 18,
                      .vibratoCents = 120,
                      .vibratoDelay = 0});
             addTone(b, 0,
                     {.freq = 220,
                      .length = 0.5,
                      .timbre = &timbre::fiddle,
                      .env = {0.01, 0.3, 0.6, 0.05},
                      .gain = 0.25f,
                      .vibratoHz = 18,
                      .vibratoCents = 120,
                      .vibratoDelay = 0});
             addNoise(b, 0,
                      {.length = 0.5,
                       .env = {0.01, 0.3, 0.5, 0.05},
                       .filter = Filter::High,
                       .cutoff = 3500,
                       .gain = 0.25f,
                       .crackle = 0.6,
                       .seed = 22});
             return done(std::move(b));
         }},
        {"music/music_1008_bomb.mp3", false,
         [] {
             Buffer b(0.95, false);
             boom(b, 0, 0.85, 0.9f, 23);
             // The debris starts 0.04 s in and its cutoff closes from 2500 to 200 Hz, so the blast
             // loses its brightness as it fades.
             addNoise(b, 0.04,
                      {.length = 0.6,
                       .env = hit(0.25, 0.05),
                       .cutoff = 2500,
                       .cutoffTo = 200,
                       .gain = 0.4f,
                       .crackle = 0.5,
                       .seed = 24});
             return done(std::move(b));
         }},
        {"music/music_baozou_zhunbei.mp3", false,
         [] {
             Buffer b(0.95, false);
             // A brass glide over two octaves, 110 to 440 Hz, that lasts as long as the drum roll
             // below.
             addTone(b, 0,
                     {.freq = 110,
                      .glideTo = 440,
                      .length = 0.8,
                      .timbre = &timbre::brass,
                      .env = {0.1, 0.5, 0.8, 0.04},
                      .gain = 0.4f});
             // A drum roll that speeds up into the strike.
             double at = 0, gap = 0.12;
             while (at < 0.8) {
                 addTone(b, at, {.freq = 110, .glideTo = 55, .length = 0.06, .env = hit(0.03), .gain = 0.4f});
                 at += gap;
                 // Strokes fall at 0, 0.12, 0.222 and about 0.309 s. The floor of 0.035 is needed
                 // for the loop to end properly: gaps that shrink by 0.85 for ever add up to just
                 // 0.12 / 0.15 = 0.8 s, the very limit being waited for.
                 gap = std::max(0.035, gap * 0.85);
             }
             return done(std::move(b));
         }},
        {"music/music_baozou_start.mp3", false,
         [] {
             Buffer b(0.85, false);
             boom(b, 0, 0.5, 0.7f, 25);
             // Root, fifth, octave and the fifth above it: with no third the chord is stark,
             // neither major nor minor. It enters 10 ms after the boom.
             for (double m : {45.0, 52.0, 57.0, 64.0})
                 addTone(b, 0.01, brassNote(m, 0.45, 0.2f));
             return done(std::move(b));
         }},
        {"music/music_win.mp3", false,
         [] {
             Buffer b(0.98, false);
             double at = 0;
             // Three rising notes of 0.11 s, 0.12 s apart, leave the time at 0.36 s for the chord
             // and the ping that crowns it.
             for (double m : {67.0, 72.0, 76.0}) {
                 addTone(b, at, brassNote(m, 0.11, 0.35f));
                 at += 0.12;
             }
             for (double m : {72.0, 76.0, 79.0, 84.0})
                 addTone(b, at, brassNote(m, 0.4, 0.22f));
             ping(b, at, noteHz(96), 0.12, 0.15f);
             return done(std::move(b));
         }},
        {"music/music_loss.mp3", false,
         [] {
             Buffer b(0.98, false);
             double at = 0;
             // Each note is a semitone below the one before. They take 0.54 s in all, and the held
             // last note continues the descent.
             for (double m : {55.0, 54.0, 53.0}) {
                 addTone(b, at, brassNote(m, 0.15, 0.4f));
                 at += 0.18;
             }
             Tone last = brassNote(52, 0.32, 0.4f);
             // Replaces the gentle default vibrato with a wide one of 40 cents starting after 0.05
             // s, so the final note sags and wobbles.
             last.vibratoHz = 6, last.vibratoCents = 40, last.vibratoDelay = 0.05;
             addTone(b, at, last);
             return done(std::move(b));
         }},
        {"music/music_star_drop.mp3", false,
         [] {
             Buffer b(0.4, false);
             // The second ping is a fifth higher, softer and shorter, and reads as a sparkle on
             // the first.
             ping(b, 0, noteHz(96), 0.1, 0.6f);
             ping(b, 0.04, noteHz(103), 0.08, 0.3f);
             return done(std::move(b));
         }},
        {"music/music_huanhu.mp3", false,
         [] {
             Buffer b(0.95, false);
             // A crowd: voices are noise shaped by vowel formants, each swelling on its own.
             uint64_t seed = 26;
             // Three formants at three offsets make nine layers. Each takes its own seed, 26 to
             // 34, since layers with equal noise would blend into one voice. The offset also
             // detunes the band: 700 Hz becomes 742 and 791.
             for (double formant : {700.0, 1150.0, 2500.0})
                 for (double offset : {0.0, 0.06, 0.13})
                     addNoise(b, offset,
                              {.length = 0.6,
                               .env = {0.12, 0.4, 0.6, 0.06},
                               .filter = Filter::Band,
                               .cutoff = formant * (1 + offset),
                               .resonance = 4,
                               .gain = 0.3f,
                               .seed = seed++});
             addTone(b, 0.15,
                     {.freq = 1600,
                      .glideTo = 2400,
                      .length = 0.25,
                      .env = {0.02, 0.2, 0.6, 0.04},
                      .gain = 0.15f});
             return done(std::move(b));
         }},
        {"music/music_hengfu.mp3", false,
         [] {
             Buffer b(0.7, false);
             swish(b, 0, 0.25, 500, 3000, 0.6f, 27);
             // Sounds during the last 0.05 s of the swish, as if the banner had come to rest.
             ping(b, 0.2, 1760, 0.12, 0.35f);
             return done(std::move(b));
         }},
        {"music/music_buy.mp3", false,
         [] {
             Buffer b(0.5, false);
             // The first ping is kept very short so that the second, a fourth higher and with four
             // times the decay, is the one left ringing.
             ping(b, 0, 988, 0.03, 0.5f);
             ping(b, 0.07, 1319, 0.12, 0.55f);
             return done(std::move(b));
         }},
        {"music/music_zhaomu.mp3", false,
         [] {
             Buffer b(0.9, false);
             // A major chord over five notes, the last starting at 0.28 s. The noise swells slowly
             // from 0.1 s and stays far below the bells.
             bells(b, 0, {72, 76, 79, 84, 88}, 0.07, 0.35f);
             addNoise(b, 0.1,
                      {.length = 0.5,
                       .env = {0.15, 0.3, 0.3, 0.05},
                       .filter = Filter::High,
                       .cutoff = 6500,
                       .gain = 0.1f,
                       .seed = 28});
             return done(std::move(b));
         }},
        {"music/music_jinhua.mp3", false,
         [] {
             Buffer b(0.95, false);
             addTone(b, 0,
                     {.freq = 400,
                      .glideTo = 1600,
                      .length = 0.4,
                      .timbre = &timbre::flute,
                      .env = {0.02, 0.4, 0.8, 0.03},
                      .gain = 0.4f});
             // These begin exactly when the 0.4 s flute glide ends, so the chord arrives as the
             // goal of the rise. Move both times together.
             for (double m : {84.0, 88.0, 91.0})
                 ping(b, 0.4, noteHz(m), 0.14, 0.3f);
             return done(std::move(b));
         }},
    };
    // n is captured by value because the function runs after the loop has ended, when a reference
    // to n would be dangling.
    for (int n = 3; n <= 8; ++n)
        list.push_back(
            {"music/music_miss_" + std::to_string(n) + ".mp3", false, [n] { return comboPop(n); }});
    // Praise covers 3 to 7 only, one step fewer than the combo pops.
    for (int n = 3; n <= 7; ++n)
        list.push_back({"music/music_good_" + std::to_string(n) + ".mp3", false, [n] { return praise(n); }});
    return list;
}

} // namespace soundgen
