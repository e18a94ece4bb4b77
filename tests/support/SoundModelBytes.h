/*
 * Builds a classifier model file: the "SNSC" tag, then the format version and JSON header length
 * as 4-byte native-order integers, then the JSON header, then the float32 tensors in header order.
 * The header names each tensor with its shape and carries a CRC-32 of the tensor bytes, so the
 * shapes follow the structure keys in the header.
 */
#pragma once
// A small sound classifier file made in the test: the shipped model's frame settings, the tonal
// features switched on, and weights that are all zero (its outputs do not matter, its features
// do) or, with `spreadWeights`, fixed values spread over [-0.5, 0.5] so that its outputs follow
// every feature. `changes` entries replace or add to the default header; the weights take the
// shapes of the structure ("layers", "poolAll", "groups", "history") they ask for where it is well
// formed.

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/media/SoundClassifierModel.h"

inline std::string soundModelBytes(const nlohmann::json& changes = nlohmann::json::object(),
                                   int meanLength = 44, bool spreadWeights = false) {
  const int frame = 512, mels = 40, context = 5, width = 4;
  nlohmann::json header = {{"labels", {"clap", "whistle", "background"}},
                           {"sampleRate", 16000},
                           {"window", 8000},
                           {"hop", 1600},
                           {"frame", frame},
                           {"frameHop", 160},
                           {"mels", mels},
                           {"logFloor", 1e-6},
                           {"context", context},
                           {"tonal", 4},
                           {"tonalBand", {500.0, 4500.0}},
                           {"tonalSpan", {250.0, 6000.0}},
                           {"tonalHalfWidth", 2}};
  // Keys in `changes` overwrite top-level defaults wholesale; nested values are not merged.
  for (const auto& [key, value] : changes.items()) header[key] = value;
  std::vector<std::pair<int, int>> layers = {{1, 1}};
  if (header.contains("layers") && header["layers"].is_array()) {
    layers.clear();
    // Only a positive integer first element of a two-element entry is used, and the second is
    // forced to 1; malformed entries are dropped, and none left falls back to one layer.
    for (const auto& l : header["layers"]) {
      if (l.is_array() && l.size() == 2 && l[0].is_number_integer() && l[0].get<int>() > 0)
        layers.emplace_back(l[0].get<int>(), 1);
    }
    if (layers.empty()) layers = {{1, 1}};
  }
  // Groups must divide the width 4, so only 1, 2 or 4 are taken; groups 3 falls back to 1.
  const int groups = header.contains("groups") && header["groups"].is_number_integer() &&
                             header["groups"].get<int>() > 0 &&
                             width % header["groups"].get<int>() == 0
                         ? header["groups"].get<int>()
                         : 1;
  const bool poolAll = header.contains("poolAll") && header["poolAll"] == true;
  // Grouped weights get one block per group, each rows/groups by columns/groups; with groups 2,
  // (8, 4) becomes {2, 4, 2}.
  auto grouped = [groups](int rows, int columns) {
    return groups == 1 ? std::vector<int>{rows, columns}
                       : std::vector<int>{groups, rows / groups, columns / groups};
  };
  std::vector<std::pair<std::string, std::vector<int>>> shapes = {
      {"window", {frame}},   {"melFilterbank", {mels, frame / 2 + 1}}, {"mean", {meanLength}},
      {"std", {meanLength}}, {"w1", {context * meanLength, width}},    {"b1", {width}}};
  for (std::size_t i = 0; i < layers.size(); ++i) {
    // Layer tensors are named w2, b2, then w2.1, b2.1 and so on; a layer entry of 3 gives w2 3 x 4
    // = 12 rows.
    const std::string name = i == 0 ? "2" : "2." + std::to_string(i);
    shapes.push_back({"w" + name, grouped(layers[i].first * width, width)});
    shapes.push_back({"b" + name, {width}});
  }
  const bool history = header.contains("history") && header["history"].is_number_integer() &&
                       header["history"].get<long>() > 0;
  // Counts one pooled layer, or every layer with poolAll, plus one with history; three layers with
  // poolAll and history give 4, so w3 has 2 x 4 x 4 = 32 rows.
  const int pooled = (poolAll ? int(layers.size()) : 1) + (history ? 1 : 0);
  shapes.push_back({"w3", grouped(2 * pooled * width, width)});
  shapes.push_back({"b3", {width}});
  shapes.push_back({"w4", {width, 3}});
  shapes.push_back({"b4", {3}});
  std::string data;
  // Floats are appended in the machine's own byte order.
  auto put = [&data](float v) { data.append(reinterpret_cast<const char*>(&v), 4); };
  header["tensors"] = nlohmann::json::array();
  for (const auto& [name, shape] : shapes) {
    header["tensors"].push_back({{"name", name}, {"shape", shape}});
    std::size_t count = 1;
    for (int d : shape) count *= std::size_t(d);
    for (std::size_t i = 0; i < count; ++i) {
      if (name == "window") {
        // A periodic Hann window over the frame.
        put(float(0.5 - 0.5 * std::cos(2 * M_PI * double(i) / frame)));
      } else if (name == "melFilterbank") {
        // Band m sums the bins 6m..6m+5.
        const std::size_t m = i / std::size_t(frame / 2 + 1), k = i % std::size_t(frame / 2 + 1);
        put(k / 6 == m ? 1.0f : 0.0f);
      } else if (name == "std") {
        put(1.0f);
      } else if (spreadWeights && name != "mean") {
        // The phase depends on the name's length and last character, so each tensor gets a
        // different but repeatable pattern within [-0.5, 0.5].
        put(float(0.5 * std::sin(double(i) * 12.9898 + double(name.size() + name.back()))));
      } else {
        put(0.0f);
      }
    }
  }
  // The checksum covers only the tensor bytes, so it is computed before the header is serialised.
  header["tensorsCrc32"] = platform::media::SoundClassifierModel::crc32(data);
  const std::string json = header.dump();
  std::string bytes = "SNSC";
  const std::uint32_t version = platform::media::SoundClassifierModel::kFormatVersion,
                      length = std::uint32_t(json.size());
  bytes.append(reinterpret_cast<const char*>(&version), 4);
  bytes.append(reinterpret_cast<const char*>(&length), 4);
  return bytes + json + data;
}
