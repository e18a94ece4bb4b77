#pragma once
// Plays the pictures of a video clip, silently, on the main run loop's clock.
//
//   auto player = VideoPlayer::make(path);   // opens and decodes the first picture off main
//   player->pictureChanged = [layer] { layer->setNeedsDisplay(); };
//   player->seekToStart();
//   player->play();
//
// Decoding runs on a serial queue of the player's own, never on main: each job decodes one
// picture into a ring of three buffers and posts the next job while a buffer is free. While
// playing, a main-run-loop timer at the clip's frame interval shows the newest decoded picture
// that is due by the play time (Clock::monotonic): late pictures are skipped, the clip never
// slows. Main never decodes and never waits for the queue. On the simulated runtime the queue
// runs inside `advance()`, so a given play time always shows the same picture.
//
// After the last picture the player stops and posts kDidPlayToEnd on the main queue (object: the
// player's address as `const VideoPlayer*`); a pause or seek before it is delivered drops it. A
// seek drops the decoded pictures and shows the first picture at once: it is kept from creation,
// so a loop restarts without a gap. A clip that cannot be decoded reports `failed` once (main)
// and stops, holding the last good picture (or none); it never reaches its end.
//
// While nobody looks at the pictures (setWatched(false): a headless host waiting), a playing
// player keeps its clock but neither shows nor decodes its pictures: it only ends at the time it
// would have ended. When looking resumes it passes over the pictures it did not show (decoding
// them only as far as the ones after them need) and shows the picture due then, as a display
// that skipped frames would; its timer keeps the steps it had. The clip's length is learnt once,
// by passing over all its pictures.
//
// Main thread only, except that the player may be freed while its queue decodes: the queue then
// finishes its picture and calls nothing. What the queue had not begun for a freed player never
// starts, and holds neither its decoder nor its pictures meanwhile.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Generation.h"
#include "platform/foundation/Result.h"
#include "platform/media/VideoDecoder.h"

namespace platform::media {

class VideoPlayer : public std::enable_shared_from_this<VideoPlayer> {
 public:
  using Opener = std::function<foundation::Result<std::unique_ptr<VideoDecoder>>()>;
  static constexpr const char* kDidPlayToEnd = "VideoPlayerDidPlayToEnd";

  // Opens `file` with `fileOpener`, else openVideoFile.
  static std::shared_ptr<VideoPlayer> make(const std::filesystem::path& file);
  // Replaces how files are opened (tests); empty means openVideoFile. Main thread.
  static inline std::function<foundation::Result<std::unique_ptr<VideoDecoder>>(
      const std::filesystem::path& file)>
      fileOpener;
  // Opens with `open` (run on the player's queue); `name` is for the queue's label.
  static std::shared_ptr<VideoPlayer> make(std::string name, Opener open);
  ~VideoPlayer();
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  // Whether the pictures of every player are looked at (true at start). Main thread.
  static void setWatched(bool watched);
  static bool isWatched();

  void play();
  void pause();
  // Back to the first picture; a playing player plays on from there.
  void seekToStart();
  bool isPlaying() const { return playing_; }

  // The picture to show now (null until the first one is decoded). Stays valid and unchanged
  // until the player next changes its picture (pictureChanged) or is freed.
  const VideoPicture* currentFrame() const { return shown_; }

  // Main thread, after the shown picture changed.
  std::function<void()> pictureChanged;
  // Main thread, once, when the clip cannot be opened or decoded.
  std::function<void(const std::string& reason)> failed;
  // The reason once it failed.
  const std::optional<std::string>& failure() const { return failure_; }

  struct Shared;  // what the player and its decoding queue share

 private:
  explicit VideoPlayer(std::shared_ptr<Shared> shared);
  void tick();
  // Shows the newest decoded picture due by the play time `now`; whether the picture changed.
  bool showDue(double now);
  // Stops playing at the play time `now`; a play that was not broken posts kDidPlayToEnd.
  void finish(double now, bool broken);
  void firstPictureReady();
  void reportFailure(const std::string& reason);
  // Starts the steps of a play from now: a tick per picture, or while nobody looks, the end.
  void schedule();
  // The timer of the end while nobody looks, once the clip's length is known.
  void scheduleEnd();
  // The ticks again, on the steps they had, after nobody looked.
  void resumeTicks();
  void endLearned();
  // The picture due shown after the queue passed over the ones nobody saw.
  void caughtUp();
  void watchingChanged(bool watched);
  void stopTimer();
  double playTime() const;
  // Lets the queue decode again when a buffer is free (called with pictures freed).
  void refill();

  std::shared_ptr<Shared> shared_;
  std::shared_ptr<foundation::Timer> timer_;
  bool playing_ = false;
  double playStart_ = 0;  // monotonic time of the clip's start in the current play
  double pausedAt_ = 0;   // play time when paused
  const VideoPicture* shown_ = nullptr;
  std::optional<std::string> failure_;
  double timerInterval_ = 0;
  double tickOrigin_ = 0;        // monotonic time the ticks' steps count from
  bool stale_ = false;           // the picture shown may not be the one due: nobody looked
  bool learning_ = false;        // the queue is learning the clip's length
  foundation::Generation ends_;  // a pause or seek drops an end not yet delivered
};

}  // namespace platform::media
