/*
 * Turns a transition description into an animator object.
 */
#include "navigation/TransitionType.h"

#include "navigation/FlipHorizontalAnimation.h"

namespace sentrova {

std::shared_ptr<OverturaAnimation> TransitionType::animation() const {
  // Every built-in animator gets the same normal options, made from the stored duration.
  const auto normal = AnimationOptions::normal(duration_);
  switch (kind_) {
    case Kind::coverHorizontalFromRight:
      // The flag is true for the right-hand cover and false for the left.
      return std::make_shared<CoverHorizontalAnimation>(normal, true);
    case Kind::coverHorizontalFromLeft:
      return std::make_shared<CoverHorizontalAnimation>(normal, false);
    case Kind::coverFromCorner:
      return std::make_shared<CoverFromCornerAnimation>(normal, corner_);
    case Kind::custom:
      // The custom animator is shared, not rebuilt; every other case makes a new one per call.
      return custom_;
    case Kind::crossDissolve:
      return std::make_shared<CrossDissolveAnimation>(normal);
    case Kind::coverVertical:
      return std::make_shared<CoverVerticalAnimation>(normal);
    case Kind::coverVerticalFromTop:
      return std::make_shared<CoverVerticalFromTopAnimation>(normal);
    case Kind::flipHorizontal:
      return std::make_shared<FlipHorizontalAnimation>(normal);
  }
  return nullptr;
}

}  // namespace sentrova
