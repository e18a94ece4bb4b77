#pragma once
// A view that behaves like a button: it shrinks while pressed and calls `tapped` every time a
// finger lifts from it, also when the finger slid off the view first; a cancelled touch (a
// scrolling list taking it over) calls nothing. `animate = Animate::none` switches the shrinking
// off (taps are still reported). The base of most tappable rows and buttons.
//
//   auto button = BaseView::create<BubbleView>();
//   button->tapped = weakly(*this, [](Screen& self) { ... });

#include <functional>

#include "views/BaseView.h"
#include "views/BubbleFeedback.h"

namespace sentrova {

class BubbleView : public bubble::Bubbling<BaseView> {
 public:
  BubbleView() = default;

  // The last assignment wins.
  std::function<void()> tapped;

  void touchesEnded(const platform::ui::TouchList& touches,
                    const platform::ui::Event* event) override;
};

}  // namespace sentrova
