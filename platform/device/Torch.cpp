/*
 * defaultTorch scans the LED class folder for a torch or flash LED; callers lock it, switch it
 * with setTorchMode, then unlock it, and setTorchMode does nothing while unlocked.
 */
#include "platform/device/Torch.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/device/SysfsFolder.h"

namespace platform::device {

namespace {

SysfsFolder& ledClassRoot() {
  static auto* folder = new SysfsFolder("/sys/class/leds");
  return *folder;
}

}  // namespace

void Torch::setLedClassRoot(std::filesystem::path root) { ledClassRoot().set(std::move(root)); }

std::unique_ptr<Torch> Torch::defaultTorch() {
  const std::filesystem::path root = ledClassRoot().get();
  std::error_code ec;
  std::filesystem::path best;
  for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find("torch") == std::string::npos && name.find("flash") == std::string::npos) {
      continue;
    }
    if (!std::filesystem::exists(entry.path() / "brightness", ec)) continue;
    // Of several matches the smallest path wins, e.g. leds/a:flash over leds/b:torch, whatever
    // order the folder lists them in.
    if (best.empty() || entry.path() < best) best = entry.path();  // a stable choice
  }
  if (best.empty()) return nullptr;
  return std::make_unique<Torch>(best);
}

foundation::Result<void> Torch::lockForConfiguration() {
  // Append mode tests that brightness can be opened for writing without truncating or changing its
  // value.
  std::ofstream probe(led_ / "brightness", std::ios::app);
  if (!probe) {
    const int code = errno;
    return foundation::Error{"cannot write " + (led_ / "brightness").string() + ": " +
                             std::strerror(code)};
  }
  locked_ = true;
  return {};
}

void Torch::setTorchMode(bool on) {
  if (!locked_) return;
  long level = 0;
  if (on) {
    std::ifstream max(led_ / "max_brightness");
    // On writes max_brightness, or 1 when that is unreadable or not positive; off writes 0.
    if (!(max >> level) || level <= 0) level = 1;
  }
  std::ofstream(led_ / "brightness") << level << '\n';
}

void Torch::unlockForConfiguration() { locked_ = false; }

}  // namespace platform::device
