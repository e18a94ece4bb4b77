#pragma once
// The process's audio session, shared by the audio player and the microphone: its category says
// what the application does with audio now (play, record or both). The player sets playback
// before it plays; the microphone's user sets record before it listens. Thread-safe.
//
// Whether there is an input and the record permission are the installed microphone backend's: on
// the machine, an input is a capture device that is listed or opens, and the permission is denied
// when one is listed but does not open; the simulated microphone has an input while its format is
// valid and answers the permission a test scripted. Without any input nothing is refused: the
// permission is granted, and the input's format (rate 0, no channel) says that there is none.

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Guarded.h"
#include "platform/foundation/Result.h"

namespace platform::media {

class AudioSession {
 public:
  enum class Category { ambient, playback, record, playAndRecord };
  enum class Mode { standard };
  enum CategoryOptions : unsigned { noCategoryOptions = 0, duckOthers = 1, mixWithOthers = 2 };
  enum SetActiveOptions : unsigned { noActiveOptions = 0, notifyOthersOnDeactivation = 1 };
  enum class RecordPermission { undetermined, denied, granted };

  static AudioSession& shared();

  foundation::Result<void> setCategory(Category category, Mode mode = Mode::standard,
                                       unsigned options = noCategoryOptions);
  foundation::Result<void> setActive(bool active, unsigned options = noActiveOptions);

  Category category() const;
  unsigned categoryOptions() const;
  bool isActive() const;
  bool allowsPlayback() const;  // category playback, play-and-record or ambient
  bool allowsRecording() const;

  bool isInputAvailable() const;
  RecordPermission recordPermission() const;
  // Asks the user (simulated: the scripted answer); `completion` runs later on a global queue.
  void requestRecordPermission(std::function<void(bool)> completion);

  // Tests: an error that the next category or activation change fails with.
  void simulateFailure(std::optional<std::string> error);
  void reset();  // the initial state: ambient, inactive, no failure

 private:
  AudioSession() = default;

  struct State {
    Category category = Category::ambient;
    unsigned options = noCategoryOptions;
    bool active = false;
    std::optional<std::string> failure;
  };
  foundation::Guarded<State> state_;
};

}  // namespace platform::media
