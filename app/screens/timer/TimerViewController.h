#pragma once
// The arming countdown: a white 145 x 145 card with the "timer" animation, shown while the alarm
// arms. It plays the animation once and closes itself at the third one-second tick; it does not
// talk to the alarm engine, whose arming runs side by side on its own clock.

#include <memory>

#include "extensions/Lazy.h"
#include "models/BaseViewModel.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/VectorAnimationView.h"
#include "views/BaseViewController.h"

namespace sentrova {

class TimerViewController : public BaseViewController<BaseViewModel> {
 public:
  static constexpr double kSide = 145;
  static constexpr double kAnimationSide = 120;
  static constexpr double kCornerRadius = 24;

  using BaseViewController::BaseViewController;
  ~TimerViewController() override;

  Lazy<platform::ui::View> containerView{[](platform::ui::View& card) { configureCard(card); }};
  Lazy<platform::ui::VectorAnimationView> animationView{
      [](platform::ui::VectorAnimationView& view) { configureAnimation(view); }};
  std::shared_ptr<platform::foundation::Timer> timer;
  int currentValue = 3;

  void setupAppearance() override;
  void setupLayout() override;
  void viewDidLoad() override;
  virtual void startCountdown();

 private:
  static void configureCard(platform::ui::View& card);
  static void configureAnimation(platform::ui::VectorAnimationView& view);
  void tick();
};

}  // namespace sentrova
