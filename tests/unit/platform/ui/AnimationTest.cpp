/*
 * Drives View's animation API on virtual time and checks what the layer's presentation shows at
 * chosen moments. It covers timing curves, springs, completion handlers, interrupted animations,
 * zero duration, delays, layout inside an animation block, keyed keyframe animations and the
 * redraw flag. Simulation::advance moves the clock and runs whatever is due, so each test reads
 * model values right after a change and presentation values after advancing. The fixture resets
 * the simulation before and after each test, and looping tests reset it again for each case, so
 * clocks and running animations do not carry over.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Runtime.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

using namespace platform::ui;
using platform::foundation::Clock;
using platform::foundation::Simulation;

namespace {

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override { Simulation::reset(); }
  void TearDown() override { Simulation::reset(); }

  // Shown opacity of `view` after `seconds` more of virtual time.
  static double shownAlphaAfter(View& view, double seconds) {
    // Advances add up: two calls of 0.25 read the value at 0.5 s into the animation.
    Simulation::advance(seconds);
    return view.layer().presentation().opacity;
  }
};

// Counts completion calls and keeps the last finished flag. The handler captures this, so the
// Completion must outlive the animation that calls it.
struct Completion {
  int calls = 0;
  std::optional<bool> finished;
  std::function<void(bool)> handler() {
    return [this](bool f) {
      ++calls;
      finished = f;
    };
  }
};

}  // namespace

TEST_F(AnimationTest, CurvesShapeTheProgress) {
  struct Row {
    AnimationOptions::Curve curve;
    double atQuarter, atHalf;  // progress at 1/4 and 1/2 of the time
  };
  const Row rows[] = {
      {AnimationOptions::Curve::linear, 0.25, 0.5},
      {AnimationOptions::Curve::easeIn, 0.093, 0.315},
      {AnimationOptions::Curve::easeOut, 0.376, 0.685},
      {AnimationOptions::Curve::easeInOut, 0.129, 0.5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.curve));
    Simulation::reset();
    auto view = View::make({0, 0, 10, 10});
    AnimationOptions options;
    options.curve = row.curve;
    View::animate(1.0, 0, options, [&] { view->setAlpha(0); });
    EXPECT_DOUBLE_EQ(view->alpha(), 0);  // the model value is the final one at once
    // Alpha falls from 1 to 0, so 1 minus the shown alpha is the curve's progress. easeInOut is
    // symmetric, which is why its row expects exactly 0.5 at half time.
    EXPECT_NEAR(1 - shownAlphaAfter(*view, 0.25), row.atQuarter, 0.005);
    EXPECT_NEAR(1 - shownAlphaAfter(*view, 0.25), row.atHalf, 0.005);
    // At 1.0 s in total the animation is over and the shown value is the final one.
    EXPECT_DOUBLE_EQ(shownAlphaAfter(*view, 0.5), 0);
    EXPECT_FALSE(view->layer().hasAnimations());
  }
}

TEST_F(AnimationTest, DefaultCurveIsEaseInOut) {
  auto view = View::make({0, 0, 10, 10});
  View::animate(1.0, [&] { view->setAlpha(0); });
  // Matches the easeInOut row of the curve table above.
  EXPECT_NEAR(1 - shownAlphaAfter(*view, 0.25), 0.129, 0.005);
}

TEST_F(AnimationTest, SpringOvershootsWhenUnderdampedAndSettlesOnTime) {
  for (double damping : {0.4, 1.0}) {
    SCOPED_TRACE(damping);
    Simulation::reset();
    auto view = View::make({0, 0, 10, 10});
    Completion done;
    View::animateWithSpring(
        0.5, 0, damping, 0, {},
        [&] {
          // The center starts at 5, so the move is 100 points; with damping 0.4 the path must pass
          // 105.5 on the way.
          view->setCenter({105, 5});
        },
        done.handler());
    double furthest = 0;
    // Forty-nine steps of 0.01 s sample up to 0.49 s, before the 0.5 s end; the later 0.02 s step
    // passes that end.
    for (int i = 0; i < 49; ++i) {
      Simulation::advance(0.01);
      furthest = std::max(furthest, view->layer().presentation().position.x);
    }
    if (damping < 1)
      EXPECT_GT(furthest, 105.5);
    else
      EXPECT_LE(furthest, 105.0 + 1e-9);
    Simulation::advance(0.02);
    EXPECT_DOUBLE_EQ(view->layer().presentation().position.x, 105);
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.finished, true);
  }
}

TEST_F(AnimationTest, CompletionRunsOnceAtTheEndWithFinished) {
  auto view = View::make({0, 0, 10, 10});
  Completion done;
  View::animate(
      0.3,
      [&] {
        view->setFrame({50, 60, 20, 30});
      },
      done.handler());
  // 0.29 s is short of the 0.3 s duration, so the completion has not run and the frame is still
  // between start and end.
  Simulation::advance(0.29);
  EXPECT_EQ(done.calls, 0);
  Rect mid = view->layer().presentation().frame();
  EXPECT_GT(mid.x(), 0);
  EXPECT_LT(mid.x(), 50);
  Simulation::advance(0.02);
  EXPECT_EQ(done.calls, 1);
  EXPECT_EQ(done.finished, true);
  EXPECT_EQ(view->layer().presentation().frame(), Rect(50, 60, 20, 30));
}

TEST_F(AnimationTest, InterruptingAnimationKeepsTheShownValueContinuous) {
  for (bool fromCurrent : {false, true}) {
    SCOPED_TRACE(fromCurrent);
    Simulation::reset();
    auto view = View::make({0, 0, 10, 10});
    AnimationOptions linear;
    linear.curve = AnimationOptions::Curve::linear;
    Completion first, second;
    View::animate(
        1.0, 0, linear,
        [&] {
          view->setCenter({105, 5});
        },
        first.handler());
    Simulation::advance(0.5);
    double before = view->layer().presentation().position.x;
    // Moving linearly from 5 to 105, the halfway point is 55.
    EXPECT_NEAR(before, 55, 1e-9);
    AnimationOptions again = linear;
    again.beginFromCurrentState = fromCurrent;
    View::animate(
        1.0, 0, again,
        [&] {
          view->setCenter({205, 5});
        },
        second.handler());
    // Starting the second animation does not make the shown value jump.
    EXPECT_NEAR(view->layer().presentation().position.x, before, 1e-9);
    Simulation::advance(0.5);
    // Replaced from the current state, the first block ends unfinished at once; otherwise both
    // run to their ends and blend.
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(first.finished, !fromCurrent);
    Simulation::advance(0.5);
    EXPECT_EQ(second.finished, true);
    // The second animation began at 0.5 s and lasts 1 s, so by 1.5 s it has ended at its target.
    EXPECT_DOUBLE_EQ(view->layer().presentation().position.x, 205);
  }
}

TEST_F(AnimationTest, DurationZeroAppliesAtOnce) {
  auto view = View::make({0, 0, 10, 10});
  Completion done;
  View::animate(
      0, [&] { view->setBackgroundColor(Color::black()); }, done.handler());
  EXPECT_EQ(view->layer().presentation().backgroundColor, Color::black());
  EXPECT_FALSE(view->layer().hasAnimations());
  EXPECT_EQ(done.calls, 0);  // never inside the caller
  // The completion is queued and runs only when the simulation drains.
  Simulation::runUntilIdle();
  EXPECT_EQ(done.calls, 1);
  EXPECT_EQ(done.finished, true);
}

TEST_F(AnimationTest, DelayShowsTheOldValueUntilTheStart) {
  auto view = View::make({0, 0, 10, 10});
  AnimationOptions linear;
  linear.curve = AnimationOptions::Curve::linear;
  View::animate(1.0, 0.5, linear, [&] { view->setAlpha(0); });
  EXPECT_DOUBLE_EQ(shownAlphaAfter(*view, 0.4), 1);
  // The delay ends at 0.5 s, so at 1.0 s the one-second fade is half done.
  EXPECT_NEAR(shownAlphaAfter(*view, 0.6), 0.5, 1e-9);
  // By 1.6 s the fade has ended, since it finished at 1.5 s.
  EXPECT_DOUBLE_EQ(shownAlphaAfter(*view, 0.6), 0);
}

// A stored constraint's constant changes, then a layout pass inside an animation block slides
// the view there.
TEST_F(AnimationTest, LayoutInsideAnAnimationBlockAnimates) {
  auto root = View::make({0, 0, 390, 844});
  auto thumb = View::make();
  root->addSubview(thumb);
  std::shared_ptr<LayoutConstraint> left;
  thumb->makeConstraints([&](ConstraintMaker& m) {
    left = m.left().equalToSuperview().constraint();
    m.top().equalToSuperview();
    m.size().equalTo(40);
  });
  root->layoutIfNeeded();
  left->setConstant(200);
  AnimationOptions linear;
  linear.curve = AnimationOptions::Curve::linear;
  View::animate(0.1, 0, linear, [&] { root->layoutIfNeeded(); });
  // The model frame takes the new constant at once. The presentation moves over 0.1 s, so it
  // reaches 100 at 0.05 s.
  EXPECT_EQ(thumb->frame().x(), 200);
  Simulation::advance(0.05);
  EXPECT_NEAR(thumb->layer().presentation().frame().x(), 100, 1e-6);
  Simulation::advance(0.05);
  EXPECT_NEAR(thumb->layer().presentation().frame().x(), 200, 1e-9);
}

TEST_F(AnimationTest, ShakePlaysKeyframesAndANewShakeReplacesTheOld) {
  auto view = View::make({0, 0, 10, 10});
  auto shake = [&] {
    // Nine values over 0.6 s give eight segments of 0.075 s each, so 0.0375 s is the middle of the
    // first segment.
    auto a = LayerAnimation::keyframe(AnimatableProperty::translationX,
                                      {-20, 20, -20, 20, -10, 10, -5, 5, 0}, 0.6);
    view->layer().addAnimation(a, "shake");
    return a;
  };
  auto first = shake();
  std::optional<bool> firstStopped;
  first->onStop = [&](bool f) { firstStopped = f; };
  auto shown = [&] { return view->layer().presentation().transform.tx; };
  EXPECT_DOUBLE_EQ(shown(), -20);
  Simulation::advance(0.0375);  // half way from the first value to the second
  EXPECT_NEAR(shown(), 0, 1e-9);
  Simulation::advance(0.0375);
  EXPECT_NEAR(shown(), 20, 1e-9);
  // Adding under the same key replaces the running animation, and its onStop receives false.
  shake();
  EXPECT_EQ(firstStopped, false);
  EXPECT_EQ(view->layer().animationKeys(), std::vector<std::string>{"shake"});
  Simulation::advance(0.6);
  EXPECT_DOUBLE_EQ(shown(), 0);
  EXPECT_FALSE(view->layer().hasAnimations());
  // The keyframes animate only the presentation; the model transform is never changed.
  EXPECT_TRUE(view->transform().isIdentity());
}

TEST_F(AnimationTest, UnchangedFramesNeedNoRedraw) {
  auto root = View::make({0, 0, 100, 100});
  auto child = View::make({10, 10, 20, 20});
  root->addSubview(child);
  Layer& layer = root->layer();
  EXPECT_TRUE(layer.needsRedraw());
  layer.markDrawn();
  EXPECT_FALSE(layer.needsRedraw());
  // Setting a value equal to the current one, whether frame or alpha, does not mark the root for
  // redraw, while a new colour on a child does.
  child->setFrame({10, 10, 20, 20});  // same value
  child->setAlpha(1);
  EXPECT_FALSE(layer.needsRedraw());
  child->setBackgroundColor(Color::white());
  EXPECT_TRUE(layer.needsRedraw());
  layer.markDrawn();
  View::animate(0.2, [&] { child->setAlpha(0.5); });
  layer.markDrawn();
  EXPECT_TRUE(layer.needsRedraw());  // an animation is running
  Simulation::advance(0.2);
  EXPECT_TRUE(layer.needsRedraw());  // its end changed the picture once more
  layer.markDrawn();
  EXPECT_FALSE(layer.needsRedraw());
}
