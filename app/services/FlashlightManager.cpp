/*
 * Wraps the default torch device and the camera permission check, and keeps the flashing state
 * behind a guard. Each accessor reads or writes that state under its own lock, so a read followed
 * by a write from separate calls is not one locked step.
 */
#include "services/FlashlightManager.h"

#include <string>

#include "platform/device/Torch.h"
#include "platform/foundation/Log.h"
#include "platform/media/Camera.h"

namespace sentrova {

using platform::foundation::log;

FlashlightManager& FlashlightManager::shared() {
  static auto* instance = new FlashlightManager();
  return *instance;
}

void FlashlightManager::setTorch(bool on) {
  auto torch = platform::device::Torch::defaultTorch();
  if (!torch) {
    log("Torch is not available");
    return;
  }
  // Unlock runs only after a successful lock, and both early returns leave the device as it was.
  if (auto locked = torch->lockForConfiguration(); !locked) {
    log("Torch could not be used: " + locked.error());
    return;
  }
  torch->setTorchMode(on);
  torch->unlockForConfiguration();
}

void FlashlightManager::checkCameraPermission(std::function<void(bool)> completion) {
  using platform::media::AuthorizationStatus;
  using platform::media::Camera;
  // Wrapping the completion allows an empty std::function to be passed in, since every branch
  // calls answer, which skips it.
  auto answer = [completion = std::move(completion)](bool granted) {
    if (completion) completion(granted);
  };
  switch (Camera::authorizationStatus()) {
    case AuthorizationStatus::notDetermined:
      Camera::requestAccess(std::move(answer));
      return;
    case AuthorizationStatus::authorized:
      answer(true);
      return;
    case AuthorizationStatus::denied:
    case AuthorizationStatus::restricted:
      // Denied, restricted and any status outside the cases handled above all answer false.
      break;
  }
  answer(false);
}

bool FlashlightManager::isFlashing() const { return state_.lock()->isFlashing; }

void FlashlightManager::setIsFlashing(bool flashing) { state_.lock()->isFlashing = flashing; }

std::optional<FlashlightManager::FlashMode> FlashlightManager::currentMode() const {
  return state_.lock()->currentMode;
}

void FlashlightManager::setCurrentMode(std::optional<FlashMode> mode) {
  state_.lock()->currentMode = mode;
}

std::shared_ptr<platform::foundation::WorkItem> FlashlightManager::flashWorkItem() const {
  return state_.lock()->flashWorkItem;
}

void FlashlightManager::setFlashWorkItem(std::shared_ptr<platform::foundation::WorkItem> item) {
  state_.lock()->flashWorkItem = std::move(item);
}

}  // namespace sentrova
