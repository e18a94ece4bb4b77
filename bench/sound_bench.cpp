// Find-my-phone listening: what the analysis costs, how soon a clap is reported and how often
// background sound is reported by mistake.
//
//   SoundAnalysis48k: the classifier's stream analysis of 48 kHz audio. real_time_factor = CPU
//     seconds per second of audio; vs_rms_baseline = its time over a plain RMS pass over the
//     same buffers (the least any listener does).
//   ClapDelayAndFalseReports: the recognizer on the simulated microphone (virtual time) over
//     held-out claps in rooms (bench/data/claps_16k.wav, onsets in claps_16k.json, played at
//     48 kHz) and 30 s of speech, music and noise (background_16k.wav).

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Runtime.h"
#include "platform/media/AudioBackend.h"
#include "platform/media/Resampler.h"
#include "platform/media/SimulatedMicrophone.h"
#include "platform/media/StreamAnalyzer.h"
#include "platform/media/WavFile.h"
#include "services/SoundRecognizer.h"

using namespace platform::media;

namespace {

const std::string kData = std::string(SENTROVA_SOURCE_DIR) + "/bench/data/";
const std::string kModel = std::string(SENTROVA_SOURCE_DIR) + "/resources/MySoundClassifier24.snsc";

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::vector<float> at48k(const std::vector<float>& mono16k) {
  Resampler up(16000, 48000);
  std::vector<float> out;
  up.process(mono16k.data(), mono16k.size(), out);
  return out;
}

std::vector<std::shared_ptr<AudioPCMBuffer>> buffers(const std::vector<float>& mono, double rate) {
  std::vector<std::shared_ptr<AudioPCMBuffer>> out;
  for (std::size_t at = 0; at + 1024 <= mono.size(); at += 1024) {
    auto b = std::make_shared<AudioPCMBuffer>(AudioFormat{rate, 1}, 1024);
    std::copy(mono.begin() + std::ptrdiff_t(at), mono.begin() + std::ptrdiff_t(at + 1024),
              b->channelData(0));
    b->setFrameLength(1024);
    out.push_back(std::move(b));
  }
  return out;
}

class Discard : public ResultsObserving {
 public:
  void requestDidProduce(const AnalysisResult& r) override {
    benchmark::DoNotOptimize(&r);
    ++count;
  }
  int count = 0;
};

void SoundAnalysis48k(benchmark::State& state) {
  auto model = SoundClassifierModel::load(kModel);
  auto audio = buffers(at48k(WavFile::read(kData + "claps_16k.wav").samples), 48000);
  const double audioSeconds = double(audio.size()) * 1024 / 48000;

  // Baseline: RMS of every buffer, repeated until it takes measurable time.
  const int baselineRepeats = 200;
  double start = cpuSeconds();
  float sink = 0;
  for (int r = 0; r < baselineRepeats; ++r) {
    for (const auto& b : audio) {
      const float* x = b->channelData(0);
      float sum = 0;
      for (int i = 0; i < 1024; ++i) sum += x[i] * x[i];
      sink += std::sqrt(sum / 1024);
    }
    benchmark::DoNotOptimize(sink);
  }
  const double baseline = (cpuSeconds() - start) / baselineRepeats;

  double analysis = 0;
  std::int64_t passes = 0;
  for (auto _ : state) {
    double t0 = cpuSeconds();
    StreamAnalyzer analyzer({48000, 1});
    auto observer = std::make_shared<Discard>();
    analyzer.add(std::make_shared<ClassifySoundRequest>(model), observer);
    std::int64_t position = 0;
    for (const auto& b : audio) {
      analyzer.analyze(*b, position);
      position += 1024;
    }
    analysis += cpuSeconds() - t0;
    ++passes;
  }
  state.counters["real_time_factor"] = analysis / double(passes) / audioSeconds;
  state.counters["vs_rms_baseline"] = analysis / double(passes) / baseline;
}
BENCHMARK(SoundAnalysis48k)->Unit(benchmark::kMillisecond);

// Runs the recognizer over a 16 kHz recording played at 48 kHz; the virtual times of reports.
using Type = sentrova::FindViewModel::FindByType;

std::vector<std::pair<double, Type>> recognize(const std::vector<float>& mono16k) {
  auto audio = at48k(mono16k);
  SimulatedMicrophone::reset();
  SimulatedMicrophone::setFormat({48000, 1});
  SimulatedMicrophone::feed(audio);
  auto recognizer = sentrova::SoundRecognizer::create(nullptr, kModel);
  std::vector<std::pair<double, Type>> reports;
  const double start = platform::foundation::Clock::monotonic();
  recognizer->detected = [&](Type type) {
    reports.emplace_back(platform::foundation::Clock::monotonic() - start, type);
  };
  recognizer->startListening();
  platform::foundation::Simulation::advance(double(audio.size()) / 48000 + 0.1);
  recognizer->stopListening();
  platform::foundation::Simulation::runUntilIdle();
  return reports;
}

void ClapDelayAndFalseReports(benchmark::State& state) {
  platform::foundation::Runtime::use(platform::foundation::RuntimeKind::simulated);
  AudioBackend::use(AudioBackend::Kind::simulated);
  auto scratch = std::filesystem::temp_directory_path() / "sentrova-sound-bench";
  platform::foundation::Paths::setDataDir(scratch);
  platform::foundation::LogCapture quiet;

  std::ifstream in(kData + "claps_16k.json");
  auto onsets = nlohmann::json::parse(in)["onsets"].get<std::vector<double>>();
  auto claps = WavFile::read(kData + "claps_16k.wav").samples;
  auto background = WavFile::read(kData + "background_16k.wav").samples;

  std::vector<double> delays;
  double falsePerHour = 0;
  for (auto _ : state) {
    delays.clear();
    auto reports = recognize(claps);
    for (double onset : onsets) {
      for (const auto& [t, type] : reports) {
        if (type == Type::clap && t >= onset && t < onset + 1.0) {
          delays.push_back(t - onset);
          break;
        }
      }
    }
    auto wrong = recognize(background);
    falsePerHour = double(wrong.size()) * 3600.0 / (double(background.size()) / 16000);
  }
  std::sort(delays.begin(), delays.end());
  state.counters["claps"] = double(onsets.size());
  state.counters["claps_reported"] = double(delays.size());
  state.counters["delay_median_ms"] = delays.empty() ? -1 : 1000 * delays[delays.size() / 2];
  state.counters["delay_worst_ms"] = delays.empty() ? -1 : 1000 * delays.back();
  state.counters["false_reports_per_hour"] = falsePerHour;
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
}
BENCHMARK(ClapDelayAndFalseReports)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
