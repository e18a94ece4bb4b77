// The alarm engine and its devices on real threads: the null audio sink's real-time playback,
// triggers arriving at once from every thread that can trigger, and the pocket detector's
// frames, re-checks and stops racing each other. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Runtime.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/host/SimulatedDevices.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/NullAudioOutput.h"
#include "platform/media/SdlAudioOutput.h"
#include "services/AudioPlayerService.h"
#include "services/BatteryMonitor.h"
#include "services/Defaults.h"
#include "services/DetectionService.h"
#include "services/PocketDetection.h"
#include "support/DataDirTest.h"

using namespace platform;
using foundation::Clock;
using foundation::DispatchQueue;
using foundation::Runtime;
using sentrova::Defaults;
using sentrova::DetectionService;
using sentrova::PocketDetection;

namespace {

// Runs the main queue in 5 ms slices until `done` holds, and returns false once `seconds` pass on
// the monotonic clock; a condition already true returns at once.
bool pumpMainUntil(const std::function<bool()>& done, double seconds = 10) {
  const double limit = Clock::monotonic() + seconds;
  while (!done()) {
    if (Clock::monotonic() > limit) return false;
    Runtime::runMainOnce(0.005);
  }
  return true;
}

// Lets whatever the test left queued finish before its captures go away.
void drain(double seconds = 0.3) {
  const double until = Clock::monotonic() + seconds;
  // The condition turns true only after `seconds`, so this pumps for the whole time; the extra
  // second keeps the pump's own limit from ending it first.
  pumpMainUntil([&] { return Clock::monotonic() > until; }, seconds + 1);
}

class EngineThreadedTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    foundation::UserDefaults::resetStandard();
    device_ = host::SimulatedDevices::install();
  }
  void TearDown() override {
    // Drained before the devices are released, so work the test left queued still finds them.
    drain();
    device_.reset();
    DataDirTest::TearDown();
  }
  host::SimulatedDevices& device() { return *device_; }

 private:
  std::shared_ptr<host::SimulatedDevices> device_;
};

}  // namespace

TEST(NullAudioOutputThreaded, PlaysInRealTimeAndReportsTheEndOnce) {
  auto output = std::make_shared<media::NullAudioOutput>();
  // 0.05 s of sound played three times: about 0.15 s.
  auto file = std::make_shared<media::AudioFile>(
      "tone", std::vector<float>(media::AudioFile::kSampleRate / 20, 0.5f));
  std::atomic<int> ends{0};
  std::atomic<double> endedAt{0};
  // The end handler's values are atomic because this thread polls them while the handler may run
  // on another.
  auto voice = std::make_shared<media::AudioVoice>(file, 2, 1.0f, [&] {
    endedAt = Clock::monotonic();
    ++ends;
  });
  const double started = Clock::monotonic();
  output->start(voice);
  const double limit = started + 5;
  while (ends.load() == 0 && Clock::monotonic() < limit) std::this_thread::yield();
  // The wait ends at the first report, or after 5 s with none, which fails here.
  ASSERT_EQ(ends.load(), 1);
  // Real time: the three plays take their 0.15 s after the first sample, never less. The upper
  // bound only catches a voice that loops on; a loaded machine may stretch the start.
  EXPECT_GE(voice->firstSampleTime(), started);
  EXPECT_GE(endedAt - voice->firstSampleTime(), 0.13);
  EXPECT_LT(endedAt - started, 4.0);
  EXPECT_EQ(output->activeVoices(), 0u);

  // A stopped voice reports nothing.
  auto stopped = std::make_shared<media::AudioVoice>(file, 5, 1.0f, [&] { ++ends; });
  output->start(stopped);
  output->stop(stopped);
  // With 5 loops the voice would play six times, 0.3 s, so the 400 ms wait outlasts it and an end
  // reported despite the stop would show.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(ends.load(), 1);
}

TEST(NullAudioOutputThreaded, PlayerEndArrivesOnTheMainQueue) {
  media::AudioOutput::use(std::make_shared<media::NullAudioOutput>());
  auto file = std::make_shared<media::AudioFile>("short", std::vector<float>(2205, 0.1f));
  auto player = std::make_shared<media::AudioPlayer>(file);
  std::atomic<bool> onMain{false};
  std::atomic<int> ends{0};
  player->setFinishHandler([&](media::AudioPlayer&, bool) {
    onMain = DispatchQueue::main().isCurrent();
    ++ends;
  });
  player->setNumberOfLoops(1);
  player->play();
  // The finish handler is expected on the main queue, so main is pumped until it runs; onMain
  // records whether main was current there.
  ASSERT_TRUE(pumpMainUntil([&] { return ends.load() > 0; }));
  EXPECT_TRUE(onMain);
  EXPECT_FALSE(player->isPlaying());
  media::AudioOutput::use(nullptr);
}

TEST(SdlAudioOutputThreaded, PlaysThroughTheAudioDevice) {
  // The tests run with SDL's dummy driver (scripts/test); without any driver there is nothing
  // to try here.
  auto output = media::SdlAudioOutput::open();
  if (!output) GTEST_SKIP() << "no audio output device";
  auto file = std::make_shared<media::AudioFile>("tone", std::vector<float>(4410, 0.25f));
  std::atomic<int> ends{0};
  auto voice = std::make_shared<media::AudioVoice>(file, 1, 1.0f, [&] { ++ends; });
  const double started = Clock::monotonic();
  output->start(voice);
  while (ends.load() == 0 && Clock::monotonic() < started + 5) std::this_thread::yield();
  EXPECT_EQ(ends.load(), 1);
  EXPECT_GE(voice->firstSampleTime(), started);
  EXPECT_EQ(output->activeVoices(), 0u);
}

TEST_F(EngineThreadedTest, TriggersFromEveryThreadActivateOnceAndRecordEach) {
  auto service = DetectionService::create();
  foundation::LogCapture logs;
  // Matches the four queues `fire` is sent to below: motion, recognizer, camera and main.
  constexpr int kTriggers = 4;
  auto recognizer = DispatchQueue::makeSerial("recognizer");
  auto camera = DispatchQueue::makeSerial("camera");
  std::atomic<int> fired{0};
  auto fire = [&] {
    service->trigger();
    ++fired;
  };
  service->motionQueue().async(fire);
  recognizer->async(fire);
  camera->async(fire);
  DispatchQueue::main().async(fire);
  // Waits for all four triggers and four history dates: each trigger is recorded, though only one
  // activates.
  ASSERT_TRUE(pumpMainUntil([&] {
    return fired.load() == kTriggers &&
           Defaults()
                   .get<std::vector<foundation::Date>>(Defaults::Key::history)
                   .value_or(std::vector<foundation::Date>{})
                   .size() == kTriggers;
  }));
  EXPECT_TRUE(service->isActivated);
  int firstTriggerStops = 0;
  for (const auto& line : logs.lines()) {
    if (line == "Stopping DetectionService from source: isActivated") ++firstTriggerStops;
  }
  // Exactly one such line shows the activation path ran once among the four concurrent triggers.
  EXPECT_EQ(firstTriggerStops, 1);
  ASSERT_TRUE(pumpMainUntil([&] { return service->couner() != nullptr; }));
  EXPECT_FALSE(device().audio().playing().empty());

  // Stops from other threads while main ticks the counter.
  std::atomic<int> stops{0};
  std::vector<std::thread> stoppers;
  for (int i = 0; i < 3; ++i) {
    stoppers.emplace_back([&] {
      service->stop({.notifyStopped = true, .resetActivated = true, .delayedTorchOff = true},
                    "tab bar changed");
      ++stops;
    });
  }
  // Main is pumped until all three stops returned, before joining, so the test cannot block should
  // a stop need the main queue.
  ASSERT_TRUE(pumpMainUntil([&] { return stops.load() == 3; }));
  for (auto& t : stoppers) t.join();
  EXPECT_FALSE(service->isActivated);
  EXPECT_FALSE(service->couner());
  // The speaker may fall silent only after the stops return, so this is waited for rather than
  // checked at once.
  ASSERT_TRUE(pumpMainUntil([&] { return device().audio().playing().empty(); }));
}

TEST_F(EngineThreadedTest, MotionSamplesOnTheirQueueWhileStopsComeFromMain) {
  auto service = DetectionService::create();
  // Maximum sensitivity, yet the samples below stay between -1 and -0.991 g, a swing of 0.009 g.
  Defaults().set(1.0f, Defaults::Key::sensitivity);
  std::atomic<bool> feeding{true};
  std::thread feeder([&] {
    int i = 0;
    while (feeding.load()) {
      device().accelerometer().feed(0, 0, -1 + 0.001 * (i++ % 10));
      std::this_thread::yield();
    }
  });
  // Each round starts motion detection, lets samples arrive for 0.25 s, then stops from main while
  // the feeder keeps feeding.
  for (int round = 0; round < 3; ++round) {
    service->startMotionDetection();
    drain(0.25);
    EXPECT_FALSE(service->isActivated) << "tiny movements stay under 0.3 g";
    service->stop({.notifyStopped = false, .resetActivated = true, .delayedTorchOff = false},
                  "round");
  }
  // The feeder runs until after the last stop, so samples race every round's start and stop.
  feeding = false;
  feeder.join();
}

TEST_F(EngineThreadedTest, PocketChecksFireOnceUnderConcurrentFramesAndRechecks) {
  auto& pocket = PocketDetection::shared();
  foundation::LogCapture logs;
  std::atomic<int> reports{0};
  pocket.setOutOfPocket([&] { ++reports; });
  for (int round = 0; round < 3; ++round) {
    reports = 0;
    pocket.activateMotitoring = true;
    pocket.startMonitoring();
    ASSERT_TRUE(pumpMainUntil([&] { return device().camera().running() == 1; }));
    // Dark frames from one thread, then light ones, while the re-check runs on its own.
    std::thread feeder([&] {
      for (int i = 0; i < 40; ++i) {
        // The first 20 frames are dark (30), the last 20 bright (250), 5 ms apart, so the change
        // comes about 0.1 s in.
        const std::uint8_t v = i < 20 ? 30 : 250;
        device().camera().feed(media::SimulatedCamera::uniformFrame(64, 48, v, v, v));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    // A stop racing the frames from another thread, in the last round.
    std::thread stopper;
    // In round 2 the stop races the frames, so the camera may still run and no report is promised.
    if (round == 2) stopper = std::thread([&] { pocket.stopMonitoring(); });
    feeder.join();
    if (stopper.joinable()) stopper.join();
    // `|| round == 2` skips waiting for the camera to stop in the racing round.
    ASSERT_TRUE(pumpMainUntil([&] { return device().camera().running() == 0 || round == 2; }));
    drain(0.2);
    // At most one report in every round, and exactly one when nothing stopped monitoring early.
    EXPECT_LE(reports.load(), 1);
    if (round < 2) {
      EXPECT_EQ(reports.load(), 1);
    }
    pocket.activateMotitoring = false;
    pocket.stopMonitoring();
  }
  // The handler is cleared only once the camera is off after the last round.
  ASSERT_TRUE(pumpMainUntil([&] { return device().camera().running() == 0; }));
  pocket.setOutOfPocket({});
}
