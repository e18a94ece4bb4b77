#pragma once
// The microphone input: its format, one tap that receives the captured audio in buffers of a
// fixed number of frames, and start/stop. The tap runs on the audio thread; it should hand the
// buffer on and return at once. After removeTap() returns, the tap is no longer running and is
// not called again.
//
// Engines and the record permission come from the microphone backend the host installed: the
// machine's capture device or the simulated microphone. Without one there is no microphone: no
// input, and nothing that refuses access to it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Guarded.h"
#include "platform/foundation/Result.h"
#include "platform/media/AudioPCMBuffer.h"
#include "platform/media/AudioSession.h"

namespace platform::media {

class MicrophoneEngine;

class MicrophoneBackend {
 public:
  virtual ~MicrophoneBackend() = default;
  virtual std::shared_ptr<MicrophoneEngine> makeEngine() = 0;
  // Whether the machine has an input at all, whatever the permission says.
  virtual bool hasInput() = 0;
  virtual AudioSession::RecordPermission recordPermission() = 0;
  // Asks the user; returns the answer (the permission follows it).
  virtual bool requestRecordPermission() = 0;
};

class MicrophoneEngine {
 public:
  using TapBlock = std::function<void(std::shared_ptr<const AudioPCMBuffer>, AudioTime)>;

  // Installs the backend (nullptr: none).
  static void use(std::shared_ptr<MicrophoneBackend> backend);
  static std::shared_ptr<MicrophoneBackend> backend();
  // A new engine of the installed backend.
  static std::shared_ptr<MicrophoneEngine> make();

  virtual ~MicrophoneEngine() = default;

  // The input's format; sample rate 0 and no channel when there is no input device.
  virtual AudioFormat inputFormat() = 0;
  // Succeeds once the input runs.
  virtual foundation::Result<void> start() = 0;
  virtual void stop() = 0;
  virtual bool isRunning() const = 0;

  // Installs the tap. Returns false, changing nothing, when a tap is installed already.
  bool installTap(std::uint32_t bufferSize, TapBlock block);
  void removeTap();
  bool hasTap() const;

 protected:
  std::uint32_t tapBufferSize() const;
  // Calls the tap, if any; removeTap() waits for a call in progress.
  void deliver(std::shared_ptr<const AudioPCMBuffer> buffer, AudioTime time);

 private:
  struct Tap {
    TapBlock block;
    std::uint32_t bufferSize = 1024;
  };
  foundation::Guarded<Tap> tap_;
};

}  // namespace platform::media
