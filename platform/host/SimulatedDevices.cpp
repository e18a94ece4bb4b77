/*
 * Builds the full set of simulated backends, hands them to the platform's device slots, records
 * brightness changes, and wires the shared SimulatedDeviceHooks slots to these backends so the
 * headless script's device lines reach them. The constructor only makes the backends; install()
 * then installs them, registers the brightness observer and connects the hooks, in that order. The
 * destructor removes the observer and empties all five hook slots. The observer and the hooks
 * capture weak pointers, so by themselves they keep neither this object nor its backends alive.
 */
#include "platform/host/SimulatedDevices.h"

#include <algorithm>

#include "platform/device/Brightness.h"
#include "platform/device/HapticEngine.h"
#include "platform/device/TrackingAuthorization.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/host/SimulatedDeviceHooks.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MicrophoneEngine.h"
#include "platform/media/SimulatedMicrophone.h"
#include "platform/media/WavFile.h"

namespace platform::host {

SimulatedDevices::SimulatedDevices()
    : audio_(std::make_shared<media::SimulatedAudioOutput>()),
      battery_(std::make_shared<device::SimulatedBattery>()),
      accelerometer_(std::make_shared<device::SimulatedAccelerometer>()),
      camera_(std::make_shared<media::SimulatedCamera>()),
      microphone_(std::make_shared<media::SimulatedMicrophoneBackend>()),
      haptics_(std::make_shared<device::SimulatedHaptics>()),
      tracking_(std::make_shared<device::SimulatedTracking>()) {}

std::shared_ptr<SimulatedDevices> SimulatedDevices::install() {
  auto device = std::make_shared<SimulatedDevices>();
  device->installBackends();
  std::weak_ptr<SimulatedDevices> weak = device;
  // brightness_ is reached only through lock(), here and in brightnessChanges, so the observer and
  // a reader on another thread share it through the Guarded wrapper.
  device->brightnessObserver_ = device::Brightness::shared().addObserver([weak](double value) {
    if (auto self = weak.lock()) {
      self->brightness_.lock()->push_back({value, foundation::Clock::monotonic()});
    }
  });
  device->connectHooks();
  return device;
}

void SimulatedDevices::installBackends() {
  media::AudioOutput::use(audio_);
  media::MicrophoneEngine::use(microphone_);
  media::Camera::use(camera_);
  device::Battery::use(battery_);
  device::Accelerometer::use(accelerometer_);
  device::HapticEngine::use(haptics_);
  device::TrackingAuthorization::use(tracking_);
}

// Each hook locks its weak pointer on every call; once that backend is gone the script line has no
// effect.
void SimulatedDevices::connectHooks() {
  auto& hooks = SimulatedDeviceHooks::shared();
  std::weak_ptr<device::SimulatedBattery> battery = battery_;
  hooks.battery = [battery](device::BatteryState state) {
    if (auto b = battery.lock()) b->set(state);
  };
  std::weak_ptr<device::SimulatedAccelerometer> accelerometer = accelerometer_;
  hooks.acceleration = [accelerometer](double x, double y, double z) {
    if (auto a = accelerometer.lock()) a->feed(x, y, z);
  };
  std::weak_ptr<media::SimulatedCamera> camera = camera_;
  hooks.cameraBrightness = [camera](double brightness) {
    // A grey picture whose average brightness is the given value (0 to 255).
    const auto level = static_cast<std::uint8_t>(std::clamp(brightness, 0.0, 255.0) + 0.5);
    // The level rounds to the nearest whole value after clamping: 127.6 + 0.5 = 128.1 truncates to
    // 128, -5 becomes 0 and 300 becomes 255; the frame is 64 by 48 with that level in all three
    // channels.
    if (auto c = camera.lock())
      c->feed(media::SimulatedCamera::uniformFrame(64, 48, level, level, level));
  };
  // This hook holds no backend pointer: feedWav is called on SimulatedMicrophone itself, and a
  // file it cannot read is only logged.
  hooks.microphone = [](const std::filesystem::path& file) {
    if (auto fed = media::SimulatedMicrophone::feedWav(file.string()); !fed) {
      foundation::log("mic: cannot read " + file.string() + ": " + fed.error());
    }
  };
  // Microphone answers return from inside the first switch, so only camera answers reach the
  // camera branch below.
  hooks.permission = [camera](PermissionKind kind, PermissionAnswer answer) {
    if (kind == PermissionKind::microphone) {
      using Permission = media::AudioSession::RecordPermission;
      using media::SimulatedMicrophone;
      switch (answer) {
        case PermissionAnswer::undetermined:
          // The second argument is false only for the denied answer.
          return SimulatedMicrophone::setRecordPermission(Permission::undetermined, true);
        case PermissionAnswer::denied:
          return SimulatedMicrophone::setRecordPermission(Permission::denied, false);
        case PermissionAnswer::granted:
          return SimulatedMicrophone::setRecordPermission(Permission::granted, true);
      }
    }
    // A camera that is gone, or a kind other than camera, ends the call with no effect.
    auto c = camera.lock();
    if (!c || kind != PermissionKind::camera) return;
    switch (answer) {
      case PermissionAnswer::undetermined:
        return c->setAuthorizationStatus(media::AuthorizationStatus::notDetermined);
      case PermissionAnswer::denied:
        // Denied and granted set the access answer as well as the status; undetermined changes
        // only the status and leaves the last access answer as it was.
        c->setAccessAnswer(false);
        return c->setAuthorizationStatus(media::AuthorizationStatus::denied);
      case PermissionAnswer::granted:
        c->setAccessAnswer(true);
        return c->setAuthorizationStatus(media::AuthorizationStatus::authorized);
    }
  };
}

// With the hook slots emptied, the script's device lines find no listener once this set is gone.
SimulatedDevices::~SimulatedDevices() {
  device::Brightness::shared().removeObserver(brightnessObserver_);
  auto& hooks = SimulatedDeviceHooks::shared();
  hooks.battery = nullptr;
  hooks.acceleration = nullptr;
  hooks.cameraBrightness = nullptr;
  hooks.microphone = nullptr;
  hooks.permission = nullptr;
}

// A copy of the recorded changes, in the order the observer received them.
std::vector<BrightnessChange> SimulatedDevices::brightnessChanges() const {
  return *brightness_.lock();
}

}  // namespace platform::host
