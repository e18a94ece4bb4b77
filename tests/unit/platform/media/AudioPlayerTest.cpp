/*
 * Checks that the bundled alarm sounds decode to 1–4 seconds with a peak near -1 dB, and that
 * unreadable files are refused with an error text. It also checks volume clamping and that a
 * looped play calls its finish handler once, on the main queue, after every repeat. Stopping or
 * releasing a player must report no end. Simulated time moves only through Simulation::advance,
 * and the device's audio record lists each play. AudioVoice is tested directly: rendering at a
 * volume in blocks, a single end, and a cancel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Runtime.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/AudioVoice.h"
#include "support/SimulatedDeviceTest.h"

using platform::foundation::Bundle;
using platform::foundation::DispatchQueue;
using platform::foundation::Simulation;
using platform::media::AudioFile;
using platform::media::AudioPlayer;
using platform::media::AudioVoice;

namespace {

// Dereferences the optional path the bundle gives for the named mp3.
std::filesystem::path sound(const char* name) { return *Bundle::main().path(name, "mp3"); }

std::shared_ptr<AudioPlayer> load(const char* name) {
  auto player = AudioPlayer::make(sound(name));
  EXPECT_TRUE(player) << player.error();
  return player.valueOr(nullptr);
}

}  // namespace

class AudioPlayerTest : public SimulatedDeviceTest {};

TEST_F(AudioPlayerTest, EveryAlarmSoundDecodesToOneToFourSecondsNearFullScale) {
  for (const char* name : {"Dog_Barking", "Cat_Meow", "Police_Car", "Bells", "Hello", "Laughing",
                           "Clock_Alarm", "Piano", "Train", "Whistle"}) {
    auto loaded = AudioFile::load(sound(name));
    ASSERT_TRUE(loaded) << name << ": " << loaded.error();
    const auto& file = loaded.value();
    EXPECT_GE(file->duration(), 1.0) << name;
    EXPECT_LE(file->duration(), 4.0) << name;
    float peak = 0;
    for (float s : file->samples()) peak = std::max(peak, std::abs(s));
    // The peak in decibels is 20·log10(peak): a peak of 0.891 is about -1 dB, and from -1.5 to
    // -0.5 dB is accepted.
    const double peakDb = 20 * std::log10(peak);
    EXPECT_NEAR(peakDb, -1.0, 0.5) << name;
  }
}

TEST_F(AudioPlayerTest, UnreadableFilesAreRefusedWithADescription) {
  // The error text must name the missing file.
  const auto absent = AudioPlayer::make(dataDir() / "absent.mp3");
  ASSERT_FALSE(absent);
  EXPECT_NE(absent.error().find("absent.mp3"), std::string::npos);

  const auto garbage = dataDir() / "garbage.mp3";
  // The file has an .mp3 name but text content, so refusal must come from reading the content.
  std::ofstream(garbage) << "this is not an mp3 file at all";
  const auto refused = AudioPlayer::make(garbage);
  ASSERT_FALSE(refused);
  EXPECT_FALSE(refused.error().empty());
}

TEST_F(AudioPlayerTest, VolumeIsClampedToFullScale) {
  auto player = load("Bells");
  // Values above 1 clamp to 1; negatives and NaN clamp to 0.
  const std::pair<float, float> cases[] = {
      {100.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-3.0f, 0.0f}, {NAN, 0.0f}};
  for (auto [asked, expected] : cases) {
    player->setVolume(asked);
    EXPECT_EQ(player->volume(), expected) << asked;
  }
  // The device records the clamped volume of 1.0, not the 100 that was asked for.
  player->setVolume(100.0f);
  player->play();
  ASSERT_EQ(device().audio().played().size(), 1u);
  EXPECT_EQ(device().audio().played()[0].volume, 1.0f);
}

TEST_F(AudioPlayerTest, LoopedPlayEndsAfterEveryRepeatOnTheMainQueue) {
  auto player = load("Piano");
  player->setNumberOfLoops(20);
  bool finishedOnMain = false;
  int finishes = 0;
  player->setFinishHandler([&](AudioPlayer&, bool ok) {
    finishedOnMain = DispatchQueue::main().isCurrent() && ok;
    ++finishes;
  });
  player->play();
  // Twenty loops means 21 plays in all, so the end falls at 21 times the duration; at 0.01 s
  // before it the player is still playing.
  const double total = player->duration() * 21;
  Simulation::advance(total - 0.01);
  EXPECT_EQ(finishes, 0);
  EXPECT_TRUE(player->isPlaying());
  // Crosses the end by 0.01 s, so the handler has run exactly once.
  Simulation::advance(0.02);
  EXPECT_EQ(finishes, 1);
  EXPECT_TRUE(finishedOnMain);
  EXPECT_FALSE(player->isPlaying());
  ASSERT_EQ(device().audio().played().size(), 1u);
  EXPECT_EQ(device().audio().played()[0].numberOfLoops, 20);
  EXPECT_EQ(device().audio().played()[0].file, "Piano.mp3");
}

TEST_F(AudioPlayerTest, StoppedOrReleasedPlayersReportNoEnd) {
  int finishes = 0;
  auto stopped = load("Hello");
  stopped->setFinishHandler([&](AudioPlayer&, bool) { ++finishes; });
  stopped->play();
  Simulation::advance(0.5);
  stopped->stop();

  // Released by dropping the only shared_ptr while it plays.
  auto released = load("Whistle");
  released->setFinishHandler([&](AudioPlayer&, bool) { ++finishes; });
  released->play();
  Simulation::advance(0.5);
  released.reset();

  // Ten seconds is past the end of both sounds, yet neither handler may run; each record shows a
  // stop and no natural end.
  Simulation::advance(10);
  EXPECT_EQ(finishes, 0);
  const auto played = device().audio().played();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_TRUE(played[0].stoppedAt && !played[0].endedAt);
  EXPECT_TRUE(played[1].stoppedAt && !played[1].endedAt);
}

TEST(AudioVoice, RendersEveryPlayThenEndsOnce) {
  // Three samples played three times, rendered in blocks that do not line up with the file.
  auto file = std::make_shared<AudioFile>("t", std::vector<float>{0.1f, 0.2f, 0.3f});
  int ends = 0;
  // Two loops gives three plays at half volume, so 0.1 renders as 0.05.
  AudioVoice voice(file, 2, 0.5f, [&] { ++ends; });
  std::vector<float> out(4, 0.0f);
  std::vector<float> all;
  bool more = true;
  while (more) {
    // Each block starts from zeros, so any sample the voice leaves unwritten shows as 0.
    std::fill(out.begin(), out.end(), 0.0f);
    // Nine samples in blocks of four: the third block holds the last sample and then three zeros,
    // and that call returns false, so twelve values are collected.
    more = voice.render(out.data(), out.size());
    all.insert(all.end(), out.begin(), out.end());
  }
  // A second finish must not call the end handler again.
  voice.finish();
  voice.finish();
  EXPECT_EQ(ends, 1);
  const std::vector<float> expected{0.05f, 0.1f, 0.15f, 0.05f, 0.1f, 0.15f,
                                    0.05f, 0.1f, 0.15f, 0.0f,  0.0f, 0.0f};
  ASSERT_EQ(all.size(), expected.size());
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_FLOAT_EQ(all[i], expected[i]) << i;
}

TEST(AudioVoice, CancelledVoiceReportsNoEnd) {
  auto file = std::make_shared<AudioFile>("t", std::vector<float>{0.1f});
  int ends = 0;
  // A voice cancelled before any render writes nothing, returns false and calls no end handler,
  // even after finish.
  AudioVoice voice(file, 0, 1.0f, [&] { ++ends; });
  voice.cancel();
  float out[4] = {};
  EXPECT_FALSE(voice.render(out, 4));
  voice.finish();
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(out[0], 0.0f);
}
