#pragma once
// The ear of find-my-phone: while listening, the microphone's audio goes, buffer by buffer on a
// serial analysis queue, into the sound classifier and into a loudness meter; a recognised clap
// or whistle is reported through `detected` on that queue.
//
// A clap is reported when the model is certain of it, and again for a loudness spike in a buffer
// captured less than 0.5 s after that; a whistle when the model is more than 0.8 sure. Every
// start and stop begins a new listening generation: work that belongs to an earlier one
// (buffers still queued, or the rest of a buffer whose report made the caller stop) reports
// nothing, so a caller that stops on the first report gets exactly one.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "models/FindViewModel.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Generation.h"
#include "platform/foundation/Guarded.h"
#include "platform/media/AudioPCMBuffer.h"
#include "platform/media/MicrophoneEngine.h"
#include "platform/media/StreamAnalyzer.h"
#include "services/Defaults.h"
#include "services/MySoundClassifier24.h"
#include "services/SoundResultsObserver.h"

namespace sentrova {

class SoundRecognizer : public std::enable_shared_from_this<SoundRecognizer> {
 public:
  static constexpr std::uint32_t kBufferFrames = 1024;
  static constexpr double kClapConfirmationWindow = 0.5;  // seconds
  static constexpr float kDefaultFindSensitivity = 0.4f;

  static SoundRecognizer& shared();

  // A recognizer on `engine` (default: the platform's microphone) with the model at `modelURL`
  // (default: the one in the resources). A model that does not load leaves the loudness meter.
  static std::shared_ptr<SoundRecognizer> create(
      std::shared_ptr<platform::media::MicrophoneEngine> engine = nullptr,
      std::optional<std::filesystem::path> modelURL = std::nullopt);

  virtual ~SoundRecognizer() = default;
  SoundRecognizer(const SoundRecognizer&) = delete;
  SoundRecognizer& operator=(const SoundRecognizer&) = delete;

  // Called with clap or whistle on the analysis queue. Assign it while not listening.
  std::function<void(FindViewModel::FindByType)> detected;

  void requestMicrophonePermission(std::function<void(bool)> completion);

  // Main thread. Asks for the microphone if needed and starts listening; no-op while listening.
  // `answered`, when given, runs on the main thread once the permission answer is in and the
  // start was tried, with whether the recognizer listens now (at once while it already listens).
  virtual void startListening(std::function<void(bool listening)> answered = {});
  // One buffer, on the analysis queue.
  virtual void analyze(std::shared_ptr<const platform::media::AudioPCMBuffer> buffer,
                       platform::media::AudioTime time);
  // A loudness spike in a buffer captured at `time` (seconds of the monotonic clock).
  virtual void confirmClap(double time);
  // Any thread; safe when not listening.
  virtual void stopListening();

  bool isListening() const;
  std::optional<double> lastDetectedByModel() const;
  const std::shared_ptr<SoundResultsObserver>& resultsObserver() const { return resultsObserver_; }
  platform::foundation::DispatchQueue& analysisQueue() const { return *analysisQueue_; }
  // The loudness (dB) above which a buffer counts as a spike, from "findSensitivity".
  float loudnessThreshold() const;

 protected:
  SoundRecognizer(std::shared_ptr<platform::media::MicrophoneEngine> engine,
                  std::optional<std::filesystem::path> modelURL);

 private:
  void setup();
  void beginListening();
  void modelDetected(FindViewModel::FindByType type);
  // Calls `detected` unless the listening generation of the running work has ended.
  bool report(FindViewModel::FindByType type);
  bool workIsCurrent() const;

  std::shared_ptr<platform::media::MicrophoneEngine> audioEngine_;
  std::shared_ptr<platform::foundation::DispatchQueue> analysisQueue_;
  std::shared_ptr<MySoundClassifier24> soundClassifier_;  // absent when the model did not load
  std::string classifierError_;
  std::shared_ptr<SoundResultsObserver> resultsObserver_;
  Defaults defaults_;

  struct Listening {
    std::shared_ptr<platform::media::StreamAnalyzer> streamAnalyzer;
    bool listening = false;
  };
  // Held also around every use of the engine (start, stop, tap), so starts and stops never
  // overlap.
  platform::foundation::Guarded<Listening> listening_;
  platform::foundation::Generation generation_;
  std::atomic<double> lastDetectedByModel_;
};

}  // namespace sentrova
