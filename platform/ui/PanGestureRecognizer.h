#pragma once
// A drag: begins once the finger has moved `minimumMovement` points from where it went down,
// then reports changed on every movement and ended (or cancelled) when the finger lifts.
// Translation and velocity are given in a view's coordinates.

#include <deque>

#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

class PanGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;

  double minimumMovement = 10;

  // How far the finger moved since it went down (or since the last setTranslation).
  Point translation(const View* view) const;
  void setTranslation(Point translation, const View* view);
  // Points per second over the last tenth of a second of movement.
  Point velocity(const View* view) const;

  void touchesBegan(const TouchList& touches, const Event* event) override;
  void touchesMoved(const TouchList& touches, const Event* event) override;
  void touchesEnded(const TouchList& touches, const Event* event) override;
  void touchesCancelled(const TouchList& touches, const Event* event) override;
  void reset() override;

 protected:
  // Whether the gesture may start at this window point (screen-edge pans narrow it).
  virtual bool acceptsStart(Point windowPoint) const;

 private:
  struct Sample {
    double time;
    Point point;
  };
  void record(Point p, double time);

  Point start_;    // window point that translation is counted from
  Point current_;  // window point now
  std::deque<Sample> samples_;
};

}  // namespace platform::ui
