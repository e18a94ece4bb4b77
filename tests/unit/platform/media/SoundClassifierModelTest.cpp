/*
 * Tests the loader of the sound classifier model file: the shipped model loads with its labels and
 * timing, and damaged or inconsistent files are refused with an error naming the fault. The
 * helpers take a file apart the way these tests treat it: a four-byte magic, a version byte at
 * offset 4, a four-byte header length at offset 8, a header of that length from offset 12, and the
 * weight bytes after it to the end. withHeader and withWeights build altered copies whose length
 * field and checksum still agree, so only the intended fault is left for the loader to find.
 * expectRejected runs a table of such files and checks each error text, and the later tests apply
 * it to tonal features, extra layers and a history.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/media/SoundClassifierModel.h"
#include "support/SoundModelBytes.h"
#include "support/TempDir.h"

using platform::media::SoundClassifierModel;

namespace {

const std::string kModelPath =
    std::string(SENTROVA_SOURCE_DIR) + "/resources/MySoundClassifier24.snsc";

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, which the
// size check in the damaged-files test catches.
std::string shippedBytes() {
  std::ifstream in(kModelPath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads the length field at offset 8 in the host's byte order; memcpy avoids an unaligned read,
// and the caller must pass at least 12 bytes.
std::uint32_t headerLength(const std::string& bytes) {
  std::uint32_t n;
  std::memcpy(&n, bytes.data() + 8, 4);
  return n;
}

// Swaps the first match of `from` in the header for `to` and rewrites the length field to the new
// size, so that a length mismatch never hides the fault under test; for example, turning
// "\"hop\":1600" into "\"hop\":-1600" adds one byte to both the header and the field.
std::string withHeader(const std::string& bytes, const std::string& from, const std::string& to) {
  std::uint32_t n = headerLength(bytes);
  std::string header = bytes.substr(12, n);
  auto at = header.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  header.replace(at, from.size(), to);
  std::uint32_t m = std::uint32_t(header.size());
  std::string out = bytes.substr(0, 8);
  out.append(reinterpret_cast<const char*>(&m), 4);
  return out + header + bytes.substr(12 + n);
}

// The same file with its weights changed by `change` and the checksum made to match again.
template <typename Change>
std::string withWeights(const std::string& bytes, Change change) {
  // Offset of the first weight byte, just past the header.
  const std::size_t start = 12 + headerLength(bytes);
  std::string weights = bytes.substr(start);
  change(weights);
  const std::string crc = "\"tensorsCrc32\":";
  const std::string header = bytes.substr(12, start - 12);
  // `old` is the key with its decimal digits, such as "\"tensorsCrc32\":" followed by the stored
  // value; it is replaced by the key followed by the CRC of the changed weights.
  const auto at = header.find(crc) + crc.size();
  const auto end = header.find_first_not_of("0123456789", at);
  const std::string old = header.substr(at - crc.size(), end - at + crc.size());
  // The changed weights are joined to the untouched prefix first, and only then is the header
  // edited, so the length field is recomputed over the final header.
  return withHeader(bytes.substr(0, start) + weights, old,
                    crc + std::to_string(SoundClassifierModel::crc32(weights)));
}

// A file the loader must refuse, and a word its reason must hold.
struct Case {
  // Names the case in failure messages.
  const char* what;
  std::string bytes;
  // A substring the loader's error must contain.
  const char* reason;
};

// Taking the array by reference lets N be deduced; the ASSERT on an accepted file returns from
// this function, so no later case in the table runs.
template <std::size_t N>
void expectRejected(const Case (&cases)[N]) {
  for (const auto& c : cases) {
    const auto bad = SoundClassifierModel::fromBytes(c.bytes);
    ASSERT_FALSE(bad.ok()) << c.what << " was accepted";
    EXPECT_NE(bad.error().find(c.reason), std::string::npos) << c.what << ": " << bad.error();
  }
}

}  // namespace

TEST(SoundClassifierModel, ShippedModelLoadsWithItsLabelsAndWindow) {
  auto model = SoundClassifierModel::load(kModelPath).value();
  EXPECT_EQ(model->labels(), (std::vector<std::string>{"clap", "whistle", "background"}));
  EXPECT_EQ(model->sampleRate(), 16000);
  // Short windows and hops keep the delay from a sound to its report low.
  EXPECT_LE(model->window(), model->sampleRate());
  // At 16 kHz this keeps the hop at or below 2000 samples, an eighth of a second.
  EXPECT_LE(model->hop(), model->sampleRate() / 8);
}

TEST(SoundClassifierModel, DamagedFilesAreRejectedWithAReason) {
  const std::string good = shippedBytes();
  ASSERT_GT(good.size(), 1000u);
  // Only the last weight becomes NaN and the checksum is recomputed, so the check for finite
  // weights alone can refuse this file.
  const std::string nan = withWeights(good, [](std::string& w) {
    float bad = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(&w[w.size() - 4], &bad, 4);
  });
  std::string flipped = good;
  // One bit flipped midway leaves the size and layout as they were; the case expects it to land in
  // the weights, so the checksum is what refuses it.
  flipped[good.size() / 2] ^= 0x10;
  std::string version = good;
  version[4] = 9;
  // Renaming a key, as with "sampleRat" or "tensorsCrc", removes it from the loader's view while
  // the header stays well formed.
  const Case cases[] = {
      {"empty", "", "not a model file"},
      {"other magic", "ONNX" + good.substr(4), "not a model file"},
      {"newer version", version, "unsupported model version"},
      {"cut in the header", good.substr(0, 40), "truncated"},
      {"cut in the weights", good.substr(0, good.size() - 1), "truncated"},
      {"trailing bytes", good + "x", "trailing data"},
      {"no sample rate", withHeader(good, "\"sampleRate\"", "\"sampleRat\""), "sampleRate"},
      {"zero hop", withHeader(good, "\"hop\":1600", "\"hop\":-1600"), "hop"},
      {"missing tensor", withHeader(good, "\"name\":\"b4\"", "\"name\":\"bX\""), "b4"},
      {"not finite", nan, "not finite"},
      {"one weight changed", flipped, "checksum"},
      {"no checksum", withHeader(good, "\"tensorsCrc32\"", "\"tensorsCrc\""), "tensorsCrc32"},
  };
  expectRejected(cases);
  EXPECT_FALSE(SoundClassifierModel::load("/nonexistent/MySoundClassifier24.snsc").ok());
  TempDir dir;
  // A directory must be refused with its own reason, not with a failed read of its contents.
  const auto folder = SoundClassifierModel::load(dir.path().string());
  ASSERT_FALSE(folder.ok()) << "a directory was accepted";
  EXPECT_NE(folder.error().find("a folder"), std::string::npos) << folder.error();
}

TEST(SoundClassifierModel, ChecksumIsTheCrc32OfZlib) {
  EXPECT_EQ(SoundClassifierModel::crc32(""), 0u);
  // The standard CRC-32 check value for the nine ASCII digits, shared by zlib's crc32.
  EXPECT_EQ(SoundClassifierModel::crc32("123456789"), 0xCBF43926u);
}

TEST(SoundClassifierModel, VersionOneWithoutChecksumLoadsWithAWarning) {
  // A model of the mel bands and tonal features without a history, as version 1 could hold.
  const std::string good = soundModelBytes();
  const std::string header = good.substr(12, headerLength(good));
  const auto at = header.find(",\"tensorsCrc32\":");
  ASSERT_NE(at, std::string::npos);
  // Cuts from the comma before the checksum key up to, but not including, the next comma or
  // closing brace, removing the whole ",\"tensorsCrc32\":<digits>" entry.
  std::string v1 = withHeader(good, header.substr(at, header.find_first_of(",}", at + 1) - at), "");
  v1[4] = 1;
  // Version 1 files carry no checksum, so damage to their weights goes unnoticed.
  v1[v1.size() / 2] ^= 0x10;
  // Collects log lines while it is alive, so the version-1 warning can be checked after loading.
  platform::foundation::LogCapture log;
  auto model = SoundClassifierModel::fromBytes(v1).value();
  EXPECT_EQ(model->labels().size(), 3u);
  EXPECT_TRUE(log.contains("format version 1")) << testing::PrintToString(log.lines());
}

TEST(SoundClassifierModel, TonalFeaturesAreReadAndTheirSettingsChecked) {
  auto model = SoundClassifierModel::fromBytes(soundModelBytes()).value();
  EXPECT_EQ(model->tonal(), SoundClassifierModel::kTonalFeatures);
  // Four tonal features follow the mel bands in each frame.
  EXPECT_EQ(model->featuresPerFrame(), model->mels() + 4);
  EXPECT_EQ(model->tonalLowBin(), 16);  // 500 Hz in bins of 31.25 Hz
  // 144 bins of 31.25 Hz reach 4500 Hz, and the span's 8 and 192 below stand for 250 Hz and 6000
  // Hz.
  EXPECT_EQ(model->tonalHighBin(), 144);
  EXPECT_EQ(model->tonalSpanLowBin(), 8);
  EXPECT_EQ(model->tonalSpanHighBin(), 192);
  // With tonal set to 0, a frame holds the 40 values asked for and no tonal features.
  EXPECT_EQ(SoundClassifierModel::fromBytes(soundModelBytes({{"tonal", 0}}, 40))
                .value()
                ->featuresPerFrame(),
            40)
      << "a model without tonal features reads the mel bands alone";

  // Each case edits one header setting of an otherwise valid model; a hop of 1650 is refused
  // because it is not a whole number of frame hops.
  const Case cases[] = {
      {"unknown count", soundModelBytes({{"tonal", 3}}), "\"tonal\""},
      {"count not a number", soundModelBytes({{"tonal", "4"}}), "\"tonal\""},
      {"no band", soundModelBytes({{"tonalBand", nullptr}}), "tonalBand"},
      {"band upside down", soundModelBytes({{"tonalBand", {4500.0, 500.0}}}), "tonalBand"},
      {"band above Nyquist", soundModelBytes({{"tonalBand", {500.0, 7990.0}}}), "do not fit"},
      {"span above Nyquist", soundModelBytes({{"tonalSpan", {250.0, 9000.0}}}), "do not fit"},
      {"no half width", soundModelBytes({{"tonalHalfWidth", 0}}), "tonalHalfWidth"},
      {"weights for the mel bands alone", soundModelBytes({}, 40), "wrong shape"},
      {"hop between frames", soundModelBytes({{"hop", 1650}}), "multiple of its frame hop"},
      {"continuity floor of 0", soundModelBytes({{"continuityFloor", 0}}), "continuityFloor"},
      {"continuity floor below 0", soundModelBytes({{"continuityFloor", -1e-4}}),
       "continuityFloor"},
      {"continuity floor of 1", soundModelBytes({{"continuityFloor", 1}}), "continuityFloor"},
      {"continuity floor not a number", soundModelBytes({{"continuityFloor", "1e-4"}}),
       "continuityFloor"},
  };
  expectRejected(cases);
}

TEST(SoundClassifierModel, AContinuityFloorPutsTheContinuityOnALogScale) {
  const float floor = 1e-4f;
  auto plain = SoundClassifierModel::fromBytes(soundModelBytes({}, 44, true)).value();
  auto scaled =
      SoundClassifierModel::fromBytes(soundModelBytes({{"continuityFloor", floor}}, 44, true))
          .value();
  EXPECT_EQ(plain->continuityFloor(), 0.0f);
  EXPECT_EQ(scaled->continuityFloor(), floor);
  // The continuity is the value at index mels + 3 in each frame row.
  const int width = plain->featuresPerFrame(), continuity = plain->mels() + 3;
  // A steady tone (no movement), a wavering whistle, a glide and the most the feature holds.
  for (const float moved : {0.0f, 0.003f, 0.2f, 1.0f}) {
    std::vector<float> features(std::size_t(plain->frameCount()) * width);
    // The other features get a repeating pattern from -0.5 to 1.0 so that every input is the same
    // across both models.
    for (std::size_t i = 0; i < features.size(); ++i) features[i] = float(i % 7) * 0.25f - 0.5f;
    for (int t = 0; t < plain->frameCount(); ++t)
      features[std::size_t(t) * width + continuity] = moved;
    std::vector<float> logged = features;
    // The scaled model on raw values must match the plain model fed log(movement + floor), which
    // pins the floor's effect to exactly that transform.
    for (int t = 0; t < plain->frameCount(); ++t)
      logged[std::size_t(t) * width + continuity] = std::log(moved + floor);
    std::vector<float> a(3), b(3), c(3);
    scaled->logits(features.data(), a.data());
    plain->logits(logged.data(), b.data());
    plain->logits(features.data(), c.data());
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(a[k], b[k]) << "movement " << moved;
    // It must also differ from the plain model on raw values, or the floor would have been
    // ignored.
    EXPECT_NE(a, c) << "movement " << moved << ": the floor changed nothing";
  }
}

TEST(SoundClassifierModel, TheLayersAfterTheFirstAreReadAndChecked) {
  auto plain = SoundClassifierModel::fromBytes(soundModelBytes()).value();
  EXPECT_EQ(plain->layers(), 2);
  // With the header's context of 5, the first layer has frameCount − 5 + 1 positions.
  EXPECT_EQ(plain->layerPositions(0), plain->frameCount() - 4);
  EXPECT_EQ(plain->layerPositions(1), plain->layerPositions(0));
  auto layered =
      SoundClassifierModel::fromBytes(
          soundModelBytes({{"layers", {{3, 4}, {2, 8}}}, {"poolAll", true}, {"groups", 2}}))
          .value();
  ASSERT_EQ(layered->layers(), 3);
  // A layer of 3 taps at dilation 4 spans (3 − 1) × 4 = 8 frames, and one of 2 taps at dilation 8
  // spans (2 − 1) × 8 = 8, so each loses eight positions.
  EXPECT_EQ(layered->layerPositions(1), layered->layerPositions(0) - 8);
  EXPECT_EQ(layered->layerPositions(2), layered->layerPositions(1) - 8);
  EXPECT_EQ(layered->layerWidth(2), 4);

  // The cases below edit this header without touching its weights, so the tensors no longer match
  // the shapes the header now asks for.
  const std::string plainBytes = soundModelBytes();
  const Case cases[] = {
      {"layers not a list", soundModelBytes({{"layers", 3}}), "\"layers\""},
      {"no layers", soundModelBytes({{"layers", nlohmann::json::array()}}), "\"layers\""},
      {"no taps", soundModelBytes({{"layers", {{0, 1}}}}), "\"layers\""},
      {"dilation beyond bounds", soundModelBytes({{"layers", {{3, 1000}}}}), "\"layers\""},
      {"three numbers", soundModelBytes({{"layers", {{3, 4, 5}}}}), "\"layers\""},
      {"taps not a number", soundModelBytes({{"layers", {{"3", 4}}}}), "\"layers\""},
      {"reach beyond the window", soundModelBytes({{"layers", {{16, 4}}}}), "window too short"},
      {"poolAll not true or false", soundModelBytes({{"poolAll", 1}}), "\"poolAll\""},
      {"no groups", soundModelBytes({{"groups", 0}}), "\"groups\""},
      {"groups not dividing the layers", soundModelBytes({{"groups", 3}}), "do not divide"},
      {"weights of one tap for three",
       withHeader(plainBytes, "\"context\":5", "\"context\":5,\"layers\":[[3,4]]"),
       "\"w2\" has a wrong shape"},
      {"weights of one network for two",
       withHeader(plainBytes, "\"context\":5", "\"context\":5,\"groups\":2"),
       "\"w2\" has a wrong shape"},
      {"a head for the last layer alone",
       withHeader(plainBytes, "\"context\":5",
                  "\"context\":5,\"poolAll\":true,\"layers\":[[1,1],[1,1]]"),
       "lacks tensor \"w2.1\""},
  };
  expectRejected(cases);
}

TEST(SoundClassifierModel, AHistoryIsReadAndCheckedWithItsFormatVersion) {
  constexpr int most = SoundClassifierModel::kMaxHistory;
  EXPECT_EQ(SoundClassifierModel::fromBytes(soundModelBytes()).value()->history(), 0);
  EXPECT_EQ(SoundClassifierModel::fromBytes(soundModelBytes({{"history", 30}})).value()->history(),
            30);
  EXPECT_EQ(
      SoundClassifierModel::fromBytes(soundModelBytes({{"history", most}})).value()->history(),
      most);
  // The tools write a file without a history in version 5, as before the history.
  std::string five = soundModelBytes({{"layers", {{3, 2}, {2, 4}}}, {"poolAll", true}});
  // A version-5 file without a history must still load, with a history of 0.
  five[4] = 5;
  EXPECT_EQ(SoundClassifierModel::fromBytes(five).value()->history(), 0);

  const std::string plainBytes = soundModelBytes();
  const std::string historyBytes = soundModelBytes({{"history", 30}});
  std::string fiveWithHistory = historyBytes;
  // The same history in a version-5 file must be refused, because a history needs version 6.
  fiveWithHistory[4] = 5;
  const Case cases[] = {
      {"no frames", soundModelBytes({{"history", 0}}), "\"history\""},
      {"negative", soundModelBytes({{"history", -30}}), "\"history\""},
      {"beyond bounds", soundModelBytes({{"history", most + 1}}), "\"history\""},
      {"a fraction", soundModelBytes({{"history", 2.5}}), "\"history\""},
      {"text", soundModelBytes({{"history", "30"}}), "\"history\""},
      {"in a file of version 5", fiveWithHistory, "needs format version 6"},
      {"a head without the history's rows",
       withHeader(plainBytes, "\"context\":5", "\"context\":5,\"history\":30"),
       "\"w3\" has a wrong shape"},
      {"a head with rows for a history the file lacks",
       withHeader(historyBytes, "\"history\":30,", ""), "\"w3\" has a wrong shape"},
  };
  expectRejected(cases);
}
