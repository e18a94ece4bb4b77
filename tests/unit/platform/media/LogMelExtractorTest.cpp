#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "platform/media/LogMelExtractor.h"
#include "support/SoundModelBytes.h"

using platform::media::LogMelExtractor;
using platform::media::SoundClassifierModel;

namespace {

constexpr double kRate = 16000;

std::shared_ptr<const SoundClassifierModel> tonalModel() {
  return SoundClassifierModel::fromBytes(soundModelBytes()).value();
}

// A tone whose frequency at time t (seconds) is f(t), its phase accumulated sample by sample.
std::vector<float> tone(std::function<double(double)> f, double seconds, double amplitude = 0.3) {
  std::vector<float> x(std::size_t(seconds * kRate));
  double phase = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    phase += 2 * M_PI * f(double(i) / kRate) / kRate;
    x[i] = float(amplitude * std::sin(phase));
  }
  return x;
}

std::vector<float> mix(std::vector<float> a, const std::vector<float>& b, double gain) {
  for (std::size_t i = 0; i < a.size(); ++i) a[i] += float(gain * b[i]);
  return a;
}

// The tonal features (purity, pitch, harmonics, continuity) of the stream's frame `index`.
std::vector<float> tonalOf(const std::vector<float>& x, int index) {
  auto model = tonalModel();
  LogMelExtractor extractor(model);
  std::vector<float> row(std::size_t(model->featuresPerFrame()));
  for (int t = 0; t <= index; ++t) {
    extractor.computeFrame(&x[std::size_t(t * model->frameHop())], row.data());
  }
  return {row.begin() + model->mels(), row.end()};
}

}  // namespace

TEST(LogMelExtractor, TonalFeaturesTellAWhistleFromTonesWithHarmonicsChordsSweepsAndNoise) {
  std::mt19937 random(3);
  std::normal_distribution<float> gauss(0.0f, 0.1f);
  std::vector<float> noise(16000);
  for (float& v : noise) v = gauss(random);
  const auto a1000 = tone([](double) { return 1000.0; }, 1);
  struct Case {
    const char* what;
    std::vector<float> samples;
    float purityMin, purityMax, pitch, harmonicsMin, harmonicsMax, continuityMin, continuityMax;
    int frame = 40;  // well inside the sound, after its start
  };
  const Case cases[] = {
      // A steady 1 kHz sine: all its power in the peak, pitch log2(1) = 0, no partial above it.
      {"sine", a1000, -0.05f, 0.0f, 0.0f, -40.0f, -8.0f, 0.0f, 0.002f},
      // A partial a quarter of the power at twice the pitch (a flute, a pea whistle).
      {"harmonic", mix(a1000, tone([](double) { return 2000.0; }, 1), 0.5), -0.3f, -0.15f, 0.0f,
       -1.5f, -1.3f, 0.0f, 0.002f},
      // Three notes of a chord share the power.
      {"chord",
       mix(mix(a1000, tone([](double) { return 1260.0; }, 1), 1.0),
           tone([](double) { return 1500.0; }, 1), 1.0),
       -1.3f, -0.9f, NAN, -40.0f, 0.0f, 0.0f, 1.0f},
      // A whistle gliding an octave up in half a second moves 0.02 octaves a frame.
      {"glide", tone([](double t) { return 1000.0 * std::exp2(2 * t); }, 1), -0.1f, 0.0f, NAN,
       -40.0f, -5.0f, 0.015f, 0.025f},
      // A bird's sweep over an octave in 0.1 s moves five times as fast (seen at 0.1 s).
      {"sweep", tone([](double t) { return 1000.0 * std::exp2(10 * t); }, 1), -1.5f, 0.0f, NAN,
       -40.0f, 0.0f, 0.07f, 0.13f, 10},
      {"noise", noise, -4.0f, -1.8f, NAN, -10.0f, 10.0f, 0.0f, 1.0f},
  };
  for (const auto& c : cases) {
    const auto f = tonalOf(c.samples, c.frame);
    EXPECT_GE(f[0], c.purityMin) << c.what;
    EXPECT_LE(f[0], c.purityMax) << c.what;
    if (!std::isnan(c.pitch)) {
      EXPECT_NEAR(f[1], c.pitch, 0.01) << c.what;
    }
    EXPECT_GE(f[2], c.harmonicsMin) << c.what;
    EXPECT_LE(f[2], c.harmonicsMax) << c.what;
    EXPECT_GE(f[3], c.continuityMin) << c.what;
    EXPECT_LE(f[3], c.continuityMax) << c.what;
  }
}

TEST(LogMelExtractor, ContinuityComesFromTheStreamsFrameBeforeAndAWindowStartsAStream) {
  auto model = tonalModel();
  const auto glide = tone([](double t) { return 1000.0 * std::exp2(2 * t); }, 1);
  LogMelExtractor stream(model);
  const std::size_t width = std::size_t(model->featuresPerFrame());
  std::vector<float> previous(width), frame(width);
  stream.computeFrame(&glide[0], previous.data());
  EXPECT_EQ(previous[width - 1], 0.0f) << "the first frame of a stream has no frame before it";
  stream.computeFrame(&glide[std::size_t(model->frameHop())], frame.data());
  EXPECT_NEAR(frame[width - 1], frame[width - 3] - previous[width - 3], 1e-6);
  EXPECT_GT(frame[width - 1], 0.01f);

  // compute() takes one window as a stream of its own, however the extractor was used before.
  std::vector<float> window(std::size_t(model->frameCount()) * width);
  stream.compute(&glide[std::size_t(model->frameHop())], window.data());
  EXPECT_EQ(window[width - 1], 0.0f);
  for (std::size_t i = 0; i + 1 < width; ++i) EXPECT_EQ(window[i], frame[i]) << i;
}

TEST(LogMelExtractor, OnlyTheMelBandsWithoutTonalFeatures) {
  auto model = SoundClassifierModel::fromBytes(soundModelBytes({{"tonal", 0}}, 40)).value();
  EXPECT_EQ(model->featuresPerFrame(), model->mels());
  LogMelExtractor extractor(model);
  const auto a1000 = tone([](double) { return 1000.0; }, 1);
  // One spare value after the row: it must stay as it was.
  std::vector<float> row(std::size_t(model->mels()) + 1, -7.0f);
  extractor.computeFrame(a1000.data(), row.data());
  EXPECT_EQ(row.back(), -7.0f);
  // Bins 30-35 (band 5) hold the 1 kHz tone (bin 32).
  EXPECT_GT(row[5], row[4] + 10);
}
