#pragma once
// A sound-classification model of our own format (".snsc"), written by tools/soundmodel.
//
// File layout (little-endian):
//   bytes 0-3   magic "SNSC"
//   bytes 4-7   format version, uint32 (6; versions 1, without the checksum, 2, without the
//               tonal features, 3, without the continuity floor, 4, without the layer structure,
//               and 5, without the history, are still read)
//   bytes 8-11  length N of the JSON header, uint32
//   N bytes     JSON header: "labels" (names, in output order), "sampleRate", "window" (samples per
//               analysis window), "hop" (samples between windows), "frame" (FFT length),
//               "frameHop" (dividing "hop"), "mels", "logFloor", "context" (frames per
//               first-layer position), "tensors": [{"name", "shape"}...] in the order their
//               data follows and "tensorsCrc32": the CRC-32 (as zlib computes it) of all the
//               tensor bytes below; optionally "tonal" (0 or 4 tonal features per frame, below)
//               with "tonalBand" [low, high] and "tonalSpan" [low, high] (Hz) and
//               "tonalHalfWidth" (bins), and then optionally "continuityFloor" (> 0, below);
//               optionally the network's structure (below): "layers" [[taps, dilation]...]
//               (default [[1, 1]]), "poolAll" (default false), "groups" (default 1) and, from
//               version 6 on, "history" (H frames, 1 to kMaxHistory; default none; a file of an
//               older version with one is refused)
//   then        float32 data of each tensor, row-major, nothing after the last one
// Tensors: "window" [frame] (analysis window of each frame), "melFilterbank" [mels, frame/2+1],
// "mean" and "std" [F] (feature standardisation), "w1" [context*F, h1], "b1" [h1]; per later
// layer i (of "layers", from 0) "w2" / "b2" for i = 0 and "w2.i" / "b2.i" after: weights
// [taps*in, h2] (in = h1 for i = 0, else h2) and biases [h2]; "w3" [pooled*2*h2, h3], "b3" [h3],
// "w4" [h3, labels], "b4" [labels], where F = mels + tonal is the number of features per frame
// and pooled the number of pooled layers, plus 1 with a history. With groups G > 1 the later
// layers and "w3" are G networks side by side: their weights are [G, rows/G, columns/G], group g
// reading only its own share of the layer below (units g*width/G onwards) and making its own
// share.
//
// Features of a stream: frames of `frame` samples every `frameHop` samples from the stream's
// start, each multiplied by "window", power spectrum P = |FFT|^2 (bins k = 0..frame/2). Per frame,
// the mels: log(melFilterbank x P + logFloor); then the tonal features, from the strongest bin p
// between the bins nearest tonalBand's ends (the first of equals), with own = the sum of P over
// the bins within tonalHalfWidth of p (those that exist), e = logFloor, all in double precision:
//   purity     log((own + e) / (the sum of P over the bins nearest tonalSpan's ends and
//              between + e));
//   pitch      log2((p + d) * sampleRate / frame / 1000), where with l, c, r = log(P + e) at
//              p-1, p, p+1 and q = l - 2c + r, d = 0.5 (l - r) / q clamped to [-0.5, 0.5] if
//              q < 0, else 0;
//   harmonics  log((the same sum as own around 2p + e) / (own + e)) if 2p - tonalHalfWidth
//              lies below frame/2 + 1, else 0;
//   continuity min(|pitch - the pitch of the stream's frame before|, 1); 0 for the first frame.
// The network reads these, but with "continuityFloor" e the continuity c as log(c + e) (float).
// A window (`window` samples every `hop`) takes the frames that lie within it (with a history H,
// also the stream's frames among the H before it), computed once for the stream.
// Network: standardise; the first layer's position r takes frames r..r+context-1 side by side,
// relu(x w1 + b1); each later layer's position r takes the positions r, r+dilation, ...,
// r+(taps-1)*dilation of the layer before, side by side in that order, relu(x w + b); a window
// has as many positions of a layer as fit in it. The maximum and the mean over the window's
// positions of the last layer (of every later layer, in order, with "poolAll"), side by side
// (per group: for each pooled layer, its units' maxima, then their means); with a history H,
// after them (per group) the maxima, then the means, of the last layer's positions that start
// on the H frames before the window's first, f-H..f-1 for a window starting on frame f: those
// of the stream (from 0 on) only, and both 0 where there is none; relu(. w3 + b3);
// logits = . w4 + b4; confidences = softmax(logits) (calibrated in training).

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Result.h"

namespace platform::media {

class SoundClassifierModel {
 public:
  static constexpr std::uint32_t kFormatVersion = 6;
  // The longest history a header may ask for, in frames (the tools train 200 at the most, 2 s).
  static constexpr int kMaxHistory = 1 << 16;
  // The tonal features a model may ask for, in this order after the mel bands of a frame.
  static constexpr int kTonalFeatures = 4;
  // A model file larger than this is refused unread (the shipped one is a few hundred KB).
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  // CRC-32 of `bytes` (the reflected 0xEDB88320 polynomial, as zlib and Python compute it).
  static std::uint32_t crc32(std::string_view bytes);

  // Fails with the reason when the file is missing, not a regular file of at most kMaxFileBytes,
  // truncated, damaged (its tensors do not match their checksum) or inconsistent. A version 1 file
  // (no checksum) loads with a warning in the log.
  static foundation::Result<std::shared_ptr<const SoundClassifierModel>> load(
      const std::string& path);
  static foundation::Result<std::shared_ptr<const SoundClassifierModel>> fromBytes(
      std::string_view bytes);

  const std::vector<std::string>& labels() const { return labels_; }
  int sampleRate() const { return sampleRate_; }
  int window() const { return window_; }
  int hop() const { return hop_; }
  int frame() const { return frame_; }
  int frameHop() const { return frameHop_; }
  int mels() const { return mels_; }
  int frameCount() const { return 1 + (window_ - frame_) / frameHop_; }
  float logFloor() const { return logFloor_; }
  // Tonal features per frame (0 or kTonalFeatures) and their bands, in FFT bins.
  int tonal() const { return tonal_; }
  int featuresPerFrame() const { return mels_ + tonal_; }
  int tonalLowBin() const { return tonalBins_[0]; }
  int tonalHighBin() const { return tonalBins_[1]; }
  int tonalSpanLowBin() const { return tonalBins_[2]; }
  int tonalSpanHighBin() const { return tonalBins_[3]; }
  int tonalHalfWidth() const { return tonalHalfWidth_; }
  // The floor of the log scale on which the network reads the continuity; 0 for the plain scale.
  float continuityFloor() const { return continuityFloor_; }

  const std::vector<float>& analysisWindow() const { return tensor("window"); }
  const std::vector<float>& melFilterbank() const { return tensor("melFilterbank"); }

  // Frames before a window whose last-layer positions the network pools beside the window's
  // own; 0 for a model without a history.
  int history() const { return history_; }

  // Logits of one window's features (frameCount() x featuresPerFrame() values); `out` gets
  // labels().size(). A model with a history reads the min(before, history()) frames of the
  // stream just before `features` too (the window's history, `before` being how many frames the
  // stream has before the window). With before = 0, the history is absent, as for the first
  // window of a stream.
  void logits(const float* features, float* out, int before = 0) const;
  // Softmax of the logits, in label order.
  std::vector<double> confidences(const float* features, int before = 0) const;

  // The same network layer by layer, for windows that overlap: a layer's hidden values at a
  // position do not depend on the window the position lies in, so a stream computes each once.
  // Layer 0 is the first; a window holds layerPositions(l) positions of layer l.
  // layerHidden(0, ...) reads context() frames' features, layerHidden(l > 0, ...) the hidden
  // values of layer l-1 at consecutive positions from the same one on (layerWidth(l-1) each,
  // as many as its taps and dilation reach); `out` gets layerWidth(l). confidencesOfHidden
  // takes, per layer, its hidden values at the window's positions in order (only the pooled
  // layers are read) and, with a history, the last layer's at the `historyCount` positions of
  // the history that exist, in order (the last of them just before the window's first). The
  // result is the same as confidences() with before = historyCount to the bit.
  int context() const { return context_; }
  int layers() const { return int(layers_.size()); }
  int layerWidth(int layer) const { return layers_[std::size_t(layer)].width; }
  int layerPositions(int layer) const { return layers_[std::size_t(layer)].positions; }
  void layerHidden(int layer, const float* below, float* out) const;
  std::vector<double> confidencesOfHidden(const std::vector<const float*>& hidden,
                                          const float* history = nullptr,
                                          int historyCount = 0) const;

 private:
  SoundClassifierModel() = default;
  const std::vector<float>& tensor(const std::string& name) const { return tensors_.at(name); }
  foundation::Result<void> validate();
  void logitsOfHidden(const std::vector<const float*>& hidden, const float* history,
                      int historyCount, float* out) const;
  std::vector<double> softmax(const std::vector<float>& z) const;

  std::vector<std::string> labels_;
  int sampleRate_ = 0, window_ = 0, hop_ = 0, frame_ = 0, frameHop_ = 0, mels_ = 0, context_ = 0;
  // A hidden layer: its weights' name, taps, dilation, width, positions per window, pooled.
  struct Layer {
    std::string name;
    int taps = 1, dilation = 1, width = 0, positions = 0;
    bool pooled = false;
  };
  std::vector<Layer> layers_;
  int groups_ = 1, h3_ = 0, history_ = 0;
  float logFloor_ = 0;
  int tonal_ = 0, tonalHalfWidth_ = 0;
  float continuityFloor_ = 0;
  int tonalBins_[4] = {0, 0, 0, 0};
  std::map<std::string, std::vector<float>> tensors_;
  std::map<std::string, std::vector<std::int64_t>> shapes_;
};

}  // namespace platform::media
