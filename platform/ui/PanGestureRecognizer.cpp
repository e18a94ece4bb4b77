/*
 * Tracks one finger as a drag, turning its window points into translation and velocity in any
 * view's coordinates. Touch-down fixes the start point and clears the samples. Each movement
 * records a sample and, once the finger is `minimumMovement` away, moves the gesture from possible
 * to began and then to changed. Lifting records the last point and ends the gesture, or fails it
 * if it never began. setTranslation shifts the start point, so translation is counted from there,
 * while velocity reads only the recent samples.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include <cmath>

#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace platform::ui {

namespace {
constexpr double kVelocityWindow = 0.1;

// A null view stands for the window: the point is returned as it is.
Point inView(const View* view, Point windowPoint) {
  return view ? view->convertFrom(windowPoint, nullptr) : windowPoint;
}
}  // namespace

Point PanGestureRecognizer::translation(const View* view) const {
  Point a = inView(view, start_), b = inView(view, current_);
  return {b.x - a.x, b.y - a.y};
}

// Moves start_ so that translation(view) now equals the given value: with current at (50, 20) and
// a translation of (0, 0), start becomes (50, 20).
void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
  Point now = inView(view, current_);
  Point from{now.x - translation.x, now.y - translation.y};
  start_ = view ? view->convert(from, nullptr) : from;
}

// The average over the kept samples, from the first to the last; fewer than two samples, or no
// time between them, give zero.
Point PanGestureRecognizer::velocity(const View* view) const {
  if (samples_.size() < 2) return {0, 0};
  const Sample& first = samples_.front();
  const Sample& last = samples_.back();
  double dt = last.time - first.time;
  if (dt <= 0) return {0, 0};
  Point a = inView(view, first.point), b = inView(view, last.point);
  return {(b.x - a.x) / dt, (b.y - a.y) / dt};
}

void PanGestureRecognizer::record(Point p, double time) {
  current_ = p;
  samples_.push_back({time, p});
  // Drops the oldest sample only while the second one is still at least the window away from the
  // newest, and keeps at least two. For times 0, 0.05, 0.12 and then 0.2, the 0 sample goes and
  // 0.05 stays (0.2 − 0.12 < 0.1), so the span covers just over a tenth of a second.
  while (samples_.size() > 2 && samples_.back().time - samples_[1].time >= kVelocityWindow)
    samples_.pop_front();
}

bool PanGestureRecognizer::acceptsStart(Point) const { return true; }

void PanGestureRecognizer::touchesBegan(const TouchList& touches, const Event* event) {
  GestureRecognizer::touchesBegan(touches, event);
  if (touches.empty()) return;
  Touch* t = touches.front();
  start_ = current_ = t->locationInWindow;
  samples_.clear();
  record(t->locationInWindow, t->timestamp);
  // The start is still recorded, so a refused start fails with its points known.
  if (!acceptsStart(t->locationInWindow)) setState(GestureState::failed);
}

void PanGestureRecognizer::touchesMoved(const TouchList& touches, const Event* event) {
  GestureRecognizer::touchesMoved(touches, event);
  if (touches.empty()) return;
  Touch* t = touches.front();
  record(t->locationInWindow, t->timestamp);
  // Distance is measured in window points.
  if (state() == GestureState::possible) {
    Point d = translation(nullptr);
    if (std::hypot(d.x, d.y) >= minimumMovement) setState(GestureState::began);
  } else {
    setState(GestureState::changed);
  }
}

void PanGestureRecognizer::touchesEnded(const TouchList& touches, const Event* event) {
  GestureRecognizer::touchesEnded(touches, event);
  // The lift point counts towards velocity.
  if (!touches.empty()) record(touches.front()->locationInWindow, touches.front()->timestamp);
  // A finger that lifts before moving far enough fails rather than ending.
  if (state() == GestureState::began || state() == GestureState::changed)
    setState(GestureState::ended);
  else
    setState(GestureState::failed);
}

void PanGestureRecognizer::touchesCancelled(const TouchList& touches, const Event* event) {
  GestureRecognizer::touchesCancelled(touches, event);
  if (state() == GestureState::began || state() == GestureState::changed)
    setState(GestureState::cancelled);
  else
    setState(GestureState::failed);
}

void PanGestureRecognizer::reset() {
  GestureRecognizer::reset();
  // start_ and current_ are kept; only the velocity samples go.
  samples_.clear();
}

}  // namespace platform::ui
