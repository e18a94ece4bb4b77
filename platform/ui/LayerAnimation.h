#pragma once
// Animations of a layer's shown values. Every animation is additive: it contributes an offset
// that is added to the layer's model value and decays to nothing at its end, so the model value
// (what the program reads) is the final value at once and interrupted animations blend smoothly.
//
//   - a basic animation carries `from - to` of one property and shrinks it along a timing curve;
//   - a keyframe animation plays a list of values (e.g. a horizontal shake of the translation)
//     evenly spaced in time, or at given key times.
//
// Animations run on the run loop's clock (Clock::monotonic, virtual in simulation).

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

// The properties that can be animated. `translationX` is the horizontal translation of the
// layer's transform ("transform.translation.x").
enum class AnimatableProperty {
  position,
  bounds,
  transform,
  opacity,
  backgroundColor,
  translationX,
  transform3D
};

// Number of components of a property's value (position 2, bounds 4, transform 6, opacity 1,
// colour 4, translation 1, 3-D transform 5: perspective, angle and axis).
std::size_t componentCount(AnimatableProperty property);
const char* propertyName(AnimatableProperty property);

struct TimingFunction {
  enum class Kind { linear, easeIn, easeOut, easeInOut, spring };
  Kind kind = Kind::easeInOut;
  double damping = 1;          // spring: damping ratio (1 = critically damped, below overshoots)
  double initialVelocity = 0;  // spring: in distances per second (1 = the whole way in 1 s)

  static TimingFunction linear() { return {Kind::linear}; }
  static TimingFunction easeIn() { return {Kind::easeIn}; }
  static TimingFunction easeOut() { return {Kind::easeOut}; }
  static TimingFunction easeInOut() { return {Kind::easeInOut}; }
  static TimingFunction spring(double damping, double initialVelocity) {
    return {Kind::spring, damping, initialVelocity};
  }

  // Progress (0 at the start, 1 at the end; a spring may overshoot) after `elapsed` of
  // `duration` seconds.
  double progress(double elapsed, double duration) const;
};

class LayerAnimation {
 public:
  // An additive basic animation: `delta` is from - to, per component.
  static std::shared_ptr<LayerAnimation> basic(AnimatableProperty property,
                                               std::vector<double> delta, double duration,
                                               TimingFunction timing);
  // A keyframe animation of absolute offsets added to the model value, evenly spaced in time
  // unless keyTimes (0..1, one per value, ascending) are given.
  static std::shared_ptr<LayerAnimation> keyframe(AnimatableProperty property,
                                                  std::vector<double> values, double duration,
                                                  TimingFunction timing = TimingFunction::linear(),
                                                  std::vector<double> keyTimes = {});

  AnimatableProperty property() const { return property_; }
  double duration() const { return duration_; }
  const TimingFunction& timing() const { return timing_; }
  bool isKeyframe() const { return keyframe_; }
  const std::vector<double>& values() const { return values_; }

  // Start time on the monotonic clock; set when the animation is added to a layer (the time of
  // adding plus `delay`) unless set before.
  double beginTime = 0;
  double delay = 0;
  // Called once when the animation ends (finished = true) or is removed early (false).
  std::function<void(bool finished)> onStop;

  // The offset to add to the model value at `time` (all zero before the start and after the end).
  std::vector<double> offsetAt(double time) const;
  bool isOver(double time) const { return time >= beginTime + duration_; }

 private:
  LayerAnimation() = default;
  AnimatableProperty property_ = AnimatableProperty::opacity;
  double duration_ = 0;
  TimingFunction timing_;
  bool keyframe_ = false;
  std::vector<double> values_;  // delta (basic) or keyframe values
  std::vector<double> keyTimes_;
};

}  // namespace platform::ui
