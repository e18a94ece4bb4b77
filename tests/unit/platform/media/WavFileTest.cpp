/*
 * Exercises WavFile's 16-bit writer and its reader. A write followed by a read must return the
 * rate, channel count and samples within one quantisation step. Reading broken, cut-short,
 * out-of-range or non-file input must fail with a reason string, which the tests find by
 * substring. Files go either to the system temp folder under fixed names, removed with
 * std::remove, or into a TempDir.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/media/WavFile.h"
#include "support/TempDir.h"

using platform::media::WavFile;

namespace {

std::string tempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(WavFile, SixteenBitRoundTripKeepsFormatAndSamples) {
  WavFile wav;
  wav.sampleRate = 44100;
  wav.channelCount = 2;
  wav.samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f};
  auto path = tempPath("sentrova_wav_roundtrip.wav");
  ASSERT_TRUE(wav.write16(path).ok());
  WavFile back = WavFile::read(path).value();
  EXPECT_EQ(back.sampleRate, 44100);
  EXPECT_EQ(back.channelCount, 2u);
  // Six interleaved samples over two channels make three frames.
  EXPECT_EQ(back.frameCount(), 3u);
  ASSERT_EQ(back.samples.size(), wav.samples.size());
  for (std::size_t i = 0; i < wav.samples.size(); ++i) {
    // 1/32767 allows one step of a 16-bit sample scaled to the range ±1.
    EXPECT_NEAR(back.samples[i], wav.samples[i], 1.0 / 32767) << i;
  }
  std::remove(path.c_str());
}

TEST(WavFile, TruncatedDataKeepsTheCompleteFrames) {
  WavFile wav;
  wav.sampleRate = 16000;
  wav.channelCount = 1;
  wav.samples = {0.1f, 0.2f, 0.3f, 0.4f};
  auto path = tempPath("sentrova_wav_truncated.wav");
  ASSERT_TRUE(wav.write16(path).ok());
  // Four mono 16-bit samples take 8 bytes. Cutting 3 leaves 5, so two whole samples remain and the
  // half sample is dropped.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 3);  // 1.5 samples off
  EXPECT_EQ(WavFile::read(path).value().frameCount(), 2u);
  std::remove(path.c_str());
}

TEST(WavFile, UnreadableFilesGiveAReason) {
  auto path = tempPath("sentrova_wav_bad.wav");
  struct Case {
    std::string bytes, reason;
  };
  std::string fmtPcm8k = std::string("fmt ") + std::string("\x10\0\0\0", 4) +
                         std::string("\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0", 16);
  // The cases, in order, give no RIFF header at all, a RIFF of another form type, a WAVE with a
  // format chunk but no data chunk, and a WAVE with a data chunk but no format chunk.
  for (const Case& c : {Case{"", "not a WAV file"}, Case{"RIFF\0\0\0\0AVI LIST", "not a WAV file"},
                        Case{std::string("RIFF\0\0\0\0WAVE", 12) + fmtPcm8k, "no audio data"},
                        Case{std::string("RIFF\0\0\0\0WAVEdata\0\0\0\0", 20), "unsupported"}}) {
    writeBytes(path, c.bytes);
    const auto read = WavFile::read(path);
    ASSERT_FALSE(read.ok()) << "read " << c.reason;
    EXPECT_NE(read.error().find(c.reason), std::string::npos) << read.error();
  }
  std::remove(path.c_str());
  // A path that does not exist fails too; only the failure is checked, not its reason.
  EXPECT_FALSE(WavFile::read(tempPath("sentrova_no_such_file.wav")).ok());
}

TEST(WavFile, OnlySampleRatesFromEightTo384KilohertzAreRead) {
  TempDir dir;
  const std::string path = (dir.path() / "rate.wav").string();
  struct Case {
    double rate;
    bool read;
  };
  // The rates sit on each side of both bounds; 4294967295 is the largest value a 32-bit unsigned
  // field holds.
  for (const Case c :
       {Case{4294967295.0, false}, Case{1, false}, Case{7, false}, Case{7999, false},
        Case{384001, false}, Case{8000, true}, Case{48000, true}, Case{384000, true}}) {
    WavFile wav;
    wav.sampleRate = c.rate;
    wav.channelCount = 1;
    wav.samples.assign(24000, 0.1f);  // a 48 KB file
    ASSERT_TRUE(wav.write16(path).ok());
    const auto read = WavFile::read(path);
    if (read.ok()) {
      // The rate is compared exactly, so an accepted rate must come back unchanged.
      EXPECT_EQ(read->sampleRate, c.rate);
      EXPECT_TRUE(c.read) << c.rate << " Hz was read";
    } else {
      EXPECT_FALSE(c.read) << c.rate << " Hz: " << read.error();
      EXPECT_NE(read.error().find("is outside 8000 to 384000 Hz"), std::string::npos)
          << read.error();
    }
  }
}

TEST(WavFile, AFolderIsNotReadAsAFile) {
  TempDir dir;
  const auto read = WavFile::read(dir.path().string());
  ASSERT_FALSE(read.ok()) << "a folder was read";
  EXPECT_NE(read.error().find("is a folder"), std::string::npos) << read.error();
}
