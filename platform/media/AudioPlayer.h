#pragma once
// Plays one sound file through the current audio output: once, or a number of extra times in a
// row. The end of the last play is reported on the main queue; a player that is stopped or
// released ends its sound silently, without that report.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/media/AudioFile.h"
#include "platform/media/AudioOutput.h"

namespace platform::media {

class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
 public:
  // Loads the file; nullptr and a description in `error` when it cannot be played.
  static std::shared_ptr<AudioPlayer> make(const std::filesystem::path& file, std::string& error);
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
  void ended(std::uint64_t generation);

  std::shared_ptr<const AudioFile> file_;
  mutable std::mutex mutex_;
  float volume_ = 1.0f;
  int loops_ = 0;
  std::uint64_t generation_ = 0;
  std::shared_ptr<AudioVoice> voice_;
  std::shared_ptr<AudioOutput> output_;
  FinishHandler finish_;
};

}  // namespace platform::media
