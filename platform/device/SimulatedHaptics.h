#pragma once
// The simulated device's haptic hardware: absent until a test says it is there.

#include <atomic>

#include "platform/device/HapticEngine.h"

namespace platform::device {

class SimulatedHaptics : public HapticsBackend {
 public:
  bool supportsHaptics() override { return supported_.load(); }
  void setSupported(bool supported) { supported_.store(supported); }

 private:
  std::atomic<bool> supported_{false};
};

}  // namespace platform::device
