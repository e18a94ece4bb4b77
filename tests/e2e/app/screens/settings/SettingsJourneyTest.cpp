// The settings screen driven through the headless host's script: the four settings changed in
// one run are shown by the next run on the same data folder, and a legal link is recorded as
// the link the host would open.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/foundation/UserDefaults.h"
#include "platform/host/HostOptions.h"
#include "platform/host/Hosts.h"
#include "platform/ui/Application.h"
#include "screens/settings/SettingsViewController.h"
#include "services/Sensitivity.h"
#include "support/ScreenTest.h"

using namespace sentrova;
namespace fd = platform::foundation;

namespace {

class SettingsJourneyTest : public SimulatedDeviceTest {
 protected:
  void TearDown() override {
    platform::ui::Application::shared().reset();
    SimulatedDeviceTest::TearDown();
  }
  // Runs the script over a new settings screen; returns what the host printed.
  std::string run(const std::string& script, std::shared_ptr<SettingsViewController>& screen) {
    auto file = dataDir() / "script.txt";
    std::ofstream(file) << script;
    platform::host::HostOptions options;
    options.headless = true;
    options.script = file;
    std::ostringstream out;
    EXPECT_EQ(platform::host::runHeadlessHost(
                  options,
                  [&] {
                    screen =
                        makeScreen<SettingsViewController>(std::make_shared<SettingsViewModel>());
                    return windowShowing(screen);
                  },
                  out),
              0);
    return out.str();
  }
  static std::string marks(SettingsViewController& screen) {
    std::string out;
    for (auto* stack : {&screen.activateByStackView.get(), &screen.flashModeStackView.get(),
                        &screen.vibrationModeStackView.get()}) {
      for (auto& v : stack->arrangedSubviews())
        out += dynamic_cast<SettingsStackViewItem&>(*v).selected ? "1" : "0";
      out += "|";
    }
    return out;
  }
};

// On the phone: the sensitivity track at y 131; the rows "Taking out of pocket" at y 268,
// "Disco" at 372, "Strong" at 500; the privacy-policy link at (141, 805).
TEST_F(SettingsJourneyTest, ChangesSurviveARestartAndALinkIsRecorded) {
  std::shared_ptr<SettingsViewController> first;
  std::string printed =
      run("tap 200 131\n"
          "tap 195 268\n"
          "tap 195 372\n"
          "tap 195 500\n"
          "tap 141 805\n"
          "wait 1\n"
          "quit\n",
          first);
  EXPECT_EQ(printed, "open https://sentrova.example/privacypolicy\n");
  float moved = first->sensitivitySliderView().value();
  EXPECT_NE(moved, kDefaultSensitivity);

  fd::UserDefaults::resetStandard();  // a new process reads the folder again
  std::shared_ptr<SettingsViewController> second;
  run("quit\n", second);
  EXPECT_EQ(marks(*second), "001|010|01|");
  EXPECT_FLOAT_EQ(second->sensitivitySliderView().value(), moved);
}

}  // namespace
