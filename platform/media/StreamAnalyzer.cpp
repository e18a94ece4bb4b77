#include "platform/media/StreamAnalyzer.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/foundation/Check.h"
#include "platform/media/Silence.h"

namespace platform::media {

namespace {

// The first frame that the window starting on frame `first` reads: its history's first, or its
// own without a history.
std::int64_t historyFrom(const SoundClassifierModel& model, std::int64_t first) {
  return std::max<std::int64_t>(0, first - model.history());
}

}  // namespace

ClassifySoundRequest::ClassifySoundRequest(std::shared_ptr<const SoundClassifierModel> model)
    : model_(std::move(model)) {
  SENTROVA_CHECK(model_, "ClassifySoundRequest: no classification model");
}

struct StreamAnalyzer::Entry {
  Entry(std::shared_ptr<ClassifySoundRequest> r, std::weak_ptr<ResultsObserving> o, double rate)
      : request(std::move(r)),
        observer(std::move(o)),
        resampler(rate, request->model()->sampleRate()),
        extractor(request->model()) {}

  std::shared_ptr<ClassifySoundRequest> request;
  std::weak_ptr<ResultsObserving> observer;
  Resampler resampler;
  LogMelExtractor extractor;
  std::vector<float> samples;  // resampled audio not yet dropped
  std::int64_t dropped = 0;    // samples dropped before samples[0]
  std::int64_t nextStart = 0;  // start of the next window, in model samples
  // Features of the stream's frames [firstFrame, nextFrame), kept for the windows that still
  // need them: a window computes only the frames the last one did not have.
  std::vector<float> frames;
  std::int64_t firstFrame = 0;
  std::int64_t nextFrame = 0;
  // A quiet or muted input gives runs of all-zero frames. A frame's features depend on its own
  // samples and on the pitch of the frame before, so every zero frame after a zero frame has
  // the same features: made once, then copied.
  bool lastFrameSilent = false;
  std::vector<float> silentFeatures;  // empty until made
  // The last window's features (from its history's first frame on, with a history) and what the
  // model made of them; the same features (to the bit, and as many) give the same confidences
  // without running the model again.
  std::vector<float> lastWindow;
  std::vector<double> lastConfidence;
  // Each layer's hidden values at the positions [first, ...) (a position is the frame it starts
  // on): windows overlap, so each position is computed once for all the windows it lies in.
  struct Rows {
    std::vector<float> values;
    std::int64_t first = 0;
  };
  std::vector<Rows> layers;

  // Every layer's hidden values at the positions of the window that starts on frame `first`, in
  // order, kept from position `from` (<= first) on: those kept, and the others made from the
  // layer below; positions before `from` are let go, and rows that do not reach `from` are made
  // again from it.
  const std::vector<const float*>& hiddenOf(const SoundClassifierModel& model, std::int64_t first,
                                            std::int64_t from) {
    layers.resize(std::size_t(model.layers()));
    window.clear();
    const std::size_t frameWidth = std::size_t(model.featuresPerFrame());
    for (int l = 0; l < model.layers(); ++l) {
      Rows& rows = layers[std::size_t(l)];
      const std::size_t width = std::size_t(model.layerWidth(l));
      std::int64_t have = std::int64_t(rows.values.size() / width);
      if (from < rows.first || from >= rows.first + have) {
        rows.values.clear();
        rows.first = from;
        have = 0;
      } else if (from > rows.first) {
        rows.values.erase(
            rows.values.begin(),
            rows.values.begin() + std::ptrdiff_t(std::size_t(from - rows.first) * width));
        have -= from - rows.first;
        rows.first = from;
      }
      for (std::int64_t p = from + have; p < first + model.layerPositions(l); ++p) {
        rows.values.resize(rows.values.size() + width);
        const float* below = l == 0
                                 ? &frames[std::size_t(p - firstFrame) * frameWidth]
                                 : layers[std::size_t(l) - 1].values.data() +
                                       std::size_t(p - from) * std::size_t(model.layerWidth(l - 1));
        model.layerHidden(l, below, &rows.values[rows.values.size() - width]);
      }
      window.push_back(rows.values.data() + std::size_t(first - from) * width);
    }
    return window;
  }
  std::vector<const float*> window;  // what hiddenOf returns
};

StreamAnalyzer::StreamAnalyzer(AudioFormat format) : format_(format) {
  SENTROVA_CHECK(format.isValid(), "StreamAnalyzer: audio format without rate or channels");
}

StreamAnalyzer::~StreamAnalyzer() = default;

void StreamAnalyzer::add(std::shared_ptr<ClassifySoundRequest> request,
                         std::weak_ptr<ResultsObserving> observer) {
  SENTROVA_CHECK(request, "StreamAnalyzer: no request");
  entries_.push_back(
      std::make_unique<Entry>(std::move(request), std::move(observer), format_.sampleRate));
}

void StreamAnalyzer::removeAllRequests() { entries_.clear(); }

void StreamAnalyzer::analyze(const AudioPCMBuffer& buffer, std::int64_t /*framePosition*/) {
  if (!(buffer.format() == format_)) {
    for (auto& e : entries_) {
      if (auto o = e->observer.lock()) o->requestDidFail("buffer format does not match the stream");
    }
    return;
  }
  const std::uint32_t frames = buffer.frameLength();
  mono_.assign(frames, 0.0f);
  for (std::uint32_t c = 0; c < format_.channelCount; ++c) {
    const float* data = buffer.channelData(c);
    for (std::uint32_t i = 0; i < frames; ++i) mono_[i] += data[i];
  }
  if (format_.channelCount > 1) {
    const float scale = 1.0f / float(format_.channelCount);
    for (float& v : mono_) v *= scale;
  }
  for (auto& entry : entries_) {
    Entry& e = *entry;
    const auto& model = *e.request->model();
    e.resampler.process(mono_.data(), mono_.size(), e.samples);
    const std::int64_t window = model.window();
    const std::int64_t hop = model.hop();
    const std::int64_t frameHop = model.frameHop();
    const std::size_t width = std::size_t(model.featuresPerFrame());
    const std::int64_t available = e.dropped + std::int64_t(e.samples.size());
    while (e.nextFrame * frameHop + model.frame() <= available) {
      e.frames.resize(e.frames.size() + width);
      const float* samples = &e.samples[std::size_t(e.nextFrame * frameHop - e.dropped)];
      float* features = &e.frames[e.frames.size() - width];
      const bool silent = allZero(samples, std::size_t(model.frame()));
      if (silent && e.lastFrameSilent && !e.silentFeatures.empty()) {
        std::copy(e.silentFeatures.begin(), e.silentFeatures.end(), features);
      } else {
        e.extractor.computeFrame(samples, features);
        if (silent && e.lastFrameSilent) e.silentFeatures.assign(features, features + width);
      }
      e.lastFrameSilent = silent;
      ++e.nextFrame;
    }
    while (e.nextStart + window <= available) {
      // Windows start on frames (the model's hop is a multiple of its frame hop).
      const std::int64_t first = e.nextStart / frameHop;
      const std::int64_t from = historyFrom(model, first);
      const float* features = &e.frames[std::size_t(from - e.firstFrame) * width];
      const std::size_t count = std::size_t(first - from + model.frameCount()) * width;
      if (e.lastWindow.size() != count ||
          std::memcmp(features, e.lastWindow.data(), count * sizeof(float)) != 0) {
        const auto& hidden = e.hiddenOf(model, first, from);
        // The last layer's history lies just before the window's positions.
        e.lastConfidence =
            model.confidencesOfHidden(hidden, e.layers.back().values.data(), int(first - from));
        e.lastWindow.assign(features, features + count);
      }
      const std::vector<double>& confidence = e.lastConfidence;
      // Most confident first; equal ones in the model's order of labels.
      std::vector<std::size_t> ranked(confidence.size());
      std::iota(ranked.begin(), ranked.end(), std::size_t{0});
      std::sort(ranked.begin(), ranked.end(), [&](std::size_t a, std::size_t b) {
        return confidence[a] > confidence[b] || (confidence[a] == confidence[b] && a < b);
      });
      ClassificationResult result;
      for (std::size_t i : ranked)
        result.classifications.push_back({model.labels()[i], confidence[i]});
      result.timeRangeStart = double(e.nextStart) / model.sampleRate();
      result.timeRangeDuration = double(window) / model.sampleRate();
      e.nextStart += hop;
      if (auto o = e.observer.lock()) o->requestDidProduce(result);
    }
    // Keep only the frames the next window needs (its history's too) and the samples of the
    // frames not yet made.
    const std::int64_t keepFrom = std::min(historyFrom(model, e.nextStart / frameHop), e.nextFrame);
    if (keepFrom > e.firstFrame) {
      e.frames.erase(
          e.frames.begin(),
          e.frames.begin() + std::ptrdiff_t(std::size_t(keepFrom - e.firstFrame) * width));
      e.firstFrame = keepFrom;
    }
    std::int64_t drop =
        std::min<std::int64_t>(e.nextFrame * frameHop - e.dropped, std::int64_t(e.samples.size()));
    if (drop > 0) {
      e.samples.erase(e.samples.begin(), e.samples.begin() + std::ptrdiff_t(drop));
      e.dropped += drop;
    }
  }
}

void StreamAnalyzer::completeAnalysis() {
  for (auto& e : entries_) {
    if (auto o = e->observer.lock()) o->requestDidComplete();
  }
}

}  // namespace platform::media
