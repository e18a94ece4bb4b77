/*
 * Loads a sound classifier from a file made of a magic tag, a version, a header length, a JSON
 * header and raw float tensors, checks it, and runs it. fromBytes() reads sizes and options from
 * the header, builds the layer list, copies each tensor in header order and verifies the tensor
 * bytes' CRC-32; validate() then derives layer widths and positions and checks every tensor's
 * shape. Inference runs the first layer densely over normalised feature frames and the later
 * layers as grouped dilated convolutions. It then pools their units' maxima and means and passes
 * the pooled vector through two dense layers to logits and softmax confidences.
 */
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

// Older format versions that fromBytes() accepts besides kFormatVersion; only version 1 is read
// without a checksum.
constexpr std::uint32_t kVersionWithoutChecksum = 1;
constexpr std::uint32_t kVersionWithoutTonal = 2;
constexpr std::uint32_t kVersionWithoutContinuityFloor = 3;
constexpr std::uint32_t kVersionWithoutStructure = 4;
constexpr std::uint32_t kVersionWithoutHistory = 5;
// Bounds of the structure a header may ask for (the networks trained have one to three layers
// after the first).
constexpr std::size_t kMaxLaterLayers = 8;
// Upper bounds on each later layer's taps and dilation, checked by laterLayers().
constexpr long kMaxTaps = 16, kMaxDilation = 256;

// Assembles the value byte by byte, so it reads at any alignment and on either host byte order:
// bytes 01 02 00 00 give 513.
std::uint32_t le32(const char* p) {
  auto b = reinterpret_cast<const unsigned char*>(p);
  return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
         std::uint32_t(b[3]) << 24;
}

// Accepts only an integer from 1 to most; the default bound of 2^24 keeps the value within int.
foundation::Result<int> positiveInt(const nlohmann::json& header, const char* key,
                                    long most = 1 << 24) {
  if (!header.contains(key) || !header[key].is_number_integer() || header[key].get<long>() <= 0 ||
      header[key].get<long>() > most) {
    return foundation::Error{std::string("model header: bad \"") + key + "\""};
  }
  return header[key].get<int>();
}

// Two frequencies in Hz, low below high, from a header entry.
foundation::Result<std::pair<double, double>> hzPair(const nlohmann::json& header,
                                                     const char* key) {
  // [300, 3000] passes; [0, 3000] and [3000, 300] do not.
  const auto it = header.find(key);
  if (it == header.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
      !(*it)[1].is_number() || !((*it)[0].get<double>() > 0) ||
      !((*it)[0].get<double>() < (*it)[1].get<double>())) {
    return foundation::Error{std::string("model header: bad \"") + key + "\""};
  }
  return std::pair{(*it)[0].get<double>(), (*it)[1].get<double>()};
}

// A header's [[taps, dilation]...] of the layers after the first.
foundation::Result<std::vector<std::pair<int, int>>> laterLayers(const nlohmann::json& header) {
  const auto it = header.find("layers");
  // A header without "layers" gets one later layer of one tap and dilation 1.
  if (it == header.end()) return std::vector<std::pair<int, int>>{{1, 1}};
  const foundation::Error bad{"model header: bad \"layers\""};
  // An empty list is refused, so the model always has at least one later layer.
  if (!it->is_array() || it->empty() || it->size() > kMaxLaterLayers) return bad;
  std::vector<std::pair<int, int>> out;
  for (const auto& layer : *it) {
    if (!layer.is_array() || layer.size() != 2 || !layer[0].is_number_integer() ||
        !layer[1].is_number_integer()) {
      return bad;
    }
    const long taps = layer[0].get<long>(), dilation = layer[1].get<long>();
    if (taps < 1 || taps > kMaxTaps || dilation < 1 || dilation > kMaxDilation) return bad;
    out.emplace_back(int(taps), int(dilation));
  }
  return out;
}

// out += in x w, for `w` of inCount rows of outCount; zero inputs (most, after a ReLU) skipped.
void accumulate(const float* in, std::size_t inCount, const float* w, std::size_t outCount,
                float* out) {
  for (std::size_t i = 0; i < inCount; ++i) {
    const float x = in[i];
    if (x == 0.0f) continue;
    // Weights are row-major, one row of outCount per input, so each nonzero input adds a scaled
    // row to out.
    const float* row = w + i * outCount;
    for (std::size_t o = 0; o < outCount; ++o) out[o] += x * row[o];
  }
}

// Sets out to b and then adds in x w, with as many outputs as b has entries, optionally clamping
// at zero; out must hold b.size() floats.
void dense(const float* in, int inCount, const std::vector<float>& w, const std::vector<float>& b,
           float* out, bool relu) {
  int outCount = int(b.size());
  std::copy(b.begin(), b.end(), out);
  accumulate(in, std::size_t(inCount), w.data(), std::size_t(outCount), out);
  if (relu) {
    for (int o = 0; o < outCount; ++o) out[o] = std::max(out[o], 0.0f);
  }
}

}  // namespace

// A table-driven reflected CRC, one byte at a time, with the table built once on first use; the
// running value starts and ends inverted, so empty input gives 0.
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
  // The read is capped at kMaxFileBytes; a missing file gets its own message, and any other
  // failure gives the reader's reason.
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
  // The 12-byte prefix: four magic bytes, then the version and the header's byte length as
  // little-endian 32-bit values.
  if (bytes.size() < 12 || bytes.substr(0, 4) != "SNSC")
    return foundation::Error{"not a model file"};
  const std::uint32_t version = le32(bytes.data() + 4);
  if (version != kFormatVersion && version != kVersionWithoutChecksum &&
      version != kVersionWithoutTonal && version != kVersionWithoutContinuityFloor &&
      version != kVersionWithoutStructure && version != kVersionWithoutHistory) {
    return foundation::Error{"unsupported model version " + std::to_string(version)};
  }
  std::size_t headerSize = le32(bytes.data() + 8);
  // Compared with the bytes after the prefix, so a huge length cannot wrap a sum.
  if (headerSize > bytes.size() - 12) return foundation::Error{"model file truncated"};
  auto parsedHeader = foundation::parseJson(bytes.substr(12, headerSize));
  if (!parsedHeader) return foundation::Error{"model header is " + parsedHeader.error()};
  nlohmann::json header = std::move(parsedHeader).value();
  if (!header.is_object()) return foundation::Error{"model header is not a JSON object"};
  std::shared_ptr<SoundClassifierModel> model(new SoundClassifierModel);
  auto& m = *model;
  // Each listed size must be a positive integer up to 2^24; the first one missing or bad fails the
  // load.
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
    // "tonal" is either 0 or exactly kTonalFeatures; any other count is refused.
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
    // Bins are hz x frame / sampleRate: 1000 Hz with a frame of 1024 at 16000 Hz is bin 64.
    const double hz[4] = {band->first, band->second, span->first, span->second};
    for (int i = 0; i < 4; ++i) {
      // The bin nearest each frequency, rounding halves to even as the training tool does.
      m.tonalBins_[i] = int(std::nearbyint(hz[i] * m.frame_ / m.sampleRate_));
    }
    // Read only when tonal features are on, and it must lie strictly between 0 and 1; without it
    // the field keeps its initial value.
    if (header.contains("continuityFloor")) {
      const auto& floor = header["continuityFloor"];
      if (!floor.is_number() || !(floor.get<double>() > 0) || !(floor.get<double>() < 1)) {
        return foundation::Error{"model header: bad \"continuityFloor\""};
      }
      m.continuityFloor_ = floor.get<float>();
    }
  }
  auto later = laterLayers(header);
  if (!later) return foundation::Error{later.error()};
  // With poolAll every later layer is pooled; without it, only the last.
  bool poolAll = false;
  if (header.contains("poolAll")) {
    if (!header["poolAll"].is_boolean()) return foundation::Error{"model header: bad \"poolAll\""};
    poolAll = header["poolAll"].get<bool>();
  }
  if (header.contains("groups")) {
    auto groups = positiveInt(header, "groups");
    if (!groups) return foundation::Error{groups.error()};
    m.groups_ = *groups;
  }
  // "history" is refused in a file older than kFormatVersion, even though such a file loads
  // without it.
  if (header.contains("history")) {
    if (version < kFormatVersion) {
      return foundation::Error{"model header: \"history\" needs format version " +
                               std::to_string(kFormatVersion) + ", the file is of version " +
                               std::to_string(version)};
    }
    auto history = positiveInt(header, "history", kMaxHistory);
    if (!history) return foundation::Error{history.error()};
    m.history_ = *history;
  }
  // The first layer reads all its context frames at once, so it has one tap of dilation 1 and is
  // not pooled; validate() fills in its width and positions.
  m.layers_.push_back({"1", 1, 1, 0, 0, false});
  for (std::size_t i = 0; i < later->size(); ++i) {
    const auto [taps, dilation] = (*later)[i];
    // Names run 2, 2.1, 2.2 and so on and select the tensors w<name> and b<name>: the third later
    // layer uses w2.2 and b2.2.
    m.layers_.push_back({i == 0 ? "2" : "2." + std::to_string(i), taps, dilation, 0, 0,
                         poolAll || i + 1 == later->size()});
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
  // The tensors follow the header back to back, in the header's order, each taking count x 4
  // bytes.
  std::size_t pos = 12 + headerSize;
  for (const auto& t : header["tensors"]) {
    if (!t.is_object() || !t.contains("name") || !t["name"].is_string() || !t.contains("shape") ||
        !t["shape"].is_array()) {
      return foundation::Error{"model header: bad tensor entry"};
    }
    std::vector<std::int64_t> shape;
    std::size_t count = 1;
    for (const auto& d : t["shape"]) {
      // Each dimension must be from 1 to 2^24 and the element count stays at most 2^28; an empty
      // shape counts one element.
      if (!d.is_number_integer() || d.get<long>() <= 0 || d.get<long>() > (1 << 24)) {
        return foundation::Error{"model header: bad tensor shape"};
      }
      shape.push_back(d.get<std::int64_t>());
      count *= std::size_t(shape.back());
      if (count > (std::size_t(1) << 28))
        return foundation::Error{"model header: tensor too large"};
    }
    // Compared with the bytes left, so a large count cannot wrap a sum.
    if (count * 4 > bytes.size() - pos) return foundation::Error{"model file truncated"};
    std::vector<float> values(count);
    std::memcpy(values.data(), bytes.data() + pos, count * 4);  // little-endian hosts only
    pos += count * 4;
    // A name listed twice keeps the later tensor, though both consume their bytes.
    m.tensors_[t["name"].get<std::string>()] = std::move(values);
    m.shapes_[t["name"].get<std::string>()] = std::move(shape);
  }
  // Every byte after the header must belong to some tensor.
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
    // The checksum covers all tensor bytes, from the end of the header to the end of the file.
    if (crc32(bytes.substr(12 + headerSize)) != crc->get<std::uint32_t>()) {
      return foundation::Error{"model weights do not match their checksum: the file is damaged"};
    }
  }
  // A model that fails validation is discarded; only a validated one is returned, and only as
  // const.
  if (auto valid = m.validate(); !valid) return foundation::Error{valid.error()};
  return std::shared_ptr<const SoundClassifierModel>(std::move(model));
}

// Derives each layer's width and output positions from the bias shapes and the header, then checks
// that every tensor the forward pass reads exists with its expected shape, that all values are
// finite and that no "std" entry is zero.
foundation::Result<void> SoundClassifierModel::validate() {
  auto lacks = [](const std::string& name) {
    return foundation::Error{"model lacks tensor \"" + name + "\""};
  };
  // The window must hold at least one frame and at least the first layer's context of frames.
  if (window_ < frame_ || frameCount() < context_) {
    return foundation::Error{"model window too short"};
  }
  if (hop_ % frameHop_ != 0) {
    // Windows share their frames only when each starts on a frame of the stream.
    return foundation::Error{"model hop is not a multiple of its frame hop"};
  }
  if (tonal_) {
    // bins is the number of one-sided spectrum bins: a frame of 1024 gives 513, so the band may
    // end at bin 511 and the span at bin 512.
    const int bins = frame_ / 2 + 1;
    // The peak's neighbours (pitch interpolation) must lie within the spectrum.
    if (tonalBins_[0] < 1 || tonalBins_[1] < tonalBins_[0] || tonalBins_[1] > bins - 2 ||
        tonalBins_[2] > tonalBins_[3] || tonalBins_[3] > bins - 1) {
      return foundation::Error{"model tonal bands do not fit its spectrum"};
    }
  }
  // The layers' widths, from their biases; every layer after the first is as wide as the next.
  std::int64_t widths[3] = {0, 0, 0};
  // b1 gives the first layer's width, b2 every later layer's, and b3 that of the dense layer after
  // pooling.
  const char* biases[3] = {"b1", "b2", "b3"};
  for (int i = 0; i < 3; ++i) {
    auto it = shapes_.find(biases[i]);
    if (it == shapes_.end()) return lacks(biases[i]);
    if (it->second.size() != 1) {
      return foundation::Error{"model tensor \"" + std::string(biases[i]) + "\" has a wrong shape"};
    }
    widths[i] = it->second[0];
  }
  const std::int64_t g = groups_;
  // Every width must split evenly into groups_ blocks.
  if (widths[0] % g || widths[1] % g || widths[2] % g) {
    return foundation::Error{"model \"groups\" do not divide its layers"};
  }
  h3_ = int(widths[2]);
  const std::int64_t labels = std::int64_t(labels_.size());
  std::vector<std::pair<std::string, std::vector<std::int64_t>>> needed = {
      {"window", {frame_}},
      {"melFilterbank", {mels_, frame_ / 2 + 1}},
      {"mean", {featuresPerFrame()}},
      {"std", {featuresPerFrame()}},
      {"w1", {std::int64_t(context_) * featuresPerFrame(), widths[0]}},
      {"b1", {widths[0]}},
      {"b3", {widths[2]}},
      {"w4", {widths[2], labels}},
      {"b4", {labels}},
  };
  // Weights of `rows` x `columns` in all, as G blocks of a group each when grouped.
  auto grouped = [g](std::int64_t rows, std::int64_t columns) {
    // 64 x 32 weights with 4 groups are expected as [4, 16, 8]; ungrouped they stay [64, 32].
    return g == 1 ? std::vector<std::int64_t>{rows, columns}
                  : std::vector<std::int64_t>{g, rows / g, columns / g};
  };
  // span is how many frames one output position depends on: context_ for the first layer, plus
  // (taps - 1) x dilation for each later one. With context 5 and 20 frames, the first layer has 16
  // positions; a later layer of 3 taps at dilation 2 makes span 9 and leaves 12 positions.
  int span = context_, pooled = 0;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    Layer& layer = layers_[i];
    layer.width = int(widths[i == 0 ? 0 : 1]);
    if (i > 0) {
      span += (layer.taps - 1) * layer.dilation;
      // A later layer's weights have one row per unit below per tap, taps x the width below in
      // all, grouped as above.
      needed.push_back(
          {"w" + layer.name, grouped(std::int64_t(layer.taps) * layers_[i - 1].width, widths[1])});
      needed.push_back({"b" + layer.name, {widths[1]}});
      pooled += layer.pooled;
    }
    layer.positions = frameCount() - span + 1;
    if (layer.positions < 1) return foundation::Error{"model window too short"};
  }
  if (history_) ++pooled;  // the last layer once more, over the history
  // w3 takes a maximum and a mean per unit of each pooled block: two pooled layers plus history at
  // width 32 give 2 x 3 x 32 = 192 rows.
  needed.push_back({"w3", grouped(2 * pooled * widths[1], widths[2])});
  for (const auto& [name, shape] : needed) {
    auto it = shapes_.find(name);
    if (it == shapes_.end()) return lacks(name);
    if (it->second != shape) {
      return foundation::Error{"model tensor \"" + std::string(name) + "\" has a wrong shape"};
    }
  }
  for (const auto& [name, values] : tensors_) {
    // A NaN or infinity in any tensor, even one the pass does not read, fails the load.
    if (!std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); })) {
      return foundation::Error{"model tensor \"" + name + "\" has a value that is not finite"};
    }
  }
  // The first layer divides by "std", so a zero entry is refused.
  for (float s : tensor("std")) {
    if (s == 0.0f) return foundation::Error{"model tensor \"std\" has a zero"};
  }
  return {};
}

// Computes one output position of a layer. `below` points at that position's first input row, and
// the following rows lie one width of the layer below apart.
void SoundClassifierModel::layerHidden(int index, const float* below, float* out) const {
  const Layer& layer = layers_[std::size_t(index)];
  const auto& w = tensor("w" + layer.name);
  const auto& b = tensor("b" + layer.name);
  if (index == 0) {
    const auto& mean = tensor("mean");
    const auto& stdev = tensor("std");
    const int width = featuresPerFrame();
    std::vector<float> x(std::size_t(context_) * width);
    // Feature mels_ + 3 of each frame becomes log(v + continuityFloor_) before normalising, but
    // only when tonal features and the floor are on; -1 matches no column.
    const int continuity = tonal_ && continuityFloor_ > 0 ? mels_ + 3 : -1;
    for (int t = 0; t < context_; ++t) {
      for (int m = 0; m < width; ++m) {
        float v = below[std::size_t(t) * width + m];
        if (m == continuity) v = std::log(v + continuityFloor_);
        // Each feature is standardised with the header's mean and std.
        x[std::size_t(t) * width + m] = (v - mean[m]) / stdev[m];
      }
    }
    dense(x.data(), context_ * width, w, b, out, true);
    return;
  }
  // Group by group: its own share of each tapped position of the layer below.
  const std::size_t in = std::size_t(layers_[std::size_t(index) - 1].width);
  const std::size_t groupIn = in / std::size_t(groups_);
  const std::size_t groupOut = std::size_t(layer.width / groups_);
  std::copy(b.begin(), b.end(), out);
  for (std::size_t group = 0; group < std::size_t(groups_); ++group) {
    float* o = out + group * groupOut;
    for (std::size_t tap = 0; tap < std::size_t(layer.taps); ++tap) {
      // Group g reads its groupIn units of the tapped row and adds to its groupOut outputs, using
      // block g of the weights, tap after tap, each groupIn x groupOut.
      accumulate(below + tap * std::size_t(layer.dilation) * in + group * groupIn, groupIn,
                 &w[(group * std::size_t(layer.taps) + tap) * groupIn * groupOut], groupOut, o);
    }
  }
  for (int k = 0; k < layer.width; ++k) out[k] = std::max(out[k], 0.0f);
}

void SoundClassifierModel::logitsOfHidden(const std::vector<const float*>& hidden,
                                          const float* history, int historyCount,
                                          float* out) const {
  // Per group, for each pooled layer: its units' maxima over the window, then their means; then
  // the same of the last layer over the history.
  const std::size_t groups = std::size_t(groups_);
  // Filled group by group: each group's pooled layers in layer order, then its history, so a
  // group's rows lie together for its block of w3.
  std::vector<float> pooled;
  // Appends the maxima and the means of `share` units from `offset` over `count` rows of `width`
  // (zeros when there is no row).
  auto pool = [&pooled](const float* rows, int count, std::size_t width, std::size_t offset,
                        std::size_t share) {
    const std::size_t at = pooled.size();
    pooled.resize(at + 2 * share, 0.0f);
    float* maxima = &pooled[at];
    float* means = maxima + share;
    for (int r = 0; r < count; ++r) {
      const float* h = rows + std::size_t(r) * width + offset;
      for (std::size_t k = 0; k < share; ++k) {
        // The first row sets each maximum, so no lower bound is needed; with count 0 both maxima
        // and means stay 0.
        maxima[k] = r == 0 ? h[k] : std::max(maxima[k], h[k]);
        means[k] += h[k];
      }
    }
    if (count > 0) {
      for (std::size_t k = 0; k < share; ++k) means[k] /= float(count);
    }
  };
  const std::size_t lastWidth = std::size_t(layers_.back().width);
  for (std::size_t group = 0; group < groups; ++group) {
    for (std::size_t l = 0; l < layers_.size(); ++l) {
      const Layer& layer = layers_[l];
      if (!layer.pooled) continue;
      const std::size_t share = std::size_t(layer.width) / groups;
      pool(hidden[l], layer.positions, std::size_t(layer.width), group * share, share);
    }
    if (history_) {
      // historyCount may be 0, which pools to zeros.
      pool(history, historyCount, lastWidth, group * (lastWidth / groups), lastWidth / groups);
    }
  }
  const auto& w3 = tensor("w3");
  const auto& b3 = tensor("b3");
  // rows is one group's share of the pooled vector; each group's h3 outputs come from its own rows
  // alone, through block g of w3.
  const std::size_t rows = pooled.size() / groups, share = std::size_t(h3_) / groups;
  std::vector<float> h3(b3);
  for (std::size_t group = 0; group < groups; ++group) {
    accumulate(&pooled[group * rows], rows, &w3[group * rows * share], share, &h3[group * share]);
  }
  for (float& v : h3) v = std::max(v, 0.0f);
  // The final layer is dense across all groups and has no ReLU; its outputs are the logits, one
  // per label.
  dense(h3.data(), h3_, tensor("w4"), tensor("b4"), out, false);
}

void SoundClassifierModel::logits(const float* features, float* out, int before) const {
  // Every layer's positions from the history's first on: the window's follow.
  const int past = std::min(std::max(before, 0), history_);
  const std::size_t frameWidth = std::size_t(featuresPerFrame());
  const float* from = features - std::size_t(past) * frameWidth;
  std::vector<std::vector<float>> values(layers_.size());
  std::vector<const float*> hidden;
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    const std::size_t width = std::size_t(layers_[l].width);
    // Each layer computes past extra positions ahead of its window positions: history 4 and 12
    // window positions give 16 rows.
    const std::size_t positions = std::size_t(past + layers_[l].positions);
    values[l].resize(positions * width);
    for (std::size_t r = 0; r < positions; ++r) {
      const float* below = l == 0 ? from + r * frameWidth
                                  : values[l - 1].data() + r * std::size_t(layers_[l - 1].width);
      // Position r reads rows r onward of the layer below, and its last tap stays in range because
      // each layer has as many positions fewer than the one below as its span adds.
      layerHidden(int(l), below, &values[l][r * width]);
    }
    // The pooled window starts after the history rows.
    hidden.push_back(values[l].data() + std::size_t(past) * width);
  }
  // The last layer's first past rows are passed as the history.
  logitsOfHidden(hidden, values.back().data(), past, out);
}

std::vector<double> SoundClassifierModel::softmax(const std::vector<float>& z) const {
  // The largest logit is subtracted before exp so that no term overflows, and the results sum to
  // 1; there is always at least one logit, because "labels" may not be empty.
  double top = *std::max_element(z.begin(), z.end());
  std::vector<double> p(z.size());
  double sum = 0;
  for (std::size_t i = 0; i < z.size(); ++i) sum += p[i] = std::exp(double(z[i]) - top);
  for (double& v : p) v /= sum;
  return p;
}

std::vector<double> SoundClassifierModel::confidences(const float* features, int before) const {
  std::vector<float> z(labels_.size());
  logits(features, z.data(), before);
  return softmax(z);
}

// For callers that already hold each layer's hidden rows: only pooling and the two dense layers
// run.
std::vector<double> SoundClassifierModel::confidencesOfHidden(
    const std::vector<const float*>& hidden, const float* history, int historyCount) const {
  std::vector<float> z(labels_.size());
  logitsOfHidden(hidden, history, historyCount, z.data());
  return softmax(z);
}

}  // namespace platform::media
