#include "platform/media/StreamAnalyzer.h"

#include <algorithm>

#include "platform/foundation/Check.h"

namespace platform::media {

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
  std::vector<float> features;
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
    while (e.nextStart + window <= e.dropped + std::int64_t(e.samples.size())) {
      e.features.resize(std::size_t(model.frameCount()) * model.mels());
      e.extractor.compute(&e.samples[std::size_t(e.nextStart - e.dropped)], e.features.data());
      std::vector<double> confidence = model.confidences(e.features.data());
      ClassificationResult result;
      for (std::size_t i = 0; i < confidence.size(); ++i) {
        result.classifications.push_back({model.labels()[i], confidence[i]});
      }
      std::stable_sort(result.classifications.begin(), result.classifications.end(),
                       [](const Classification& a, const Classification& b) {
                         return a.confidence > b.confidence;
                       });
      result.timeRangeStart = double(e.nextStart) / model.sampleRate();
      result.timeRangeDuration = double(window) / model.sampleRate();
      e.nextStart += hop;
      if (auto o = e.observer.lock()) o->requestDidProduce(result);
    }
    // Keep only what the next window needs.
    std::int64_t drop =
        std::min<std::int64_t>(e.nextStart - e.dropped, std::int64_t(e.samples.size()));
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
