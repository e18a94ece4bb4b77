/*
 * Computes what an additive layer animation adds to one property at a given clock time. The
 * factories basic and keyframe store values in whole strides of componentCount for the property,
 * and offsetAt reads values_ in those same strides, so the two must agree. offsetAt turns clock
 * time into time elapsed since beginTime and maps it through TimingFunction::progress. It then
 * either shrinks the basic delta towards zero or interpolates between keyframes. The curve helpers
 * in the anonymous namespace serve only progress.
 */
#include "platform/ui/LayerAnimation.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

// The count is the stride of values_ in both factories and in offsetAt; a value outside the listed
// enumerators gets 1.
std::size_t componentCount(AnimatableProperty property) {
  switch (property) {
    case AnimatableProperty::position:
      return 2;
    case AnimatableProperty::bounds:
      return 4;
    case AnimatableProperty::transform:
      return 6;
    case AnimatableProperty::backgroundColor:
      return 4;
    case AnimatableProperty::opacity:
    case AnimatableProperty::translationX:
      return 1;
    case AnimatableProperty::transform3D:
      return 5;
  }
  return 1;
}

const char* propertyName(AnimatableProperty property) {
  switch (property) {
    case AnimatableProperty::position:
      return "position";
    case AnimatableProperty::bounds:
      return "bounds";
    case AnimatableProperty::transform:
      return "transform";
    case AnimatableProperty::opacity:
      return "opacity";
    case AnimatableProperty::backgroundColor:
      return "backgroundColor";
    case AnimatableProperty::translationX:
      return "transform.translation.x";
    case AnimatableProperty::transform3D:
      return "transform3D";
  }
  return "?";
}

namespace {

// A cubic Bezier timing curve through (0,0), (x1,y1), (x2,y2), (1,1): solve x(s) = t for s by
// Newton steps with a bisection fallback, then return y(s).
double cubicBezier(double x1, double y1, double x2, double y2, double t) {
  // coord evaluates one coordinate of the curve at parameter s with the end points fixed at 0 and
  // 1, so only the two control values enter; it gives 0 at s = 0 and 1 at s = 1.
  auto coord = [](double p1, double p2, double s) {
    double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
  };
  // The derivative of coord with respect to s, used as the Newton step divisor.
  auto slope = [](double p1, double p2, double s) {
    double u = 1 - s;
    return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
  };
  // The guess s = t is exact when x1 = 1/3 and x2 = 2/3, since x(s) then reduces to s.
  double s = t;
  for (int i = 0; i < 8; ++i) {
    double err = coord(x1, x2, s) - t;
    if (std::fabs(err) < 1e-7) return coord(y1, y2, s);
    double d = slope(x1, x2, s);
    // A nearly flat slope would make the Newton step huge, so bisection takes over; it also takes
    // over after eight steps that do not converge.
    if (std::fabs(d) < 1e-6) break;
    s -= err / d;
  }
  // Bisection relies on x(s) rising from 0 to 1, which holds when x1 and x2 lie in [0, 1], as they
  // do for every curve progress passes; 40 halvings narrow the interval to about 1e-12.
  double lo = 0, hi = 1;
  s = t;
  for (int i = 0; i < 40; ++i) {
    double x = coord(x1, x2, s);
    if (std::fabs(x - t) < 1e-7) break;
    (x < t ? lo : hi) = s;
    s = (lo + hi) / 2;
  }
  return coord(y1, y2, s);
}

// A damped spring from 0 towards 1 that settles within `duration`: the envelope decays to a
// thousandth at the end. `velocity` is the start speed in distances per second.
double springProgress(double damping, double velocity, double t, double duration) {
  double zeta = std::clamp(damping, 0.01, 10.0);
  // omega makes exp(-zeta * omega * duration) equal 1/1000 when zeta is at most 1: zeta 0.5 and
  // duration 0.5 s give omega = ln 1000 / 0.25, about 27.6 per second. Above 1, min caps the
  // divisor at duration.
  double omega = std::log(1000.0) / (std::min(zeta, 1.0) * duration);
  double x0 = -1;  // displacement from the target
  double v0 = velocity;
  double x;
  if (zeta < 1) {
    double wd = omega * std::sqrt(1 - zeta * zeta);
    // a and b give x(0) = -1 and x'(0) = v0 for the oscillating, underdamped case.
    double a = x0, b = (v0 + zeta * omega * x0) / wd;
    x = std::exp(-zeta * omega * t) * (a * std::cos(wd * t) + b * std::sin(wd * t));
  } else if (zeta == 1) {
    x = std::exp(-omega * t) * (x0 + (v0 + omega * x0) * t);
  } else {
    double s = omega * std::sqrt(zeta * zeta - 1);
    double r1 = -zeta * omega + s, r2 = -zeta * omega - s;
    // Overdamped: c1 + c2 = x0 and c1 * r1 + c2 * r2 = v0 set the same start conditions with two
    // real decay rates.
    double c2 = (v0 - r1 * x0) / (r2 - r1), c1 = x0 - c2;
    x = c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
  }
  // x is the displacement from the target and starts at -1, so progress starts at 0; underdamped
  // springs pass 1 and come back.
  return 1 + x;
}

}  // namespace

double TimingFunction::progress(double elapsed, double duration) const {
  // Zero or negative durations finish at once, and the end is pinned to exactly 1, so a spring's
  // leftover displacement never shows.
  if (duration <= 0 || elapsed >= duration) return 1;
  if (elapsed <= 0) return 0;
  double t = elapsed / duration;
  switch (kind) {
    case Kind::linear:
      return t;
    case Kind::easeIn:
      return cubicBezier(0.42, 0, 1, 1, t);
    case Kind::easeOut:
      return cubicBezier(0, 0, 0.58, 1, t);
    case Kind::easeInOut:
      return cubicBezier(0.42, 0, 0.58, 1, t);
    case Kind::spring:
      // The spring takes elapsed seconds rather than t, because its velocity is per second and its
      // decay is already scaled by duration.
      return springProgress(damping, initialVelocity, elapsed, duration);
  }
  return t;
}

std::shared_ptr<LayerAnimation> LayerAnimation::basic(AnimatableProperty property,
                                                      std::vector<double> delta, double duration,
                                                      TimingFunction timing) {
  auto a = std::shared_ptr<LayerAnimation>(new LayerAnimation());
  a->property_ = property;
  a->values_ = std::move(delta);
  // A short delta is padded with zeros and a long one is cut, so offsetAt can index n components;
  // {5} for position becomes {5, 0}.
  a->values_.resize(componentCount(property), 0.0);
  a->duration_ = std::max(0.0, duration);
  a->timing_ = timing;
  return a;
}

std::shared_ptr<LayerAnimation> LayerAnimation::keyframe(AnimatableProperty property,
                                                         std::vector<double> values,
                                                         double duration, TimingFunction timing,
                                                         std::vector<double> keyTimes) {
  auto a = std::shared_ptr<LayerAnimation>(new LayerAnimation());
  a->property_ = property;
  a->keyframe_ = true;
  std::size_t n = componentCount(property);
  // Values are given per component, one keyframe after another.
  if (values.size() % n != 0) values.resize(values.size() + n - values.size() % n, 0.0);
  a->values_ = std::move(values);
  a->duration_ = std::max(0.0, duration);
  a->timing_ = timing;
  std::size_t frames = a->values_.size() / n;
  // Given key times are kept only if there is exactly one per frame, they ascend and they lie in
  // [0, 1]. With no frames, an empty list passes.
  bool validTimes = keyTimes.size() == frames && std::is_sorted(keyTimes.begin(), keyTimes.end()) &&
                    (frames == 0 || (keyTimes.front() >= 0 && keyTimes.back() <= 1));
  if (!validTimes) {
    keyTimes.clear();
    // Otherwise the frames are spread evenly: five frames get 0, 0.25, 0.5, 0.75 and 1, and a
    // single frame gets 0.
    for (std::size_t i = 0; i < frames; ++i)
      keyTimes.push_back(frames > 1 ? static_cast<double>(i) / static_cast<double>(frames - 1)
                                    : 0.0);
  }
  a->keyTimes_ = std::move(keyTimes);
  return a;
}

std::vector<double> LayerAnimation::offsetAt(double time) const {
  std::size_t n = componentCount(property_);
  std::vector<double> out(n, 0.0);
  double elapsed = time - beginTime;
  if (elapsed >= duration_) return out;
  // A basic animation waiting for its start (a delay) shows its starting value.
  if (elapsed < 0) return keyframe_ ? out : values_;
  double p = timing_.progress(elapsed, duration_);
  if (!keyframe_) {
    // The offset shrinks from the full delta at p = 0 to nothing at p = 1; a spring's p above 1
    // briefly flips its sign.
    for (std::size_t i = 0; i < n; ++i) out[i] = values_[i] * (1 - p);
    return out;
  }
  std::size_t frames = values_.size() / n;
  if (frames == 0) return out;
  std::size_t k = 0;
  while (k + 1 < frames && keyTimes_[k + 1] <= p) ++k;
  // Past the last key time, including a spring's p above 1, the last frame's values are held.
  if (k + 1 >= frames) {
    for (std::size_t i = 0; i < n; ++i) out[i] = values_[k * n + i];
    return out;
  }
  double span = keyTimes_[k + 1] - keyTimes_[k];
  // A zero span takes the next frame instead of dividing by zero. Example: with key times 0, 0.5
  // and 1, p = 0.75 gives k = 1 and f = 0.5, which lands halfway between frames 1 and 2.
  double f = span > 0 ? (p - keyTimes_[k]) / span : 1;
  for (std::size_t i = 0; i < n; ++i)
    out[i] = values_[k * n + i] + (values_[(k + 1) * n + i] - values_[k * n + i]) * f;
  return out;
}

}  // namespace platform::ui
