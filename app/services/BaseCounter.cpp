#include "services/BaseCounter.h"

namespace sentrova {

int BaseCounter::counter() {
  if (!counter_) counter_ = time;
  return *counter_;
}

void BaseCounter::updateCounter() {
  const int current = counter();
  if (current < 2) {
    if (completed) completed();
    counter_ = time;
    invalidateTimer();
    if (stopped) stopped();
    return;
  }
  counter_ = current - 1;
  if (updated) updated(*counter_);
}

void BaseCounter::cancel() {
  counter_ = time;
  invalidateTimer();
}

void BaseCounter::invalidateTimer() {
  // Cleared before invalidating: the timer's block may hold the last reference to this counter.
  if (auto running = std::move(timer)) running->invalidate();
}

}  // namespace sentrova
