#include "platform/media/Camera.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Runtime.h"
#include "platform/media/SimulatedCamera.h"
#include "platform/media/V4l2Camera.h"

namespace platform::media {

namespace {
std::mutex sourceMutex;
std::shared_ptr<CameraSource>& sourceSlot() {
  static auto* slot = new std::shared_ptr<CameraSource>();
  return *slot;
}
}  // namespace

std::shared_ptr<CameraSource> Camera::source() {
  std::lock_guard lock(sourceMutex);
  auto& slot = sourceSlot();
  if (!slot && foundation::Runtime::kind() == foundation::RuntimeKind::simulated) {
    slot = std::make_shared<SimulatedCamera>();
  }
  if (!slot) slot = std::make_shared<V4l2Camera>();
  return slot;
}

void Camera::use(std::shared_ptr<CameraSource> source) {
  std::lock_guard lock(sourceMutex);
  sourceSlot() = std::move(source);
}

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
