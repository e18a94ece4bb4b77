#include "services/Vibrator.h"

#include <fstream>
#include <sstream>

#include "models/AppleHapticAudioPattern.h"
#include "platform/device/SystemSound.h"

namespace sentrova {

using platform::device::HapticEngine;
using platform::device::SystemSound;
using platform::foundation::Bundle;
using platform::foundation::Timer;

Vibrator& Vibrator::shared() {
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
  std::lock_guard lock(mutex_);
  if (vibrateLoopTimer_) vibrateLoopTimer_->invalidate();
  if (hapticLoopTimer_) hapticLoopTimer_->invalidate();
}

void Vibrator::startEngine() {
  if (hapticEngine_) hapticEngine_->start();
}

void Vibrator::playVibrateSystemSound() { SystemSound::play(SystemSound::kVibrate); }

void Vibrator::vibrate(Frequency frequency, bool repeats) {
  stopVibrate();
  playVibrateSystemSound();
  if (!repeats) return;
  std::lock_guard lock(mutex_);
  if (vibrateLoopTimer_) return;
  vibrateLoopTimer_ =
      Timer::scheduled(interval(frequency), true, [this](Timer&) { playVibrateSystemSound(); });
}

void Vibrator::stopVibrate() {
  std::lock_guard lock(mutex_);
  if (vibrateLoopTimer_ && vibrateLoopTimer_->isValid()) vibrateLoopTimer_->invalidate();
  vibrateLoopTimer_.reset();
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
  std::lock_guard lock(mutex_);
  if (hapticLoopTimer_ && hapticLoopTimer_->isValid()) {
    hapticLoopTimer_->invalidate();
    hapticLoopTimer_.reset();
  }
  if (hapticPlayer_) hapticPlayer_->stop(0);
  hapticPlayer_.reset();
}

void Vibrator::playOnce(const std::string& name) {
  if (!hapticEngine_) return;
  const auto path = bundle_.path(name, "ahap");
  if (!path) return;
  hapticEngine_->start();
  hapticEngine_->playPattern(*path);
}

void Vibrator::playLooped(const std::string& name) {
  if (!hapticEngine_) return;
  const auto path = bundle_.path(name, "ahap");
  if (!path) return;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return;
  std::ostringstream text;
  text << in.rdbuf();
  const auto document = AppleHapticAudioPattern::decode(text.str());
  if (!document) return;
  const auto dictionary = document->patternDictionary();
  if (!dictionary) return;
  // A document without an event duration is never played looped.
  const auto loopInterval = document->firstEventDuration();
  if (!loopInterval) return;
  auto player = hapticEngine_->makePlayer(*dictionary);
  if (!player) return;
  hapticEngine_->start();
  std::lock_guard lock(mutex_);
  hapticPlayer_ = player;  // a player kept before is dropped without being stopped
  player->start(0);
  if (!hapticLoopTimer_) {
    // As the platform's timers, a non-positive interval runs every 0.1 ms.
    const double period = *loopInterval > 0 ? *loopInterval : 0.0001;
    hapticLoopTimer_ = Timer::scheduled(period, true, [this](Timer&) { restartHapticPlayer(); });
  }
}

void Vibrator::restartHaptic() {
  std::shared_ptr<platform::device::HapticPatternPlayer> player = hapticPlayer();
  if (player) player->start(0);
}

std::shared_ptr<platform::device::HapticPatternPlayer> Vibrator::hapticPlayer() const {
  std::lock_guard lock(mutex_);
  return hapticPlayer_;
}

bool Vibrator::isVibrateLooping() const {
  std::lock_guard lock(mutex_);
  return vibrateLoopTimer_ != nullptr;
}

bool Vibrator::isHapticLooping() const {
  std::lock_guard lock(mutex_);
  return hapticLoopTimer_ != nullptr;
}

}  // namespace sentrova
