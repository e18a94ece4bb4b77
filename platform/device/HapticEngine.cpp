/*
 * Gives engines and pattern players that record requests instead of driving hardware, with support
 * decided by the backend in the slot. Every action succeeds and is counted or stored under a
 * guard, so tests read back what was asked through the count and list accessors.
 */
#include "platform/device/HapticEngine.h"

#include "platform/foundation/BackendSlot.h"

namespace platform::device {

namespace {

// Declares no support, so make returns nullptr until a backend that supports haptics is installed.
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

// The time is ignored; each call only counts, and it always succeeds.
bool HapticPatternPlayer::start(double) {
  ++counts_.lock()->starts;
  return true;
}

bool HapticPatternPlayer::stop(double) {
  ++counts_.lock()->stops;
  return true;
}

int HapticPatternPlayer::startCount() const { return counts_.lock()->starts; }

int HapticPatternPlayer::stopCount() const { return counts_.lock()->stops; }

void HapticEngine::use(std::shared_ptr<HapticsBackend> backend) {
  slot().install(std::move(backend));
}

bool HapticEngine::supportsHaptics() { return slot().get()->supportsHaptics(); }

std::shared_ptr<HapticEngine> HapticEngine::make() {
  // Support is asked on each call; engines already made keep working if the backend later changes.
  if (!supportsHaptics()) return nullptr;
  return std::make_shared<HapticEngine>();
}

bool HapticEngine::start() {
  ++record_.lock()->starts;
  return true;
}

bool HapticEngine::playPattern(const std::filesystem::path& file) {
  record_.lock()->played.push_back(file);
  return true;
}

std::shared_ptr<HapticPatternPlayer> HapticEngine::makePlayer(const nlohmann::json& pattern) {
  // Rejects anything that is not an object, and a "Pattern" entry that is not an array. A missing
  // key is accepted, so {} gives a player and {"Pattern": 3} gives nullptr. The array's contents
  // are not checked.
  if (!pattern.is_object()) return nullptr;
  if (const auto it = pattern.find("Pattern"); it != pattern.end() && !it->is_array()) {
    return nullptr;
  }
  auto player = std::make_shared<HapticPatternPlayer>(pattern);
  // The engine keeps a shared reference to every player it made, so they stay alive as long as the
  // engine does.
  record_.lock()->players.push_back(player);
  return player;
}

int HapticEngine::startCount() const { return record_.lock()->starts; }

std::vector<std::filesystem::path> HapticEngine::playedFiles() const {
  return record_.lock()->played;
}

std::vector<std::shared_ptr<HapticPatternPlayer>> HapticEngine::players() const {
  return record_.lock()->players;
}

}  // namespace platform::device
