/*
 * Computes easing curves as stateless functions of the time share u. Many families define only the
 * ease-in formula and get the other two by mirroring it; sine has its own formula for each, and
 * bounce is built the other way round, from its ease-out.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;
constexpr double kElasticPeriod = 2 * kPi / 3;
constexpr double kElasticInOutPeriod = 2 * kPi / 4.5;

// Mirrors an ease-in curve into the matching ease-out and ease-in-out curves.
double outOf(double (*in)(double), double u) {
  return 1 - in(1 - u);
}
// The first half is the curve at half size, the second the same turned about the middle: quadIn at
// u = 0.75 gives 1 - 0.25 / 2 = 0.875.
double inOutOf(double (*in)(double), double u) {
  return u < 0.5 ? in(2 * u) / 2 : 1 - in(2 - 2 * u) / 2;
}

}  // namespace

double Ease::linear(double u) {
  return u;
}

double Ease::quadIn(double u) {
  return u * u;
}
double Ease::quadOut(double u) {
  return outOf(quadIn, u);
}
double Ease::quadInOut(double u) {
  return inOutOf(quadIn, u);
}

double Ease::cubicIn(double u) {
  return u * u * u;
}
double Ease::cubicOut(double u) {
  return outOf(cubicIn, u);
}
double Ease::cubicInOut(double u) {
  return inOutOf(cubicIn, u);
}

double Ease::quartIn(double u) {
  return u * u * u * u;
}
double Ease::quartOut(double u) {
  return outOf(quartIn, u);
}
double Ease::quartInOut(double u) {
  return inOutOf(quartIn, u);
}

double Ease::quintIn(double u) {
  return u * u * u * u * u;
}
double Ease::quintOut(double u) {
  return outOf(quintIn, u);
}
double Ease::quintInOut(double u) {
  return inOutOf(quintIn, u);
}

double Ease::sineIn(double u) {
  return 1 - std::cos(u * kPi / 2);
}
double Ease::sineOut(double u) {
  return std::sin(u * kPi / 2);
}
double Ease::sineInOut(double u) {
  return (1 - std::cos(kPi * u)) / 2;
}

double Ease::expoIn(double u) {
  // The power alone would give 2^-10, about 0.001, at the start instead of 0.
  return u <= 0 ? 0 : std::pow(2, 10 * u - 10);
}
double Ease::expoOut(double u) {
  return u >= 1 ? 1 : outOf(expoIn, u);
}
double Ease::expoInOut(double u) {
  if (u <= 0) return 0;
  if (u >= 1) return 1;
  return inOutOf(expoIn, u);
}

double Ease::circIn(double u) {
  // The clamp keeps a u slightly above 1 from producing NaN.
  return 1 - std::sqrt(std::max(0.0, 1 - u * u));
}
double Ease::circOut(double u) {
  return outOf(circIn, u);
}
double Ease::circInOut(double u) {
  return inOutOf(circIn, u);
}

double Ease::backIn(double u) {
  // Below zero until u reaches about 0.63 (1.70158 / 2.70158), which is the pull backwards before
  // the move.
  return (kBack + 1) * u * u * u - kBack * u * u;
}
double Ease::backOut(double u) {
  return outOf(backIn, u);
}
double Ease::backInOut(double u) {
  // Has its own cubic, because it uses the larger factor kBackInOut and so cannot mirror backIn.
  auto in = [](double v) { return v * v * ((kBackInOut + 1) * v - kBackInOut); };
  return u < 0.5 ? in(2 * u) / 2 : 1 - in(2 - 2 * u) / 2;
}

double Ease::elasticIn(double u) {
  // The ends are pinned because the formula is slightly off at 0, where it gives about -0.0005.
  if (u <= 0) return 0;
  if (u >= 1) return 1;
  return -std::pow(2, 10 * u - 10) * std::sin((10 * u - 10.75) * kElasticPeriod);
}
double Ease::elasticOut(double u) {
  if (u <= 0) return 0;
  if (u >= 1) return 1;
  return outOf(elasticIn, u);
}
double Ease::elasticInOut(double u) {
  if (u <= 0) return 0;
  if (u >= 1) return 1;
  // Both halves share this sine. At u = 0.5 it is -1, and both branches give 0.5, so they meet
  // without a jump.
  double s = std::sin((20 * u - 11.125) * kElasticInOutPeriod);
  return u < 0.5 ? -std::pow(2, 20 * u - 10) * s / 2 : std::pow(2, 10 - 20 * u) * s / 2 + 1;
}

// Four pieces of one parabola, shifted so that neighbours meet at height 1. The later ones dip to
// 0.75, 0.9375 and 0.984375, so each bounce is smaller than the one before.
double Ease::bounceOut(double u) {
  constexpr double n = 7.5625;
  constexpr double d = 2.75;
  if (u < 1 / d) return n * u * u;
  if (u < 2 / d) {
    u -= 1.5 / d;
    return n * u * u + 0.75;
  }
  if (u < 2.5 / d) {
    u -= 2.25 / d;
    return n * u * u + 0.9375;
  }
  u -= 2.625 / d;
  return n * u * u + 0.984375;
}
double Ease::bounceIn(double u) {
  return 1 - bounceOut(1 - u);
}
double Ease::bounceInOut(double u) {
  return inOutOf(bounceIn, u);
}

}  // namespace platform
