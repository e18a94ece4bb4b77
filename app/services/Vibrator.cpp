/*
 * Drives two independent loops under one guarded state. The first is a repeating timer that
 * replays the system vibration sound. The second is a haptic player that a timer restarts once per
 * the pattern's first event duration. Each public start first stops its own loop, so each start
 * replaces whatever of its kind was running. The destructor invalidates whichever timers remain.
 * The haptic paths return quietly when there is no engine, no pattern file, or a pattern that
 * cannot be read or decoded.
 */
#include "services/Vibrator.h"

#include "models/AppleHapticAudioPattern.h"
#include "platform/device/SystemSound.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RegularFile.h"

namespace sentrova {

using platform::device::HapticEngine;
using platform::device::SystemSound;
using platform::foundation::Bundle;
using platform::foundation::Timer;

Vibrator& Vibrator::shared() {
  // Allocated once and never deleted, so the shared instance is never destroyed and the timers'
  // captured `this` stays valid for it.
  static auto* instance = new Vibrator();
  return *instance;
}

Vibrator::Vibrator(const Bundle* bundle)
    : bundle_(bundle ? *bundle : Bundle::main()),
      supportsHaptics_(HapticEngine::supportsHaptics()) {
  // The engine is made here but started only before each play.
  if (supportsHaptics_) hapticEngine_ = HapticEngine::make();
}

Vibrator::~Vibrator() {
  // Holding the lock keeps another thread from replacing a timer while it is being invalidated.
  auto state = state_.lock();
  if (state->vibrateLoopTimer) state->vibrateLoopTimer->invalidate();
  if (state->hapticLoopTimer) state->hapticLoopTimer->invalidate();
}

void Vibrator::startEngine() {
  if (hapticEngine_) hapticEngine_->start();
}

void Vibrator::playVibrateSystemSound() { SystemSound::play(SystemSound::kVibrate); }

void Vibrator::vibrate(Frequency frequency, bool repeats) {
  // Stopping first lets a new frequency take effect; otherwise the existing-timer check below
  // would keep the old interval.
  stopVibrate();
  playVibrateSystemSound();
  if (!repeats) return;
  auto state = state_.lock();
  if (state->vibrateLoopTimer) return;
  state->vibrateLoopTimer =
      Timer::scheduled(interval(frequency), true, [this](Timer&) { playVibrateSystemSound(); });
}

void Vibrator::stopVibrate() {
  auto state = state_.lock();
  auto& timer = state->vibrateLoopTimer;
  if (timer && timer->isValid()) timer->invalidate();
  // Reset even when already invalid, so isVibrateLooping turns false after any stop.
  timer.reset();
}

void Vibrator::playHaptic(const std::string& name, bool loop) {
  stopHaptic();
  if (loop) {
    playLooped(name);
  } else {
    playOnce(name);
  }
}

void Vibrator::stopHaptic() {
  auto state = state_.lock();
  if (state->hapticLoopTimer && state->hapticLoopTimer->isValid()) {
    state->hapticLoopTimer->invalidate();
    state->hapticLoopTimer.reset();
  }
  // Stopped at time 0, then dropped, so restartHaptic finds no player afterwards.
  if (state->hapticPlayer) state->hapticPlayer->stop(0);
  state->hapticPlayer.reset();
}

void Vibrator::playOnce(const std::string& name) {
  if (!hapticEngine_) return;
  // Looks up "<name>.ahap" in the bundle; a missing file plays nothing.
  const auto path = bundle_.path(name, "ahap");
  if (!path) return;
  hapticEngine_->start();
  hapticEngine_->playPattern(*path);
}

void Vibrator::playLooped(const std::string& name) {
  if (!hapticEngine_) return;
  const auto path = bundle_.path(name, "ahap");
  if (!path) return;
  namespace pf = platform::foundation;
  // The read is capped at kMaxTextFileBytes. Any status other than `read` is logged with its
  // reason and nothing plays.
  const auto read = pf::readRegularFile(*path, pf::kMaxTextFileBytes);
  if (read.status != pf::RegularFileRead::Status::read) {
    pf::log("Haptic pattern " + path->string() + " cannot be used (" + read.reason + ")");
    return;
  }
  const auto document = AppleHapticAudioPattern::decode(read.bytes);
  if (!document) return;
  const auto dictionary = document->patternDictionary();
  if (!dictionary) return;
  // A document without an event duration is never played looped.
  const auto loopInterval = document->firstEventDuration();
  if (!loopInterval) return;
  // Unlike playOnce, which plays the path directly, a loop needs a player object that the timer
  // can start again.
  auto player = hapticEngine_->makePlayer(*dictionary);
  if (!player) return;
  hapticEngine_->start();
  auto state = state_.lock();
  state->hapticPlayer = player;  // a player kept before is dropped without being stopped
  player->start(0);
  // When playLooped is called directly, without stopHaptic, an existing timer keeps its earlier
  // period and restarts the new player.
  if (!state->hapticLoopTimer) {
    // As the platform's timers, a non-positive interval runs every 0.1 ms.
    const double period = *loopInterval > 0 ? *loopInterval : 0.0001;
    // Example: a first event lasting 0.5 s restarts the player from time 0 every 0.5 s. Each tick
    // reads the current player under the lock.
    state->hapticLoopTimer =
        Timer::scheduled(period, true, [this](Timer&) { restartHapticPlayer(); });
  }
}

void Vibrator::restartHaptic() {
  // Copying the pointer out under the lock lets start run unlocked and keeps the player alive even
  // if stopHaptic drops it meanwhile.
  std::shared_ptr<platform::device::HapticPatternPlayer> player = hapticPlayer();
  if (player) player->start(0);
}

std::shared_ptr<platform::device::HapticPatternPlayer> Vibrator::hapticPlayer() const {
  return state_.lock()->hapticPlayer;
}

// "Looping" means a timer object is held, not that it is still valid.
bool Vibrator::isVibrateLooping() const { return state_.lock()->vibrateLoopTimer != nullptr; }

bool Vibrator::isHapticLooping() const { return state_.lock()->hapticLoopTimer != nullptr; }

}  // namespace sentrova
