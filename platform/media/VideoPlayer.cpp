#include "platform/media/VideoPlayer.h"

#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Generation.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"

namespace platform::media {

using foundation::Clock;
using foundation::DispatchQueue;
using foundation::Generation;

namespace {

// A picture due within this much of the play time counts as due (clock steps are not exact).
constexpr double kDueSlack = 1e-6;
constexpr double kDefaultInterval = 1.0 / 30;

std::atomic<bool> gWatched{true};

// The players alive, told when looking stops and resumes. Main thread.
std::vector<std::weak_ptr<VideoPlayer>>& players() {
  static auto* all = new std::vector<std::weak_ptr<VideoPlayer>>;
  return *all;
}

// Whole nanoseconds, as timers count their steps.
std::int64_t nanos(double seconds) { return std::llround(seconds * 1e9); }

enum class Use { free, decoding, ready, shown };

struct Slot {
  VideoPicture frame;
  Use use = Use::free;
  Generation::Token token;  // the seek generation it was decoded in
};

struct Ring {
  std::array<Slot, 3> slots;
  bool chain = false;        // a decoding job of the current generation is posted or running
  bool ended = false;        // the current generation decoded the clip's last picture
  bool opened = false;       // the first picture is in `Shared::first`
  bool rewindFirst = false;  // a seek while nobody looked: the decoder has not rewound yet
  std::optional<std::string> error;
  double interval = kDefaultInterval;
  std::optional<double> lastPicture;  // the time of the clip's last picture, once known

  Slot* freeSlot() {
    for (auto& slot : slots)
      if (slot.use == Use::free) return &slot;
    return nullptr;
  }
};

}  // namespace

struct VideoPlayer::Shared {
  Opener open;
  std::shared_ptr<DispatchQueue> queue;
  std::weak_ptr<VideoPlayer> player;      // set before the first job
  std::unique_ptr<VideoDecoder> decoder;  // used by the queue's jobs only
  VideoPicture first;                     // written once by the queue before `opened`
  Generation seeks;                       // advanced under the ring's lock
  foundation::Guarded<Ring> ring;

  // Runs `job` on the queue with this, unless the player let go of it by then. A job waiting in
  // the queue holds only a weak reference: the queue belongs to this, and a strong one would keep
  // this, its decoder and its pictures alive in a cycle for as long as the job waits (for good,
  // when the process ends before the queue runs it).
  static void post(const std::shared_ptr<Shared>& self,
                   std::function<void(const std::shared_ptr<Shared>&)> job) {
    self->queue->async([weak = std::weak_ptr<Shared>(self), job = std::move(job)] {
      if (auto alive = weak.lock()) job(alive);
    });
  }

  // Runs `call` on main with the player, unless it is gone by then.
  void toMain(std::function<void(VideoPlayer&)> call) const {
    DispatchQueue::main().async([weak = player, call = std::move(call)] {
      if (auto alive = weak.lock()) call(*alive);
    });
  }

  // With the ring locked: the first failure of the clip stops decoding and is reported.
  void fail(Ring& ring, const std::string& reason) {
    if (ring.error) return;
    ring.error = reason;
    ring.chain = false;
    toMain([reason](VideoPlayer& p) { p.reportFailure(reason); });
  }

  // With the ring locked: restarts decoding when it stopped for want of a free buffer.
  static void refill(const std::shared_ptr<Shared>& self, Ring& ring) {
    if (ring.chain || ring.ended || ring.error || !ring.opened || !ring.freeSlot()) return;
    ring.chain = true;
    post(self, [token = self->seeks.current()](const auto& s) { decode(s, token); });
  }

  static void openAndDecodeFirst(const std::shared_ptr<Shared>& self) {
    auto opened = self->open();
    if (!opened) return self->fail(*self->ring.lock(), opened.error());
    self->decoder = std::move(opened).value();
    auto got = self->decoder->next(self->first);
    Generation::Token token;
    {
      auto ring = self->ring.lock();
      if (!got) return self->fail(*ring, got.error());
      if (!*got) return self->fail(*ring, "no pictures");
      ring->opened = true;
      ring->interval = self->decoder->frameInterval();
      ring->chain = true;
      // Any seek made while opening asked for the start, where the decoder is now.
      token = self->seeks.current();
    }
    self->toMain([](VideoPlayer& p) { p.firstPictureReady(); });
    decode(self, token);
  }

  static void rewindAndDecode(const std::shared_ptr<Shared>& self, Generation::Token token) {
    if (!token.isCurrent()) return;  // a later seek rewinds again
    if (auto rewound = self->decoder->rewind(); !rewound) {
      auto ring = self->ring.lock();
      if (token.isCurrent()) self->fail(*ring, rewound.error());
      return;
    }
    decode(self, token);
  }

  // One picture into a free buffer, then the next job while there is room.
  static void decode(const std::shared_ptr<Shared>& self, Generation::Token token) {
    Slot* slot = nullptr;
    {
      auto ring = self->ring.lock();
      if (!token.isCurrent() || ring->error) return;
      slot = ring->freeSlot();
      if (!slot) {
        ring->chain = false;
        return;
      }
      slot->use = Use::decoding;
    }
    auto got = self->decoder->next(slot->frame);
    {
      auto ring = self->ring.lock();
      slot->use = Use::free;
      if (!token.isCurrent()) return;
      if (!got) return self->fail(*ring, got.error());
      if (!*got) {
        ring->ended = true;
        ring->chain = false;
        return;
      }
      slot->use = Use::ready;
      slot->token = token;
    }
    post(self, [token](const auto& s) { decode(s, token); });
  }

  // Passes over every picture to learn the time of the last; the decoder is left at the end.
  static void learnEnd(const std::shared_ptr<Shared>& self) {
    if (!self->decoder || self->ring.lock()->error) return;  // the failure is reported
    VideoPicture last;
    auto skipped = self->decoder->skipTo(std::numeric_limits<double>::infinity());
    auto got = skipped ? self->decoder->next(last)
                       : foundation::Result<bool>(foundation::Error{skipped.error()});
    {
      auto ring = self->ring.lock();
      ring->rewindFirst = true;
      if (!got) return self->fail(*ring, got.error());
      ring->lastPicture = *got ? last.time : 0.0;
    }
    self->toMain([](VideoPlayer& p) { p.endLearned(); });
  }

  // Brings the decoder to the picture due at the play time `target`, passing over the ones
  // before it, and decodes on from there; then shows the picture due.
  static void catchUp(const std::shared_ptr<Shared>& self, Generation::Token token, double target) {
    bool rewind = false;
    {
      auto ring = self->ring.lock();
      if (!token.isCurrent() || ring->error) return;
      rewind = std::exchange(ring->rewindFirst, false);
    }
    auto moved = rewind ? self->decoder->rewind() : foundation::Result<void>();
    if (moved) moved = self->decoder->skipTo(target);
    {
      auto ring = self->ring.lock();
      if (!token.isCurrent()) return;
      if (!moved) return self->fail(*ring, moved.error());
      // Pictures a later due one replaces are done with.
      for (auto& slot : ring->slots)
        if (slot.use == Use::ready && slot.frame.time + ring->interval <= target + kDueSlack)
          slot.use = Use::free;
    }
    decode(self, token);
    self->toMain([](VideoPlayer& p) { p.caughtUp(); });
  }
};

std::shared_ptr<VideoPlayer> VideoPlayer::make(const std::filesystem::path& file) {
  auto open = fileOpener ? fileOpener : openVideoFile;
  return make(file.filename().string(), [open, file] { return open(file); });
}

std::shared_ptr<VideoPlayer> VideoPlayer::make(std::string name, Opener open) {
  auto shared = std::make_shared<Shared>();
  shared->open = std::move(open);
  shared->queue = DispatchQueue::makeSerial("video " + name);
  auto player = std::shared_ptr<VideoPlayer>(new VideoPlayer(shared));
  shared->player = player;
  auto& all = players();
  std::erase_if(all, [](const auto& weak) { return weak.expired(); });
  all.push_back(player);
  Shared::post(shared, &Shared::openAndDecodeFirst);
  return player;
}

VideoPlayer::VideoPlayer(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

VideoPlayer::~VideoPlayer() {
  stopTimer();
  // Decoding in progress finishes its picture and stops.
  auto ring = shared_->ring.lock();
  shared_->seeks.invalidate();
}

double VideoPlayer::playTime() const {
  return playing_ ? Clock::monotonic() - playStart_ : pausedAt_;
}

void VideoPlayer::play() {
  foundation::assertMainThread();
  if (playing_ || failure_) return;
  playing_ = true;
  playStart_ = Clock::monotonic() - pausedAt_;
  if (!gWatched) stale_ = true;
  schedule();
}

void VideoPlayer::pause() {
  foundation::assertMainThread();
  ends_.invalidate();
  if (!playing_) return;
  pausedAt_ = playTime();
  playing_ = false;
  stopTimer();
}

void VideoPlayer::seekToStart() {
  foundation::assertMainThread();
  ends_.invalidate();
  pausedAt_ = 0;
  playStart_ = Clock::monotonic();
  const VideoPicture* before = shown_;
  {
    auto ring = shared_->ring.lock();
    if (ring->error) return;  // no retries: the last good picture stays
    const auto token = shared_->seeks.next();
    for (auto& slot : ring->slots)
      if (slot.use == Use::ready || slot.use == Use::shown) slot.use = Use::free;
    ring->ended = false;
    shown_ = ring->opened ? &shared_->first : nullptr;
    if (ring->opened && !gWatched) {
      // Decoded when looking resumes.
      ring->chain = false;
      ring->rewindFirst = true;
    } else if (ring->opened) {
      ring->chain = true;
      Shared::post(shared_, [token](const auto& s) { Shared::rewindAndDecode(s, token); });
    }
  }
  stale_ = !gWatched && playing_;
  if (stale_) scheduleEnd();  // the play restarted
  if (shown_ != before && pictureChanged) pictureChanged();
}

void VideoPlayer::setWatched(bool watched) {
  foundation::assertMainThread();
  if (gWatched.exchange(watched) == watched) return;
  // A player freed by another's call is skipped.
  auto all = players();
  for (const auto& weak : all)
    if (auto player = weak.lock()) player->watchingChanged(watched);
}

bool VideoPlayer::isWatched() { return gWatched; }

void VideoPlayer::schedule() {
  stopTimer();
  timerInterval_ = shared_->ring.lock()->interval;
  tickOrigin_ = Clock::monotonic();
  if (!gWatched) return scheduleEnd();
  std::weak_ptr<VideoPlayer> weak = weak_from_this();
  timer_ = foundation::Timer::scheduled(timerInterval_, true, [weak](foundation::Timer&) {
    if (auto alive = weak.lock()) alive->tick();
  });
}

void VideoPlayer::scheduleEnd() {
  stopTimer();
  if (!playing_) return;
  std::optional<double> last;
  double interval = kDefaultInterval;
  bool broken = false;
  {
    auto ring = shared_->ring.lock();
    last = ring->lastPicture;
    interval = ring->interval;
    broken = ring->error.has_value();
  }
  if (broken) return finish(playTime(), true);
  if (!last) {
    if (!learning_) {
      learning_ = true;
      // The pictures decoded so far were the decoder's; it moves to the end.
      shared_->seeks.invalidate();
      shared_->ring.lock()->chain = false;
      Shared::post(shared_, &Shared::learnEnd);
    }
    return;
  }
  // The first tick at which the last picture's time is over, on the ticks' steps.
  const std::int64_t step = std::max<std::int64_t>(1, nanos(timerInterval_));
  const std::int64_t origin = nanos(tickOrigin_);
  const std::int64_t over = nanos(playStart_ + *last + interval - kDueSlack);
  const std::int64_t steps = std::max<std::int64_t>(1, (over - origin + step - 1) / step);
  const double delay = static_cast<double>(origin + steps * step) / 1e9 - Clock::monotonic();
  std::weak_ptr<VideoPlayer> weak = weak_from_this();
  timer_ = foundation::Timer::scheduled(std::max(0.0, delay), false, [weak](foundation::Timer&) {
    if (auto alive = weak.lock(); alive && alive->playing_) alive->finish(alive->playTime(), false);
  });
}

void VideoPlayer::endLearned() {
  learning_ = false;
  if (!gWatched && playing_) scheduleEnd();
}

void VideoPlayer::resumeTicks() {
  stopTimer();
  if (!playing_) return;
  const std::int64_t step = std::max<std::int64_t>(1, nanos(timerInterval_));
  const std::int64_t origin = nanos(tickOrigin_);
  const std::int64_t now = nanos(Clock::monotonic());
  const std::int64_t next = origin + (std::max<std::int64_t>(0, now - origin) / step + 1) * step;
  std::weak_ptr<VideoPlayer> weak = weak_from_this();
  timer_ = foundation::Timer::scheduled(static_cast<double>(next - now) / 1e9, false,
                                        [weak](foundation::Timer&) {
                                          auto alive = weak.lock();
                                          if (!alive || !alive->playing_) return;
                                          // Every step from here on, the first of them this one.
                                          const double origin = alive->tickOrigin_;
                                          alive->schedule();
                                          alive->tickOrigin_ = origin;
                                          alive->tick();
                                        });
}

void VideoPlayer::watchingChanged(bool watched) {
  if (!watched) {
    if (playing_) {
      stale_ = true;
      scheduleEnd();
    }
    return;
  }
  if (playing_) resumeTicks();
  if (!stale_) return;
  const double target = playTime();
  auto ring = shared_->ring.lock();
  if (ring->error || !ring->opened) {
    stale_ = false;  // nothing more to show, or the first picture shows when it comes
    return;
  }
  // Pictures decoded in order before keep their place.
  std::array<bool, 3> inOrder{};
  for (std::size_t i = 0; i < ring->slots.size(); ++i)
    inOrder[i] = ring->slots[i].use == Use::ready && ring->slots[i].token.isCurrent();
  const auto token = shared_->seeks.next();
  for (std::size_t i = 0; i < ring->slots.size(); ++i) {
    auto& slot = ring->slots[i];
    if (inOrder[i])
      slot.token = token;
    else if (slot.use == Use::ready)
      slot.use = Use::free;
  }
  ring->ended = false;
  ring->chain = true;
  Shared::post(shared_, [token, target](const auto& s) { Shared::catchUp(s, token, target); });
}

void VideoPlayer::caughtUp() {
  if (!gWatched) return;  // nobody looks again: caught up when looking resumes
  stale_ = false;
  const bool changed = showDue(playTime());
  if (playing_) Shared::refill(shared_, *shared_->ring.lock());
  if (changed && pictureChanged) pictureChanged();
}

void VideoPlayer::stopTimer() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void VideoPlayer::firstPictureReady() {
  if (!shown_) {
    shown_ = &shared_->first;
    if (pictureChanged) pictureChanged();
  }
  if (playing_ && timerInterval_ != shared_->ring.lock()->interval)
    schedule();
  else if (playing_ && !gWatched)
    scheduleEnd();
}

void VideoPlayer::reportFailure(const std::string& reason) {
  if (failure_) return;
  failure_ = reason;
  // The pictures decoded before the failure still play; then the player stops (tick). While
  // nobody looks, it stops at once.
  if (!gWatched && playing_) finish(playTime(), true);
  if (failed) failed(reason);
}

void VideoPlayer::tick() {
  if (!playing_) return;
  const double now = playTime();
  const bool changed = showDue(now);
  bool atEnd = false, broken = false;
  {
    auto ring = shared_->ring.lock();
    bool waiting = false;
    for (const auto& slot : ring->slots)
      if (slot.use == Use::ready && slot.token.isCurrent()) waiting = true;
    broken = ring->error && !waiting;
    atEnd = !ring->error && ring->opened && ring->ended && !ring->chain && !waiting && shown_ &&
            now + kDueSlack >= shown_->time + ring->interval;
    if (atEnd) ring->lastPicture = shown_->time;
    Shared::refill(shared_, *ring);
  }
  if (changed && pictureChanged) pictureChanged();
  if (atEnd || broken) finish(now, broken);
}

bool VideoPlayer::showDue(double now) {
  auto ring = shared_->ring.lock();
  Slot* pick = nullptr;
  for (auto& slot : ring->slots)
    if (slot.use == Use::ready && slot.token.isCurrent() && slot.frame.time <= now + kDueSlack &&
        (!pick || slot.frame.time > pick->frame.time))
      pick = &slot;
  if (!pick) return false;
  // The picture shown so far and any late ones it overtakes are done with.
  for (auto& slot : ring->slots)
    if (&slot != pick && (slot.use == Use::shown ||
                          (slot.use == Use::ready &&
                           (!slot.token.isCurrent() || slot.frame.time <= pick->frame.time))))
      slot.use = Use::free;
  pick->use = Use::shown;
  shown_ = &pick->frame;
  return true;
}

void VideoPlayer::finish(double now, bool broken) {
  pausedAt_ = now;
  playing_ = false;
  stopTimer();
  if (broken) return;  // a clip that cannot be decoded never reaches its end
  std::weak_ptr<VideoPlayer> weak = weak_from_this();
  DispatchQueue::main().async([weak, token = ends_.next()] {
    auto alive = weak.lock();
    if (!alive || !token.isCurrent()) return;
    foundation::NotificationCenter::defaultCenter().post(
        kDidPlayToEnd, static_cast<const VideoPlayer*>(alive.get()));
  });
}

}  // namespace platform::media
