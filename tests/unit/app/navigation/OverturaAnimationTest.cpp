// The animators' run on the virtual clock: completion after `finish`, success unless cancelled,
// and a spring that waits for its delay.

#include <gtest/gtest.h>

#include "navigation/OverturaAnimation.h"
#include "platform/foundation/Runtime.h"
#include "platform/ui/ViewController.h"

using namespace sentrova;
namespace ui = platform::ui;
using platform::foundation::Simulation;

namespace {

// Notes when `finish` runs.
class NotingAnimation : public CoverVerticalAnimation {
 public:
  using CoverVerticalAnimation::CoverVerticalAnimation;
  // Must point at a live journal before `animateTransition` runs, because `finish` writes through
  // it.
  std::vector<std::string>* journal = nullptr;
  // Logs before calling the base `finish`, so the journal shows whether the completion report
  // comes after it.
  void finish(OverturaTransitionContext& context) override {
    journal->push_back("finish");
    CoverVerticalAnimation::finish(context);
  }
};

// A 390 × 844 container presents one controller whose view should end as a 145-point square. The
// context's completion callback appends "completed" or "failed" to the same journal the animator
// writes to.
struct Transition {
  std::shared_ptr<ui::View> container = std::make_shared<ui::View>(ui::Rect{0, 0, 390, 844});
  std::shared_ptr<ui::ViewController> presented = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::TransitionContext> context;
  std::vector<std::string> journal;
  const ui::Rect finalFrame{122.5, 349.5, 145, 145};

  Transition() {
    ui::TransitionContext::Setup setup;
    setup.container = container;
    setup.to = presented;
    setup.toView = presented->viewPtr();
    setup.toFinal = finalFrame;
    setup.onComplete = [this](bool ok) { journal.push_back(ok ? "completed" : "failed"); };
    context = std::make_shared<ui::TransitionContext>(setup);
  }
  // Reads the frame as it is currently drawn, from the presentation layer, so values part-way
  // through the animation are visible.
  ui::Rect shown() const { return presented->view().layer().presentation().frame(); }
};

TEST(OverturaAnimation, ACancelledTransitionFinishesThenReportsFailure) {
  Simulation::reset();
  // Runs once normally and once cancelled. Each pass builds a fresh transition so the two journals
  // never mix.
  for (bool cancel : {false, true}) {
    Transition t;
    auto animation = std::make_shared<NotingAnimation>(AnimationOptions::normal(0.4));
    animation->journal = &t.journal;
    animation->animateTransition(*t.context);
    EXPECT_EQ(t.presented->view().superview(), t.container.get()) << "added to the container";
    if (cancel) t.context->cancelInteractiveTransition();
    // Half a second covers the 0.4 s animation, so `finish` and the completion report have both
    // run by then.
    Simulation::advance(0.5);
    EXPECT_EQ(t.journal, (std::vector<std::string>{"finish", cancel ? "failed" : "completed"}));
  }
}

TEST(OverturaAnimation, PresentsFromBelowAndASpringWaitsForItsDelay) {
  Simulation::reset();
  {
    Transition t;
    auto animation = std::make_shared<CoverVerticalAnimation>(AnimationOptions::normal(0.4));
    animation->animateTransition(*t.context);
    // Starts just below the container: 844 + 145 = 989.
    EXPECT_EQ(t.shown().y(), 989) << "844 + 145";
    Simulation::advance(0.2);
    // Halfway through 0.4 s the view is at 989 − (989 − 349.5) / 2 = 669.25, which is what linear
    // progress gives.
    EXPECT_NEAR(t.shown().y(), 669.25, 0.01);
    Simulation::advance(0.25);
    EXPECT_EQ(t.shown(), t.finalFrame);
  }
  Transition t;
  auto spring = std::make_shared<CoverVerticalAnimation>(AnimationOptions::spring(0.4, 0.2, 1, 0));
  spring->animateTransition(*t.context);
  // Before the 0.2 s delay ends the view has not moved; by 0.3 s it has.
  Simulation::advance(0.19);
  EXPECT_EQ(t.shown().y(), 989) << "still off-screen during the delay";
  Simulation::advance(0.11);
  EXPECT_LT(t.shown().y(), 989);
  Simulation::advance(1);
  EXPECT_EQ(t.shown(), t.finalFrame);
  EXPECT_EQ(t.journal, std::vector<std::string>{"completed"});
}

}  // namespace
