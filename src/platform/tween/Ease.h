#pragma once

#include <functional>

namespace platform {

// Maps the share of a tween's time that has passed (0 to 1) to the share of the way covered.
// Back and elastic curves leave 0..1 on the way; every curve starts at 0 and ends at 1.
using EaseFunction = std::function<double(double)>;

// The usual easing curves. "In" starts slowly, "Out" ends slowly, "InOut" does both.
class Ease {
 public:
  Ease() = delete;

  static double linear(double u);

  static double quadIn(double u);
  // The tweening engine's default: 1 - (1 - u)^2.
  static double quadOut(double u);
  static double quadInOut(double u);
  static double cubicIn(double u);
  static double cubicOut(double u);
  static double cubicInOut(double u);
  static double quartIn(double u);
  static double quartOut(double u);
  static double quartInOut(double u);
  static double quintIn(double u);
  // The "strong" ease-out: 1 - (1 - u)^5.
  static double quintOut(double u);
  static double quintInOut(double u);
  static double sineIn(double u);
  static double sineOut(double u);
  static double sineInOut(double u);
  static double expoIn(double u);
  static double expoOut(double u);
  static double expoInOut(double u);
  static double circIn(double u);
  static double circOut(double u);
  static double circInOut(double u);
  // Overshoots by about 10 % (the customary factor 1.70158).
  static double backIn(double u);
  static double backOut(double u);
  static double backInOut(double u);
  static double elasticIn(double u);
  static double elasticOut(double u);
  static double elasticInOut(double u);
  static double bounceIn(double u);
  static double bounceOut(double u);
  static double bounceInOut(double u);
};

}  // namespace platform
