#pragma once
// A compact on/off toggle drawn by the application: 31 x 16, blue "277DFF" when on and grey
// "CECECE" when off, a white 12-point thumb 2 points from the right (on) or left (off) edge.
// A tap toggles it and reports the new state. Writing `isOn` from code neither repaints nor
// reports: call `applyState` afterwards.
//
//   auto toggle = BaseView::create<BaseSwitch>(true);
//   toggle->tapped = [](bool isOn) { ... };

#include <functional>

#include "extensions/Lazy.h"
#include "platform/ui/View.h"
#include "views/BaseView.h"

namespace sentrova {

class BaseSwitch : public BaseView {
 public:
  explicit BaseSwitch(bool isOn) : isOn(isOn) {}

  Lazy<platform::ui::View> thumbView{[](platform::ui::View& thumb) {
    thumb.name = "thumbView";
    thumb.setBackgroundColor(platform::ui::Color::white());
    thumb.layer().setCornerRadius(6);
  }};
  bool isOn;
  std::function<void(bool isOn)> tapped;

  // Paints the current `isOn`: colour and thumb position, without animation.
  void applyState();
  // The user's tap: flips `isOn`, repaints, reports.
  void toggle();
  // The tap recogniser's action.
  void tapGestureSelector() { toggle(); }

  void setup() override;

  static constexpr double kWidth = 31, kHeight = 16, kThumbSize = 12, kThumbInset = 2;
};

}  // namespace sentrova
