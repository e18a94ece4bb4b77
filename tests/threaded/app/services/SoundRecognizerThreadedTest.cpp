/*
 * Drives the sound recognizer from a fake microphone that pushes a clap recording as fast as the
 * calling thread can, so many buffers wait on the analysis queue together. The fixture's detected
 * callback counts a report and stops listening at once. drain posts a marker block to the analysis
 * queue and waits for it before any count is read. The tests check that buffers queued before a
 * stop report nothing, and that start and stop calls made while buffers are analysed leave a
 * stopped recognizer silent.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MicrophoneEngine.h"
#include "platform/media/SimulatedMicrophone.h"
#include "platform/media/WavFile.h"
#include "services/SoundRecognizer.h"

using namespace platform::media;
using sentrova::SoundRecognizer;
using Type = sentrova::FindViewModel::FindByType;

namespace {

const std::string kModel = std::string(SENTROVA_SOURCE_DIR) + "/resources/MySoundClassifier24.snsc";
const std::string kClapClip = std::string(SENTROVA_TEST_DIR) + "/fixtures/sound/clap_16k.wav";

// A microphone that delivers a whole recording as fast as it can, from the caller's thread, so
// that buffers pile up on the analysis queue.
class BurstMicrophone : public MicrophoneEngine {
 public:
  AudioFormat inputFormat() override { return {16000, 1}; }
  platform::foundation::Result<void> start() override {
    running_ = true;
    return {};
  }
  void stop() override { running_ = false; }
  bool isRunning() const override { return running_; }

  // Only whole 1024-frame buffers are sent, each stamped with its first sample index: a
  // 2500-sample clip gives buffers at 0 and 1024, and its last 452 samples are dropped.
  void burst(const std::vector<float>& mono) {
    for (std::size_t at = 0; at + 1024 <= mono.size(); at += 1024) {
      auto buffer = std::make_shared<AudioPCMBuffer>(AudioFormat{16000, 1}, 1024);
      std::copy(mono.begin() + std::ptrdiff_t(at), mono.begin() + std::ptrdiff_t(at + 1024),
                buffer->channelData(0));
      buffer->setFrameLength(1024);
      deliver(std::move(buffer),
              AudioTime{std::int64_t(at), platform::foundation::Clock::monotonic()});
    }
  }

 private:
  std::atomic<bool> running_{false};
};

// Returns once a block posted after the earlier work has run; the tests read their counts only
// after it.
void drain(SoundRecognizer& recognizer) {
  std::promise<void> done;
  recognizer.analysisQueue().async([&] { done.set_value(); });
  done.get_future().wait();
}

class SoundRecognizerThreaded : public testing::Test {
 protected:
  // A recognizer whose caller stops listening on every report, as the find screen does.
  void SetUp() override {
    MicrophoneEngine::use(std::make_shared<SimulatedMicrophoneBackend>());
    AudioSession::shared().reset();
    clip = WavFile::read(kClapClip).value().samples;
    mic = std::make_shared<BurstMicrophone>();
    recognizer = SoundRecognizer::create(mic, kModel);
    recognizer->detected = [this](Type) {
      ++reports;
      recognizer->stopListening();
    };
  }
  // Stops and drains so that no queued block calls the callback, which captures this, after the
  // fixture is gone.
  void TearDown() override {
    recognizer->stopListening();
    drain(*recognizer);
  }
  platform::foundation::LogCapture log;
  std::vector<float> clip;
  std::shared_ptr<BurstMicrophone> mic;
  std::shared_ptr<SoundRecognizer> recognizer;
  std::atomic<int> reports{0};
};

}  // namespace

TEST_F(SoundRecognizerThreaded, QueuedBuffersAfterAStopReportNothing) {
  recognizer->startListening();
  ASSERT_TRUE(recognizer->isListening());
  std::thread audio([&] {
    for (int i = 0; i < 3; ++i) mic->burst(clip);  // three claps, all queued at once
  });
  audio.join();
  drain(*recognizer);
  EXPECT_EQ(reports.load(), 1);
}

// The detected callback also calls stopListening from the analysis side, so these 30 start and
// stop pairs interleave with it and with buffers arriving from the audio thread.
TEST_F(SoundRecognizerThreaded, StartAndStopWhileBuffersAreAnalysedIsRaceFree) {
  std::atomic<bool> done{false};
  std::thread audio([&] {
    while (!done) mic->burst(clip);
  });
  for (int i = 0; i < 30; ++i) {
    recognizer->startListening();
    std::this_thread::yield();
    recognizer->stopListening();
  }
  recognizer->startListening();
  done = true;
  audio.join();
  drain(*recognizer);
  recognizer->stopListening();
  drain(*recognizer);
  const int settled = reports.load();
  // Stopped: nothing further is reported, whatever was still queued.
  mic->burst(clip);
  drain(*recognizer);
  EXPECT_EQ(reports.load(), settled);
  EXPECT_FALSE(recognizer->isListening());
}
