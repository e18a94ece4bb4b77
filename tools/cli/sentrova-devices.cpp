// Tries the machine's devices as the alarm uses them and prints one line for each: the audio
// output (plays a sound), the battery and charger, the accelerometer (one sample), the camera
// (one frame and its brightness) and the microphone (half a second of sound and its loudest
// sample). A device the machine lacks gets one line saying so.
//
//   sentrova-devices
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/device/IioAccelerometer.h"
#include "platform/device/SysfsBattery.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Runtime.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/CaptureSession.h"
#include "platform/media/SdlAudioOutput.h"
#include "platform/media/SdlMicrophone.h"
#include "platform/media/V4l2Camera.h"
#include "services/PocketDetection.h"

using namespace platform;

namespace {

const char* stateName(device::BatteryState state) {
  switch (state) {
    // BatteryState::unknown breaks out of the switch to the shared "unknown" return, and so does
    // any value not listed.
    case device::BatteryState::unplugged:
      return "unplugged";
    case device::BatteryState::charging:
      return "charging";
    case device::BatteryState::full:
      return "full";
    case device::BatteryState::unknown:
      break;
  }
  return "unknown";
}

void tryAudio() {
  auto output = media::SdlAudioOutput::open();
  if (!output) {
    std::printf("audio: no output device; sounds would go to the null sink\n");
    return;
  }
  // The opened device is handed to AudioOutput before the player is made.
  media::AudioOutput::use(output);
  auto path = foundation::Bundle::main().path("Bells", "mp3");
  // A missing resource is turned into an error result, so both failures print through the same
  // line below.
  auto made = path ? media::AudioPlayer::make(*path)
                   : foundation::Result<std::shared_ptr<media::AudioPlayer>>(
                         foundation::Error{"no such resource"});
  if (!made) {
    std::printf("audio: device open, but Bells.mp3 cannot be played: %s\n", made.error().c_str());
    return;
  }
  auto player = std::move(made).value();
  player->play();
  // After half a second of playing, a negative firstSampleTime means the device never took a
  // sample.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const double first = player->firstSampleTime();
  player->stop();
  std::printf("audio: device open; the device took the first sample %s\n",
              first >= 0 ? "(it plays)" : "never (it does not play)");
}

void tryBattery() {
  device::SysfsBattery battery;
  if (!battery.isAvailable()) {
    std::printf("battery: no battery or charger in /sys/class/power_supply\n");
    return;
  }
  std::printf("battery: %s\n", stateName(battery.read()));
}

void tryAccelerometer() {
  device::IioAccelerometer sensor;
  if (!sensor.isAvailable()) {
    std::printf("accelerometer: none (no IIO device with in_accel_x_raw)\n");
    return;
  }
  if (auto a = sensor.read()) {
    std::printf("accelerometer: x %.3f g, y %.3f g, z %.3f g\n", a->x, a->y, a->z);
  } else {
    std::printf("accelerometer: present, but the sample could not be read\n");
  }
}

void tryCamera() {
  auto source = std::make_shared<media::V4l2Camera>();
  // The V4L2 source is installed before defaultDevice is asked for; a null device means no capture
  // device was found.
  media::Camera::use(source);
  auto camera = media::Camera::defaultDevice();
  if (!camera) {
    std::printf("camera: none (no video capture device in /dev)\n");
    return;
  }
  auto session = media::CaptureSession::make();
  if (auto added = session->addInput(camera); !added) {
    std::printf("camera: %s cannot be used: %s\n", camera->localizedName().c_str(),
                added.error().c_str());
    return;
  }
  auto queue = foundation::DispatchQueue::makeSerial("frames");
  std::atomic<bool> got{false};
  // The handler runs on the serial queue; exchange lets only the first frame print, even if more
  // arrive before stop, and a missing brightness prints as -1.
  session->setFrameHandler(*queue, [&](const media::VideoFrame& frame) {
    if (got.exchange(true)) return;
    const auto brightness = sentrova::PocketDetection::averageBrightness(frame);
    std::printf("camera: %s, %d x %d, brightness %.1f of 255\n", camera->localizedName().c_str(),
                frame.width, frame.height, brightness.value_or(-1));
  });
  session->startRunning();
  // Waits up to three seconds on the monotonic clock, checking every 20 ms for the first frame.
  const double until = foundation::Clock::monotonic() + 3;
  while (!got.load() && foundation::Clock::monotonic() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  session->stopRunning();
  if (!got.load())
    std::printf("camera: %s opened, but no frame came in 3 s\n", camera->localizedName().c_str());
}

void tryMicrophone() {
  using media::SdlMicrophone;
  // The microphone counts as present if the capture device opens or is at least listed; one that
  // is listed but does not open shows up later as a start error.
  const bool opens = SdlMicrophone::captureDeviceOpens();
  if (!opens && !SdlMicrophone::captureDeviceListed()) {
    std::printf("microphone: none (no audio capture device)\n");
    return;
  }
  SdlMicrophone microphone;
  std::atomic<std::int64_t> frames{0};
  std::atomic<float> loudest{0};
  // Each buffer of 1024 frames raises the running peak to the largest absolute sample in any
  // channel and adds its length to the frame count.
  microphone.installTap(1024,
                        [&](std::shared_ptr<const media::AudioPCMBuffer> buffer, media::AudioTime) {
                          float peak = loudest.load();
                          for (std::uint32_t c = 0; c < buffer->format().channelCount; ++c) {
                            const float* samples = buffer->channelData(c);
                            for (std::uint32_t i = 0; i < buffer->frameLength(); ++i)
                              peak = std::max(peak, std::fabs(samples[i]));
                          }
                          loudest.store(peak);
                          frames += buffer->frameLength();
                        });
  if (auto started = microphone.start(); !started) {
    std::printf("microphone: present, but it cannot be used: %s\n", started.error().c_str());
    return;
  }
  // The input format is read after start succeeds and is printed in both outcomes below.
  const auto format = microphone.inputFormat();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // Capture stops before the tap is removed, and the counters are read only after both.
  microphone.stop();
  microphone.removeTap();
  if (frames.load() == 0) {
    std::printf("microphone: open (%.0f Hz, %u channel(s)), but no sound came in 0.5 s\n",
                format.sampleRate, format.channelCount);
    return;
  }
  const float peak = loudest.load();
  // The peak becomes dBFS as 20·log10(peak): 0.1 gives -20 and full scale 1.0 gives 0; a zero peak
  // prints "silence" instead of taking the log of zero.
  std::printf("microphone: %.0f Hz, %u channel(s); loudest sample in 0.5 s: %s\n",
              format.sampleRate, format.channelCount,
              peak > 0 ? (std::to_string(std::lround(20 * std::log10(peak))) + " dBFS").c_str()
                       : "silence");
}

}  // namespace

// Runs each device check in a fixed order, each printing its own line, and returns 0 whatever they
// find.
int main() {
  tryAudio();
  tryBattery();
  tryAccelerometer();
  tryCamera();
  tryMicrophone();
  return 0;
}
