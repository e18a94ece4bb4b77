// Find-my-phone listening: what the analysis costs, how soon a clap is reported and how often
// background sound is reported by mistake.
//
//   SoundAnalysis48k: the classifier's stream analysis of 48 kHz audio. real_time_factor = CPU
//     seconds per second of audio; vs_rms_baseline = its time over a plain RMS pass over the
//     same buffers (the least any listener does).
//   ClapDelayAndFalseReports: the recognizer on the simulated microphone (virtual time) over
//     claps of sound banks never heard in training, in rooms (bench/data/claps_16k.wav, onsets in
//     claps_16k.json, played at 48 kHz) and 32 s of drums, music, speech and noise
//     (background_16k.wav); false reports split by label as well.
//   WhistleDelay: the same over whistles of those banks (whistles_16k.wav, onsets and ends in
//     whistles_16k.json): how many are reported and how soon after they start.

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
  auto model = SoundClassifierModel::load(kModel).value();
  auto audio = buffers(at48k(WavFile::read(kData + "claps_16k.wav").value().samples), 48000);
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

// The simulated platform for one benchmark, with its scratch data folder removed at the end.
class SimulatedListening {
 public:
  SimulatedListening() {
    platform::foundation::Runtime::use(platform::foundation::RuntimeKind::simulated);
    MicrophoneEngine::use(std::make_shared<SimulatedMicrophoneBackend>());
    platform::foundation::Paths::setDataDir(scratch_);
  }
  ~SimulatedListening() {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
  }

 private:
  std::filesystem::path scratch_ = std::filesystem::temp_directory_path() / "sentrova-sound-bench";
  platform::foundation::LogCapture quiet_;
};

nlohmann::json readJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

// Delays (sorted) from each target's onset to the first report of `type` before `ends[i]`.
std::vector<double> delays(const std::vector<std::pair<double, Type>>& reports, Type type,
                           const std::vector<double>& onsets, const std::vector<double>& ends) {
  std::vector<double> out;
  for (std::size_t i = 0; i < onsets.size(); ++i) {
    for (const auto& [t, reported] : reports) {
      if (reported == type && t >= onsets[i] && t < ends[i]) {
        out.push_back(t - onsets[i]);
        break;
      }
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

void setDelayCounters(benchmark::State& state, const std::string& prefix,
                      const std::vector<double>& sorted) {
  state.counters[prefix + "median_ms"] = sorted.empty() ? -1 : 1000 * sorted[sorted.size() / 2];
  state.counters[prefix + "worst_ms"] = sorted.empty() ? -1 : 1000 * sorted.back();
}

void ClapDelayAndFalseReports(benchmark::State& state) {
  SimulatedListening simulated;
  auto onsets = readJson(kData + "claps_16k.json")["onsets"].get<std::vector<double>>();
  std::vector<double> ends;
  for (double onset : onsets) ends.push_back(onset + 1.0);
  auto claps = WavFile::read(kData + "claps_16k.wav").value().samples;
  auto background = WavFile::read(kData + "background_16k.wav").value().samples;

  std::vector<double> found;
  std::vector<std::pair<double, Type>> wrong;
  for (auto _ : state) {
    found = delays(recognize(claps), Type::clap, onsets, ends);
    wrong = recognize(background);
  }
  const double hours = double(background.size()) / 16000 / 3600;
  auto perHour = [&](Type type) {
    return double(std::count_if(wrong.begin(), wrong.end(),
                                [type](const auto& r) { return r.second == type; })) /
           hours;
  };
  state.counters["claps"] = double(onsets.size());
  state.counters["claps_reported"] = double(found.size());
  setDelayCounters(state, "delay_", found);
  state.counters["false_reports_per_hour"] = double(wrong.size()) / hours;
  state.counters["false_clap_reports_per_hour"] = perHour(Type::clap);
  state.counters["false_whistle_reports_per_hour"] = perHour(Type::whistle);
}
BENCHMARK(ClapDelayAndFalseReports)->Iterations(1)->Unit(benchmark::kMillisecond);

void WhistleDelay(benchmark::State& state) {
  SimulatedListening simulated;
  auto spans = readJson(kData + "whistles_16k.json");
  auto onsets = spans["onsets"].get<std::vector<double>>();
  auto ends = spans["ends"].get<std::vector<double>>();
  auto whistles = WavFile::read(kData + "whistles_16k.wav").value().samples;
  std::vector<double> found;
  for (auto _ : state) found = delays(recognize(whistles), Type::whistle, onsets, ends);
  state.counters["whistles"] = double(onsets.size());
  state.counters["whistles_reported"] = double(found.size());
  setDelayCounters(state, "whistle_delay_", found);
}
BENCHMARK(WhistleDelay)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
