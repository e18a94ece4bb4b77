// The alarm engine's figures, each a ratio or a fraction measured within one run:
// - the brightness of one 1280 x 720 RGBA frame against a memcpy of the same frame;
// - trigger to the first alarm sample handed to the audio device (real runtime, null sink),
//   for the first trigger after launch and for later ones;
// - CPU used while armed, as a fraction of one core (/proc/self/stat), with the simulated
//   sensors at their real rates: motion (10 samples a second), charging, and pocket mode with
//   frames of the size the Linux camera asks for (160 x 120) at 30 a second, each made as the
//   Linux camera makes it (a webcam's YUYV picture converted by libv4lconvert, as libv4l2's read
//   does, then widened to RGBA). The main queue is pumped as a host does, waking only for work.
//   Charging mode has nothing to do while armed: its figure is the armed baseline.
//   SENTROVA_BENCH_ARMED_SECONDS sets the length (default 60).
#include <benchmark/benchmark.h>
#include <libv4l-plugin.h>
#include <libv4lconvert.h>
#include <linux/videodev2.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Runtime.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/host/SimulatedDevices.h"
#include "platform/media/NullAudioOutput.h"
#include "platform/media/V4l2Camera.h"
#include "services/AudioPlayerService.h"
#include "services/DetectionService.h"
#include "services/PocketDetection.h"
#include "services/SoundRecognizer.h"

using namespace platform;
using foundation::Clock;
using sentrova::DetectionService;

namespace {

double seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Process CPU time (user + system) in seconds.
double cpuSeconds() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fields after the command name (which sits in parentheses and may hold spaces).
  std::istringstream rest(stat.substr(stat.rfind(')') + 2));
  std::string field;
  double utime = 0;
  double stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) stime = std::stod(field);
  }
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void pumpMainFor(double duration) {
  const double until = Clock::monotonic() + duration;
  while (Clock::monotonic() < until) foundation::Runtime::runMainOnce(0.05);
}

// Runs the main queue for `duration`, waking only when work is due, as a host's loop does.
void runMainFor(double duration) {
  const double until = Clock::monotonic() + duration;
  for (double now = Clock::monotonic(); now < until; now = Clock::monotonic()) {
    foundation::Runtime::runMainOnce(until - now);
  }
}

// Makes camera pictures as the Linux camera does: a webcam's YUYV picture converted to RGB24 by
// libv4lconvert (what libv4l2's read does with each picture), widened to RGBA by the camera.
class WebcamPictures {
 public:
  WebcamPictures(int width, int height, std::uint8_t luma)
      : width_(width),
        height_(height),
        yuyv_(static_cast<std::size_t>(width) * height * 2),
        rgb_(static_cast<std::size_t>(width) * height * 3) {
    for (std::size_t i = 0; i < yuyv_.size(); i += 2) {
      yuyv_[i] = luma;
      yuyv_[i + 1] = 128;  // no colour
    }
    // No device behind it: the converter only asks what the device can do.
    ops_.ioctl = [](void*, int, unsigned long request, void* arg) {
      if (request == VIDIOC_QUERYCAP) {
        auto* cap = static_cast<v4l2_capability*>(arg);
        *cap = v4l2_capability{};
        cap->capabilities = cap->device_caps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
        return 0;
      }
      errno = ENOTTY;
      return -1;
    };
    converter_ = v4lconvert_create_with_dev_ops(-1, nullptr, &ops_);
    source_.type = destination_.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    v4l2_pix_format& yuyv = source_.fmt.pix;
    yuyv.width = static_cast<unsigned>(width);
    yuyv.height = static_cast<unsigned>(height);
    yuyv.pixelformat = V4L2_PIX_FMT_YUYV;
    yuyv.field = V4L2_FIELD_NONE;
    yuyv.bytesperline = static_cast<unsigned>(width * 2);
    yuyv.sizeimage = static_cast<unsigned>(yuyv_.size());
    yuyv.colorspace = V4L2_COLORSPACE_SRGB;
    destination_.fmt.pix = source_.fmt.pix;
    destination_.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
    destination_.fmt.pix.bytesperline = static_cast<unsigned>(width * 3);
    destination_.fmt.pix.sizeimage = static_cast<unsigned>(rgb_.size());
  }
  ~WebcamPictures() {
    if (converter_ != nullptr) v4lconvert_destroy(converter_);
  }
  WebcamPictures(const WebcamPictures&) = delete;
  WebcamPictures& operator=(const WebcamPictures&) = delete;

  bool ok() const { return converter_ != nullptr; }

  media::VideoFrame next() {
    v4lconvert_convert(converter_, &source_, &destination_, yuyv_.data(),
                       static_cast<int>(yuyv_.size()), rgb_.data(), static_cast<int>(rgb_.size()));
    return media::VideoFrame{width_, height_, media::rgbaFromRgb(rgb_.data(), width_, height_), 0};
  }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> yuyv_;
  std::vector<std::uint8_t> rgb_;
  libv4l_dev_ops ops_{};
  v4lconvert_data* converter_ = nullptr;
  v4l2_format source_{};
  v4l2_format destination_{};
};

// Time from trigger() to the first sample of the alarm sound in the output.
double triggerToFirstSample(DetectionService& service) {
  const double start = Clock::monotonic();
  service.trigger();
  for (;;) {
    auto player = sentrova::AudioPlayerService::shared().audioPlayer();
    if (player && player->firstSampleTime() >= 0) return player->firstSampleTime() - start;
    std::this_thread::yield();
  }
}

// Settings go to a folder of the benchmark's own, not the user's.
void useScratchSettings() {
  static const bool done = [] {
    char dir[] = "/tmp/sentrova-bench-XXXXXX";
    if (mkdtemp(dir) != nullptr) foundation::Paths::setDataDir(dir);
    foundation::UserDefaults::resetStandard();
    return true;
  }();
  (void)done;
}

std::shared_ptr<DetectionService> benchService() {
  static auto* service = [] {
    useScratchSettings();
    media::AudioOutput::use(std::make_shared<media::NullAudioOutput>());
    return new std::shared_ptr<DetectionService>(DetectionService::create());
  }();
  return *service;
}

// Registered first so that it is the first trigger of the process: the sound is decoded and the
// recognizer created here.
void BM_FirstTriggerAfterLaunch(benchmark::State& state) {
  auto service = benchService();
  double latency = 0;
  for (auto _ : state) {
    latency = triggerToFirstSample(*service);
    service->stop(false, true, false, "bench");
  }
  state.counters["first_trigger_ms"] = latency * 1000;
}
BENCHMARK(BM_FirstTriggerAfterLaunch)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TriggerToFirstSample(benchmark::State& state) {
  auto service = benchService();
  sentrova::SoundRecognizer::shared();  // already created, as after a first use
  std::vector<double> latencies;
  for (auto _ : state) {
    latencies.push_back(triggerToFirstSample(*service));
    state.PauseTiming();
    service->stop(false, true, false, "bench");
    pumpMainFor(0.01);
    state.ResumeTiming();
  }
  std::sort(latencies.begin(), latencies.end());
  state.counters["median_ms"] = latencies[latencies.size() / 2] * 1000;
  state.counters["max_ms"] = latencies.back() * 1000;
}
BENCHMARK(BM_TriggerToFirstSample)->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_BrightnessAgainstMemcpy(benchmark::State& state) {
  const auto frame = media::SimulatedCamera::uniformFrame(1280, 720, 90, 140, 200, 230);
  std::vector<std::uint8_t> copy(frame.rgba->size());
  std::chrono::steady_clock::duration brightness{};
  std::chrono::steady_clock::duration memcpyTime{};
  double sink = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    sink += *sentrova::PocketDetection::averageBrightness(frame);
    auto t1 = std::chrono::steady_clock::now();
    std::memcpy(copy.data(), frame.rgba->data(), copy.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
    auto t2 = std::chrono::steady_clock::now();
    brightness += t1 - t0;
    memcpyTime += t2 - t1;
  }
  benchmark::DoNotOptimize(sink);
  const auto n = static_cast<double>(state.iterations());
  state.counters["brightness_us"] = seconds(brightness) / n * 1e6;
  state.counters["memcpy_us"] = seconds(memcpyTime) / n * 1e6;
  state.counters["ratio_to_memcpy"] = seconds(brightness) / seconds(memcpyTime);
}
BENCHMARK(BM_BrightnessAgainstMemcpy)->Iterations(300);

double armedSeconds() {
  const char* env = std::getenv("SENTROVA_BENCH_ARMED_SECONDS");
  return env ? std::max(1.0, std::atof(env)) : 60.0;
}

// Arms `mode` on the simulated sensors and measures the CPU used over the armed time.
void measureArmed(benchmark::State& state, sentrova::SettingsViewModel::ActivatedByMode mode) {
  useScratchSettings();
  auto device = host::SimulatedDevices::install();
  media::AudioOutput::use(std::make_shared<media::NullAudioOutput>());
  sentrova::Defaults().setCodable(mode, sentrova::Defaults::Key::activatedByMode);
  sentrova::Defaults().set(0.0f, sentrova::Defaults::Key::sensitivity);  // nothing fires
  auto service = DetectionService::create();
  double fraction = 0;
  for (auto _ : state) {
    if (mode == sentrova::SettingsViewModel::ActivatedByMode::takeOutOfPocket) {
      service->startPocketDetection();  // as after the alert's OK and the arming delay
    } else {
      service->start();
      pumpMainFor(DetectionService::kArmingDelay + 0.2);
    }
    const bool pocket = mode == sentrova::SettingsViewModel::ActivatedByMode::takeOutOfPocket;
    std::atomic<bool> feeding{pocket};
    constexpr media::FrameSize size = media::V4l2Camera::kMinimumFrameSize;
    WebcamPictures pictures(size.width, size.height, 8);
    if (!pictures.ok()) state.SkipWithError("libv4lconvert cannot be set up");
    std::thread feeder([&] {
      // A dark picture every 1/30 s, as a camera in a pocket delivers.
      auto next = std::chrono::steady_clock::now();
      while (feeding.load()) {
        next += std::chrono::microseconds(33333);
        std::this_thread::sleep_until(next);
        device->camera().feed(pictures.next());
      }
    });
    const double wall0 = Clock::monotonic();
    const double cpu0 = cpuSeconds();
    runMainFor(armedSeconds());
    fraction = (cpuSeconds() - cpu0) / (Clock::monotonic() - wall0);
    feeding = false;
    feeder.join();
    if (service->isActivated) state.SkipWithError("the alarm went off while measuring");
    service->stop(false, true, false, "bench");
  }
  state.counters["cpu_percent_of_one_core"] = fraction * 100;
}

void BM_ArmedMotionCpu(benchmark::State& state) {
  measureArmed(state, sentrova::SettingsViewModel::ActivatedByMode::motionDetect);
}
void BM_ArmedChargingCpu(benchmark::State& state) {
  measureArmed(state, sentrova::SettingsViewModel::ActivatedByMode::chargingRemote);
}
void BM_ArmedPocketCpu(benchmark::State& state) {
  measureArmed(state, sentrova::SettingsViewModel::ActivatedByMode::takeOutOfPocket);
}
BENCHMARK(BM_ArmedMotionCpu)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ArmedChargingCpu)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ArmedPocketCpu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
