#include "platform/media/Camera.h"

#include "platform/foundation/BackendSlot.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"

namespace platform::media {

namespace {

// No camera: nothing to be refused, no device to open.
class NoCamera : public CameraSource {
 public:
  AuthorizationStatus authorizationStatus() override { return AuthorizationStatus::authorized; }
  void requestAccess(std::function<void(bool)> completion) override {
    foundation::DispatchQueue::global().async(
        [completion = std::move(completion)] { completion(true); });
  }
  std::pair<std::string, std::string> defaultDevice() override { return {}; }
  bool hasTorch(const std::string&) override { return false; }
  std::unique_ptr<CameraStream> open(const std::string&, std::string& error) override {
    error = "There is no camera";
    return nullptr;
  }
};

foundation::BackendSlot<CameraSource>& slot() {
  static auto* slot = new foundation::BackendSlot<CameraSource>(
      "Camera", [] { return std::make_shared<NoCamera>(); });
  return *slot;
}

}  // namespace

std::shared_ptr<CameraSource> Camera::source() { return slot().get(); }

void Camera::use(std::shared_ptr<CameraSource> source) { slot().install(std::move(source)); }

AuthorizationStatus Camera::authorizationStatus() { return source()->authorizationStatus(); }

void Camera::requestAccess(std::function<void(bool)> completion) {
  source()->requestAccess(std::move(completion));
}

std::shared_ptr<Camera> Camera::defaultDevice() {
  auto src = source();
  auto [id, name] = src->defaultDevice();
  if (id.empty()) return nullptr;
  return std::make_shared<Camera>(std::move(src), std::move(id), std::move(name));
}

bool Camera::hasTorch() const { return source_->hasTorch(id_); }

bool Camera::lockForConfiguration(std::string& error) {
  std::lock_guard lock(mutex_);
  if (locked_) {
    error = "The device “" + name_ + "” is locked for configuration";
    return false;
  }
  locked_ = true;
  return true;
}

void Camera::unlockForConfiguration() {
  std::lock_guard lock(mutex_);
  locked_ = false;
}

void Camera::setActiveVideoMinFrameDuration(double seconds) {
  std::lock_guard lock(mutex_);
  if (!locked_) {
    foundation::log("Camera configured without its lock: the change is ignored");
    return;
  }
  minFrameDuration_ = seconds > 0 ? seconds : 0;
}

double Camera::activeVideoMinFrameDuration() const {
  std::lock_guard lock(mutex_);
  return minFrameDuration_;
}

}  // namespace platform::media
