/*
 * Hands this machine's backends to the platform's device slots in one pass: a new battery,
 * accelerometer, camera and microphone backend, then an audio output that falls back to a silent
 * one.
 */
#include "platform/host/LinuxDevices.h"

#include <memory>

#include "platform/device/Accelerometer.h"
#include "platform/device/Battery.h"
#include "platform/device/IioAccelerometer.h"
#include "platform/device/SysfsBattery.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Camera.h"
#include "platform/media/MicrophoneEngine.h"
#include "platform/media/NullAudioOutput.h"
#include "platform/media/SdlAudioOutput.h"
#include "platform/media/SdlMicrophone.h"
#include "platform/media/V4l2Camera.h"

namespace platform::host {

void LinuxDevices::install() {
  device::Battery::use(std::make_shared<device::SysfsBattery>());
  device::Accelerometer::use(std::make_shared<device::IioAccelerometer>());
  media::Camera::use(std::make_shared<media::V4l2Camera>());
  media::MicrophoneEngine::use(std::make_shared<media::SdlMicrophoneBackend>());
  // An empty pointer from open() means no output could be opened; the null sink then takes its
  // place, so AudioOutput::use is never given an empty pointer.
  std::shared_ptr<media::AudioOutput> output = media::SdlAudioOutput::open();
  if (!output) output = std::make_shared<media::NullAudioOutput>();
  media::AudioOutput::use(std::move(output));
}

}  // namespace platform::host
