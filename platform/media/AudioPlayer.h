#pragma once
// Plays one sound file through the current audio output: once, or a number of extra times in a
// row. The end of the last play is reported on the main queue; a player that is stopped or
// released ends its sound silently, without that report.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Generation.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/Result.h"
#include "platform/media/AudioFile.h"
#include "platform/media/AudioOutput.h"

namespace platform::media {

class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
 public:
  // Loads the file, or says why it cannot be played.
  static foundation::Result<std::shared_ptr<AudioPlayer>> make(const std::filesystem::path& file);
  ~AudioPlayer();

  bool prepareToPlay();  // the file is decoded already: nothing more to prepare
  bool play();           // from the start; a play while playing changes nothing
  void stop();           // silent at once, no end report
  bool isPlaying() const;

  void setVolume(float volume);  // clamped to 0..1 (1 is full scale)
  float volume() const;
  void setNumberOfLoops(int loops);  // extra plays after the first; negative: until stopped
  int numberOfLoops() const;
  double duration() const { return file_->duration(); }
  const std::filesystem::path& url() const { return file_->path(); }

  // Called on the main queue when the last play has ended (`successfully` true).
  using FinishHandler = std::function<void(AudioPlayer& player, bool successfully)>;
  void setFinishHandler(FinishHandler handler);

  // Monotonic time at which the output took the first sample of the current play; negative
  // before that.
  double firstSampleTime() const;

  explicit AudioPlayer(std::shared_ptr<const AudioFile> file) : file_(std::move(file)) {}

 private:
  void ended(const foundation::Generation::Token& play);

  std::shared_ptr<const AudioFile> file_;
  struct State {
    float volume = 1.0f;
    int loops = 0;
    std::shared_ptr<AudioVoice> voice;
    std::shared_ptr<AudioOutput> output;
    FinishHandler finish;
  };
  foundation::Guarded<State> state_;
  // A stop or a new play makes the end of an earlier play unwanted. Advanced under state_'s lock.
  foundation::Generation plays_;
};

}  // namespace platform::media
