#pragma once
// Dispatch queues, work items and timers. Every piece of code that waits or runs later goes
// through these; the runtime behind them is real (threads, steady clock) or simulated (virtual
// clock, logical FIFO executors), see Runtime.h.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/foundation/Guarded.h"

namespace platform::foundation {

enum class QualityOfService { background, utility, standard, userInitiated, userInteractive };

// A block that can be cancelled before it starts: a cancelled item that has not started never
// runs. Cancelling a running item does not stop it.
class WorkItem {
 public:
  explicit WorkItem(std::function<void()> block);
  void perform();
  void cancel();
  bool isCancelled() const;

 private:
  std::function<void()> block_;
  std::atomic<bool> cancelled_{false};
};

// A dispatch queue. The main queue and the global queues live for the whole process; a serial
// queue lives while its handle or pending work holds it. Blocks submitted to a serial queue (and
// to the main queue) run one at a time, in order of due time, then of submission.
class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
 public:
  static DispatchQueue& main();
  static DispatchQueue& global(QualityOfService qos = QualityOfService::standard);
  static std::shared_ptr<DispatchQueue> makeSerial(std::string label);

  // The queue whose block is running on this thread, or nullptr.
  static DispatchQueue* current();
  bool isCurrent() const { return current() == this; }

  void async(std::function<void()> block);
  void asyncAfter(double seconds, std::function<void()> block);
  void async(std::shared_ptr<WorkItem> item);
  void asyncAfter(double seconds, std::shared_ptr<WorkItem> item);
  // As async, except that on the real runtime a serial queue (not main) with nothing running and
  // nothing due runs the block at once on the calling thread, as this queue: current() is this
  // queue and no other block of it runs meanwhile; what is submitted to it meanwhile runs after.
  // For a thread that hands each piece of work to a queue and then only waits for the next, as a
  // camera's does: the hand-over then wakes no other thread. The simulated runtime always queues.
  // A block run here is neither copied nor stored, so the hand-over allocates nothing.
  template <class Block>
  void asyncOrRunHere(Block&& block) {
    if (runHereIfIdle([&block] { block(); })) return;
    async(std::function<void()>(std::forward<Block>(block)));
  }

  const std::string& label() const { return label_; }
  bool isSerial() const { return serial_; }
  QualityOfService qos() const { return qos_; }

  virtual ~DispatchQueue() = default;
  DispatchQueue(const DispatchQueue&) = delete;
  DispatchQueue& operator=(const DispatchQueue&) = delete;

 protected:
  DispatchQueue(std::string label, bool serial, QualityOfService qos)
      : label_(std::move(label)), serial_(serial), qos_(qos) {}

 private:
  friend class Runtime;
  // Runs the block here as asyncOrRunHere says, if it may; false, with the block not run, if not.
  bool runHereIfIdle(std::function<void()> block);
  std::string label_;
  bool serial_;
  QualityOfService qos_;
};

// A timer on the main run loop. A scheduled timer keeps its block (and whatever the block holds)
// alive until it is invalidated; a non-repeating timer invalidates itself after firing.
class Timer : public std::enable_shared_from_this<Timer> {
 public:
  static std::shared_ptr<Timer> scheduled(double interval, bool repeats,
                                          std::function<void(Timer&)> block);
  void invalidate();
  bool isValid() const;
  double interval() const { return interval_; }

 private:
  Timer(double interval, bool repeats, std::function<void(Timer&)> block);
  void schedule();
  void fire();

  double interval_;
  bool repeats_;
  struct Firing {
    std::function<void(Timer&)> block;  // moved out while it runs
    std::weak_ptr<WorkItem> pending;    // owned by the queue
  };
  Guarded<Firing> firing_;
  std::atomic<bool> valid_{true};
  std::int64_t nextFire_ = 0;  // runtime monotonic nanoseconds
};

}  // namespace platform::foundation
