/*
 * Decodes mp3 files with mpg123 into mono float samples at AudioFile::kSampleRate and keeps each
 * result in a process-wide cache. load() first checks that the path is a regular file and reads
 * its size and modification time, which with the path form the cache key. On a miss, decode()
 * reads the stream at its own rate and channel count, averages the channels to mono, and
 * resample() converts the rate; only successful decodes are cached.
 */
#include "platform/media/AudioFile.h"

#include <mpg123.h>

#include <map>
#include <mutex>
#include <system_error>
#include <tuple>

#include "platform/foundation/Guarded.h"
#include "platform/foundation/RegularFile.h"

namespace platform::media {

namespace {

// Closes and deletes the decoder on every return path of decode(), including the early errors.
struct Mpg123Handle {
  mpg123_handle* handle = nullptr;
  ~Mpg123Handle() {
    if (handle != nullptr) {
      mpg123_close(handle);
      mpg123_delete(handle);
    }
  }
};

std::once_flag initOnce;

// Linear interpolation to the output rate; the alarm sounds are made at that rate already, so
// this only runs for files from elsewhere.
std::vector<float> resample(const std::vector<float>& in, long rate) {
  // Rate 22050 gives step 0.5: 100 input samples become 200, and out[3], at position 1.5, lies
  // halfway between in[1] and in[2].
  if (rate == AudioFile::kSampleRate || in.empty()) return in;
  const double step = static_cast<double>(rate) / AudioFile::kSampleRate;
  const auto frames = static_cast<std::size_t>(static_cast<double>(in.size()) / step);
  std::vector<float> out(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double pos = static_cast<double>(i) * step;
    const auto index = static_cast<std::size_t>(pos);
    const double frac = pos - static_cast<double>(index);
    const float a = in[index];
    // The last input sample has no next one, so it is held rather than read past the end.
    const float b = index + 1 < in.size() ? in[index + 1] : a;
    out[i] = static_cast<float>(a + (b - a) * frac);
  }
  return out;
}

foundation::Result<std::shared_ptr<const AudioFile>> decode(const std::filesystem::path& file) {
  // However many threads decode at once, mpg123_init runs only once per process.
  std::call_once(initOnce, [] { mpg123_init(); });
  int err = MPG123_OK;
  Mpg123Handle h;
  h.handle = mpg123_new(nullptr, &err);
  if (h.handle == nullptr) {
    return foundation::Error{std::string("cannot create the mp3 decoder: ") +
                             mpg123_plain_strerror(err)};
  }
  mpg123_param(h.handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  mpg123_format_none(h.handle);
  for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L}) {
    mpg123_format(h.handle, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
  }
  if (mpg123_open(h.handle, file.c_str()) != MPG123_OK) {
    return foundation::Error{"The file “" + file.filename().string() +
                             "” couldn’t be opened: " + mpg123_strerror(h.handle)};
  }
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(h.handle, &rate, &channels, &encoding) != MPG123_OK || channels < 1) {
    return foundation::Error{"The file “" + file.filename().string() + "” is not a playable sound"};
  }
  // Once the stream's rate and channel count are known, output is narrowed to exactly that layout,
  // which the frame count below depends on.
  mpg123_format_none(h.handle);
  mpg123_format(h.handle, rate, channels, MPG123_ENC_FLOAT_32);

  std::vector<float> mono;
  std::vector<unsigned char> buffer(64 * 1024);
  for (;;) {
    size_t done = 0;
    const int rc = mpg123_read(h.handle, buffer.data(), buffer.size(), &done);
    const auto* frames = reinterpret_cast<const float*>(buffer.data());
    // 8192 bytes of stereo float are 8192 / 4 / 2 = 1024 frames, each averaged into one mono
    // sample.
    const std::size_t count = done / sizeof(float) / static_cast<std::size_t>(channels);
    for (std::size_t i = 0; i < count; ++i) {
      float sum = 0;
      for (int c = 0; c < channels; ++c) sum += frames[i * static_cast<std::size_t>(channels) + c];
      mono.push_back(sum / static_cast<float>(channels));
    }
    // The block just read is mixed in before rc is checked, so a read that reports the end still
    // keeps whatever it filled.
    if (rc == MPG123_DONE) break;
    if (rc == MPG123_NEW_FORMAT) continue;
    if (rc != MPG123_OK) {
      return foundation::Error{"The file “" + file.filename().string() +
                               "” could not be decoded: " + mpg123_strerror(h.handle)};
    }
  }
  if (mono.empty()) {
    return foundation::Error{"The file “" + file.filename().string() + "” holds no sound"};
  }
  return std::make_shared<const AudioFile>(file, resample(mono, rate));
}

}  // namespace

foundation::Result<std::shared_ptr<const AudioFile>> AudioFile::load(
    const std::filesystem::path& file) {
  if (auto what = foundation::notRegularFileAt(file)) {
    return foundation::Error{"The file “" + file.filename().string() +
                             "” couldn’t be opened: " + *what};
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    return foundation::Error{"The file “" + file.filename().string() +
                             "” couldn’t be opened because there is "
                             "no such file."};
  }
  const auto mtime = std::filesystem::last_write_time(file, ec);
  using Key = std::tuple<std::string, std::uintmax_t, std::filesystem::file_time_type>;
  using Cache = std::map<Key, std::shared_ptr<const AudioFile>>;
  static auto* cache = new foundation::Guarded<Cache>;
  const Key key{file.string(), size, mtime};
  {
    // The lock is released before decoding, so two loads of one file may both decode; emplace then
    // keeps the first entry, and the second caller returns its own copy.
    auto files = cache->lock();
    if (auto it = files->find(key); it != files->end()) return it->second;
  }
  auto decoded = decode(file);
  if (decoded) cache->lock()->emplace(key, *decoded);
  return decoded;
}

}  // namespace platform::media
