#pragma once
// The audio device through SDL2: mono float at 44.1 kHz, mixed on SDL's audio thread.

#include <cstdint>

#include "platform/media/AudioOutput.h"

namespace platform::media {

class SdlAudioOutput : public AudioOutput {
 public:
  // Opens the default output device, or logs one line saying why not and returns nullptr.
  static std::shared_ptr<SdlAudioOutput> open();
  ~SdlAudioOutput() override;
  std::string name() const override { return "sdl"; }

  explicit SdlAudioOutput(std::uint32_t device) : device_(device) {}

 private:
  static void callback(void* self, std::uint8_t* stream, int bytes);
  std::uint32_t device_;
};

}  // namespace platform::media
