#include "platform/media/MicrophoneEngine.h"

#include "platform/foundation/BackendSlot.h"

namespace platform::media {

namespace {

class NoMicrophoneEngine : public MicrophoneEngine {
 public:
  AudioFormat inputFormat() override { return {0, 0}; }
  std::optional<std::string> start() override { return "There is no microphone"; }
  void stop() override {}
  bool isRunning() const override { return false; }
};

class NoMicrophone : public MicrophoneBackend {
 public:
  std::shared_ptr<MicrophoneEngine> makeEngine() override {
    return std::make_shared<NoMicrophoneEngine>();
  }
  AudioSession::RecordPermission recordPermission() override {
    return AudioSession::RecordPermission::denied;
  }
  bool requestRecordPermission() override { return false; }
};

foundation::BackendSlot<MicrophoneBackend>& slot() {
  static auto* slot = new foundation::BackendSlot<MicrophoneBackend>(
      "Microphone", [] { return std::make_shared<NoMicrophone>(); });
  return *slot;
}

}  // namespace

void MicrophoneEngine::use(std::shared_ptr<MicrophoneBackend> backend) {
  slot().install(std::move(backend));
}

std::shared_ptr<MicrophoneBackend> MicrophoneEngine::backend() { return slot().get(); }

std::shared_ptr<MicrophoneEngine> MicrophoneEngine::make() { return backend()->makeEngine(); }

bool MicrophoneEngine::installTap(std::uint32_t bufferSize, TapBlock block) {
  std::lock_guard lock(tapMutex_);
  if (tap_) return false;
  tap_ = std::move(block);
  bufferSize_ = bufferSize > 0 ? bufferSize : 1024;
  return true;
}

void MicrophoneEngine::removeTap() {
  std::lock_guard lock(tapMutex_);
  tap_ = nullptr;
}

bool MicrophoneEngine::hasTap() const {
  std::lock_guard lock(tapMutex_);
  return bool(tap_);
}

std::uint32_t MicrophoneEngine::tapBufferSize() const {
  std::lock_guard lock(tapMutex_);
  return bufferSize_;
}

void MicrophoneEngine::deliver(std::shared_ptr<const AudioPCMBuffer> buffer, AudioTime time) {
  std::lock_guard lock(tapMutex_);
  if (tap_) tap_(std::move(buffer), time);
}

}  // namespace platform::media
