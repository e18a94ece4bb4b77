#pragma once
// The animation block being run (View::animate): while one is open on the main thread, changes of
// animatable layer values are recorded as animations of that block. Blocks nest; the innermost
// one applies. A disabled block (View::performWithoutAnimation) makes changes apply at once.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/LayerAnimation.h"

namespace platform::ui {

class Layer;

class AnimationTransaction {
 public:
  struct Group;  // the block's completion, shared by its animations

  AnimationTransaction(double duration, double delay, TimingFunction timing,
                       bool beginFromCurrentState);
  // A block in which nothing animates.
  static AnimationTransaction disabled();
  ~AnimationTransaction();
  AnimationTransaction(const AnimationTransaction&) = delete;
  AnimationTransaction& operator=(const AnimationTransaction&) = delete;

  static AnimationTransaction* current();

  // Called by a layer after one of its animatable values changed from `before` (model value).
  void record(Layer& layer, AnimatableProperty property, const std::vector<double>& before,
              const std::vector<double>& after);
  // Closes the block: the completion runs on the main queue once every recorded animation has
  // ended (at once on the next turn when nothing was recorded).
  void commit(std::function<void(bool finished)> completion);

 private:
  explicit AnimationTransaction(bool enabled);
  bool enabled_ = false;
  double duration_ = 0;
  double delay_ = 0;
  TimingFunction timing_;
  bool beginFromCurrentState_ = false;
  std::shared_ptr<Group> group_;
  AnimationTransaction* previous_ = nullptr;
};

}  // namespace platform::ui
