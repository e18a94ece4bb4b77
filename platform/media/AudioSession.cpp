#include "platform/media/AudioSession.h"

#include "platform/foundation/Dispatch.h"
#include "platform/media/MicrophoneEngine.h"

namespace platform::media {

AudioSession& AudioSession::shared() {
  static auto* session = new AudioSession;
  return *session;
}

std::optional<std::string> AudioSession::setCategory(Category category, Mode, unsigned options) {
  std::lock_guard lock(mutex_);
  if (failure_) return failure_;
  category_ = category;
  options_ = options;
  return std::nullopt;
}

std::optional<std::string> AudioSession::setActive(bool active, unsigned) {
  std::lock_guard lock(mutex_);
  if (failure_) return failure_;
  active_ = active;
  return std::nullopt;
}

AudioSession::Category AudioSession::category() const {
  std::lock_guard lock(mutex_);
  return category_;
}

unsigned AudioSession::categoryOptions() const {
  std::lock_guard lock(mutex_);
  return options_;
}

bool AudioSession::isActive() const {
  std::lock_guard lock(mutex_);
  return active_;
}

bool AudioSession::allowsPlayback() const {
  std::lock_guard lock(mutex_);
  return category_ != Category::record;
}

bool AudioSession::allowsRecording() const {
  std::lock_guard lock(mutex_);
  return category_ == Category::record || category_ == Category::playAndRecord;
}

AudioSession::RecordPermission AudioSession::recordPermission() const {
  return MicrophoneEngine::backend()->recordPermission();
}

void AudioSession::requestRecordPermission(std::function<void(bool)> completion) {
  const bool answer = MicrophoneEngine::backend()->requestRecordPermission();
  foundation::DispatchQueue::global().async(
      [completion = std::move(completion), answer] { completion(answer); });
}

void AudioSession::simulateFailure(std::optional<std::string> error) {
  std::lock_guard lock(mutex_);
  failure_ = std::move(error);
}

void AudioSession::reset() {
  std::lock_guard lock(mutex_);
  category_ = Category::ambient;
  options_ = noCategoryOptions;
  active_ = false;
  failure_.reset();
}

}  // namespace platform::media
