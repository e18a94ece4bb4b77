#pragma once
// The output used when there is no audio device: a thread consumes the mixed samples at the
// real rate, so sounds take their real time and end as they would on a device. It sleeps while
// nothing plays.

#include <condition_variable>
#include <thread>

#include "platform/media/AudioOutput.h"

namespace platform::media {

class NullAudioOutput : public AudioOutput {
 public:
  static constexpr std::size_t kBlockFrames = 256;  // about 5.8 ms at 44.1 kHz

  NullAudioOutput();
  ~NullAudioOutput() override;
  std::string name() const override { return "null"; }

 protected:
  void voiceAdded() override;

 private:
  void run();

  std::mutex wakeMutex_;
  std::condition_variable wake_;
  bool pending_ = false;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace platform::media
