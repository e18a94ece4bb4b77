#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/media/Resampler.h"
#include "platform/media/Silence.h"

using platform::media::Resampler;

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<float> sine(double rate, double hz, double seconds) {
  std::vector<float> x(std::size_t(rate * seconds));
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = float(std::sin(2 * kPi * hz * i / rate));
  return x;
}

// RMS of the middle half, away from the filter's start-up.
double middleRms(const std::vector<float>& x) {
  double sum = 0;
  std::size_t from = x.size() / 4, to = 3 * x.size() / 4;
  for (std::size_t i = from; i < to; ++i) sum += double(x[i]) * x[i];
  return std::sqrt(sum / double(to - from));
}

// Frequency from the count of upward zero crossings in the middle half.
double middleFrequency(const std::vector<float>& x, double rate) {
  std::size_t from = x.size() / 4, to = 3 * x.size() / 4, crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) crossings += x[i - 1] < 0 && x[i] >= 0;
  return double(crossings) * rate / double(to - from);
}

}  // namespace

TEST(Resampler, EqualRatesPassSamplesThroughUnchanged) {
  Resampler r(16000, 16000);
  std::vector<float> in{0.5f, -0.25f, 1.0f}, out;
  r.process(in.data(), in.size(), out);
  EXPECT_EQ(out, in);
}

TEST(Resampler, KeepsToneAndLevelBelowTheNewNyquistAndRemovesWhatIsAbove) {
  struct Case {
    double in, out, hz;
    bool passes;
  };
  for (Case c : {Case{48000, 16000, 1000, true}, Case{44100, 16000, 2500, true},
                 Case{22050, 16000, 440, true}, Case{8000, 16000, 1000, true},
                 Case{48000, 16000, 10000, false}, Case{44100, 16000, 12000, false}}) {
    SCOPED_TRACE(testing::Message() << c.in << " -> " << c.out << " at " << c.hz << " Hz");
    Resampler r(c.in, c.out);
    auto x = sine(c.in, c.hz, 1.0);
    std::vector<float> y;
    r.process(x.data(), x.size(), y);
    EXPECT_NEAR(double(y.size()), c.out, c.out * 0.01);
    if (c.passes) {
      EXPECT_NEAR(middleRms(y), std::sqrt(0.5), 0.01);
      EXPECT_NEAR(middleFrequency(y, c.out), c.hz, 5.0);
    } else {
      EXPECT_LT(middleRms(y), 0.01);
    }
  }
}

TEST(Resampler, ChunkingDoesNotChangeTheOutput) {
  auto x = sine(48000, 700, 0.3);
  Resampler whole(48000, 16000), pieces(48000, 16000);
  std::vector<float> a, b;
  whole.process(x.data(), x.size(), a);
  for (std::size_t i = 0; i < x.size(); i += 37) {
    pieces.process(x.data() + i, std::min<std::size_t>(37, x.size() - i), b);
  }
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) ASSERT_FLOAT_EQ(a[i], b[i]) << i;
}

TEST(Resampler, RejectsRatesThatAreNotPositive) {
  EXPECT_DEATH(Resampler(0, 16000), "sample rates must be positive");
  EXPECT_DEATH(Resampler(48000, -1), "sample rates must be positive");
}

// Silence around short bursts, in chunks of any size, at rates that divide evenly and at rates
// that do not: as many outputs as with a faint noise floor in place of the silence, the same
// near a burst (what the filter makes of it) and exactly zero where the filter sees silence alone.
TEST(Resampler, SilenceAroundBurstsGivesTheFilteredBurstsAndExactZerosElsewhere) {
  for (auto [from, to] : {std::pair{48000, 16000}, {44100, 16000}, {8000, 16000}, {22050, 16001}}) {
    SCOPED_TRACE(std::to_string(from) + " Hz to " + std::to_string(to) + " Hz");
    // 1.5 s, ending in silence.
    std::vector<float> silent(std::size_t(1.5 * from), 0.0f), floored(silent.size(), 1e-30f);
    // Bursts of ten samples at these times (seconds).
    for (double at : {0.0, 0.104, 0.10625, 0.5, 0.9998}) {
      const auto start = std::size_t(at * from);
      for (std::size_t i = start; i < std::min<std::size_t>(start + 10, silent.size()); ++i) {
        silent[i] = floored[i] = float(std::sin(double(i)));
      }
    }
    auto resample = [from = from, to = to](const std::vector<float>& in, std::size_t chunk) {
      Resampler r(from, to);
      std::vector<float> out;
      for (std::size_t at = 0; at < in.size(); at += chunk) {
        r.process(in.data() + at, std::min(chunk, in.size() - at), out);
      }
      return out;
    };
    const auto want = resample(floored, silent.size());
    for (std::size_t chunk : {1u, 7u, 1024u, 48000u}) {
      const auto got = resample(silent, chunk);
      ASSERT_EQ(got.size(), want.size()) << "chunk " << chunk;
      for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_NEAR(got[i], want[i], 1e-12) << "chunk " << chunk << ", output " << i;
      }
      // Far from every burst (the filter spans well under 0.03 s).
      for (double at : {0.0625, 0.25, 0.75, 0.9375}) {
        EXPECT_EQ(got[std::size_t(at * to)], 0.0f) << "chunk " << chunk << ", at " << at << " s";
      }
    }
  }
}

TEST(Silence, OnlyZerosOfEitherSignAreSilent) {
  const float tiny = std::numeric_limits<float>::denorm_min();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::vector<float> samples;
    bool silent;
  };
  const Case cases[] = {
      {{}, true},
      {{0.0f, -0.0f, 0.0f}, true},
      {{tiny, 0.0f}, false},
      {{0.0f, -tiny}, false},
      {{0.0f, nan, 0.0f}, false},
      {{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}, false},
      {{-1.0f, 0.0f}, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(platform::media::allZero(c.samples.data(), c.samples.size()), c.silent)
        << ::testing::PrintToString(c.samples);
  }
}
