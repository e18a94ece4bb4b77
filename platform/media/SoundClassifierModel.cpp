#include "platform/media/SoundClassifierModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/foundation/JsonParse.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RegularFile.h"

namespace platform::media {

namespace {

constexpr std::uint32_t kVersionWithoutChecksum = 1;
constexpr std::uint32_t kVersionWithoutTonal = 2;
constexpr std::uint32_t kVersionWithoutContinuityFloor = 3;

std::uint32_t le32(const char* p) {
  auto b = reinterpret_cast<const unsigned char*>(p);
  return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
         std::uint32_t(b[3]) << 24;
}

foundation::Result<int> positiveInt(const nlohmann::json& header, const char* key) {
  if (!header.contains(key) || !header[key].is_number_integer() || header[key].get<long>() <= 0 ||
      header[key].get<long>() > (1 << 24)) {
    return foundation::Error{std::string("model header: bad \"") + key + "\""};
  }
  return header[key].get<int>();
}

// Two frequencies in Hz, low below high, from a header entry.
foundation::Result<std::pair<double, double>> hzPair(const nlohmann::json& header,
                                                     const char* key) {
  const auto it = header.find(key);
  if (it == header.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
      !(*it)[1].is_number() || !((*it)[0].get<double>() > 0) ||
      !((*it)[0].get<double>() < (*it)[1].get<double>())) {
    return foundation::Error{std::string("model header: bad \"") + key + "\""};
  }
  return std::pair{(*it)[0].get<double>(), (*it)[1].get<double>()};
}

void dense(const float* in, int inCount, const std::vector<float>& w, const std::vector<float>& b,
           float* out, bool relu) {
  int outCount = int(b.size());
  std::copy(b.begin(), b.end(), out);
  for (int i = 0; i < inCount; ++i) {
    float x = in[i];
    if (x == 0.0f) continue;
    const float* row = &w[std::size_t(i) * outCount];
    for (int o = 0; o < outCount; ++o) out[o] += x * row[o];
  }
  if (relu) {
    for (int o = 0; o < outCount; ++o) out[o] = std::max(out[o], 0.0f);
  }
}

}  // namespace

std::uint32_t SoundClassifierModel::crc32(std::string_view bytes) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

foundation::Result<std::shared_ptr<const SoundClassifierModel>> SoundClassifierModel::load(
    const std::string& path) {
  const auto read = foundation::readRegularFile(path, kMaxFileBytes);
  if (read.status == foundation::RegularFileRead::Status::missing) {
    return foundation::Error{"model file not found: " + path};
  }
  if (read.status != foundation::RegularFileRead::Status::read) {
    return foundation::Error{"model file " + path + " cannot be used: " + read.reason};
  }
  return fromBytes(read.bytes);
}

foundation::Result<std::shared_ptr<const SoundClassifierModel>> SoundClassifierModel::fromBytes(
    std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "SNSC")
    return foundation::Error{"not a model file"};
  const std::uint32_t version = le32(bytes.data() + 4);
  if (version != kFormatVersion && version != kVersionWithoutChecksum &&
      version != kVersionWithoutTonal && version != kVersionWithoutContinuityFloor) {
    return foundation::Error{"unsupported model version " + std::to_string(version)};
  }
  std::size_t headerSize = le32(bytes.data() + 8);
  if (headerSize > bytes.size() - 12) return foundation::Error{"model file truncated"};
  auto parsedHeader = foundation::parseJson(bytes.substr(12, headerSize));
  if (!parsedHeader) return foundation::Error{"model header is " + parsedHeader.error()};
  nlohmann::json header = std::move(parsedHeader).value();
  if (!header.is_object()) return foundation::Error{"model header is not a JSON object"};
  std::shared_ptr<SoundClassifierModel> model(new SoundClassifierModel);
  auto& m = *model;
  const std::pair<const char*, int*> sizes[] = {
      {"sampleRate", &m.sampleRate_}, {"window", &m.window_},     {"hop", &m.hop_},
      {"frame", &m.frame_},           {"frameHop", &m.frameHop_}, {"mels", &m.mels_},
      {"context", &m.context_}};
  for (const auto& [key, field] : sizes) {
    auto value = positiveInt(header, key);
    if (!value) return foundation::Error{value.error()};
    *field = *value;
  }
  if (!header.contains("logFloor") || !header["logFloor"].is_number() ||
      !(header["logFloor"].get<double>() > 0)) {
    return foundation::Error{"model header: bad \"logFloor\""};
  }
  m.logFloor_ = header["logFloor"].get<float>();
  if (header.contains("tonal")) {
    const auto& tonal = header["tonal"];
    if (!tonal.is_number_integer() ||
        (tonal.get<long>() != 0 && tonal.get<long>() != kTonalFeatures)) {
      return foundation::Error{"model header: bad \"tonal\""};
    }
    m.tonal_ = tonal.get<int>();
  }
  if (m.tonal_) {
    auto band = hzPair(header, "tonalBand");
    if (!band) return foundation::Error{band.error()};
    auto span = hzPair(header, "tonalSpan");
    if (!span) return foundation::Error{span.error()};
    auto half = positiveInt(header, "tonalHalfWidth");
    if (!half) return foundation::Error{half.error()};
    m.tonalHalfWidth_ = *half;
    const double hz[4] = {band->first, band->second, span->first, span->second};
    for (int i = 0; i < 4; ++i) {
      // The bin nearest each frequency, rounding halves to even as the training tool does.
      m.tonalBins_[i] = int(std::nearbyint(hz[i] * m.frame_ / m.sampleRate_));
    }
    if (header.contains("continuityFloor")) {
      const auto& floor = header["continuityFloor"];
      if (!floor.is_number() || !(floor.get<double>() > 0) || !(floor.get<double>() < 1)) {
        return foundation::Error{"model header: bad \"continuityFloor\""};
      }
      m.continuityFloor_ = floor.get<float>();
    }
  }
  if (!header.contains("labels") || !header["labels"].is_array() || header["labels"].empty()) {
    return foundation::Error{"model header: bad \"labels\""};
  }
  for (const auto& label : header["labels"]) {
    if (!label.is_string()) return foundation::Error{"model header: bad \"labels\""};
    m.labels_.push_back(label.get<std::string>());
  }
  if (!header.contains("tensors") || !header["tensors"].is_array()) {
    return foundation::Error{"model header: bad \"tensors\""};
  }
  std::size_t pos = 12 + headerSize;
  for (const auto& t : header["tensors"]) {
    if (!t.is_object() || !t.contains("name") || !t["name"].is_string() || !t.contains("shape") ||
        !t["shape"].is_array()) {
      return foundation::Error{"model header: bad tensor entry"};
    }
    std::vector<std::int64_t> shape;
    std::size_t count = 1;
    for (const auto& d : t["shape"]) {
      if (!d.is_number_integer() || d.get<long>() <= 0 || d.get<long>() > (1 << 24)) {
        return foundation::Error{"model header: bad tensor shape"};
      }
      shape.push_back(d.get<std::int64_t>());
      count *= std::size_t(shape.back());
      if (count > (std::size_t(1) << 28))
        return foundation::Error{"model header: tensor too large"};
    }
    if (count * 4 > bytes.size() - pos) return foundation::Error{"model file truncated"};
    std::vector<float> values(count);
    std::memcpy(values.data(), bytes.data() + pos, count * 4);  // little-endian hosts only
    pos += count * 4;
    m.tensors_[t["name"].get<std::string>()] = std::move(values);
    m.shapes_[t["name"].get<std::string>()] = std::move(shape);
  }
  if (pos != bytes.size()) return foundation::Error{"model file has trailing data"};
  if (version == kVersionWithoutChecksum) {
    foundation::log(
        "Warning: the sound model is of format version 1, without a checksum; "
        "damage to its weights cannot be detected.");
  } else {
    const auto crc = header.find("tensorsCrc32");
    if (crc == header.end() || !crc->is_number_unsigned() ||
        crc->get<std::uint64_t>() > 0xFFFFFFFFu) {
      return foundation::Error{"model header: bad \"tensorsCrc32\""};
    }
    if (crc32(bytes.substr(12 + headerSize)) != crc->get<std::uint32_t>()) {
      return foundation::Error{"model weights do not match their checksum: the file is damaged"};
    }
  }
  if (auto valid = m.validate(); !valid) return foundation::Error{valid.error()};
  return std::shared_ptr<const SoundClassifierModel>(std::move(model));
}

foundation::Result<void> SoundClassifierModel::validate() {
  auto lacks = [](const std::string& name) {
    return foundation::Error{"model lacks tensor \"" + name + "\""};
  };
  if (window_ < frame_ || frameCount() < context_) {
    return foundation::Error{"model window too short"};
  }
  if (hop_ % frameHop_ != 0) {
    // Windows share their frames only when each starts on a frame of the stream.
    return foundation::Error{"model hop is not a multiple of its frame hop"};
  }
  if (tonal_) {
    const int bins = frame_ / 2 + 1;
    // The peak's neighbours (pitch interpolation) must lie within the spectrum.
    if (tonalBins_[0] < 1 || tonalBins_[1] < tonalBins_[0] || tonalBins_[1] > bins - 2 ||
        tonalBins_[2] > tonalBins_[3] || tonalBins_[3] > bins - 1) {
      return foundation::Error{"model tonal bands do not fit its spectrum"};
    }
  }
  // The hidden layers' widths, from their weights.
  const std::pair<const char*, int*> widths[] = {{"w1", &h1_}, {"w2", &h2_}, {"w3", &h3_}};
  for (const auto& [name, width] : widths) {
    auto it = shapes_.find(name);
    if (it == shapes_.end() || it->second.size() <= 1) return lacks(name);
    *width = int(it->second[1]);
  }
  const std::int64_t labels = std::int64_t(labels_.size());
  const std::pair<const char*, std::vector<std::int64_t>> needed[] = {
      {"window", {frame_}},
      {"melFilterbank", {mels_, frame_ / 2 + 1}},
      {"mean", {featuresPerFrame()}},
      {"std", {featuresPerFrame()}},
      {"w1", {std::int64_t(context_) * featuresPerFrame(), h1_}},
      {"b1", {h1_}},
      {"w2", {h1_, h2_}},
      {"b2", {h2_}},
      {"w3", {2 * std::int64_t(h2_), h3_}},
      {"b3", {h3_}},
      {"w4", {h3_, labels}},
      {"b4", {labels}},
  };
  for (const auto& [name, shape] : needed) {
    auto it = shapes_.find(name);
    if (it == shapes_.end()) return lacks(name);
    if (it->second != shape) {
      return foundation::Error{"model tensor \"" + std::string(name) + "\" has a wrong shape"};
    }
  }
  for (const auto& [name, values] : tensors_) {
    if (!std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); })) {
      return foundation::Error{"model tensor \"" + name + "\" has a value that is not finite"};
    }
  }
  for (float s : tensor("std")) {
    if (s == 0.0f) return foundation::Error{"model tensor \"std\" has a zero"};
  }
  return {};
}

void SoundClassifierModel::positionHidden(const float* frames, float* out) const {
  const auto& mean = tensor("mean");
  const auto& stdev = tensor("std");
  const int width = featuresPerFrame();
  std::vector<float> x(std::size_t(context_) * width);
  const int continuity = tonal_ && continuityFloor_ > 0 ? mels_ + 3 : -1;
  for (int t = 0; t < context_; ++t) {
    for (int m = 0; m < width; ++m) {
      float v = frames[std::size_t(t) * width + m];
      if (m == continuity) v = std::log(v + continuityFloor_);
      x[std::size_t(t) * width + m] = (v - mean[m]) / stdev[m];
    }
  }
  std::vector<float> h1(h1_);
  dense(x.data(), context_ * width, tensor("w1"), tensor("b1"), h1.data(), true);
  dense(h1.data(), h1_, tensor("w2"), tensor("b2"), out, true);
}

void SoundClassifierModel::logitsOfHidden(const float* hidden, float* out) const {
  const int count = positions();
  std::vector<float> pooled(2 * std::size_t(h2_), 0.0f), h3(h3_);
  for (int r = 0; r < count; ++r) {
    const float* h2 = hidden + std::size_t(r) * h2_;
    for (int k = 0; k < h2_; ++k) {
      pooled[k] = r == 0 ? h2[k] : std::max(pooled[k], h2[k]);
      pooled[h2_ + k] += h2[k];
    }
  }
  for (int k = 0; k < h2_; ++k) pooled[h2_ + k] /= float(count);
  dense(pooled.data(), 2 * h2_, tensor("w3"), tensor("b3"), h3.data(), true);
  dense(h3.data(), h3_, tensor("w4"), tensor("b4"), out, false);
}

void SoundClassifierModel::logits(const float* features, float* out) const {
  const std::size_t width = std::size_t(featuresPerFrame());
  std::vector<float> hidden(std::size_t(positions()) * h2_);
  for (int r = 0; r < positions(); ++r)
    positionHidden(features + std::size_t(r) * width, &hidden[std::size_t(r) * h2_]);
  logitsOfHidden(hidden.data(), out);
}

std::vector<double> SoundClassifierModel::softmax(const std::vector<float>& z) const {
  double top = *std::max_element(z.begin(), z.end());
  std::vector<double> p(z.size());
  double sum = 0;
  for (std::size_t i = 0; i < z.size(); ++i) sum += p[i] = std::exp(double(z[i]) - top);
  for (double& v : p) v /= sum;
  return p;
}

std::vector<double> SoundClassifierModel::confidences(const float* features) const {
  std::vector<float> z(labels_.size());
  logits(features, z.data());
  return softmax(z);
}

std::vector<double> SoundClassifierModel::confidencesOfHidden(const float* hidden) const {
  std::vector<float> z(labels_.size());
  logitsOfHidden(hidden, z.data());
  return softmax(z);
}

}  // namespace platform::media
