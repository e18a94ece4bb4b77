/*
 * Sends the static camera calls to the installed CameraSource, with NoCamera as the fallback. A
 * Camera holds its configuration under a guard. defaultDevice wraps the source's identifier and
 * name into a Camera that keeps that same source. Changes to the minimum frame duration take
 * effect only between lockForConfiguration and unlockForConfiguration; otherwise they are logged
 * and dropped.
 */
#include "platform/media/Camera.h"

#include "platform/foundation/BackendSlot.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"

namespace platform::media {

namespace {

// No camera: nothing to be refused, no device to open.
class NoCamera : public CameraSource {
 public:
  // With no device there is nothing to refuse, so access counts as authorized.
  AuthorizationStatus authorizationStatus() override { return AuthorizationStatus::authorized; }
  void requestAccess(std::function<void(bool)> completion) override {
    // The answer is given on the global queue, as the CameraSource contract asks, never inside the
    // caller.
    foundation::DispatchQueue::global().async(
        [completion = std::move(completion)] { completion(true); });
  }
  std::pair<std::string, std::string> defaultDevice() override { return {}; }
  bool hasTorch(const std::string&) override { return false; }
  foundation::Result<std::unique_ptr<CameraStream>> open(const std::string&) override {
    return foundation::Error{"There is no camera"};
  }
};

foundation::BackendSlot<CameraSource>& slot() {
  // The slot is allocated once, on the first call, and never deleted. The lambda makes the
  // NoCamera fallback.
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
  // An empty identifier is the source's way of saying there is no device.
  if (id.empty()) return nullptr;
  // The Camera keeps the source it came from, so a later use() does not change where this device
  // opens.
  return std::make_shared<Camera>(std::move(src), std::move(id), std::move(name));
}

bool Camera::hasTorch() const { return source_->hasTorch(id_); }

foundation::Result<void> Camera::lockForConfiguration() {
  auto configuration = configuration_.lock();
  // The lock records no holder. A second lock before unlocking fails, even from the same caller.
  if (configuration->locked) {
    return foundation::Error{"The device “" + name_ + "” is locked for configuration"};
  }
  configuration->locked = true;
  return {};
}

void Camera::unlockForConfiguration() { configuration_.lock()->locked = false; }

void Camera::setActiveVideoMinFrameDuration(double seconds) {
  {
    auto configuration = configuration_.lock();
    if (configuration->locked) {
      // A zero or negative duration is stored as 0. CaptureSession then raises it to 1/30 when it
      // starts.
      configuration->minFrameDuration = seconds > 0 ? seconds : 0;
      return;
    }
  }
  // The log is written after the guard is released.
  foundation::log("Camera configured without its lock: the change is ignored");
}

double Camera::activeVideoMinFrameDuration() const {
  return configuration_.lock()->minFrameDuration;
}

}  // namespace platform::media
