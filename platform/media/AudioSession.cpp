/*
 * One session lives for the whole process and is never deleted. Category and activity are stored
 * under a lock and are refused while a simulated failure is set; input availability and recording
 * permission come from the microphone backend.
 */
#include "platform/media/AudioSession.h"

#include "platform/foundation/Dispatch.h"
#include "platform/media/MicrophoneEngine.h"

namespace platform::media {

AudioSession& AudioSession::shared() {
  static auto* session = new AudioSession;
  return *session;
}

// The mode is ignored; only the category and options are kept.
foundation::Result<void> AudioSession::setCategory(Category category, Mode, unsigned options) {
  auto state = state_.lock();
  if (state->failure) return foundation::Error{*state->failure};
  state->category = category;
  state->options = options;
  return {};
}

foundation::Result<void> AudioSession::setActive(bool active, unsigned) {
  auto state = state_.lock();
  if (state->failure) return foundation::Error{*state->failure};
  state->active = active;
  return {};
}

AudioSession::Category AudioSession::category() const { return state_.lock()->category; }

unsigned AudioSession::categoryOptions() const { return state_.lock()->options; }

bool AudioSession::isActive() const { return state_.lock()->active; }

// Every category except record lets playback through; AudioOutput::mix silences output for the
// rest.
bool AudioSession::allowsPlayback() const { return state_.lock()->category != Category::record; }

bool AudioSession::allowsRecording() const {
  const Category category = state_.lock()->category;
  return category == Category::record || category == Category::playAndRecord;
}

bool AudioSession::isInputAvailable() const { return MicrophoneEngine::backend()->hasInput(); }

AudioSession::RecordPermission AudioSession::recordPermission() const {
  return MicrophoneEngine::backend()->recordPermission();
}

void AudioSession::requestRecordPermission(std::function<void(bool)> completion) {
  // The backend answers on the calling thread; only the completion is delivered later, on the
  // global queue.
  const bool answer = MicrophoneEngine::backend()->requestRecordPermission();
  foundation::DispatchQueue::global().async(
      [completion = std::move(completion), answer] { completion(answer); });
}

void AudioSession::simulateFailure(std::optional<std::string> error) {
  state_.lock()->failure = std::move(error);
}

// Restores the defaults, which also clears any simulated failure.
void AudioSession::reset() { *state_.lock() = State{}; }

}  // namespace platform::media
