#pragma once
// Easing curves: map linear progress t in [0, 1] to eased progress. Every curve
// gives exactly 0 at t = 0 and exactly 1 at t = 1. Pure functions, any thread.
namespace engine::easing {

float in(float t, float rate);
float out(float t, float rate);
float inOut(float t, float rate);
float sineIn(float t, float = 0);
float sineOut(float t, float = 0);
float sineInOut(float t, float = 0);
float exponentialIn(float t, float = 0);
float exponentialOut(float t, float = 0);
float exponentialInOut(float t, float = 0);
float backIn(float t, float = 0);
float backOut(float t, float = 0);
float backInOut(float t, float = 0);
float bounceIn(float t, float = 0);
float bounceOut(float t, float = 0);
float bounceInOut(float t, float = 0);
// `period` is the length of one swing in units of the action's duration.
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);

} // namespace engine::easing
