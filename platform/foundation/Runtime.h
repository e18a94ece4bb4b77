#pragma once
// The runtime behind queues, timers and clocks. Chosen once at start, before the first queue is
// used: real (threads and a steady clock; the host pumps the main queue) or simulated (a virtual
// clock; every queue is a logical FIFO executor run on the calling thread by advance() and
// runUntilIdle()).

#include <cstddef>
#include <functional>

namespace platform::foundation {

enum class RuntimeKind { real, simulated };

class Runtime {
 public:
  static void use(RuntimeKind kind);  // default: real
  static RuntimeKind kind();

  // Real runtime: the main thread runs due main-queue blocks and timers. Returns after running
  // what was due, or waiting at most maxWaitSeconds for something to become due.
  static void runMainOnce(double maxWaitSeconds);
  // Runs the main queue until stopMain() is called (from any thread).
  static void runMain();
  static void stopMain();
};

// Control of the simulated runtime (tests, headless host).
class Simulation {
 public:
  // Runs everything due up to now + seconds in due-time order (then FIFO), moving the virtual
  // clock to each item's time, then to now + seconds.
  static void advance(double seconds);
  // Runs everything due now, including what that work schedules for now; never moves the clock.
  static void runUntilIdle();
  // Drops all pending work and timers, sets the clocks back to their start values.
  static void reset();
  static double virtualTime();  // seconds since the simulation started
  static std::size_t pendingCount();
};

}  // namespace platform::foundation
