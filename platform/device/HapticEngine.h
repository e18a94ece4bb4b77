#pragma once
// The haptic engine. Whether there is haptic hardware is the installed backend's answer: Linux
// machines have none (nothing is installed, `supportsHaptics()` is false and no engine can be
// made); the simulated device may declare support, and its engines record what they are asked
// to do instead of vibrating.

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/foundation/Guarded.h"

namespace platform::device {

// Plays one pattern; starting it again plays it from its beginning.
class HapticPatternPlayer {
 public:
  explicit HapticPatternPlayer(nlohmann::json pattern) : pattern_(std::move(pattern)) {}
  bool start(double atTime);
  bool stop(double atTime);
  const nlohmann::json& pattern() const { return pattern_; }
  int startCount() const;
  int stopCount() const;

 private:
  struct Counts {
    int starts = 0;
    int stops = 0;
  };
  nlohmann::json pattern_;
  foundation::Guarded<Counts> counts_;
};

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual bool supportsHaptics() = 0;
};

class HapticEngine {
 public:
  // Installs the backend (nullptr: none).
  static void use(std::shared_ptr<HapticsBackend> backend);
  static bool supportsHaptics();
  // A new engine, or nullptr when the hardware has no haptics.
  static std::shared_ptr<HapticEngine> make();

  bool start();
  // Plays a pattern file as it stands, once.
  bool playPattern(const std::filesystem::path& file);
  // A player for a pattern dictionary (a JSON object with a "Pattern" list, or empty);
  // nullptr for a dictionary the engine rejects.
  std::shared_ptr<HapticPatternPlayer> makePlayer(const nlohmann::json& pattern);

  // What the engine was asked to do.
  int startCount() const;
  std::vector<std::filesystem::path> playedFiles() const;
  std::vector<std::shared_ptr<HapticPatternPlayer>> players() const;

 private:
  struct Record {
    int starts = 0;
    std::vector<std::filesystem::path> played;
    std::vector<std::shared_ptr<HapticPatternPlayer>> players;
  };
  foundation::Guarded<Record> record_;
};

}  // namespace platform::device
