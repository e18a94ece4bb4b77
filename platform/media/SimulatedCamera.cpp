#include "platform/media/SimulatedCamera.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"

namespace platform::media {

class SimulatedCamera::Stream : public CameraStream {
 public:
  explicit Stream(std::shared_ptr<SimulatedCamera> camera) : camera_(std::move(camera)) {}
  ~Stream() override { stop(); }

  void start(double, std::function<void(VideoFrame)> deliver) override {
    std::lock_guard lock(camera_->mutex_);
    deliver_ = std::move(deliver);
    if (std::find(camera_->running_.begin(), camera_->running_.end(), this) ==
        camera_->running_.end()) {
      camera_->running_.push_back(this);
    }
  }
  void stop() override {
    std::lock_guard lock(camera_->mutex_);
    std::erase(camera_->running_, this);
    deliver_ = nullptr;
  }
  std::function<void(VideoFrame)> deliver_;  // guarded by the camera's mutex

 private:
  std::shared_ptr<SimulatedCamera> camera_;
};

AuthorizationStatus SimulatedCamera::authorizationStatus() {
  std::lock_guard lock(mutex_);
  return status_;
}

void SimulatedCamera::requestAccess(std::function<void(bool)> completion) {
  bool granted = false;
  {
    std::lock_guard lock(mutex_);
    ++requests_;
    granted = answer_;
  }
  std::weak_ptr<SimulatedCamera> weak = weak_from_this();
  foundation::DispatchQueue::global().async([weak, granted, completion = std::move(completion)] {
    if (auto self = weak.lock()) {
      self->setAuthorizationStatus(granted ? AuthorizationStatus::authorized
                                           : AuthorizationStatus::denied);
    }
    completion(granted);
  });
}

std::pair<std::string, std::string> SimulatedCamera::defaultDevice() {
  std::lock_guard lock(mutex_);
  if (!present_) return {};
  return {"simulated-camera", "Simulated Camera"};
}

foundation::Result<std::unique_ptr<CameraStream>> SimulatedCamera::open(const std::string&) {
  {
    std::lock_guard lock(mutex_);
    if (!present_ || !openable_ || status_ != AuthorizationStatus::authorized) {
      return foundation::Error{"Cannot open the simulated camera"};
    }
    ++opened_;
  }
  return std::unique_ptr<CameraStream>(std::make_unique<Stream>(shared_from_this()));
}

void SimulatedCamera::setAuthorizationStatus(AuthorizationStatus status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

void SimulatedCamera::setAccessAnswer(bool granted) {
  std::lock_guard lock(mutex_);
  answer_ = granted;
}

void SimulatedCamera::setPresent(bool present) {
  std::lock_guard lock(mutex_);
  present_ = present;
}

void SimulatedCamera::setOpenable(bool openable) {
  std::lock_guard lock(mutex_);
  openable_ = openable;
}

void SimulatedCamera::feed(VideoFrame frame) {
  if (frame.timestamp == 0) frame.timestamp = foundation::Clock::monotonic();
  std::vector<std::function<void(VideoFrame)>> targets;
  {
    std::lock_guard lock(mutex_);
    for (auto* stream : running_) {
      if (stream->deliver_) targets.push_back(stream->deliver_);
    }
  }
  for (auto& deliver : targets) deliver(frame);
}

VideoFrame SimulatedCamera::uniformFrame(int width, int height, std::uint8_t red,
                                         std::uint8_t green, std::uint8_t blue,
                                         std::uint8_t alpha) {
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(width) *
                                                           static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < bytes->size(); i += 4) {
    (*bytes)[i] = red;
    (*bytes)[i + 1] = green;
    (*bytes)[i + 2] = blue;
    (*bytes)[i + 3] = alpha;
  }
  return VideoFrame{width, height, std::move(bytes), 0};
}

int SimulatedCamera::opened() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

int SimulatedCamera::running() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(running_.size());
}

int SimulatedCamera::accessRequests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

}  // namespace platform::media
