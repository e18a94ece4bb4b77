#pragma once
// Where sounds go: the audio device (SDL2), a null sink that consumes samples at the real rate
// when there is no device, or the simulated device's recording sink. One output is current for
// the process, installed by the host; until then the null sink.

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Guarded.h"
#include "platform/media/AudioVoice.h"

namespace platform::media {

class AudioOutput {
 public:
  // The current output: the one installed, else the null sink. While the audio session does
  // not allow playback, outputs play silence.
  static std::shared_ptr<AudioOutput> current();
  // Makes `output` current (the hosts at start, tests, benchmarks; nullptr: none). Voices
  // already started stay with the output they were started on.
  static void use(std::shared_ptr<AudioOutput> output);

  virtual ~AudioOutput() = default;
  virtual std::string name() const = 0;
  // Starts rendering the voice; its end is reported through the voice.
  virtual void start(std::shared_ptr<AudioVoice> voice);
  // Cancels the voice; it is silent from the next block on and reports no end.
  virtual void stop(const std::shared_ptr<AudioVoice>& voice);
  std::size_t activeVoices() const;

 protected:
  // Mixes every active voice into `out` (zeroed first), then reports the voices that ended.
  void mix(float* out, std::size_t frames);
  virtual void voiceAdded() {}

 private:
  foundation::Guarded<std::vector<std::shared_ptr<AudioVoice>>> voices_;
};

}  // namespace platform::media
