#pragma once
// A slider: a value between a minimum and a maximum chosen by dragging a thumb along a track.
// While dragging it sends valueChanged on every move (or once at the end when not continuous).
// The track rectangle and the drawing are overridable; the thumb is a white disc or an image.
// A drag begun on the thumb stays the slider's: an ancestor's pan (a scroll view's) does not
// take it over; a drag begun elsewhere on the track may still scroll.

#include <map>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"

namespace platform::gfx {
class Image;
}

namespace platform::ui {

class Slider : public Control {
 public:
  static constexpr double kThumbSize = 28;

  Slider();
  explicit Slider(Rect frame);

  float value() const { return value_; }
  // Clamped to the range; sends nothing.
  void setValue(float value, bool animated = false);
  float minimumValue() const { return minimum_; }
  void setMinimumValue(float value);
  float maximumValue() const { return maximum_; }
  void setMaximumValue(float value);
  bool isContinuous = true;

  Color minimumTrackTintColor = Color::rgba(0, 0.478, 1);
  Color maximumTrackTintColor = Color::rgba(0.47, 0.47, 0.5, 0.2);
  void setThumbImage(std::shared_ptr<const gfx::Image> image,
                     ControlState state = ControlState::normal);
  std::shared_ptr<const gfx::Image> thumbImage(ControlState state = ControlState::normal) const;

  // Default: 4 points high across the whole width, centred vertically.
  virtual Rect trackRect(Rect bounds) const;
  // The thumb centred on the track at the value's place.
  virtual Rect thumbRect(Rect bounds, Rect track, float value) const;

  void draw(gfx::Context& context, Rect rect) override;
  using View::intrinsicContentSize;
  Size intrinsicContentSize(double widthLimit) const override;

  void touchesBegan(const TouchList& touches, const Event* event) override;
  void touchesMoved(const TouchList& touches, const Event* event) override;
  void touchesEnded(const TouchList& touches, const Event* event) override;
  void touchesCancelled(const TouchList& touches, const Event* event) override;
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

 private:
  void follow(Point point);
  float value_ = 0;
  float minimum_ = 0;
  float maximum_ = 1;
  double grabOffset_ = 0;
  bool changedWhileTracking_ = false;
  bool onThumb_ = false;  // the touch being tracked began on the thumb
  std::map<ControlState, std::shared_ptr<const gfx::Image>> thumbs_;
};

}  // namespace platform::ui
