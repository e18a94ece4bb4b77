#pragma once
// "Is this work still wanted?" An owner that starts work on another queue or thread (frames,
// buffers, analyses, callbacks) hands the work a token of its current generation and starts a
// new generation whenever earlier work becomes stale (stop, restart, a new configuration). The
// work asks its token before it delivers and drops what is no longer wanted.
//
// Thread-safe. A token can be asked on any thread, also after its owner is gone (then it is no
// longer current). A token that was current when asked may become stale right after: owners
// that must not deliver after a stop check the token again under their own lock.

#include <atomic>
#include <cstdint>
#include <memory>

namespace platform::foundation {

class Generation {
 public:
  class Token {
   public:
    Token() = default;  // belongs to no generation: never current
    bool isCurrent() const {
      return counter_ && counter_->load(std::memory_order_acquire) == number_;
    }

   private:
    friend class Generation;
    Token(std::shared_ptr<const std::atomic<std::uint64_t>> counter, std::uint64_t number)
        : counter_(std::move(counter)), number_(number) {}
    std::shared_ptr<const std::atomic<std::uint64_t>> counter_;
    std::uint64_t number_ = 0;
  };

  Generation() : counter_(std::make_shared<std::atomic<std::uint64_t>>(0)) {}
  ~Generation() { invalidate(); }
  Generation(const Generation&) = delete;
  Generation& operator=(const Generation&) = delete;

  // Starts a new generation and returns its token; every earlier token stops being current.
  Token next() { return Token(counter_, counter_->fetch_add(1, std::memory_order_acq_rel) + 1); }
  // A token of the generation that is current now.
  Token current() const { return Token(counter_, counter_->load(std::memory_order_acquire)); }
  // Makes every token handed out so far stale.
  void invalidate() { counter_->fetch_add(1, std::memory_order_acq_rel); }

 private:
  std::shared_ptr<std::atomic<std::uint64_t>> counter_;
};

}  // namespace platform::foundation
