// The video player on real threads: the onboarding clip decoded on the player's queue while the
// main thread shows it, then players freed while their queue decodes.

#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Runtime.h"
#include "platform/gfx/Resources.h"
#include "platform/media/VideoPlayer.h"

using namespace platform::media;
using platform::foundation::Clock;
using platform::foundation::Runtime;

namespace {

void pumpMainFor(double seconds) {
  const double until = Clock::monotonic() + seconds;
  while (Clock::monotonic() < until) Runtime::runMainOnce(0.005);
}

std::filesystem::path clip() { return platform::gfx::resourcesRoot() / "videos" / "OnbPhone1.mp4"; }

}  // namespace

TEST(VideoPlayerThreadedTest, PlaysInRealTimeWhileItsQueueDecodes) {
  auto player = VideoPlayer::make(clip());
  int changes = 0;
  double lastTime = -1;
  bool ordered = true;
  player->pictureChanged = [&] {
    ++changes;
    const double time = player->currentFrame()->time;
    ordered = ordered && time >= lastTime;
    lastTime = time;
  };
  // Opening and the first picture take what they take on a busy machine: the test waits for
  // progress, never for a time (a hang ends at the test runner's timeout).
  while (!player->currentFrame() && !player->failure()) Runtime::runMainOnce(0.005);
  ASSERT_FALSE(player->failure()) << *player->failure();
  ASSERT_NE(player->currentFrame(), nullptr);
  changes = 0;
  player->seekToStart();
  player->play();
  // Pictures keep coming while the queue decodes, in order; how fast is the benchmark's business
  // (under ThreadSanitizer on a busy machine decoding may fall behind real time, and late
  // pictures are skipped).
  while (player->isPlaying() && !(changes > 10 && lastTime > 0.3)) Runtime::runMainOnce(0.005);
  EXPECT_FALSE(player->failure()) << *player->failure();
  EXPECT_TRUE(ordered);
  EXPECT_GT(changes, 10);
  ASSERT_NE(player->currentFrame(), nullptr);
  EXPECT_GT(player->currentFrame()->time, 0.3);
  EXPECT_GT(player->currentFrame()->width, 0);
}

TEST(VideoPlayerThreadedTest, FreedWhileDecodingCallsNothingAfterwards) {
  int calls = 0;
  for (int round = 0; round < 20; ++round) {
    auto player = VideoPlayer::make(clip());
    player->pictureChanged = [&] { ++calls; };
    player->failed = [&](const std::string&) { ++calls; };
    player->seekToStart();
    player->play();
    pumpMainFor(0.01 * (round % 5));
    player.reset();  // its queue may be opening or decoding right now
  }
  const int before = calls;
  // Long enough for the freed players' queues to finish what they had begun on a loaded machine
  // (an opening under a sanitizer can take a while); their pictures are released then, before the
  // leak check at exit.
  pumpMainFor(2.0);
  EXPECT_EQ(calls, before);
}
