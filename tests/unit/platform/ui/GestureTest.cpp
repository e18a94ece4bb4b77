/*
 * Exercises touch delivery and gesture recognizers against a simulated clock. A touch stays with
 * the view hit at touch down; a scroll view cancels its content's touch once it scrolls; failure
 * requirements, cancelsTouchesInView and delaysTouchesBegan decide what a view hears; pans report
 * translation and velocity in a given view's coordinates. The fixture resets the simulation around
 * each test and sends synthetic touches into a fresh 390×844 root through a TouchDispatcher. Its
 * drag and tap helpers advance the clock between events so time-based values such as velocity are
 * defined. Recorder views log every touch callback they receive, in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Runtime.h"
#include "platform/ui/Control.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"

using namespace platform::ui;
using platform::foundation::Simulation;

namespace {

// Records the touch calls it gets, and where.
class Recorder : public View {
 public:
  // Callback names in arrival order. Tests compare whole sequences, so a cancelled touch shows as
  // "began" … "cancelled" with no "ended".
  std::vector<std::string> calls;
  void touchesBegan(const TouchList&, const Event*) override { calls.push_back("began"); }
  void touchesMoved(const TouchList&, const Event*) override { calls.push_back("moved"); }
  void touchesEnded(const TouchList&, const Event*) override { calls.push_back("ended"); }
  void touchesCancelled(const TouchList&, const Event*) override { calls.push_back("cancelled"); }
};

// Turns a log of recognizer states into their names so that failed comparisons print readably.
std::vector<std::string> states(std::vector<GestureState>& log) {
  std::vector<std::string> out;
  for (auto s : log) out.push_back(gestureStateName(s));
  return out;
}

class GestureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Simulation::reset();
    root = View::make({0, 0, 390, 844});
    // Built after root because it takes the root view; both are replaced in every SetUp.
    touches = std::make_unique<TouchDispatcher>(*root);
  }
  void TearDown() override { Simulation::reset(); }

  // A drag in `steps` moves, one every 1/60 s.
  void drag(Point from, Point to, int steps = 10, bool lift = true) {
    touches->touchDown(from);
    // Each step advances the clock 1/60 s, then moves to fraction i/steps of the way, so the last
    // move lands exactly on `to`. For example, 6 steps from x 100 to 160 move 10 points a frame,
    // which is 600 points a second. With `lift` false the touch stays down so a test can read the
    // gesture mid-drag.
    for (int i = 1; i <= steps; ++i) {
      Simulation::advance(1.0 / 60);
      double f = static_cast<double>(i) / steps;
      touches->touchMove({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    if (lift) touches->touchUp(to);
  }
  void tap(Point at) {
    touches->touchDown(at);
    // A tap holds the touch 0.05 s of simulated time at one point, with no moves in between.
    Simulation::advance(0.05);
    touches->touchUp(at);
  }

  std::shared_ptr<View> root;
  std::unique_ptr<TouchDispatcher> touches;
};

}  // namespace

TEST_F(GestureTest, TouchStaysWithTheViewHitAtTouchDownWhereverTheFingerGoes) {
  auto control = std::make_shared<Control>(Rect{100, 100, 100, 50});
  root->addSubview(control);
  std::vector<std::string> events;
  control->addTarget([&](Control&) { events.push_back("down"); }, ControlEvent::touchDown);
  control->addTarget([&](Control&) { events.push_back("inside"); }, ControlEvent::touchUpInside);
  control->addTarget([&](Control&) { events.push_back("outside"); }, ControlEvent::touchUpOutside);
  control->addTarget([&](Control& c) { events.push_back(c.isHighlighted() ? "in" : "out"); },
                     ControlEvent::touchDragInside | ControlEvent::touchDragOutside);

  // The tap falls inside the control's frame (x 100–200, y 100–150): touchDown, then
  // touchUpInside, and no drag events since the finger never moves.
  tap({150, 120});
  EXPECT_EQ(events, (std::vector<std::string>{"down", "inside"}));

  // Slides off before release: no tap.
  events.clear();
  touches->touchDown({150, 120});
  // y 300 is outside the frame. The drag callback sees the control no longer highlighted and logs
  // "out", and lifting there gives touchUpOutside.
  touches->touchMove({150, 300});
  touches->touchUp({150, 300});
  EXPECT_EQ(events, (std::vector<std::string>{"down", "out", "outside"}));
  EXPECT_FALSE(control->isHighlighted());

  auto recorder = std::make_shared<Recorder>();
  recorder->setFrame({0, 400, 100, 100});
  root->addSubview(recorder);
  // The recorder covers x 0–100, y 400–500 and is hit at touch down. The later move and the lift
  // at the top of the screen, both outside its frame, are still delivered to it.
  touches->touchDown({50, 450});
  touches->touchMove({300, 800});
  touches->touchUp({380, 10});
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"began", "moved", "ended"}));
}

TEST_F(GestureTest, ScrollingCancelsTheContentTouch) {
  auto scroll = std::make_shared<ScrollView>();
  scroll->setFrame({0, 0, 390, 844});
  scroll->setContentSize({390, 2000});
  root->addSubview(scroll);
  auto row = std::make_shared<Recorder>();
  row->setFrame({0, 100, 390, 60});
  scroll->addSubview(row);

  // A stationary tap doesn't scroll: offset stays 0, and the row gets a normal began/ended.
  tap({100, 130});
  EXPECT_EQ(row->calls, (std::vector<std::string>{"began", "ended"}));
  EXPECT_EQ(scroll->contentOffset().y, 0);

  row->calls.clear();
  // Dragging the finger up 100 points scrolls the content 100 points. Once scrolling starts the
  // row's touch is cancelled and never ended.
  drag({100, 130}, {100, 30});
  ASSERT_FALSE(row->calls.empty());
  EXPECT_EQ(row->calls.front(), "began");
  EXPECT_EQ(row->calls.back(), "cancelled");
  EXPECT_EQ(std::count(row->calls.begin(), row->calls.end(), "ended"), 0);
  EXPECT_NEAR(scroll->contentOffset().y, 100, 1e-9);

  // Scrolling stops at the ends.
  drag({100, 100}, {100, 700});
  // A 600-point drag down from offset 100 would reach −500; the offset stops at 0 instead.
  EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(GestureTest, FailureRequirementHoldsATapUntilThePanFails) {
  auto view = View::make({0, 0, 390, 844});
  root->addSubview(view);
  std::vector<GestureState> tapLog, panLog;
  auto tapRecognizer = std::make_shared<TapGestureRecognizer>(
      [&](GestureRecognizer& g) { tapLog.push_back(g.state()); });
  auto pan = std::make_shared<PanGestureRecognizer>(
      [&](GestureRecognizer& g) { panLog.push_back(g.state()); });
  // The tap may only succeed once the pan has failed. A stationary touch makes the pan fail, so
  // the tap ends; a drag makes the pan begin, so the tap never reports.
  tapRecognizer->requireToFail(pan);
  view->addGestureRecognizer(tapRecognizer);
  view->addGestureRecognizer(pan);

  tap({100, 100});
  EXPECT_EQ(states(tapLog), std::vector<std::string>{"ended"});
  EXPECT_TRUE(panLog.empty());
  // Once the touch is over, the recognizer is back in `possible`, ready for the next touch.
  EXPECT_EQ(tapRecognizer->state(), GestureState::possible);  // reset after the touch

  tapLog.clear();
  drag({100, 100}, {100, 200}, 5);
  EXPECT_TRUE(tapLog.empty());
  // At least a began, one changed and an ended report.
  ASSERT_GE(panLog.size(), 3u);
  EXPECT_EQ(gestureStateName(panLog.front()), std::string("began"));
  EXPECT_EQ(gestureStateName(panLog.back()), std::string("ended"));
}

TEST_F(GestureTest, PanReportsTranslationAndVelocityInAView) {
  auto view = View::make({0, 0, 390, 844});
  // With scale 2 each point in the view spans two in the window, so a 60-point drag is 30 points
  // in the view.
  view->setTransform(AffineTransform::scale(2, 2));  // translations in it are halved
  root->addSubview(view);
  Point translation, velocity;
  int began = 0;
  auto pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& g) {
    auto& p = static_cast<PanGestureRecognizer&>(g);
    if (p.state() == GestureState::began) ++began;
    // With nullptr the values are taken in window terms, so the view's scale doesn't halve them.
    translation = p.translation(nullptr);
    velocity = p.velocity(nullptr);
  });
  view->addGestureRecognizer(pan);
  drag({100, 100}, {160, 100}, 6, false);  // 10 points every 1/60 s = 600 points a second
  EXPECT_EQ(began, 1);
  EXPECT_NEAR(translation.x, 60, 1e-9);
  // 60 points over 6 frames of 1/60 s is 60 / 0.1 = 600 points a second.
  EXPECT_NEAR(velocity.x, 600, 1e-3);
  EXPECT_NEAR(pan->translation(view.get()).x, 30, 1e-9);
  // Setting the translation to zero makes later translations count from here, whichever coordinate
  // space they are read in.
  pan->setTranslation({0, 0}, view.get());
  EXPECT_NEAR(pan->translation(nullptr).x, 0, 1e-9);
  // Lifts the finger the drag left down, ending the gesture.
  touches->touchUp({160, 100});
}

TEST_F(GestureTest, ScreenEdgePanStartsOnlyAtItsEdge) {
  auto view = View::make({0, 0, 390, 844});
  root->addSubview(view);
  int began = 0;
  auto edge = std::make_shared<ScreenEdgePanGestureRecognizer>([&](GestureRecognizer& g) {
    if (g.state() == GestureState::began) ++began;
  });
  view->addGestureRecognizer(edge);
  // A drag starting at x 200, far from the edge, never begins; one starting at x 5 begins exactly
  // once.
  drag({200, 400}, {300, 400});
  EXPECT_EQ(began, 0);
  drag({5, 400}, {150, 400});
  EXPECT_EQ(began, 1);
}

TEST_F(GestureTest, DisablingAPanMidwayCancelsIt) {
  auto view = View::make({0, 0, 390, 844});
  root->addSubview(view);
  std::vector<GestureState> log;
  std::shared_ptr<PanGestureRecognizer> pan;
  pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& g) {
    log.push_back(g.state());
    // Disabling from inside the `changed` report makes the next report `cancelled`, and the rest
    // of that drag reports nothing. Once re-enabled, a new drag begins normally.
    if (g.state() == GestureState::changed) pan->setEnabled(false);
  });
  view->addGestureRecognizer(pan);
  drag({100, 100}, {200, 100}, 5);
  EXPECT_EQ(states(log), (std::vector<std::string>{"began", "changed", "cancelled"}));
  pan->setEnabled(true);
  log.clear();
  drag({100, 100}, {200, 100}, 3);
  EXPECT_EQ(states(log).front(), "began");
}

TEST_F(GestureTest, ControlsKeepTheirTapsFromAncestorRecognizers) {
  int rootTaps = 0, buttonTaps = 0;
  root->addGestureRecognizer(
      std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++rootTaps; }));
  auto button = std::make_shared<Control>(Rect{10, 10, 100, 40});
  button->addTarget([&](Control&) { ++buttonTaps; }, ControlEvent::touchUpInside);
  root->addSubview(button);
  // A tap inside the control goes to the control's target and the root's tap recognizer stays
  // silent. A tap elsewhere on the root reaches the recognizer.
  tap({50, 30});
  EXPECT_EQ(buttonTaps, 1);
  EXPECT_EQ(rootTaps, 0);
  tap({300, 300});
  EXPECT_EQ(rootTaps, 1);
}

TEST_F(GestureTest, RecognisedTapCancelsTheViewTouchUnlessToldNotTo) {
  // Runs the same tap with cancelsTouchesInView on and off. On, the view hears began then
  // cancelled; off, began then ended. Each pass removes its view at the end, so the next pass's
  // view is the one hit at (50, 50).
  for (bool cancels : {true, false}) {
    SCOPED_TRACE(cancels);
    auto view = std::make_shared<Recorder>();
    view->setFrame({0, 0, 100, 100});
    root->addSubview(view);
    int taps = 0;
    auto recognizer = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; });
    recognizer->cancelsTouchesInView = cancels;
    view->addGestureRecognizer(recognizer);
    tap({50, 50});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(view->calls, (std::vector<std::string>{"began", cancels ? "cancelled" : "ended"}));
    view->removeFromSuperview();
  }
}

// With delaysTouchesBegan the view hears of the touch only once the recogniser has failed; a
// recognised tap never reaches it.
TEST_F(GestureTest, DelayedTouchesReachTheViewOnlyAfterTheRecognizerFails) {
  auto view = std::make_shared<Recorder>();
  view->setFrame({0, 0, 200, 200});
  root->addSubview(view);
  int taps = 0;
  auto recognizer = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; });
  recognizer->delaysTouchesBegan = true;
  view->addGestureRecognizer(recognizer);

  tap({50, 50});
  EXPECT_EQ(taps, 1);
  // A recognised tap never reaches the view, not even its began.
  EXPECT_TRUE(view->calls.empty());

  touches->touchDown({50, 50});
  // At touch down the recognizer may still succeed, so the began is held back.
  EXPECT_TRUE(view->calls.empty());
  touches->touchMove({50, 120});  // too far for a tap: it fails and the view gets the touch
  touches->touchUp({50, 120});
  EXPECT_EQ(taps, 1);
  // After the failure the held began is delivered, followed by the move and the lift. The tap
  // count stays 1.
  EXPECT_EQ(view->calls, (std::vector<std::string>{"began", "moved", "ended"}));
}
