/*
 * Tracks the innermost open animation block for each thread, through a chain linked by previous_.
 * Each recorded change of a layer value becomes an animation of the difference between the old and
 * the new value. All animations of one block share a Group that counts the pending ones. Once the
 * block is closed and the count reaches zero, the completion runs on the main queue; it gets false
 * if any animation stopped unfinished.
 */
#include "platform/ui/AnimationTransaction.h"

#include <string>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/Layer.h"

namespace platform::ui {

namespace fd = platform::foundation;

struct AnimationTransaction::Group {
  int pending = 0;
  bool committed = false;
  bool finished = true;
  std::function<void(bool)> completion;

  // Runs the completion on the main queue once the block is closed and nothing is pending.
  static void settle(const std::shared_ptr<Group>& group) {
    // The completion is moved out and nulled, so later calls return early and it runs at most
    // once.
    if (!group->committed || group->pending > 0 || !group->completion) return;
    auto completion = std::move(group->completion);
    group->completion = nullptr;
    bool finished = group->finished;
    fd::DispatchQueue::main().async([completion, finished] { completion(finished); });
  }
};

namespace {
// Each thread has its own innermost block. Commit and the destructor restore previous_ only while
// this block is still the innermost one.
thread_local AnimationTransaction* currentTransaction = nullptr;
std::uint64_t animationCounter = 0;
}  // namespace

// A zero or negative duration makes the block disabled, so changes apply at once. A negative delay
// counts as none.
AnimationTransaction::AnimationTransaction(double duration, double delay, TimingFunction timing,
                                           bool beginFromCurrentState)
    : enabled_(duration > 0),
      duration_(duration),
      delay_(delay > 0 ? delay : 0),
      timing_(timing),
      beginFromCurrentState_(beginFromCurrentState),
      group_(std::make_shared<Group>()),
      previous_(currentTransaction) {
  currentTransaction = this;
}

AnimationTransaction::AnimationTransaction(bool enabled)
    : enabled_(enabled), group_(std::make_shared<Group>()), previous_(currentTransaction) {
  currentTransaction = this;
}

AnimationTransaction AnimationTransaction::disabled() { return AnimationTransaction(false); }

AnimationTransaction::~AnimationTransaction() {
  if (currentTransaction == this) currentTransaction = previous_;
  // A block left without commit (an exception) still releases its animations' completion.
  if (!group_->committed) {
    group_->committed = true;
    Group::settle(group_);
  }
}

AnimationTransaction* AnimationTransaction::current() { return currentTransaction; }

void AnimationTransaction::record(Layer& layer, AnimatableProperty property,
                                  const std::vector<double>& before,
                                  const std::vector<double>& after) {
  if (!enabled_) return;
  std::vector<double> from = before;
  if (beginFromCurrentState_) {
    // What is shown now: the old model value plus the running animations' offsets (the model
    // already holds the new value).
    std::vector<double> shown = componentsOf(layer.presentation(), property);
    // Example: a value animating from 0 to 100 shows 40 (model 100, offset −60) when it is set to
    // 200. The presentation then reads 140, so from = 100 + 140 − 200 = 40, and the new animation
    // starts where the old one was.
    for (std::size_t i = 0; i < from.size(); ++i) from[i] += shown[i] - after[i];
    layer.removeAnimations(property);
  }
  std::vector<double> delta(after.size());
  bool moves = false;
  for (std::size_t i = 0; i < after.size(); ++i) {
    delta[i] = from[i] - after[i];
    if (delta[i] != 0) moves = true;
  }
  // Setting the same value records nothing and leaves the pending count unchanged.
  if (!moves) return;
  auto animation = LayerAnimation::basic(property, delta, duration_, timing_);
  animation->delay = delay_;
  std::shared_ptr<Group> group = group_;
  // Each recorded animation raises pending and its onStop lowers it. One unfinished stop makes the
  // whole block report false.
  ++group->pending;
  animation->onStop = [group](bool finished) {
    if (!finished) group->finished = false;
    --group->pending;
    Group::settle(group);
  };
  layer.addAnimation(
      animation, std::string(propertyName(property)) + "#" + std::to_string(++animationCounter));
}

void AnimationTransaction::commit(std::function<void(bool)> completion) {
  // Commit must run on the main thread. The completion is always dispatched asynchronously, even
  // when nothing was recorded.
  foundation::assertMainThread();
  if (currentTransaction == this) currentTransaction = previous_;
  group_->completion = std::move(completion);
  group_->committed = true;
  Group::settle(group_);
}

}  // namespace platform::ui
