/*
 * Opens SDL's default audio device through the functions SdlLibrary loads, for mono 32-bit float
 * at AudioFile::kSampleRate. The device is fed by callback(), which SDL calls on its audio thread
 * and which mixes straight into the device's buffer. A failed open logs why, undoes the audio
 * subsystem init and returns nullptr. A successful open owns the device and, in the destructor,
 * closes it and quits the subsystem.
 */
#include "platform/media/SdlAudioOutput.h"

#include "platform/foundation/Log.h"
#include "platform/media/detail/SdlFunctions.h"

namespace platform::media {

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::open() {
  const auto& sdl = SdlLibrary::shared();
  if (!sdl) {
    foundation::log("No audio output (" + sdl.error() + "): sounds go to the null sink");
    return nullptr;
  }
  const SdlLibrary::Functions& f = **sdl;
  // SDL_InitSubSystem returns 0 on success; each success is matched by one SDL_QuitSubSystem.
  if (f.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    foundation::log(std::string("No audio output (") + f.SDL_GetError() +
                    "): sounds go to the null sink");
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = AudioFile::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlAudioOutput::callback;
  // The device starts paused; the callback's owner is set before it is unpaused.
  auto output = std::make_shared<SdlAudioOutput>(0);
  want.userdata = output.get();
  SDL_AudioSpec have{};
  // With no allowed changes, SDL converts to the wanted spec, so the callback always receives mono
  // floats.
  const SDL_AudioDeviceID device = f.SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    foundation::log(std::string("No audio output (") + f.SDL_GetError() +
                    "): sounds go to the null sink");
    f.SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  output->device_ = device;
  // Unpausing starts the callbacks, now that device_ and userdata are set.
  f.SDL_PauseAudioDevice(device, 0);
  return output;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ != 0) {
    // device_ is non-zero only after open() used a loaded library, so the result holds functions.
    const SdlLibrary::Functions& f = **SdlLibrary::shared();  // it opened the device
    f.SDL_CloseAudioDevice(device_);
    f.SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudioOutput::callback(void* self, std::uint8_t* stream, int bytes) {
  auto* out = reinterpret_cast<float*>(stream);
  // Mono, so the byte count over 4 is both the float count and the frame count.
  static_cast<SdlAudioOutput*>(self)->mix(out, static_cast<std::size_t>(bytes) / sizeof(float));
}

}  // namespace platform::media
