/*
 * Opens a camera's stream, starts it with a callback into deliver, and passes at most one frame at
 * a time to the handler on its queue. All state sits under one guard. Each run takes a generation
 * token; stopRunning invalidates it. Frames of an earlier run are then dropped both in deliver and
 * when the queued job runs. Callbacks hold only weak references, so frames that arrive after the
 * session is destroyed are ignored.
 */
#include "platform/media/CaptureSession.h"

#include <algorithm>

namespace platform::media {

std::shared_ptr<CaptureSession> CaptureSession::make() {
  return std::make_shared<CaptureSession>();
}

// Stops the stream so that it delivers nothing more once the session is gone.
CaptureSession::~CaptureSession() { stopRunning(); }

foundation::Result<void> CaptureSession::addInput(std::shared_ptr<Camera> device) {
  if (!device) return foundation::Error{"No video device"};
  if (hasInput()) return foundation::Error{"The session has an input already"};
  // The device is opened before the lock is taken. On failure the session keeps no input and
  // passes on the source's reason.
  auto stream = device->deviceSource()->open(device->uniqueID());
  if (!stream) return foundation::Error{stream.error()};
  auto state = state_.lock();
  state->device = std::move(device);
  state->stream = std::move(stream).value();
  return {};
}

bool CaptureSession::hasInput() const { return state_.lock()->stream != nullptr; }

void CaptureSession::setFrameHandler(foundation::DispatchQueue& queue,
                                     std::function<void(const VideoFrame&)> handler) {
  auto state = state_.lock();
  state->queue = &queue;
  state->handler = std::move(handler);
}

void CaptureSession::startRunning() {
  CameraStream* stream = nullptr;
  double minInterval = 0;
  foundation::Generation::Token run;
  {
    auto state = state_.lock();
    if (state->running || !state->stream) return;
    state->running = true;
    // For example, a device at 1/60 gives max(1/60, 1/30) = 1/30, while a device at 0.1 keeps 0.1.
    minInterval = std::max(state->device->activeVideoMinFrameDuration(), 1.0 / kMaxFramesPerSecond);
    state->minInterval = minInterval;
    // A time far in the past lets the first frame of each run pass the interval check.
    state->lastDelivered = -1e9;
    run = runs_.next();
    stream = state->stream.get();
  }
  std::weak_ptr<CaptureSession> weak = weak_from_this();
  // start is called after the lock is released, because deliver takes the same lock.
  stream->start(minInterval, [weak, run](VideoFrame frame) {
    if (auto self = weak.lock()) self->deliver(std::move(frame), run);
  });
}

void CaptureSession::deliver(VideoFrame frame, const foundation::Generation::Token& run) {
  foundation::DispatchQueue* queue = nullptr;
  {
    auto state = state_.lock();
    // This drops frames from a stopped or earlier run, and frames that arrive before a handler is
    // set.
    if (!run.isCurrent() || state->queue == nullptr) return;
    // A little slack so that frames fed exactly at the limit are all taken.
    if (frame.timestamp - state->lastDelivered < state->minInterval * 0.9) return;
    // Only a frame that finds no earlier frame in flight goes on. A rejected frame leaves
    // lastDelivered unchanged, so the next frame is judged against the last one delivered.
    if (inFlight_.exchange(true)) return;
    state->lastDelivered = frame.timestamp;
    queue = state->queue;
  }
  std::weak_ptr<CaptureSession> weak = weak_from_this();
  // The delivering thread handles the frame itself when the queue is idle: no thread to wake.
  queue->asyncOrRunHere([weak, run, frame = std::move(frame)] {
    auto self = weak.lock();
    if (!self) return;
    std::function<void(const VideoFrame&)> handler;
    {
      auto state = self->state_.lock();
      // The handler is copied under the lock and called outside it, so it can call the session's
      // locking methods.
      if (state->running && run.isCurrent()) handler = state->handler;
    }
    if (handler) handler(frame);
    // This is cleared even when the run went stale, so the next run is not blocked.
    self->inFlight_.store(false);
  });
}

void CaptureSession::stopRunning() {
  CameraStream* stream = nullptr;
  {
    auto state = state_.lock();
    if (!state->running) return;
    state->running = false;
    // Invalidating before stop drops frames that are already in deliver or queued.
    runs_.invalidate();
    stream = state->stream.get();
  }
  // stop is called outside the lock, like start.
  stream->stop();
}

bool CaptureSession::isRunning() const { return state_.lock()->running; }

}  // namespace platform::media
