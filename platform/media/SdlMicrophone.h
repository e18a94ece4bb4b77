#pragma once
// The machine's microphone through SDL2 audio capture (32-bit float, the device's rate and
// channel count). The captured audio is cut into buffers of exactly the tap's frame count.

#include <SDL2/SDL.h>

#include <atomic>
#include <memory>

#include "platform/media/MicrophoneEngine.h"

namespace platform::media {

class SdlMicrophone : public MicrophoneEngine {
 public:
  SdlMicrophone();
  ~SdlMicrophone() override;

  // Whether a capture device can be opened now (what counts as record permission here).
  static bool captureDeviceOpens();
  // Whether the audio driver lists a capture device (one may be listed and still not open).
  static bool captureDeviceListed();

  AudioFormat inputFormat() override;
  foundation::Result<void> start() override;
  void stop() override;
  bool isRunning() const override { return running_; }

 private:
  static void callback(void* self, Uint8* stream, int length);
  void capture(const float* interleaved, int frames);
  foundation::Result<void> open();
  void close();

  SDL_AudioDeviceID device_ = 0;
  AudioFormat format_;
  bool audioInitialised_ = false;
  std::atomic<bool> running_{false};
  // Audio thread only, while the device is open:
  std::shared_ptr<AudioPCMBuffer> pending_;
  std::int64_t sampleTime_ = 0;
};

// The machine's microphone: access is refused when a capture device is there but does not open.
class SdlMicrophoneBackend : public MicrophoneBackend {
 public:
  std::shared_ptr<MicrophoneEngine> makeEngine() override;
  bool hasInput() override;
  AudioSession::RecordPermission recordPermission() override;
  bool requestRecordPermission() override;
};

}  // namespace platform::media
