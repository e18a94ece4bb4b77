/*
 * Captures the microphone through SDL's audio callback and regroups the delivered frames into
 * buffers of exactly tapBufferSize() frames, each with a sample count and a monotonic time. open()
 * starts SDL audio once per engine and opens the default capture device, start() opens if needed,
 * checks the rate and unpauses, and close() shuts the device so that no callback runs after it.
 * The callback runs on SDL's audio thread and alone touches pending_ and sampleTime_. The
 * backend's static probes start and quit SDL audio around each check.
 */
#include "platform/media/SdlMicrophone.h"

#include "platform/foundation/Clock.h"
#include "platform/media/detail/SdlFunctions.h"

namespace platform::media {

namespace {

// The requested capture format is 48 kHz mono 32-bit float in native byte order, 1024 frames per
// callback. The open calls let SDL change the rate and channel count but not the sample format, so
// callback() can always read floats.
SDL_AudioSpec desiredFormat() {
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  return want;
}

// SDL's functions; only called once initAudio() succeeded.
const SdlLibrary::Functions& sdl() { return **SdlLibrary::shared(); }

// Starts SDL's audio subsystem, loading SDL first if needed; false when the library failed to load
// or the subsystem did not start. Every caller that gets true quits the subsystem once.
bool initAudio() {
  const auto& library = SdlLibrary::shared();
  return library && (*library)->SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

// Why SDL's audio did not start or a device did not open.
std::string audioError() {
  // When the library itself failed to load there is no SDL error to ask for, so the loader's
  // reason is given instead.
  const auto& library = SdlLibrary::shared();
  return library ? std::string((*library)->SDL_GetError()) : library.error();
}

}  // namespace

SdlMicrophone::SdlMicrophone() = default;

// close() comes first so that no callback can run while the audio subsystem is quit or after this
// object is gone.
SdlMicrophone::~SdlMicrophone() {
  close();
  if (audioInitialised_) sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Probes by opening the default capture device (the 1 asks for capture) and closing it at once;
// the subsystem started here is quit before returning, whether or not the device opened.
bool SdlMicrophone::captureDeviceOpens() {
  if (!initAudio()) return false;
  SDL_AudioSpec want = desiredFormat(), have{};
  SDL_AudioDeviceID id = sdl().SDL_OpenAudioDevice(
      nullptr, 1, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (id != 0) sdl().SDL_CloseAudioDevice(id);
  sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return id != 0;
}

// A count of zero and the driver's -1 both read as no device listed.
bool SdlMicrophone::captureDeviceListed() {
  if (!initAudio()) return false;
  // -1: the driver cannot list its devices.
  const bool listed = sdl().SDL_GetNumAudioDevices(1) > 0;
  sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return listed;
}

// Does nothing while a device is open. SDL audio is started at most once per engine and kept until
// the destructor, even across close(); a failed start is tried again on the next call.
foundation::Result<void> SdlMicrophone::open() {
  if (device_ != 0) return {};
  if (!audioInitialised_) {
    audioInitialised_ = initAudio();
    if (!audioInitialised_) return foundation::Error{audioError()};
  }
  SDL_AudioSpec want = desiredFormat(), have{};
  want.callback = &SdlMicrophone::callback;
  // callback() recovers the engine from userdata, so the engine must outlive the open device,
  // which the destructor's close() ensures.
  want.userdata = this;
  device_ = sdl().SDL_OpenAudioDevice(
      nullptr, 1, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  // format_ is cleared on failure so inputFormat() gives the empty format rather than a stale one.
  if (device_ == 0) {
    format_ = {};
    return foundation::Error{audioError()};
  }
  // The format SDL granted, which may differ in rate and channels from the one asked for; the
  // buffers and the rate check both use it.
  format_ = {double(have.freq), have.channels};
  // The device opens paused, so resetting the audio thread's state here races no callback; a
  // partial buffer from an earlier run is dropped and sample times restart at 0.
  pending_.reset();
  sampleTime_ = 0;
  return {};
}

void SdlMicrophone::close() {
  if (device_ != 0) {
    sdl().SDL_CloseAudioDevice(device_);  // waits for a callback in progress
    device_ = 0;
  }
  // Cleared whether or not a device was open, so stop() after a failed start still reports not
  // running.
  running_ = false;
}

// Opens the device to learn its format, leaving it open and paused; a device that cannot open
// gives the empty format.
AudioFormat SdlMicrophone::inputFormat() {
  if (!open()) return {};
  return format_;
}

foundation::Result<void> SdlMicrophone::start() {
  if (auto opened = open(); !opened) {
    return foundation::Error{"cannot open the microphone: " + opened.error()};
  }
  // A rate the rest of the pipeline cannot use closes the device again, so a failed start leaves
  // nothing open.
  if (auto usable = AudioFormat::checkSampleRate(format_.sampleRate); !usable) {
    close();
    return foundation::Error{"the microphone cannot be used: " + usable.error()};
  }
  // Unpausing is what makes SDL begin calling callback().
  sdl().SDL_PauseAudioDevice(device_, 0);
  running_ = true;
  return {};
}

void SdlMicrophone::stop() { close(); }

void SdlMicrophone::callback(void* self, Uint8* stream, int length) {
  auto* mic = static_cast<SdlMicrophone*>(self);
  // SDL gives a byte count: 4096 bytes are 1024 frames of mono float, or 512 of stereo.
  int frames = length / int(sizeof(float) * mic->format_.channelCount);
  mic->capture(reinterpret_cast<const float*>(stream), frames);
}

// Copies frames one by one into the pending buffer, de-interleaving them into its channels. A
// buffer is handed on as soon as it holds exactly tapBufferSize() frames and the frames left over
// start the next one, so one callback may complete zero, one or several buffers.
void SdlMicrophone::capture(const float* interleaved, int frames) {
  const std::uint32_t size = tapBufferSize();
  const std::uint32_t channels = format_.channelCount;
  const double now = foundation::Clock::monotonic();
  for (int i = 0; i < frames; ++i) {
    // A buffer is allocated only when a frame arrives for it.
    if (!pending_) pending_ = std::make_shared<AudioPCMBuffer>(format_, size);
    std::uint32_t at = pending_->frameLength();
    for (std::uint32_t c = 0; c < channels; ++c) {
      pending_->channelData(c)[at] = interleaved[std::size_t(i) * channels + c];
    }
    pending_->setFrameLength(at + 1);
    if (pending_->frameLength() == size) {
      // The buffer's first frame was captured (frames - i - 1 + size - 1) frames before `now`.
      double age = double(frames - i - 1 + size - 1) / format_.sampleRate;
      // With size 1024 at 48 kHz, a 1024-frame callback that completes the buffer at i = 1023
      // gives age (0 + 1023) / 48000, about 21.3 ms: the callback's last frame counts as captured
      // at now.
      AudioTime time{sampleTime_, now - age};
      // sampleTime_ counts delivered frames, so each buffer's sample time is the previous one's
      // plus size.
      sampleTime_ += size;
      deliver(std::move(pending_), time);
      // The next frame then allocates a fresh buffer instead of writing into the one just
      // delivered.
      pending_.reset();
    }
  }
}

std::shared_ptr<MicrophoneEngine> SdlMicrophoneBackend::makeEngine() {
  return std::make_shared<SdlMicrophone>();
}

// Either probe is enough: a device that is listed but cannot be opened still counts as input.
bool SdlMicrophoneBackend::hasInput() {
  return SdlMicrophone::captureDeviceOpens() || SdlMicrophone::captureDeviceListed();
}

AudioSession::RecordPermission SdlMicrophoneBackend::recordPermission() {
  // A device that is there but does not open refuses access; with none, nothing refuses.
  if (SdlMicrophone::captureDeviceOpens()) return AudioSession::RecordPermission::granted;
  return SdlMicrophone::captureDeviceListed() ? AudioSession::RecordPermission::denied
                                              : AudioSession::RecordPermission::granted;
}

// No prompt is shown; the answer is the probed permission.
bool SdlMicrophoneBackend::requestRecordPermission() {
  return recordPermission() == AudioSession::RecordPermission::granted;
}

}  // namespace platform::media
