/*
 * Component tests of the shared audio player on the simulated device. Each test plays a bundled
 * sound by name and extension, advances simulated time, and then checks three things: the device's
 * record of played sounds, the captured log lines and the two completion closures. The player is a
 * process-wide singleton that EngineTest resets in SetUp and TearDown, so closures that capture
 * test locals never outlive the test.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "platform/foundation/Dispatch.h"
#include "platform/media/AudioSession.h"
#include "services/AudioPlayerService.h"
#include "services/SoundRecognizer.h"

namespace sentrova::testing {

using platform::foundation::DispatchQueue;

class AudioPlayerServiceTest : public EngineTest {
 protected:
  // A reference to the singleton, so anything set on it persists across tests unless the
  // EngineTest reset clears it.
  AudioPlayerService& player = AudioPlayerService::shared();
};

TEST_F(AudioPlayerServiceTest, PreviewEndsAfterOnePlayWithBothClosuresInOrderOnMain) {
  std::vector<std::string> calls;
  // Records whether it ran on the main queue, so the final ordered comparison also proves which
  // queue it ran on.
  player.setFinished([&] {
    calls.push_back(DispatchQueue::main().isCurrent() ? "finished" : "finished off main");
    EXPECT_FALSE(player.audioPlayer()) << "cleared before the closures";
  });
  player.setFinishedForMain([&] { calls.push_back("finishedForMain"); });
  // Passing false for looping asks for a single play, which the device record shows as zero extra
  // loops.
  player.play("Bells", "mp3", false);
  EXPECT_EQ(countLines("play Bells"), 1);
  const auto played = device().audio().played();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].numberOfLoops, 0);
  // Advancing 0.01 s past one play's duration makes the end fire exactly once.
  Simulation::advance(played[0].duration + 0.01);
  EXPECT_EQ(calls, (std::vector<std::string>{"finished", "finishedForMain"}));
  EXPECT_EQ(countLines("Audio finished playing"), 1);
}

TEST_F(AudioPlayerServiceTest, LoopedPlaySoundsTwentyOneTimes) {
  int ends = 0;
  player.setFinishedForMain([&] { ++ends; });
  player.play("Hello", "mp3", true);
  const double once = device().audio().played()[0].duration;
  // numberOfLoops 20 means 21 plays in all, so at 20.5 plays the sound is still inside its last
  // play and nothing has ended; the next 0.6 brings it to 21.1.
  Simulation::advance(once * 20.5);
  EXPECT_EQ(ends, 0);
  Simulation::advance(once * 0.6);
  EXPECT_EQ(ends, 1);
}

TEST_F(AudioPlayerServiceTest, MissingFileLeavesTheCurrentSoundPlaying) {
  player.play("Piano", "mp3", false);
  // The second name has no file, so the expected result is one log line and no change to the sound
  // already playing.
  player.play("Nope", "mp3", false);
  EXPECT_EQ(countLines("Failed to find the audio file Nope.mp3"), 1);
  ASSERT_EQ(device().audio().playing().size(), 1u);
  EXPECT_EQ(device().audio().playing()[0].file, "Piano.mp3");
  EXPECT_TRUE(player.audioPlayer());
}

TEST_F(AudioPlayerServiceTest, StoppingFromOutsideReportsNothing) {
  int calls = 0;
  player.setFinished([&] { ++calls; });
  player.setFinishedForMain([&] { ++calls; });
  player.play("Train", "mp3", false);
  Simulation::advance(0.5);
  // A stop by hand, half a second in, must suppress both closures and the finish log even after
  // the sound's full length has passed.
  player.stopAudioPlayer();
  EXPECT_FALSE(player.audioPlayer());
  Simulation::advance(10);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(countLines("Audio finished playing"), 0);
}

TEST_F(AudioPlayerServiceTest, NewPlayReplacesTheOldSilently) {
  int calls = 0;
  player.setFinishedForMain([&] { ++calls; });
  player.play("Train", "mp3", false);
  // Train is replaced before it ends: the old play gets a stop time but reports no end, so only
  // Cat_Meow's end is counted.
  player.play("Cat_Meow", "mp3", false);
  const auto played = device().audio().played();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_TRUE(played[0].stoppedAt);
  Simulation::advance(10);
  EXPECT_EQ(calls, 1) << "only the new sound reports its end";
}

TEST_F(AudioPlayerServiceTest, PlayStopsTheListenerAndMakesTheSessionPlayBack) {
  auto& recognizer = SoundRecognizer::shared();
  // Listening is started from the main queue, and the queue is drained before the check.
  platform::foundation::DispatchQueue::main().async([&] { recognizer.startListening(); });
  Simulation::runUntilIdle();
  ASSERT_TRUE(recognizer.isListening());
  EXPECT_FALSE(platform::media::AudioSession::shared().allowsPlayback()) << "recording";

  // As when find-my-phone sets the alarm off: the alarm must be heard.
  service->trigger();
  // Triggering the alarm through DetectionService is expected to stop the recognizer and to switch
  // the session to playback, with the sound audible.
  EXPECT_FALSE(recognizer.isListening());
  ASSERT_EQ(device().audio().played().size(), 1u);
  EXPECT_TRUE(device().audio().played()[0].audible);
  EXPECT_TRUE(platform::media::AudioSession::shared().allowsPlayback());
}

}  // namespace sentrova::testing
