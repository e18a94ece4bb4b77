// The find screen's detection handler on real threads: a clap reported on the listener's
// analysis queue stops the listener and sets off the alarm once, and its history entry lands
// when the main queue drains; a screen let go while reports are still on their way is never
// destroyed on the analysis queue. Run under ThreadSanitizer too.

#include <gtest/gtest.h>

#include <future>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Runtime.h"
#include "platform/gfx/Font.h"
#include "platform/host/SimulatedDevices.h"
#include "platform/media/AudioSession.h"
#include "platform/media/SimulatedMicrophone.h"
#include "screens/find/FindViewController.h"
#include "services/DetectionService.h"
#include "services/SoundRecognizer.h"
#include "support/DataDirTest.h"

using namespace sentrova;
namespace pf = platform::foundation;
using Type = FindViewModel::FindByType;

namespace {

bool pumpMainUntil(const std::function<bool()>& done, double seconds = 10) {
  const double limit = pf::Clock::monotonic() + seconds;
  while (!done()) {
    if (pf::Clock::monotonic() > limit) return false;
    pf::Runtime::runMainOnce(0.005);
  }
  return true;
}

void drainAnalysis() {
  std::promise<void> done;
  SoundRecognizer::shared().analysisQueue().async([&] { done.set_value(); });
  done.get_future().wait();
}

class FindDetectionThreaded : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    platform::gfx::registerResourceFonts();
    platform::media::AudioSession::shared().reset();
    platform::media::SimulatedMicrophone::reset();
    device_ = platform::host::SimulatedDevices::install();
  }
  void TearDown() override {
    SoundRecognizer::shared().stopListening();
    DetectionService::shared().stop(
        {.notifyStopped = false, .resetActivated = true, .delayedTorchOff = false}, "test");
    drainAnalysis();
    pumpMainUntil([] { return false; }, 0.3);
    device_.reset();
    DataDirTest::TearDown();
  }
  static std::size_t historySize() {
    return Defaults()
        .get<std::vector<pf::Date>>(Defaults::Key::history)
        .value_or(std::vector<pf::Date>{})
        .size();
  }

 private:
  std::shared_ptr<platform::host::SimulatedDevices> device_;
};

TEST_F(FindDetectionThreaded, AClapOnTheAnalysisQueueSetsOffTheAlarmOnce) {
  auto screen = makeScreen<FindViewController>(std::make_shared<FindViewModel>());
  screen->view();  // installs the handler
  auto& recognizer = SoundRecognizer::shared();
  recognizer.startListening();
  ASSERT_TRUE(pumpMainUntil([&] { return recognizer.isListening(); }));
  recognizer.analysisQueue().async([&] { recognizer.detected(Type::whistle); });
  drainAnalysis();
  EXPECT_TRUE(recognizer.isListening()) << "the whistle is not the chosen sound";
  recognizer.analysisQueue().async([&] { recognizer.detected(Type::clap); });
  drainAnalysis();
  EXPECT_FALSE(recognizer.isListening());
  EXPECT_EQ(historySize(), 0u) << "recorded on the main queue";
  ASSERT_TRUE(pumpMainUntil([] { return historySize() >= 1; }));
  pumpMainUntil([] { return false; }, 0.2);
  EXPECT_TRUE(DetectionService::shared().isActivated);
  EXPECT_EQ(historySize(), 1u);
}

TEST_F(FindDetectionThreaded, AScreenLetGoWhileReportsArriveIsDestroyedOnTheMainThread) {
  auto& recognizer = SoundRecognizer::shared();
  Defaults().setCodable(Type::whistle, Defaults::Key::findByType);  // reports do nothing
  for (int round = 0; round < 20; ++round) {
    drainAnalysis();  // the handler is replaced only while no report runs
    auto screen = makeScreen<FindViewController>(std::make_shared<FindViewModel>());
    screen->view();
    for (int i = 0; i < 5; ++i)
      recognizer.analysisQueue().async([&] {
        if (recognizer.detected) recognizer.detected(Type::clap);
      });
    screen.reset();  // here, on the main thread, whatever the queue is doing
  }
  drainAnalysis();
  EXPECT_EQ(historySize(), 0u);
}

}  // namespace
