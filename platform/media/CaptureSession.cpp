#include "platform/media/CaptureSession.h"

#include <algorithm>

namespace platform::media {

std::shared_ptr<CaptureSession> CaptureSession::make() {
  return std::make_shared<CaptureSession>();
}

CaptureSession::~CaptureSession() { stopRunning(); }

bool CaptureSession::addInput(std::shared_ptr<Camera> device, std::string& error) {
  if (!device) {
    error = "No video device";
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    if (stream_) {
      error = "The session has an input already";
      return false;
    }
  }
  auto stream = device->deviceSource()->open(device->uniqueID(), error);
  if (!stream) return false;
  std::lock_guard lock(mutex_);
  device_ = std::move(device);
  stream_ = std::move(stream);
  return true;
}

bool CaptureSession::hasInput() const {
  std::lock_guard lock(mutex_);
  return stream_ != nullptr;
}

void CaptureSession::setFrameHandler(foundation::DispatchQueue& queue,
                                     std::function<void(const VideoFrame&)> handler) {
  std::lock_guard lock(mutex_);
  queue_ = &queue;
  handler_ = std::move(handler);
}

void CaptureSession::startRunning() {
  CameraStream* stream = nullptr;
  double minInterval = 0;
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(mutex_);
    if (running_ || !stream_) return;
    running_ = true;
    minInterval = std::max(device_->activeVideoMinFrameDuration(), 1.0 / kMaxFramesPerSecond);
    minInterval_ = minInterval;
    lastDelivered_ = -1e9;
    generation = ++generation_;
    stream = stream_.get();
  }
  std::weak_ptr<CaptureSession> weak = weak_from_this();
  stream->start(minInterval, [weak, generation](VideoFrame frame) {
    if (auto self = weak.lock()) self->deliver(std::move(frame), generation);
  });
}

void CaptureSession::deliver(VideoFrame frame, std::uint64_t generation) {
  foundation::DispatchQueue* queue = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (generation != generation_.load() || queue_ == nullptr) return;
    // A little slack so that frames fed exactly at the limit are all taken.
    if (frame.timestamp - lastDelivered_ < minInterval_ * 0.9) return;
    if (inFlight_.exchange(true)) return;
    lastDelivered_ = frame.timestamp;
    queue = queue_;
  }
  std::weak_ptr<CaptureSession> weak = weak_from_this();
  queue->async([weak, generation, frame = std::move(frame)] {
    auto self = weak.lock();
    if (!self) return;
    std::function<void(const VideoFrame&)> handler;
    {
      std::lock_guard lock(self->mutex_);
      if (self->running_ && generation == self->generation_.load()) handler = self->handler_;
    }
    if (handler) handler(frame);
    self->inFlight_.store(false);
  });
}

void CaptureSession::stopRunning() {
  CameraStream* stream = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (!running_) return;
    running_ = false;
    ++generation_;
    stream = stream_.get();
  }
  stream->stop();
}

bool CaptureSession::isRunning() const {
  std::lock_guard lock(mutex_);
  return running_;
}

}  // namespace platform::media
