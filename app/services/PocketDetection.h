#pragma once
// Reports when the device leaves a pocket: the camera's picture turns bright. Each frame's
// average brightness (0 black to 255 opaque white) is compared with a threshold from
// "sensitivity"; above it, while `activateMotitoring` is set, the detector stops itself and
// calls `outOfPocket`, once.
//
// Threads: the camera's set-up, start and stop run in order on one serial queue, so a stop that
// comes during the set-up still stops the camera, and the camera is started only if monitoring
// is still wanted. Frames and the 0.1 s re-check run on one serial frame queue, so the check
// never runs twice at once. The flags are atomic, the rest guarded.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Generation.h"
#include "platform/foundation/Guarded.h"
#include "platform/media/Camera.h"
#include "platform/media/CaptureSession.h"

namespace sentrova {

class PocketDetection {
 public:
  static constexpr double kRecheckInterval = 0.1;

  static PocketDetection& shared();
  virtual ~PocketDetection() = default;

  void setOutOfPocket(std::function<void()> outOfPocket);
  std::function<void()> outOfPocket() const;
  // Told, with what is missing, when the camera cannot be used after startMonitoring.
  void setUnavailable(std::function<void(const std::string& missing)> unavailable);

  std::optional<double> currentAverageBrightness() const;
  // Stores the value and runs the threshold check.
  virtual void setCurrentAverageBrightness(std::optional<double> value);
  std::atomic<bool> activateMotitoring{false};
  std::atomic<bool> isMonitoring{false};
  std::shared_ptr<platform::media::Camera> inputDevice() const;
  std::shared_ptr<platform::media::CaptureSession> captureSession() const;

  virtual void startMonitoring();
  virtual void stopMonitoring();
  // The re-check tick: repeats the last check while the camera runs.
  virtual void updateAverageBrightness();

  // The average brightness of a frame's picture (RGBA weighted by alpha, or the RGB of a YUYV
  // picture); absent when the frame has no picture or fewer bytes than its size says.
  static std::optional<double> averageBrightness(const platform::media::VideoFrame& frame);
  // The threshold for a sensitivity from 0 to 1 (readSensitivity).
  static double threshold(float sensitivity);

  // The queues (tests and benchmarks look at them).
  platform::foundation::DispatchQueue& sessionQueue() { return *sessionQueue_; }
  platform::foundation::DispatchQueue& frameQueue() { return *frameQueue_; }

 protected:
  PocketDetection();

 private:
  using Generation = platform::foundation::Generation;
  void setUpCaptureSession(Generation::Token generation);
  void scheduleRecheck(Generation::Token timerGeneration);
  void handleFrame(const platform::media::VideoFrame& frame);
  void reportUnavailable(Generation::Token generation, const std::string& missing);

  std::shared_ptr<platform::foundation::DispatchQueue> sessionQueue_;
  std::shared_ptr<platform::foundation::DispatchQueue> frameQueue_;
  struct State {
    std::function<void()> outOfPocket;
    std::function<void(const std::string&)> unavailable;
    std::optional<double> currentAverageBrightness;
    std::shared_ptr<platform::media::Camera> inputDevice;
    std::shared_ptr<platform::media::CaptureSession> captureSession;
  };
  platform::foundation::Guarded<State> state_;
  Generation generation_;       // one per start and stop
  Generation timerGeneration_;  // the re-check "timer"; a new generation invalidates
};

}  // namespace sentrova
