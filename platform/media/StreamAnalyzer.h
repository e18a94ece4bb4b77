#pragma once
// Sound classification of a live stream. The analyzer takes buffers of its format (any sample
// rate and channel count), mixes them to one channel, resamples to each request's model rate,
// computes the features of each of its frames once, and runs the model on every complete window
// (the model's window and hop) with the frames that lie within it (and, for a model with a
// history, the stream's frames of the history before it). Results go to the request's
// observer synchronously, on the thread that called analyze(), with the classifications ordered by
// confidence, highest first.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/AudioPCMBuffer.h"
#include "platform/media/LogMelExtractor.h"
#include "platform/media/Resampler.h"
#include "platform/media/SoundClassifierModel.h"

namespace platform::media {

struct Classification {
  std::string identifier;
  double confidence = 0;
};

// Base of every result an observer can receive.
class AnalysisResult {
 public:
  virtual ~AnalysisResult() = default;
};

class ClassificationResult : public AnalysisResult {
 public:
  std::vector<Classification> classifications;  // highest confidence first
  double timeRangeStart = 0;                    // seconds of audio analysed before the window
  double timeRangeDuration = 0;
};

class ResultsObserving {
 public:
  virtual ~ResultsObserving() = default;
  virtual void requestDidProduce(const AnalysisResult& result) = 0;
  virtual void requestDidFail(const std::string& /*error*/) {}
  virtual void requestDidComplete() {}
};

// Classifying with one model; there must be one.
class ClassifySoundRequest {
 public:
  explicit ClassifySoundRequest(std::shared_ptr<const SoundClassifierModel> model);
  const std::shared_ptr<const SoundClassifierModel>& model() const { return model_; }

 private:
  std::shared_ptr<const SoundClassifierModel> model_;
};

class StreamAnalyzer {
 public:
  // The format must have a sample rate and channels (AudioFormat::isValid()).
  explicit StreamAnalyzer(AudioFormat format);
  ~StreamAnalyzer();
  StreamAnalyzer(const StreamAnalyzer&) = delete;
  StreamAnalyzer& operator=(const StreamAnalyzer&) = delete;

  const AudioFormat& format() const { return format_; }

  // The request must not be null. The observer is held weakly: once it is gone its request
  // produces nothing.
  void add(std::shared_ptr<ClassifySoundRequest> request, std::weak_ptr<ResultsObserving> observer);
  void removeAllRequests();

  // Analyses `buffer`, whose first frame is at `framePosition` of the stream. A buffer of another
  // format is not analysed: every observer is told of the failure.
  void analyze(const AudioPCMBuffer& buffer, std::int64_t framePosition);
  // Tells every observer that the stream ended.
  void completeAnalysis();

 private:
  struct Entry;
  AudioFormat format_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<float> mono_;
};

}  // namespace platform::media
