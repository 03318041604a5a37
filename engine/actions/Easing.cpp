/*
 * Computes eased progress from t alone, keeping no state between calls. The in curves have their
 * slow part at the start, the out curves at the end, and the inOut curves fit both into one run by
 * rescaling each half. Back and elastic curves leave [0, 1] on the way, so users of the result
 * must accept values outside it.
 */
#include "engine/actions/Easing.h"

#include "engine/base/Math.h"

#include <cmath>

namespace engine::easing {

namespace {
constexpr float kBackOvershoot = 1.70158f;
constexpr float kTwoPi = 2 * kPi;
} // namespace

float in(float t, float rate) {
    return std::pow(t, rate);
}
// The inverse of in() at the same rate: with rate 2, t = 0.25 gives 0.5 here and in(0.5) returns
// 0.25.
float out(float t, float rate) {
    return std::pow(t, 1 / rate);
}
float inOut(float t, float rate) {
    t *= 2;
    return t < 1 ? 0.5f * std::pow(t, rate) : 1 - 0.5f * std::pow(2 - t, rate);
}

float sineIn(float t, float) {
    return 1 - std::cos(t * kPi / 2);
}
float sineOut(float t, float) {
    return std::sin(t * kPi / 2);
}
float sineInOut(float t, float) {
    return -0.5f * (std::cos(kPi * t) - 1);
}

float exponentialIn(float t, float) {
    // The power is still 2^-10, about 0.001, at t = 0, so that end needs its own case.
    return t == 0 ? 0 : std::pow(2.f, 10 * (t - 1));
}
float exponentialOut(float t, float) {
    return t == 1 ? 1 : 1 - std::pow(2.f, -10 * t);
}
float exponentialInOut(float t, float) {
    if (t == 0 || t == 1) return t;
    t *= 2;
    return t < 1 ? 0.5f * std::pow(2.f, 10 * (t - 1)) : 0.5f * (2 - std::pow(2.f, -10 * (t - 1)));
}

float backIn(float t, float) {
    // Negative until t reaches about 0.63, with a dip of roughly 0.1 below the start.
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}
float backOut(float t, float) {
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}
float backInOut(float t, float) {
    // The larger factor makes up for the halving below, keeping the dip near 0.1.
    constexpr float s = kBackOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return t * t * ((s + 1) * t - s) / 2;
    t -= 2;
    return t * t * ((s + 1) * t + s) / 2 + 1;
}

float bounceOut(float t, float) {
    // 7.5625 is 2.75 squared, so this arc reaches 1 at t = 1 / 2.75. The later arcs are the same
    // parabola, shifted to touch 1 at both ends; the second bottoms out at 0.75.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float bounceIn(float t, float) {
    return 1 - bounceOut(1 - t);
}
float bounceInOut(float t, float) {
    return t < 0.5f ? (1 - bounceOut(1 - 2 * t)) * 0.5f : bounceOut(2 * t - 1) * 0.5f + 0.5f;
}

float elasticIn(float t, float period) {
    if (t == 0 || t == 1) return t;
    t -= 1;
    // The quarter-period shift makes the sine -1 at the shifted t = 0, so the curve arrives at 1
    // for any non-zero period.
    return -std::pow(2.f, 10 * t) * std::sin((t - period / 4) * kTwoPi / period);
}
float elasticOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    return std::pow(2.f, -10 * t) * std::sin((t - period / 4) * kTwoPi / period) + 1;
}
float elasticInOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    t = t * 2 - 1;
    float swing = std::sin((t - period / 4) * kTwoPi / period);
    return t < 0 ? -0.5f * std::pow(2.f, 10 * t) * swing : std::pow(2.f, -10 * t) * swing * 0.5f + 1;
}

} // namespace engine::easing
