#pragma once
// The torch of the default video capture device: a torch or flash LED of the kernel's LED class
// (/sys/class/leds/<name> whose name contains "torch" or "flash"). Most machines have none.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/foundation/Result.h"

namespace platform::device {

class Torch {
 public:
  // The torch, or nullptr when the machine has none.
  static std::unique_ptr<Torch> defaultTorch();
  // Where the LED class is looked for (tests point it at a folder of their own).
  static void setLedClassRoot(std::filesystem::path root);

  explicit Torch(std::filesystem::path led) : led_(std::move(led)) {}

  // Takes the torch for configuration; fails, saying why, when it cannot be written (no
  // permission, say).
  foundation::Result<void> lockForConfiguration();
  void setTorchMode(bool on);
  void unlockForConfiguration();
  const std::filesystem::path& led() const { return led_; }

 private:
  std::filesystem::path led_;
  bool locked_ = false;
};

}  // namespace platform::device
