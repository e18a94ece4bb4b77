#pragma once
// A single tap: recognised when the finger lifts no further than `allowableMovement` points from
// where it went down; fails as soon as it moves further.

#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

class TapGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;

  double allowableMovement = 10;

  void touchesBegan(const TouchList& touches, const Event* event) override;
  void touchesMoved(const TouchList& touches, const Event* event) override;
  void touchesEnded(const TouchList& touches, const Event* event) override;
  void touchesCancelled(const TouchList& touches, const Event* event) override;

 private:
  Point start_;
};

}  // namespace platform::ui
