#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/media/LogMelExtractor.h"
#include "platform/media/Resampler.h"
#include "platform/media/StreamAnalyzer.h"
#include "platform/media/WavFile.h"
#include "support/SoundModelBytes.h"

using namespace platform::media;

namespace {

const std::string kFixtures = std::string(SENTROVA_TEST_DIR) + "/fixtures/sound/";

std::shared_ptr<const SoundClassifierModel> shippedModel() {
  static auto model = SoundClassifierModel::load(std::string(SENTROVA_SOURCE_DIR) +
                                                 "/resources/MySoundClassifier24.snsc")
                          .value();
  return model;
}

class Collector : public ResultsObserving {
 public:
  void requestDidProduce(const AnalysisResult& result) override {
    if (auto* c = dynamic_cast<const ClassificationResult*>(&result)) results.push_back(*c);
  }
  void requestDidFail(const std::string& error) override { failures.push_back(error); }
  void requestDidComplete() override { ++completions; }
  std::vector<ClassificationResult> results;
  std::vector<std::string> failures;
  int completions = 0;
};

// Feeds interleaved audio in 1024-frame buffers, as the microphone does, or of another size.
void feed(StreamAnalyzer& analyzer, const std::vector<float>& interleaved, AudioFormat format,
          std::uint32_t size = 1024) {
  std::size_t frames = interleaved.size() / format.channelCount;
  for (std::size_t start = 0; start < frames; start += size) {
    AudioPCMBuffer buffer(format, size);
    auto n = std::uint32_t(std::min<std::size_t>(size, frames - start));
    for (std::uint32_t i = 0; i < n; ++i) {
      for (std::uint32_t c = 0; c < format.channelCount; ++c) {
        buffer.channelData(c)[i] = interleaved[(start + i) * format.channelCount + c];
      }
    }
    buffer.setFrameLength(n);
    analyzer.analyze(buffer, std::int64_t(start));
  }
}

// The features of every frame of `samples` (16 kHz), as one stream: a window takes those within it.
std::vector<float> streamFrames(const std::shared_ptr<const SoundClassifierModel>& model,
                                const std::vector<float>& samples) {
  LogMelExtractor extractor(model);
  const std::size_t width = std::size_t(model->featuresPerFrame());
  std::vector<float> frames;
  for (std::size_t start = 0; start + std::size_t(model->frame()) <= samples.size();
       start += std::size_t(model->frameHop())) {
    frames.resize(frames.size() + width);
    extractor.computeFrame(&samples[start], &frames[frames.size() - width]);
  }
  return frames;
}

std::shared_ptr<const SoundClassifierModel> layeredModel() {
  static auto model = SoundClassifierModel::load(kFixtures + "layered.snsc").value();
  return model;
}

// The layered model's network with a history of 30 frames.
std::shared_ptr<const SoundClassifierModel> historyModel() {
  static auto model = SoundClassifierModel::load(kFixtures + "history.snsc").value();
  return model;
}

nlohmann::json fixtureJson(const std::string& name) {
  std::ifstream in(kFixtures + name);
  return nlohmann::json::parse(in);
}

double confidenceOf(const ClassificationResult& r, const std::string& label) {
  for (const auto& c : r.classifications) {
    if (c.identifier == label) return c.confidence;
  }
  return -1;
}

// The logits of the windows of `samples` (16 kHz) by the model of a fixture, window by window
// from the features of the whole stream (each window reading the frames before it that its
// history asks for), against the training tool's `windows`.
void expectWindowLogits(const std::shared_ptr<const SoundClassifierModel>& model,
                        const std::vector<float>& samples, const nlohmann::json& windows) {
  const auto frames = streamFrames(model, samples);
  const std::size_t width = std::size_t(model->featuresPerFrame());
  for (const auto& w : windows) {
    const std::size_t start = w["end"].get<std::size_t>() - std::size_t(model->window());
    const std::size_t first = start / std::size_t(model->frameHop());
    std::vector<float> logits(3);
    model->logits(&frames[first * width], logits.data(), int(first));
    const auto want = w["logits"].get<std::vector<float>>();
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_NEAR(logits[k], want[k], 1e-3) << "window ending " << w["end"] << ", label " << k;
  }
}

// The same of a stream of `samples` fed in buffers of `size` to an analyzer.
void expectStreamLogits(const std::shared_ptr<const SoundClassifierModel>& model,
                        const std::vector<float>& samples, const nlohmann::json& windows,
                        std::uint32_t size) {
  StreamAnalyzer analyzer({16000, 1});
  auto collector = std::make_shared<Collector>();
  analyzer.add(std::make_shared<ClassifySoundRequest>(model), collector);
  feed(analyzer, samples, {16000, 1}, size);
  ASSERT_EQ(collector->results.size(), windows.size()) << "buffers of " << size;
  for (std::size_t i = 0; i < collector->results.size(); ++i) {
    const auto want = windows[i]["logits"].get<std::vector<double>>();
    for (std::size_t k = 1; k < 3; ++k) {
      // Log-odds of each label against the first: the difference of their logits.
      const double got = std::log(confidenceOf(collector->results[i], model->labels()[k]) /
                                  confidenceOf(collector->results[i], model->labels()[0]));
      EXPECT_NEAR(got, want[k] - want[0], 2e-3)
          << "buffers of " << size << ", window " << i << ", label " << k;
    }
  }
}

nlohmann::json expected() { return fixtureJson("clap_16k.json"); }

}  // namespace

TEST(StreamAnalyzer, FeaturesMatchTheTrainingToolOnTheFixtureClip) {
  auto wav = WavFile::read(kFixtures + "clap_16k.wav").value();
  auto model = shippedModel();
  const std::size_t width = std::size_t(model->featuresPerFrame());
  const std::size_t hop = std::size_t(model->frameHop());
  const auto frames = streamFrames(model, wav.samples);
  const auto fixture = expected();
  for (const auto& w : fixture["windows"]) {
    const std::size_t end = w["end"].get<std::size_t>();
    const std::size_t firstFrame = (end - std::size_t(model->window())) / hop;
    const float* features = &frames[firstFrame * width];
    const auto first = w["logmelFirstFrame"].get<std::vector<float>>();
    const auto last = w["logmelLastFrame"].get<std::vector<float>>();
    ASSERT_EQ(first.size(), width);
    const std::size_t lastRow = std::size_t(model->frameCount() - 1) * width;
    for (std::size_t m = 0; m < width; ++m) {
      ASSERT_NEAR(features[m], first[m], 2e-3) << "window ending " << end << ", feature " << m;
      ASSERT_NEAR(features[lastRow + m], last[m], 2e-3)
          << "window ending " << end << ", feature " << m;
    }
    std::vector<float> logits(model->labels().size());
    model->logits(features, logits.data(), int(firstFrame));  // with the frames before it
    auto want = w["logits"].get<std::vector<float>>();
    for (std::size_t i = 0; i < logits.size(); ++i) {
      EXPECT_NEAR(logits[i], want[i], 2e-3 * std::max(1.0f, std::abs(want[i])));
    }
  }
}

TEST(StreamAnalyzer, StreamResultsMatchTheTrainingToolAndFindTheClap) {
  auto wav = WavFile::read(kFixtures + "clap_16k.wav").value();
  StreamAnalyzer analyzer({16000, 1});
  auto collector = std::make_shared<Collector>();
  analyzer.add(std::make_shared<ClassifySoundRequest>(shippedModel()), collector);
  feed(analyzer, wav.samples, {16000, 1});

  const auto fixture = expected();
  const auto& windows = fixture["windows"];
  ASSERT_EQ(collector->results.size(), windows.size());
  auto labels = fixture["labels"].get<std::vector<std::string>>();
  bool certainClap = false;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const auto& r = collector->results[i];
    EXPECT_DOUBLE_EQ(r.timeRangeStart + r.timeRangeDuration,
                     windows[i]["end"].get<double>() / 16000.0);
    for (std::size_t k = 1; k < r.classifications.size(); ++k) {
      EXPECT_GE(r.classifications[k - 1].confidence, r.classifications[k].confidence);
    }
    auto want = windows[i]["probabilities"].get<std::vector<double>>();
    for (std::size_t k = 0; k < labels.size(); ++k) {
      // Compare in log-odds, where calibrated confidences near 1 still differ.
      double got = confidenceOf(r, labels[k]);
      EXPECT_NEAR(std::log(got / (1 - got + 1e-300)), std::log(want[k] / (1 - want[k] + 1e-300)),
                  0.05)
          << "window " << i << " label " << labels[k];
    }
    certainClap = certainClap || (r.classifications[0].identifier == "clap" &&
                                  r.classifications[0].confidence >= 0.999999);
  }
  EXPECT_TRUE(certainClap);
}

// A model of dilated layers, all pooled, in two groups (made by the training tool with fixed
// weights): the runtime computes the logits of the tool's reference network, window by window
// and as a stream.
TEST(StreamAnalyzer, ALayeredModelOfGroupsGivesTheTrainingToolsLogits) {
  auto wav = WavFile::read(kFixtures + "clap_16k.wav").value();
  auto model = layeredModel();
  ASSERT_EQ(model->layers(), 3);
  EXPECT_EQ(model->layerPositions(0), model->frameCount() - model->context() + 1);
  EXPECT_EQ(model->layerPositions(1), model->layerPositions(0) - 2 * 2);
  EXPECT_EQ(model->layerPositions(2), model->layerPositions(1) - 4);
  const auto fixture = fixtureJson("layered.json");
  expectWindowLogits(model, wav.samples, fixture["windows"]);
  expectStreamLogits(model, wav.samples, fixture["windows"], 700);
}

// The layered model with a history: the last layer's positions on the 30 frames before each
// window pooled too. The first three windows of a stream have a part of their history (the
// first none), the others all of it; after 2 s of digital silence, a history of silent frames,
// and runs of windows that the stream does not run the model on again.
TEST(StreamAnalyzer, AModelWithAHistoryGivesTheTrainingToolsLogits) {
  auto wav = WavFile::read(kFixtures + "clap_16k.wav").value();
  auto model = historyModel();
  ASSERT_EQ(model->history(), 30);
  ASSERT_EQ(model->hop() / model->frameHop(), 10);
  const auto fixture = fixtureJson("history.json");
  std::vector<float> afterSilence(32000, 0.0f);
  afterSilence.insert(afterSilence.end(), wav.samples.begin(), wav.samples.end());
  const std::pair<const char*, const std::vector<float>&> streams[] = {
      {"windows", wav.samples}, {"windowsAfterSilence", afterSilence}};
  for (const auto& [name, samples] : streams) {
    SCOPED_TRACE(name);
    expectWindowLogits(model, samples, fixture[name]);
    // Smaller than a frame hop, dividing neither the hop nor the window, the microphone's, between
    // a hop and a window, and the whole stream at once.
    for (std::uint32_t size : {97u, 700u, 1024u, 4999u, 60000u}) {
      expectStreamLogits(model, samples, fixture[name], size);
    }
  }
}

TEST(StreamAnalyzer, BuffersOfAnySizeGiveTheSameWindows) {
  auto wav = WavFile::read(kFixtures + "clap_16k.wav").value();
  auto confidences = [&](std::uint32_t size) {
    StreamAnalyzer analyzer({16000, 1});
    auto collector = std::make_shared<Collector>();
    analyzer.add(std::make_shared<ClassifySoundRequest>(shippedModel()), collector);
    feed(analyzer, wav.samples, {16000, 1}, size);
    std::vector<double> out;
    for (const auto& r : collector->results) {
      out.push_back(r.timeRangeStart);
      out.push_back(confidenceOf(r, "clap"));
      out.push_back(confidenceOf(r, "whistle"));
    }
    return out;
  };
  const auto reference = confidences(1024);
  ASSERT_FALSE(reference.empty());
  // Smaller than a frame hop, between a frame and a window, longer than several windows.
  for (std::uint32_t size : {97u, 333u, 5000u, 24000u}) {
    EXPECT_EQ(confidences(size), reference) << "buffers of " << size;
  }
}

TEST(StreamAnalyzer, StereoAtAnotherRateReportsTheSameClap) {
  auto wav = WavFile::read(kFixtures + "clap_16k.wav").value();
  // The same clip at 48 kHz on two channels.
  Resampler up(16000, 48000);
  std::vector<float> mono48, stereo;
  up.process(wav.samples.data(), wav.samples.size(), mono48);
  for (float s : mono48) stereo.insert(stereo.end(), {s, s});
  auto certainClaps = [](const std::vector<float>& audio, AudioFormat format) {
    StreamAnalyzer analyzer(format);
    auto collector = std::make_shared<Collector>();
    analyzer.add(std::make_shared<ClassifySoundRequest>(shippedModel()), collector);
    feed(analyzer, audio, format);
    std::vector<double> ends;
    for (const auto& r : collector->results) {
      if (r.classifications[0].identifier == "clap" &&
          r.classifications[0].confidence >= 0.999999) {
        ends.push_back(r.timeRangeStart + r.timeRangeDuration);
      }
    }
    return ends;
  };
  auto at16 = certainClaps(wav.samples, {16000, 1});
  auto at48 = certainClaps(stereo, {48000, 2});
  ASSERT_FALSE(at16.empty());
  ASSERT_FALSE(at48.empty());
  EXPECT_NEAR(at48.front(), at16.front(), 0.1 + 1e-9);
  EXPECT_NEAR(double(at48.size()), double(at16.size()), 1.0);
}

TEST(StreamAnalyzer, ObserversAreHeldWeaklyAndToldOfFailuresAndCompletion) {
  StreamAnalyzer analyzer({16000, 1});
  auto kept = std::make_shared<Collector>();
  auto dropped = std::make_shared<Collector>();
  auto request = std::make_shared<ClassifySoundRequest>(shippedModel());
  analyzer.add(request, kept);
  analyzer.add(request, dropped);
  std::weak_ptr<Collector> gone = dropped;
  dropped.reset();
  EXPECT_TRUE(gone.expired());

  feed(analyzer, std::vector<float>(16000, 0.0f), {16000, 1});
  EXPECT_FALSE(kept->results.empty());

  AudioPCMBuffer other({44100, 2}, 1024);
  other.setFrameLength(1024);
  analyzer.analyze(other, 0);
  EXPECT_EQ(kept->failures.size(), 1u);
  analyzer.completeAnalysis();
  EXPECT_EQ(kept->completions, 1);
}

TEST(StreamAnalyzer, MisuseStopsTheProgram) {
  EXPECT_DEATH(StreamAnalyzer({0, 1}), "audio format without rate or channels");
  EXPECT_DEATH(StreamAnalyzer({48000, 0}), "audio format without rate or channels");
  EXPECT_DEATH(ClassifySoundRequest(nullptr), "no classification model");
  StreamAnalyzer analyzer({16000, 1});
  EXPECT_DEATH(analyzer.add(nullptr, std::make_shared<Collector>()), "no request");
}

// Runs of silence (a muted or quiet input) around sounds: the stream's confidences are exactly
// those of every frame and every window computed afresh, whatever the stream skips recomputing;
// with the tonal features too, whose pitch continuity reads the frame before, and with a history,
// which silent windows after a sound or at the stream's start do not share.
TEST(StreamAnalyzer, SilenceAroundSoundsGivesExactlyTheConfidencesOfEveryWindowComputedAfresh) {
  auto clap = WavFile::read(kFixtures + "clap_16k.wav").value().samples;
  std::vector<float> stream(19200, 0.0f);  // 1.2 s of silence
  for (int round = 0; round < 2; ++round) {
    stream.insert(stream.end(), clap.begin(), clap.end());
    stream.insert(stream.end(), 24000 + 7 * round, 0.0f);
  }
  stream.insert(stream.end(), 160, -0.0f);
  stream.insert(stream.end(), 16000, 0.0f);

  for (const auto& model :
       {shippedModel(),
        std::shared_ptr<const SoundClassifierModel>(
            SoundClassifierModel::fromBytes(soundModelBytes({}, 44, true)).value()),
        std::shared_ptr<const SoundClassifierModel>(
            SoundClassifierModel::fromBytes(soundModelBytes({{"continuityFloor", 1e-4}}, 44, true))
                .value()),
        layeredModel(), historyModel()}) {
    StreamAnalyzer analyzer({16000, 1});
    auto collector = std::make_shared<Collector>();
    analyzer.add(std::make_shared<ClassifySoundRequest>(model), collector);
    feed(analyzer, stream, {16000, 1});

    const std::size_t width = std::size_t(model->featuresPerFrame());
    const std::size_t frameHop = std::size_t(model->frameHop());
    const auto frames = streamFrames(model, stream);
    std::size_t windows = 0;
    for (std::size_t start = 0; start + std::size_t(model->window()) <= stream.size();
         start += std::size_t(model->hop()), ++windows) {
      ASSERT_LT(windows, collector->results.size());
      const std::size_t first = start / frameHop;
      const auto want = model->confidences(&frames[first * width], int(first));
      const auto& got = collector->results[windows];
      for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(confidenceOf(got, model->labels()[k]), want[k])
            << "window at " << start << ", label " << model->labels()[k];
      }
    }
    EXPECT_EQ(collector->results.size(), windows);
  }
}
