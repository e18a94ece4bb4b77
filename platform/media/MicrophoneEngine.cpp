#include "platform/media/MicrophoneEngine.h"

#include "platform/media/AudioBackend.h"
#include "platform/media/SdlMicrophone.h"
#include "platform/media/SimulatedMicrophone.h"

namespace platform::media {

std::shared_ptr<MicrophoneEngine> MicrophoneEngine::make() {
  if (AudioBackend::kind() == AudioBackend::Kind::simulated) {
    return std::make_shared<SimulatedMicrophone>();
  }
  return std::make_shared<SdlMicrophone>();
}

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
