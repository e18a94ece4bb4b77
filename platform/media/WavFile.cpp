/*
 * Parses a RIFF/WAVE file, read whole into memory, into interleaved float samples, and writes
 * samples back out as 16-bit PCM. `read` walks the chunks after the 12-byte header, taking the
 * format from a "fmt " chunk and the body from a "data" chunk; a later chunk of either kind
 * replaces an earlier one. It then converts each sample with `sampleAt` by format code and bit
 * depth. The little-endian helpers `le16` and `le32` serve both the parsing and the conversion.
 */
#include "platform/media/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string_view>

#include "platform/foundation/RegularFile.h"
#include "platform/media/AudioPCMBuffer.h"

namespace platform::media {

namespace {

std::uint32_t le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

float sampleAt(const unsigned char* p, unsigned format, unsigned bits) {
  if (format == 3 && bits == 32) {
    float f;
    std::memcpy(&f, p, 4);
    return f;
  }
  if (format == 3 && bits == 64) {
    double d;
    std::memcpy(&d, p, 8);
    return static_cast<float>(d);
  }
  switch (bits) {
    case 8:
      // 8-bit PCM is unsigned and centred on 128, so byte 0 gives -1.0 and byte 255 gives about
      // 0.992.
      return (float(p[0]) - 128.0f) / 128.0f;
    case 16:
      return float(std::int16_t(le16(p))) / 32768.0f;
    case 24: {
      // The three bytes fill the top of a 32-bit word so the right shift by 8 sign-extends: bytes
      // 00 00 80 give 0x80000000 >> 8 = -8388608, which becomes -1.0.
      std::int32_t v = std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 |
                                    std::uint32_t(p[2]) << 24) >>
                       8;
      return float(v) / 8388608.0f;
    }
    default:
      // Only 32-bit integer PCM gets here, since `read` refuses other depths; dividing in double
      // keeps the 32-bit precision until the final narrowing.
      return float(double(std::int32_t(le32(p))) / 2147483648.0);
  }
}

}  // namespace

foundation::Result<WavFile> WavFile::read(const std::string& path) {
  const auto read = foundation::readRegularFile(path, kMaxFileBytes);
  if (read.status != foundation::RegularFileRead::Status::read) {
    return foundation::Error{"cannot read " + path + ": " + read.reason};
  }
  const std::string_view data = read.bytes;
  // Bytes 4 to 7, the RIFF size, are not checked; the chunk walk trusts only the real data length.
  if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 ||
      std::memcmp(data.data() + 8, "WAVE", 4) != 0) {
    return foundation::Error{path + " is not a WAV file"};
  }
  unsigned format = 0, bits = 0, channels = 0;
  double rate = 0;
  const unsigned char* body = nullptr;
  std::size_t bodySize = 0;
  std::size_t pos = 12;
  while (pos + 8 <= data.size()) {
    const auto* chunk = reinterpret_cast<const unsigned char*>(data.data()) + pos;
    std::size_t size = le32(chunk + 4);
    // The declared size is clipped to what the file holds, so a chunk that runs past the end is
    // never read beyond the buffer.
    std::size_t available = std::min(size, data.size() - pos - 8);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && available >= 16) {
      format = le16(chunk + 8);
      channels = le16(chunk + 10);
      rate = le32(chunk + 12);
      bits = le16(chunk + 22);
      // In the extensible form the real format code is the first two bytes of the subformat, 24
      // bytes into the chunk body, hence the need for 26 available bytes.
      if (format == 0xFFFE && available >= 26) format = le16(chunk + 32);  // extensible
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      body = chunk + 8;
      bodySize = available;  // a truncated file keeps what it has
    }
    // Chunks are padded to an even size: a declared size of 3 advances 8 + 3 + 1 = 12 bytes.
    pos += 8 + size + (size & 1);
  }
  bool supported = (format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                   (format == 3 && (bits == 32 || bits == 64));
  if (!supported || channels == 0 || rate <= 0) {
    return foundation::Error{path + ": unsupported WAV format"};
  }
  if (!body) return foundation::Error{path + ": no audio data"};
  if (auto usable = AudioFormat::checkSampleRate(rate); !usable) {
    return foundation::Error{path + ": " + usable.error()};
  }
  WavFile wav;
  wav.sampleRate = rate;
  wav.channelCount = channels;
  std::size_t bytes = bits / 8;
  // Only whole frames are kept: 1003 bytes of 16-bit stereo give 1003 / 4 = 250 frames, and the
  // last 3 bytes are dropped.
  std::size_t frames = bodySize / (bytes * channels);
  wav.samples.resize(frames * channels);
  for (std::size_t i = 0; i < wav.samples.size(); ++i) {
    wav.samples[i] = sampleAt(body + i * bytes, format, bits);
  }
  return wav;
}

foundation::Result<void> WavFile::write16(const std::string& path) const {
  std::ofstream out(path, std::ios::binary);
  if (!out) return foundation::Error{"cannot write " + path};
  auto put32 = [&](std::uint32_t v) {
    char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.write(b, 4);
  };
  auto put16 = [&](std::uint16_t v) {
    char b[2] = {char(v), char(v >> 8)};
    out.write(b, 2);
  };
  std::uint32_t dataSize = std::uint32_t(samples.size() * 2);
  auto rate = std::uint32_t(std::lround(sampleRate));
  out.write("RIFF", 4);
  // The RIFF size counts everything after its own field: "WAVE", the 24-byte fmt chunk and the
  // 8-byte data header (36 bytes), plus the samples.
  put32(36 + dataSize);
  out.write("WAVEfmt ", 8);
  put32(16);
  put16(1);
  put16(std::uint16_t(channelCount));
  put32(rate);
  put32(rate * channelCount * 2);
  put16(std::uint16_t(channelCount * 2));
  put16(16);
  out.write("data", 4);
  put32(dataSize);
  for (float s : samples) {
    // Clamping first keeps out-of-range samples from wrapping, and scaling by 32767 maps -1.0 to
    // -32767 rather than -32768.
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    put16(std::uint16_t(std::int16_t(v)));
  }
  // The stream state is checked once, after all the writes, so any failed write shows up here.
  if (!out) return foundation::Error{"cannot write " + path};
  return {};
}

}  // namespace platform::media
