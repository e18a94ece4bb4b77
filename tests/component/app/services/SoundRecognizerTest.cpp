/*
 * Component tests of the sound recognizer over the simulated microphone, audio session and virtual
 * clock. They cover the loudness threshold read from the find sensitivity, spike detection on PCM
 * buffers, reporting of classifier results by label and confidence, and confirmation of a certain
 * model clap by a loud buffer. They also cover the start and stop cycle under refused permission,
 * session, format and engine failures, and unusable models. Each test starts from reset
 * simulation, session and microphone state, a removed find sensitivity and a fresh recognizer
 * whose `detected` callback appends to `reports`. Most assertions are made on the captured log
 * lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Runtime.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioSession.h"
#include "platform/media/SimulatedMicrophone.h"
#include "platform/media/WavFile.h"
#include "services/SoundRecognizer.h"
#include "support/TempDir.h"

using platform::foundation::Clock;
using platform::foundation::LogCapture;
using platform::foundation::Simulation;
using platform::media::AudioPCMBuffer;
using platform::media::AudioSession;
using platform::media::AudioTime;
using platform::media::Classification;
using platform::media::ClassificationResult;
using platform::media::SimulatedMicrophone;
using sentrova::Defaults;
using sentrova::SoundRecognizer;
using Type = sentrova::FindViewModel::FindByType;

namespace {

const std::string kModel = std::string(SENTROVA_SOURCE_DIR) + "/resources/MySoundClassifier24.snsc";
const std::string kClapClip = std::string(SENTROVA_TEST_DIR) + "/fixtures/sound/clap_16k.wav";
// The spike line carries the measured level after this prefix, so tests count lines that contain
// it rather than lines that equal it.
constexpr const char* kSpike = "Обнаружен резкий всплеск громкости: ";

// A 48 kHz mono buffer of 1024 frames, every sample at 10^(dB/20). The signal is constant, so its
// RMS and its peak both give exactly that level: -24 dB becomes 0.0631.
std::shared_ptr<const AudioPCMBuffer> constantBuffer(double decibels) {
  auto buffer = std::make_shared<AudioPCMBuffer>(platform::media::AudioFormat{48000, 1}, 1024);
  const float amplitude = float(std::pow(10.0, decibels / 20.0));
  std::fill(buffer->channelData(0), buffer->channelData(0) + 1024, amplitude);
  // The frame length starts at 0 without this, which is how the `empty` buffer in the spike test
  // stays empty.
  buffer->setFrameLength(1024);
  return buffer;
}

ClassificationResult result(std::vector<Classification> classifications) {
  ClassificationResult r;
  r.classifications = std::move(classifications);
  return r;
}

// Counts every line that contains the text anywhere, so it ignores the numbers that follow in the
// line.
std::size_t countContaining(const LogCapture& log, const std::string& text) {
  std::size_t n = 0;
  for (const auto& line : log.lines()) n += line.find(text) != std::string::npos;
  return n;
}

class SoundRecognizerTest : public testing::Test {
 protected:
  void SetUp() override {
    Simulation::reset();
    AudioSession::shared().reset();
    SimulatedMicrophone::reset();
    platform::foundation::UserDefaults::standard().removeObject("findSensitivity");
    recognizer = SoundRecognizer::create(nullptr, kModel);
    // Every report type is kept in order, so a test can compare the whole sequence of reports.
    recognizer->detected = [this](Type type) { reports.push_back(type); };
  }
  void TearDown() override {
    // Stopping and draining the queues leaves no tap or queued work to run into the next test.
    recognizer->stopListening();
    Simulation::runUntilIdle();
  }

  LogCapture log;
  std::shared_ptr<SoundRecognizer> recognizer;
  std::vector<Type> reports;
};

}  // namespace

// Values above 1 act as 1 (giving -60) and values below 0 act as 0 (giving -1). An absent value
// gives the same -24 as 0.4, and 0.5 gives -30.
TEST_F(SoundRecognizerTest, LoudnessThresholdFollowsFindSensitivity) {
  struct Case {
    std::optional<float> sensitivity;
    float threshold;
  };
  for (Case c : {Case{std::nullopt, -24}, Case{0.4f, -24}, Case{1.0f, -60}, Case{0.0f, -1},
                 Case{2.5f, -60}, Case{-1.0f, -1}, Case{0.5f, -30}}) {
    if (c.sensitivity) {
      Defaults().set(*c.sensitivity, Defaults::Key::findSensitivity);
    } else {
      platform::foundation::UserDefaults::standard().removeObject("findSensitivity");
    }
    // Compared exactly as a float, so the threshold must come out exactly at these values.
    EXPECT_EQ(recognizer->loudnessThreshold(), c.threshold)
        << (c.sensitivity ? *c.sensitivity : -99.0f);
  }
}

TEST_F(SoundRecognizerTest, OnlyBuffersStrictlyAboveTheThresholdCountAsSpikes) {
  // A level exactly at the -24 threshold is not a spike; -23.9 is, so the comparison is strict.
  // The log line shows the level to one decimal place.
  recognizer->analyze(constantBuffer(-24.0), {});
  EXPECT_EQ(countContaining(log, kSpike), 0u);
  recognizer->analyze(constantBuffer(-23.9), {});
  EXPECT_TRUE(log.contains(std::string(kSpike) + "-23.9 дБ"));
  // Loudness alone, before any certain model clap, never reports.
  EXPECT_TRUE(reports.empty());

  // Sensitivity 1 lowers the threshold to -60, so -59.5 now counts.
  Defaults().set(1.0f, Defaults::Key::findSensitivity);
  log.clear();
  recognizer->analyze(constantBuffer(-59.5), {});
  EXPECT_EQ(countContaining(log, kSpike), 1u);
  // Silence and empty buffers are no spikes.
  recognizer->analyze(constantBuffer(-400), {});
  auto empty = std::make_shared<AudioPCMBuffer>(platform::media::AudioFormat{48000, 1}, 1024);
  recognizer->analyze(empty, {});
  auto noChannels = std::make_shared<AudioPCMBuffer>(platform::media::AudioFormat{48000, 0}, 1024);
  recognizer->analyze(noChannels, {});
  EXPECT_EQ(countContaining(log, kSpike), 1u);
}

TEST_F(SoundRecognizerTest, ModelResultsReportByLabelAndConfidence) {
  struct Case {
    std::vector<Classification> classifications;
    std::vector<Type> reported;
    const char* logged;  // nullptr: nothing logged
  };
  const Case cases[] = {
      {{{"clap", 0.95}, {"background", 0.05}}, {}, "Обнаружен хлопок с уверенностью 95.0%"},
      {{{"clap", 0.999999}}, {Type::clap}, "Хлопок обнаружен моделью."},
      {{{"Clap", 0.9999995}}, {Type::clap}, "Обнаружен хлопок с уверенностью 99.99995%"},
      {{{"whistle", 0.81}}, {Type::whistle}, "Обнаружен свист с уверенностью 81.0%"},
      {{{"WHISTLE", 0.9}}, {Type::whistle}, "Обнаружен свист"},
      {{{"whistle", 0.8}}, {}, nullptr},
      {{{"clap", 0.8}}, {}, nullptr},
      {{{"background", 0.99}, {"clap", 0.01}}, {}, nullptr},
      {{{"background", 0.5}, {"clap", 0.5}}, {}, nullptr},
      {{}, {}, nullptr},
  };
  for (const auto& c : cases) {
    // Each case is named by its first label, or "none" when it has no results.
    SCOPED_TRACE(c.classifications.empty() ? "none" : c.classifications[0].identifier);
    reports.clear();
    log.clear();
    recognizer->resultsObserver()->requestDidProduce(result(c.classifications));
    EXPECT_EQ(reports, c.reported);
    if (c.logged) {
      // On failure the first logged line is printed for comparison.
      EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines()[0]);
    } else {
      EXPECT_TRUE(log.lines().empty());
    }
  }
  // Other kinds of results are ignored.
  recognizer->resultsObserver()->requestDidProduce(platform::media::AnalysisResult{});
}

TEST_F(SoundRecognizerTest, LoudnessConfirmsACertainModelClapForHalfASecond) {
  // Moves the clock forward, so the clap time and the buffer times derived from it below are all
  // well after zero.
  Simulation::advance(10.0);
  // An uncertain model clap is logged but arms nothing.
  recognizer->resultsObserver()->requestDidProduce(result({{"clap", 0.95}}));
  // The buffer is stamped with the current clock; it is loud but comes after an uncertain clap, so
  // no report is made and no model time is kept.
  recognizer->analyze(constantBuffer(-6), {0, Clock::monotonic()});
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(recognizer->lastDetectedByModel());

  // A certain clap reports at once and records the clock reading, which later buffers are measured
  // against.
  recognizer->resultsObserver()->requestDidProduce(result({{"clap", 0.9999999}}));
  const double modelTime = Clock::monotonic();
  EXPECT_EQ(recognizer->lastDetectedByModel(), modelTime);
  ASSERT_EQ(reports, std::vector<Type>{Type::clap});

  struct Case {
    double after;
    bool reports;
  };
  // The bound is one-sided: 0.4 s and -1.0 s after the clap confirm, while exactly 0.5 s and 0.6 s
  // do not. A buffer stamped before the clap also confirms, and the half-second limit is strict.
  for (Case c : {Case{0.4, true}, Case{0.6, false}, Case{0.5, false}, Case{-1.0, true}}) {
    reports.clear();
    log.clear();
    // -6 dB is well above the default threshold of -24, so only the time decides each case.
    recognizer->analyze(constantBuffer(-6), {0, modelTime + c.after});
    EXPECT_EQ(reports.size(), c.reports ? 1u : 0u) << c.after;
    EXPECT_EQ(log.contains("Подтверждён хлопок: совпадение модели и громкости."), c.reports);
  }
  // A quiet buffer in the window confirms nothing.
  reports.clear();
  // -40 dB is below the -24 threshold, so it is not a spike, even 0.1 s after the clap.
  recognizer->analyze(constantBuffer(-40), {0, modelTime + 0.1});
  EXPECT_TRUE(reports.empty());
  // The time of the model clap survives a stop.
  recognizer->stopListening();
  EXPECT_EQ(recognizer->lastDetectedByModel(), modelTime);
}

// `now` is the permission already recorded. `answer` is what the simulated prompt returns, and
// only the undetermined cases use it. A denied or refused permission logs its reason and then the
// failed-start line.
TEST_F(SoundRecognizerTest, PermissionDecidesWhetherListeningStarts) {
  using P = AudioSession::RecordPermission;
  struct Case {
    P now;
    bool answer;
    std::vector<std::string> lines;
    bool listens;
  };
  const Case cases[] = {
      {P::denied,
       true,
       {"Доступ к микрофону был ранее отклонён. Измените настройки устройства.",
        "Не удалось начать прослушивание. Нет доступа к микрофону."},
       false},
      {P::undetermined,
       false,
       {"Доступ к микрофону отклонён.",
        "Не удалось начать прослушивание. Нет доступа к микрофону."},
       false},
      {P::undetermined,
       true,
       {"Доступ к микрофону предоставлен.", "Анализ звука начался..."},
       true},
      {P::granted, false, {"Анализ звука начался..."}, true},
  };
  for (const auto& c : cases) {
    // Each case starts from idle, so a listening state left by the previous case cannot mask a
    // failure.
    recognizer->stopListening();
    log.clear();
    SimulatedMicrophone::setRecordPermission(c.now, c.answer);
    recognizer->startListening();
    // The permission answer arrives asynchronously, so the queues are drained before the log is
    // checked.
    Simulation::runUntilIdle();
    EXPECT_EQ(log.lines(), c.lines);
    EXPECT_EQ(recognizer->isListening(), c.listens);
  }
  // Listening put the session in record mode, ducking others; stopping leaves it so.
  EXPECT_EQ(AudioSession::shared().category(), AudioSession::Category::record);
  EXPECT_EQ(AudioSession::shared().categoryOptions(), unsigned(AudioSession::duckOthers));
  EXPECT_TRUE(AudioSession::shared().isActive());
  recognizer->stopListening();
  // Stopping does not switch the category back; playback becomes possible only once the caller
  // sets the playback category itself.
  EXPECT_FALSE(AudioSession::shared().allowsPlayback());
  EXPECT_TRUE(AudioSession::shared().setCategory(AudioSession::Category::playback).ok());
  EXPECT_TRUE(AudioSession::shared().allowsPlayback());
}

TEST_F(SoundRecognizerTest, StartFailuresAreLoggedAndLeaveItIdle) {
  // A session failure is logged with its message and stops the start before anything listens.
  AudioSession::shared().simulateFailure("session busy");
  recognizer->startListening();
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Ошибка настройки аудио движка: session busy"});
  EXPECT_FALSE(recognizer->isListening());

  AudioSession::shared().simulateFailure(std::nullopt);
  // A sample rate of 0 is rejected with the format error. The format with 0 channels next is also
  // refused, although only the listening state is checked for it.
  SimulatedMicrophone::setFormat({0, 1});
  log.clear();
  recognizer->startListening();
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Ошибка: некорректный формат аудио."});
  SimulatedMicrophone::setFormat({48000, 0});
  recognizer->startListening();
  EXPECT_FALSE(recognizer->isListening());
}

TEST_F(SoundRecognizerTest, AFailedEngineStartLeavesItIdleSoALaterStartTriesAgain) {
  // `start` fails as many times as `failures` says, then behaves like the simulated microphone.
  struct FlakyMicrophone : SimulatedMicrophone {
    int failures = 1;
    platform::foundation::Result<void> start() override {
      if (failures > 0) {
        --failures;
        return platform::foundation::Error{"device busy"};
      }
      return SimulatedMicrophone::start();
    }
  };
  auto microphone = std::make_shared<FlakyMicrophone>();
  auto flaky = SoundRecognizer::create(microphone, kModel);
  flaky->startListening();
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Ошибка настройки аудио движка: device busy"});
  EXPECT_FALSE(flaky->isListening());
  // The failed start leaves no tap installed, so the retry installs the only one.
  EXPECT_FALSE(microphone->hasTap());

  flaky->startListening();
  EXPECT_TRUE(flaky->isListening());
  EXPECT_EQ(countContaining(log, "Анализ звука начался..."), 1u);
  // 1024 samples at 0.5 are about -6 dB, so they are one buffer and one spike on the single tap.
  SimulatedMicrophone::feed(std::vector<float>(1024, 0.5f));
  Simulation::advance(0.05);
  EXPECT_EQ(countContaining(log, kSpike), 1u);
  flaky->stopListening();
}

TEST_F(SoundRecognizerTest, WithoutAUsableModelItKeepsTheLoudnessMeter) {
  TempDir dir;
  std::ifstream in(kModel, std::ios::binary);
  std::string damaged{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Flips the lowest bit of the eighth byte from the end; the copy written after it keeps only the
  // first half of the file.
  damaged[damaged.size() - 8] ^= 0x01;
  std::ofstream(dir.path() / "damaged.snsc", std::ios::binary) << damaged;
  std::ofstream(dir.path() / "cut.snsc", std::ios::binary) << damaged.substr(0, damaged.size() / 2);
  struct Case {
    std::string model;
    const char* reason;
  };
  // Each unusable model must name its reason in the logged error.
  const Case cases[] = {
      {"/nonexistent/MySoundClassifier24.snsc", "not found"},
      {dir.path().string(), "a folder"},
      {(dir.path() / "damaged.snsc").string(), "checksum"},
      {(dir.path() / "cut.snsc").string(), "truncated"},
  };
  for (const auto& c : cases) {
    log.clear();
    auto deaf = SoundRecognizer::create(nullptr, c.model);
    deaf->startListening();
    // Exactly two lines: the model error, then the normal start line. Listening goes on without
    // the classifier.
    ASSERT_EQ(log.lines().size(), 2u) << c.model;
    // rfind at position 0 is a prefix test on the line.
    EXPECT_EQ(log.lines()[0].rfind("Ошибка добавления классификатора: ", 0), 0u) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
    EXPECT_EQ(log.lines()[1], "Анализ звука начался...");
    SimulatedMicrophone::feed(std::vector<float>(1024, 0.5f));
    Simulation::advance(0.05);
    EXPECT_EQ(countContaining(log, kSpike), 1u) << c.model;
    deaf->stopListening();
  }
}

TEST_F(SoundRecognizerTest, StartingWhileListeningInstallsNoSecondTap) {
  recognizer->startListening();
  recognizer->startListening();
  Simulation::runUntilIdle();
  EXPECT_EQ(countContaining(log, "Анализ звука начался..."), 1u);
  SimulatedMicrophone::feed(std::vector<float>(2048, 0.5f));
  // 2048 samples at 48 kHz take about 0.0427 s; the extra millisecond makes sure the second buffer
  // has been delivered.
  Simulation::advance(2048.0 / 48000 + 0.001);
  // A second tap would double every buffer and give four lines here.
  EXPECT_EQ(countContaining(log, kSpike), 2u);  // one per buffer, not two
}

TEST_F(SoundRecognizerTest, ARealClapReportsOnceWhenTheCallerStopsOnTheFirstReport) {
  int calls = 0;
  // The callback stops listening from inside the report. Later frames of the clip must then
  // produce neither a second call nor a second model line.
  recognizer->detected = [&](Type type) {
    ++calls;
    EXPECT_EQ(type, Type::clap);
    recognizer->stopListening();  // as the find screen does on a match
  };
  // The clip is queued before the start, so listening begins on it.
  ASSERT_TRUE(SimulatedMicrophone::feedWav(kClapClip).ok());
  recognizer->startListening();
  Simulation::advance(2.0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(countContaining(log, "Хлопок обнаружен моделью."), 1u);
  EXPECT_FALSE(recognizer->isListening());

  // A new listening session hears the next clap.
  int kept = 0;
  recognizer->detected = [&](Type) { ++kept; };
  ASSERT_TRUE(SimulatedMicrophone::feedWav(kClapClip).ok());
  recognizer->startListening();
  Simulation::advance(2.0);
  // At least one report, since the model and the loudness confirmation may each report the clap.
  EXPECT_GE(kept, 1);
}

TEST_F(SoundRecognizerTest, StoppingIsSafeAnyTimeAndSilencesTheTap) {
  // Stopping while idle still writes the stop line, exactly once.
  recognizer->stopListening();
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Анализ звука остановлен."});
  recognizer->startListening();
  recognizer->stopListening();
  log.clear();
  // Samples fed after a start and stop log nothing, so the tap was removed with the stop.
  SimulatedMicrophone::feed(std::vector<float>(4096, 0.5f));
  Simulation::advance(1.0);
  EXPECT_TRUE(log.lines().empty());
}
