#pragma once
// The output used when there is no audio device: a thread consumes the mixed samples at the
// real rate, so sounds take their real time and end as they would on a device. It sleeps while
// nothing plays.

#include <condition_variable>
#include <thread>

#include "platform/foundation/Guarded.h"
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

  struct Wake {
    bool pending = false;  // a voice was added
    bool quit = false;
  };
  foundation::Guarded<Wake> wake_;
  std::condition_variable woken_;
  std::thread thread_;
};

}  // namespace platform::media
