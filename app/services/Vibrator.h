#pragma once
// Vibration: the platform's system vibration sound repeated on a timer, and haptic patterns from
// pattern files ("<name>.ahap" in the resources) played once or looped on the haptic engine.
// Without haptic hardware (this platform) the haptic operations do nothing; the system
// vibration still works. No operation reports a failure.

#include <memory>
#include <string>

#include "platform/device/HapticEngine.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Guarded.h"

namespace sentrova {

class Vibrator {
 public:
  enum class Frequency { high, low };
  static double interval(Frequency frequency) { return frequency == Frequency::high ? 0.01 : 1.0; }

  static Vibrator& shared();

  // A vibrator that finds its pattern files in `bundle` (default: the main bundle).
  explicit Vibrator(const platform::foundation::Bundle* bundle = nullptr);
  virtual ~Vibrator();
  Vibrator(const Vibrator&) = delete;
  Vibrator& operator=(const Vibrator&) = delete;

  virtual void startEngine();
  // One system vibration now; with `repeats`, one more every interval until stopVibrate.
  virtual void vibrate(Frequency frequency, bool repeats);
  virtual void stopVibrate();
  virtual void playHaptic(const std::string& name, bool loop);
  virtual void stopHaptic();
  virtual void playOnce(const std::string& name);
  virtual void playLooped(const std::string& name);
  virtual void restartHaptic();

  // Timer targets.
  void playVibrateSystemSound();
  void restartHapticPlayer() { restartHaptic(); }

  bool supportsHaptics() const { return supportsHaptics_; }
  const std::shared_ptr<platform::device::HapticEngine>& hapticEngine() const {
    return hapticEngine_;
  }
  std::shared_ptr<platform::device::HapticPatternPlayer> hapticPlayer() const;
  bool isVibrateLooping() const;
  bool isHapticLooping() const;

 private:
  const platform::foundation::Bundle& bundle_;
  const bool supportsHaptics_;
  std::shared_ptr<platform::device::HapticEngine> hapticEngine_;
  // Guarded: stopVibrate runs on whichever thread stops the alarm.
  struct State {
    std::shared_ptr<platform::device::HapticPatternPlayer> hapticPlayer;
    std::shared_ptr<platform::foundation::Timer> vibrateLoopTimer;
    std::shared_ptr<platform::foundation::Timer> hapticLoopTimer;
  };
  platform::foundation::Guarded<State> state_;
};

}  // namespace sentrova
