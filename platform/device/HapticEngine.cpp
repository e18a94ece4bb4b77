#include "platform/device/HapticEngine.h"

#include "platform/foundation/BackendSlot.h"

namespace platform::device {

namespace {

class NoHaptics : public HapticsBackend {
 public:
  bool supportsHaptics() override { return false; }
};

foundation::BackendSlot<HapticsBackend>& slot() {
  static auto* slot = new foundation::BackendSlot<HapticsBackend>(
      "Haptics", [] { return std::make_shared<NoHaptics>(); });
  return *slot;
}

}  // namespace

bool HapticPatternPlayer::start(double) {
  std::lock_guard lock(mutex_);
  ++starts_;
  return true;
}

bool HapticPatternPlayer::stop(double) {
  std::lock_guard lock(mutex_);
  ++stops_;
  return true;
}

int HapticPatternPlayer::startCount() const {
  std::lock_guard lock(mutex_);
  return starts_;
}

int HapticPatternPlayer::stopCount() const {
  std::lock_guard lock(mutex_);
  return stops_;
}

void HapticEngine::use(std::shared_ptr<HapticsBackend> backend) {
  slot().install(std::move(backend));
}

bool HapticEngine::supportsHaptics() { return slot().get()->supportsHaptics(); }

std::shared_ptr<HapticEngine> HapticEngine::make() {
  if (!supportsHaptics()) return nullptr;
  return std::make_shared<HapticEngine>();
}

bool HapticEngine::start() {
  std::lock_guard lock(mutex_);
  ++starts_;
  return true;
}

bool HapticEngine::playPattern(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  played_.push_back(file);
  return true;
}

std::shared_ptr<HapticPatternPlayer> HapticEngine::makePlayer(const nlohmann::json& pattern) {
  if (!pattern.is_object()) return nullptr;
  if (const auto it = pattern.find("Pattern"); it != pattern.end() && !it->is_array()) {
    return nullptr;
  }
  auto player = std::make_shared<HapticPatternPlayer>(pattern);
  std::lock_guard lock(mutex_);
  players_.push_back(player);
  return player;
}

int HapticEngine::startCount() const {
  std::lock_guard lock(mutex_);
  return starts_;
}

std::vector<std::filesystem::path> HapticEngine::playedFiles() const {
  std::lock_guard lock(mutex_);
  return played_;
}

std::vector<std::shared_ptr<HapticPatternPlayer>> HapticEngine::players() const {
  std::lock_guard lock(mutex_);
  return players_;
}

}  // namespace platform::device
