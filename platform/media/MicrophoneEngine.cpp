/*
 * Keeps the process's one microphone backend in a slot whose fallback backend has no input. It
 * also implements the tap part of every engine: installTap, removeTap, hasTap and deliver each
 * lock tap_. A subclass's audio thread calling deliver() and a caller removing the tap therefore
 * never overlap.
 */
#include "platform/media/MicrophoneEngine.h"

#include "platform/foundation/BackendSlot.h"

namespace platform::media {

namespace {

class NoMicrophoneEngine : public MicrophoneEngine {
 public:
  // No input device: sample rate 0 and no channel.
  AudioFormat inputFormat() override { return {0, 0}; }
  // Start always fails, so the engine never runs.
  foundation::Result<void> start() override { return foundation::Error{"There is no microphone"}; }
  void stop() override {}
  bool isRunning() const override { return false; }
};

class NoMicrophone : public MicrophoneBackend {
 public:
  std::shared_ptr<MicrophoneEngine> makeEngine() override {
    return std::make_shared<NoMicrophoneEngine>();
  }
  bool hasInput() override { return false; }
  // Permission is granted and a request answers yes; the missing input shows only in hasInput()
  // and start().
  AudioSession::RecordPermission recordPermission() override {
    return AudioSession::RecordPermission::granted;
  }
  bool requestRecordPermission() override { return true; }
};

foundation::BackendSlot<MicrophoneBackend>& slot() {
  // Heap-allocated and never freed; the lambda supplies the no-microphone backend when none was
  // installed.
  static auto* slot = new foundation::BackendSlot<MicrophoneBackend>(
      "Microphone", [] { return std::make_shared<NoMicrophone>(); });
  return *slot;
}

}  // namespace

void MicrophoneEngine::use(std::shared_ptr<MicrophoneBackend> backend) {
  slot().install(std::move(backend));
}

std::shared_ptr<MicrophoneBackend> MicrophoneEngine::backend() { return slot().get(); }

// Each call makes a new engine from whichever backend is installed at that moment.
std::shared_ptr<MicrophoneEngine> MicrophoneEngine::make() { return backend()->makeEngine(); }

bool MicrophoneEngine::installTap(std::uint32_t bufferSize, TapBlock block) {
  auto tap = tap_.lock();
  // A second install returns false and keeps the first block and buffer size.
  if (tap->block) return false;
  tap->block = std::move(block);
  // A buffer size of 0 becomes 1024.
  tap->bufferSize = bufferSize > 0 ? bufferSize : 1024;
  return true;
}

void MicrophoneEngine::removeTap() { tap_.lock()->block = nullptr; }

bool MicrophoneEngine::hasTap() const { return bool(tap_.lock()->block); }

std::uint32_t MicrophoneEngine::tapBufferSize() const { return tap_.lock()->bufferSize; }

void MicrophoneEngine::deliver(std::shared_ptr<const AudioPCMBuffer> buffer, AudioTime time) {
  // The lock is held during the call, so that removeTap() waits for it.
  auto tap = tap_.lock();
  // The block runs while the lock is held.
  if (tap->block) tap->block(std::move(buffer), time);
}

}  // namespace platform::media
