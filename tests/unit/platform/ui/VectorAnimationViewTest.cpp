// The vector-animation view: frames by the time since play on the run loop's clock, played once,
// last frame held, redraws asked for only while the frame changes.

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/Runtime.h"
#include "platform/ui/VectorAnimationView.h"
#include "support/DataDirTest.h"

namespace ui = platform::ui;
using platform::foundation::Simulation;

namespace {
class VectorAnimationViewTest : public SimulatedTest {};
}  // namespace

TEST_F(VectorAnimationViewTest, FollowsTheClockOnceAndStopsAskingForRedraws) {
  auto view = std::make_shared<ui::VectorAnimationView>();
  view->setFrame({0, 0, 120, 120});
  view->setAnimation(ui::VectorAnimationView::named("timer"));
  ASSERT_NE(view->animation(), nullptr);
  EXPECT_FALSE(view->isAnimationPlaying());
  view->play();
  EXPECT_TRUE(view->isAnimationPlaying());
  EXPECT_EQ(view->currentFrame(), 0u);

  // After half a second on the simulated clock the frame is about 30, which means roughly 60
  // frames a second; the tolerance of one frame allows for rounding the elapsed time to a frame.
  Simulation::advance(0.5);
  EXPECT_NEAR(static_cast<double>(view->currentFrame()), 30, 1);
  // The clock is now at 3.1 s, past the end of the animation, so the frame clamps at 180 (3 s at
  // 60 frames a second) instead of wrapping, and playback has ended.
  Simulation::advance(2.6);
  EXPECT_EQ(view->currentFrame(), 180u) << "the last frame";
  EXPECT_FALSE(view->isAnimationPlaying());

  // Clearing the redraw flag first means that needsRedraw below reports only what the next two
  // seconds asked for.
  view->layer().markDrawn();
  Simulation::advance(2);
  EXPECT_EQ(view->currentFrame(), 180u) << "held";
  EXPECT_FALSE(view->layer().needsRedraw()) << "nothing to draw once the frame stands still";

  view->play();
  EXPECT_EQ(view->currentFrame(), 0u) << "a new play starts from the first frame";
}

TEST_F(VectorAnimationViewTest, MissingAnimationIsLoggedAndDrawsNothing) {
  platform::foundation::LogCapture log;
  // A missing resource gives nullptr and a log line that names the file looked for, with .json
  // appended to the name.
  EXPECT_EQ(ui::VectorAnimationView::named("no-such-animation"), nullptr);
  EXPECT_TRUE(log.contains("no-such-animation.json"));
  auto view = std::make_shared<ui::VectorAnimationView>();
  // With no animation set, play leaves the view not playing.
  view->play();
  EXPECT_FALSE(view->isAnimationPlaying());
}
