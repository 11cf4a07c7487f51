/*
 * Maps normalised time to progress through a table of curves indexed by EaseType. ease() answers
 * both ends exactly and replaces an unusable period before calling a curve, so the curves need not
 * check for either. They share one signature for the table's sake; only the elastic ones compute
 * with the period.
 */
#include "engine/Ease.h"
#include <cmath>
#include <iterator>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBackOvershoot = 1.70158f;  // 10% overshoot, the usual back curve

float linear(float t, float) { return t; }

float sineIn(float t, float) { return 1 - std::cos(t * kPi / 2); }
float sineOut(float t, float) { return std::sin(t * kPi / 2); }
float sineInOut(float t, float) { return 0.5f * (1 - std::cos(t * kPi)); }

// Dips below 0 before rising: t = 0.5 gives about -0.088, so callers must accept values outside
// 0..1.
float backIn(float t, float) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }
// Equals 1 - backIn(1 - t), so it overshoots above 1 near the end.
float backOut(float t, float) {
    const float u = t - 1;
    return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
}
float backInOut(float t, float) {
    // Each half is drawn at half height, which would shrink the overshoot, so the constant is
    // enlarged.
    const float s = kBackOvershoot * 1.525f;
    const float u = t * 2;
    if (u < 1) return 0.5f * u * u * ((s + 1) * u - s);
    const float v = u - 2;
    return 0.5f * (v * v * ((s + 1) * v + s) + 2);
}

// Decaying sine; `period` is the length of one wobble in normalised time.
float elasticOut(float t, float period) {
    // A quarter-period shift makes the sine -1 at t = 0, so the curve starts at exactly 0. At t =
    // 1 a small remainder is left, which ease() hides by returning 1 itself.
    const float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}
float elasticIn(float t, float period) {
    const float s = period / 4;
    const float u = t - 1;
    return -std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * kPi / period);
}
float elasticInOut(float t, float period) {
    const float s = period / 4;
    const float u = t * 2 - 1;
    // Both halves give 0.5 at u = 0, so the curve has no jump in the middle.
    if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * kPi / period);
    return 0.5f * std::pow(2.0f, -10 * u) * std::sin((u - s) * 2 * kPi / period) + 1;
}

// Four parabolic arcs of falling heights.
float bounceOut(float t, float) {
    // k is w squared, so the first arc reaches 1 at t = 1/w, and the added constants make each
    // later arc start at 1 again. For t = 0.5 the second arc gives 0.015625 + 0.75 = 0.765625.
    constexpr float k = 7.5625f, w = 2.75f;
    if (t < 1 / w) return k * t * t;
    if (t < 2 / w) {
        const float u = t - 1.5f / w;
        return k * u * u + 0.75f;
    }
    if (t < 2.5f / w) {
        const float u = t - 2.25f / w;
        return k * u * u + 0.9375f;
    }
    const float u = t - 2.625f / w;
    return k * u * u + 0.984375f;
}
float bounceIn(float t, float p) { return 1 - bounceOut(1 - t, p); }
float bounceInOut(float t, float p) {
    return t < 0.5f ? 0.5f * bounceIn(t * 2, p) : 0.5f * bounceOut(t * 2 - 1, p) + 0.5f;
}

struct Curve {
    float (*fn)(float, float);
    const char* name;
};

// Indexed by EaseType.
constexpr Curve kCurves[] = {
    {linear, "linear"},
    {sineIn, "sineIn"},       {sineOut, "sineOut"},       {sineInOut, "sineInOut"},
    {backIn, "backIn"},       {backOut, "backOut"},       {backInOut, "backInOut"},
    {elasticIn, "elasticIn"}, {elasticOut, "elasticOut"}, {elasticInOut, "elasticInOut"},
    {bounceIn, "bounceIn"},   {bounceOut, "bounceOut"},   {bounceInOut, "bounceInOut"},
};
// Checks the count only; the rows must be kept in enum order by hand.
static_assert(std::size(kCurves) == size_t(EaseType::BounceInOut) + 1, "one curve per EaseType");

}  // namespace

float ease(EaseType type, float t, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const size_t i = size_t(type);
    // A value outside the enum falls back to linear progress instead of reading past the table.
    if (i >= std::size(kCurves)) return t;
    // The elastic curves divide by the period, so zero must not reach them.
    if (period <= 0) period = 0.3f;
    return kCurves[i].fn(t, period);
}

const char* easeName(EaseType type) {
    const size_t i = size_t(type);
    return i < std::size(kCurves) ? kCurves[i].name : "unknown";
}

}  // namespace eng
