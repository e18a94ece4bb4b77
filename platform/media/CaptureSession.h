#pragma once
// A capture session: one camera input and one receiver of its frames, called on a given queue.
// Frames come at most as often as the device's minimum frame duration allows (and never more
// than 30 a second); a frame that arrives while the receiver still handles the previous one is
// dropped, so a slow receiver never builds a backlog. After stopRunning returns, no further
// frame reaches the receiver.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Generation.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/Result.h"
#include "platform/media/Camera.h"

namespace platform::media {

class CaptureSession : public std::enable_shared_from_this<CaptureSession> {
 public:
  static constexpr double kMaxFramesPerSecond = 30;

  static std::shared_ptr<CaptureSession> make();
  CaptureSession() = default;
  ~CaptureSession();
  CaptureSession(const CaptureSession&) = delete;
  CaptureSession& operator=(const CaptureSession&) = delete;

  // Makes the device's input: opens it for capture. Fails when the device cannot be opened or
  // the session has an input already.
  foundation::Result<void> addInput(std::shared_ptr<Camera> device);
  bool hasInput() const;

  // The receiver of the frames and the queue it is called on (the queue must outlive the
  // session's running).
  void setFrameHandler(foundation::DispatchQueue& queue,
                       std::function<void(const VideoFrame&)> handler);

  void startRunning();  // needs an input; does nothing while running
  void stopRunning();
  bool isRunning() const;

 private:
  void deliver(VideoFrame frame, const foundation::Generation::Token& run);

  struct State {
    std::shared_ptr<Camera> device;
    std::unique_ptr<CameraStream> stream;
    foundation::DispatchQueue* queue = nullptr;
    std::function<void(const VideoFrame&)> handler;
    bool running = false;
    double minInterval = 1.0 / kMaxFramesPerSecond;
    double lastDelivered = -1e9;
  };
  foundation::Guarded<State> state_;
  // Frames of an earlier run are not wanted. Advanced under state_'s lock.
  foundation::Generation runs_;
  std::atomic<bool> inFlight_{false};
};

}  // namespace platform::media
