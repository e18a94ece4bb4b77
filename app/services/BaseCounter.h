#pragma once
// Counts down a whole number of ticks and reports each step, the end, and the stop that
// follows the end. It keeps no time itself: its owner drives it, on the main thread, by
//   1. making the counter (`std::make_shared<BaseCounter>(ticks)`) and assigning its closures;
//   2. scheduling a repeating 1.0 s timer on the main run loop whose block calls
//      `updateCounter` on the counter (the block holds the counter, so the timer keeps it alive
//      while it runs) and storing that timer in `timer`;
//   3. calling `updateCounter` once at once, so the first tick does not wait a second;
//   4. to end early, calling `cancel` and dropping the counter.
// The final tick invalidates and clears `timer`; with N ticks it comes N - 1 seconds after the
// start. Afterwards `counter` is back at `time`, so the counter can run again with a new timer.

#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/Dispatch.h"

namespace sentrova {

class BaseCounter {
 public:
  explicit BaseCounter(int time) : time(time) {}
  virtual ~BaseCounter() = default;

  int time;                                            // ticks to count; where `counter` returns
  std::shared_ptr<platform::foundation::Timer> timer;  // stored by the owner
  std::function<void(int)> updated;                    // after every ordinary tick, new count
  std::function<void()> completed;                     // first on the final tick
  std::function<void()> stopped;                       // last on the final tick

  // The ticks still to go; the first read sets it to `time`.
  virtual int counter();
  void setCounter(int value) { counter_ = value; }

  // One tick.
  virtual void updateCounter();
  // Ends a running countdown without a report: `counter` back to `time`, the timer invalidated
  // and cleared, no closure called.
  void cancel();

 private:
  void invalidateTimer();

  std::optional<int> counter_;
};

}  // namespace sentrova
