// The find screen driven through the headless host's script, as a person uses it: pick the
// clap, set the sensitivity, swipe the switch on and clap at the microphone: the alarm sounds
// and the history holds the moment; with the whistle chosen the same clap does nothing.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/Runtime.h"
#include "platform/host/HostOptions.h"
#include "platform/host/Hosts.h"
#include "platform/media/AudioSession.h"
#include "platform/media/SimulatedMicrophone.h"
#include "platform/ui/Application.h"
#include "screens/find/FindViewController.h"
#include "services/DetectionService.h"
#include "services/SoundRecognizer.h"
#include "support/ScreenTest.h"

using namespace sentrova;
namespace fd = platform::foundation;

namespace {

const std::string kClap = std::string(SENTROVA_TEST_DIR) + "/fixtures/sound/clap_16k.wav";

class FindJourneyTest : public SimulatedDeviceTest {
 protected:
  void SetUp() override {
    SimulatedDeviceTest::SetUp();
    // A microphone of the recording's rate: the listener's stream keeps the format it started
    // with, and the recording is fed as it is.
    platform::media::SimulatedMicrophone::setFormat({16000, 1});
  }
  void TearDown() override {
    SoundRecognizer::shared().stopListening();
    DetectionService::shared().stop(
        {.notifyStopped = false, .resetActivated = true, .delayedTorchOff = false}, "test");
    fd::Simulation::runUntilIdle();
    platform::media::AudioSession::shared().reset();
    platform::media::SimulatedMicrophone::reset();
    platform::ui::Application::shared().reset();
    SimulatedDeviceTest::TearDown();
  }
  int run(const std::string& pick) {
    auto file = dataDir() / "script.txt";
    // On the phone: the clap card's centre at y 347, the whistle's at 426, the sensitivity
    // track at y 263, the switch from x 18 to 372 at y 189.
    std::ofstream(file) << pick << "tap 330 263\n"
                        << "drag 90 189 385 189 0.5\n"
                        << "wait 1\n"
                        << "mic " << kClap << "\n"
                        << "wait 3\n";
    platform::host::HostOptions options;
    options.headless = true;
    options.script = file;
    options.device = platform::host::DeviceKind::simulated;
    std::ostringstream out;
    return platform::host::runHeadlessHost(
        options,
        [] {
          return windowShowing(makeScreen<FindViewController>(std::make_shared<FindViewModel>()));
        },
        out);
  }
  static std::size_t historySize() {
    return Defaults()
        .get<std::vector<fd::Date>>(Defaults::Key::history)
        .value_or(std::vector<fd::Date>{})
        .size();
  }
};

TEST_F(FindJourneyTest, AClapHeardWhileListeningSetsOffTheAlarm) {
  ASSERT_EQ(run("tap 195 426\ntap 195 347\n"), 0);
  EXPECT_EQ(Defaults().getCodable<FindViewModel::FindByType>(Defaults::Key::findByType),
            FindViewModel::FindByType::clap);
  EXPECT_GT(Defaults().get<float>(Defaults::Key::findSensitivity).value_or(0), 0.4f);
  auto played = device().audio().played();
  ASSERT_FALSE(played.empty()) << "the alarm sounds";
  EXPECT_TRUE(played.front().audible);
  EXPECT_EQ(historySize(), 1u);
}

TEST_F(FindJourneyTest, WithTheWhistleChosenTheSameClapDoesNothing) {
  ASSERT_EQ(run("tap 195 426\n"), 0);
  EXPECT_TRUE(device().audio().played().empty());
  EXPECT_EQ(historySize(), 0u);
}

}  // namespace
