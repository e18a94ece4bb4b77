/*
 * Sets the screen brightness, either directly or posted to the main queue.
 */
#include "services/BrightnessManager.h"

#include "platform/device/Brightness.h"
#include "platform/foundation/Dispatch.h"

namespace sentrova {

void BrightnessManager::setBrightness(double value) {
  platform::device::Brightness::shared().set(value);
}

void BrightnessManager::setBrightnessAsync(double value) {
  // The value is captured by copy and applied later on the main queue, so this may be called from
  // any thread.
  platform::foundation::DispatchQueue::main().async([value] { setBrightness(value); });
}

}  // namespace sentrova
