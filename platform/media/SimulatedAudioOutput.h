#pragma once
// The simulated device's speaker: records every sound it is given (file, when it started, when
// it ended or was stopped, loops and volume) and ends each one after its real duration on the
// runtime's clock, so a three-second sound played 21 times ends 63 virtual seconds later.

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Guarded.h"
#include "platform/media/AudioOutput.h"

namespace platform::media {

struct PlayedSound {
  std::string file;  // file name with extension
  double startedAt = 0;
  double duration = 0;  // of one play
  int numberOfLoops = 0;
  float volume = 0;
  bool audible = true;              // the audio session allowed playback when it started
  std::optional<double> endedAt;    // every play done
  std::optional<double> stoppedAt;  // stopped or released before the end
};

class SimulatedAudioOutput : public AudioOutput,
                             public std::enable_shared_from_this<SimulatedAudioOutput> {
 public:
  std::string name() const override { return "simulated"; }
  void start(std::shared_ptr<AudioVoice> voice) override;
  void stop(const std::shared_ptr<AudioVoice>& voice) override;

  std::vector<PlayedSound> played() const;
  std::vector<PlayedSound> playing() const;  // started, neither ended nor stopped
  void clear();

 private:
  struct Entry {
    PlayedSound record;
    std::weak_ptr<AudioVoice> voice;
  };
  foundation::Guarded<std::vector<Entry>> entries_;
};

}  // namespace platform::media
