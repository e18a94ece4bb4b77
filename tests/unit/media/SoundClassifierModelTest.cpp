/*
 * Tests that the shipped classifier file loads with its labels and timing, and that damaged copies
 * of its bytes are refused. The helpers read the raw file, take a 4-byte header length at offset 8
 * with the header starting at offset 12, and rebuild a file with one header field edited and the
 * length re-packed, so only the targeted field differs. Every damaged case must throw ModelError
 * with a message holding the expected reason.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/media/SoundClassifierModel.h"

using platform::media::ModelError;
using platform::media::SoundClassifierModel;

namespace {

const std::string kModelPath =
    std::string(SENTROVA_SOURCE_DIR) + "/resources/MySoundClassifier24.snsc";

std::string shippedBytes() {
  std::ifstream in(kModelPath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies bytes 8..11 as a native-order 32-bit length.
std::uint32_t headerLength(const std::string& bytes) {
  std::uint32_t n;
  std::memcpy(&n, bytes.data() + 8, 4);
  return n;
}

// Replaces the first occurrence of from and re-packs the length, so the framing stays valid; for
// example, turning "sampleRate" into "sampleRat" shortens the header by one byte and m becomes n −
// 1. A missing from is reported as a test failure.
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

}  // namespace

TEST(SoundClassifierModel, ShippedModelLoadsWithItsLabelsAndWindow) {
  auto model = SoundClassifierModel::load(kModelPath);
  EXPECT_EQ(model->labels(), (std::vector<std::string>{"clap", "whistle", "background"}));
  EXPECT_EQ(model->sampleRate(), 16000);
  // Short windows and hops keep the delay from a sound to its report low.
  EXPECT_LE(model->window(), model->sampleRate());
  EXPECT_LE(model->hop(), model->sampleRate() / 8);
}

TEST(SoundClassifierModel, DamagedFilesAreRejectedWithAReason) {
  const std::string good = shippedBytes();
  ASSERT_GT(good.size(), 1000u);
  // Overwrites the file's last four bytes with a NaN float, which must be found and rejected as
  // not finite.
  std::string nan = good;
  float bad = std::numeric_limits<float>::quiet_NaN();
  std::memcpy(&nan[nan.size() - 4], &bad, 4);
  std::string version = good;
  // Byte 4 is edited, making the version byte 9, which must be refused as unsupported.
  version[4] = 9;
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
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
  };
  for (const auto& c : cases) {
    try {
      SoundClassifierModel::fromBytes(c.bytes);
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const ModelError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
  // A path that cannot be opened must also throw ModelError.
  EXPECT_THROW(SoundClassifierModel::load("/nonexistent/MySoundClassifier24.snsc"), ModelError);
}
