/*
 * Shows the arming card and counts down on a repeating one-second timer, then dismisses itself,
 * animated. The count starts in `viewDidLoad`. Each tick lowers `currentValue` until the last,
 * which stops the timer before dismissing.
 */
#include "screens/timer/TimerViewController.h"

#include "extensions/Weakly.h"
#include "platform/ui/ConstraintMaker.h"

namespace sentrova {

namespace ui = platform::ui;

// The repeating timer is not stopped by this object going away, so it is invalidated here.
TimerViewController::~TimerViewController() {
  if (timer) timer->invalidate();
}

void TimerViewController::configureCard(ui::View& card) {
  card.setBackgroundColor(ui::Color::white());
  card.layer().setCornerRadius(kCornerRadius);
  // Clipping makes the rounded corners cut the animation too, not only the background.
  card.setClipsToBounds(true);
}

void TimerViewController::configureAnimation(ui::VectorAnimationView& view) {
  // Without the animation the card stays empty; the countdown still runs.
  view.setAnimation(ui::VectorAnimationView::named("timer"));
  view.play();
  view.setAlpha(1);
}

void TimerViewController::setupAppearance() { clearAppearance(*this); }

void TimerViewController::setupLayout() {
  view().addSubview(containerView.ptr());
  containerView->addSubview(animationView.ptr());
  // The container is added to the view before its constraints are made, because `equalToSuperview`
  // needs the superview to exist.
  containerView->makeConstraints(
      [](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
  animationView->makeConstraints([](ui::ConstraintMaker& make) {
    // In the 145-point card this leaves a margin of (145 - 120) / 2 = 12.5 points on each side.
    make.size().equalTo(kAnimationSide);
    make.center().equalToSuperview();
  });
}

void TimerViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  startCountdown();
}

void TimerViewController::startCountdown() {
  timer = platform::foundation::Timer::scheduled(
      1.0, true,
      weakly(*this, [](TimerViewController& self, platform::foundation::Timer&) { self.tick(); }));
}

void TimerViewController::tick() {
  // Starting from 3, the first tick gives 2, the second gives 1, and the third sees 1 < 2 and
  // closes the card about three seconds after the start.
  if (currentValue < 2) {
    timer->invalidate();
    dismiss(true);
    return;
  }
  --currentValue;
}

}  // namespace sentrova
