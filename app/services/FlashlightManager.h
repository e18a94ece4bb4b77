#pragma once
// The camera torch and the torch state that the alarm engine resets at every stop. Nothing in
// the application switches the torch on.

#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Guarded.h"

namespace sentrova {

class FlashlightManager {
 public:
  enum class FlashMode { standard, sos, disco };

  static FlashlightManager& shared();
  FlashlightManager() = default;

  // Switches the torch of the default video capture device; logs "Torch is not available"
  // without one.
  void setTorch(bool on);

  // The camera permission: asked for when not yet determined (the answer comes on the thread
  // the platform answers on), else `completion` runs at once with whether it is granted.
  void checkCameraPermission(std::function<void(bool)> completion);

  // The state; read and written from whichever thread stops the alarm.
  bool isFlashing() const;
  void setIsFlashing(bool flashing);
  std::optional<FlashMode> currentMode() const;
  void setCurrentMode(std::optional<FlashMode> mode);
  std::shared_ptr<platform::foundation::WorkItem> flashWorkItem() const;
  void setFlashWorkItem(std::shared_ptr<platform::foundation::WorkItem> item);

 private:
  struct State {
    bool isFlashing = false;
    std::optional<FlashMode> currentMode;
    std::shared_ptr<platform::foundation::WorkItem> flashWorkItem;
  };
  platform::foundation::Guarded<State> state_;
};

}  // namespace sentrova
