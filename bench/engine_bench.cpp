// The alarm engine's figures, each a ratio or a fraction measured within one run:
// - the brightness of one 1280 x 720 frame against a memcpy of the frame's bytes: an opaque RGBA
//   frame (as every camera frame is), a translucent one, and the YUYV picture of a camera that
//   gives it;
// - trigger to the first alarm sample handed to the audio device (real runtime, null sink),
//   for the first trigger after launch and for later ones;
// - CPU used while armed, as a fraction of one core (/proc/self/stat), with the simulated
//   sensors at their real rates: motion (10 samples a second), charging, and pocket mode with
//   frames of the size the Linux camera asks for (160 x 120) at 30 a second, each made as the
//   Linux camera makes it of a webcam's YUYV picture (read into one of a few buffers used in turn,
//   handed on as it is), with the allocations per frame on the camera's thread. The main queue is
//   pumped as a host does, waking only for work. Charging mode has nothing to do while armed: its
//   figure is the armed baseline.
//   SENTROVA_BENCH_ARMED_SECONDS sets the length (default 60).
// Each figure comes with the machine's load average over the last minute when it was taken: the
// machine may be shared.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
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

// The machine's load average over the last minute.
double loadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// Allocations made by this thread so far (operator new, below).
thread_local long tAllocations = 0;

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

// Makes camera pictures as the Linux camera does with a webcam that gives YUYV: each picture is
// read (copied, as libv4l2's read does) into a buffer the camera takes from its few, and handed
// on as it is.
class WebcamPictures {
 public:
  WebcamPictures(int width, int height, std::uint8_t luma)
      : width_(width),
        height_(height),
        yuyv_(static_cast<std::size_t>(width) * height * 2),
        buffers_(yuyv_.size()) {
    for (std::size_t i = 0; i < yuyv_.size(); i += 2) {
      yuyv_[i] = luma;
      yuyv_[i + 1] = 128;  // no colour
    }
  }

  media::VideoFrame next() {
    media::PictureBuffer picture = buffers_.take();
    std::memcpy(picture.data(), yuyv_.data(), yuyv_.size());
    media::VideoFrame frame{width_, height_, nullptr, Clock::monotonic()};
    frame.yuyv = std::move(picture);
    frame.yuyvBytesPerRow = static_cast<std::size_t>(width_) * 2;
    return frame;
  }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> yuyv_;
  media::PictureBuffers buffers_;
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
    service->stop({.notifyStopped = false, .resetActivated = true, .delayedTorchOff = false},
                  "bench");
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
    service->stop({.notifyStopped = false, .resetActivated = true, .delayedTorchOff = false},
                  "bench");
    pumpMainFor(0.01);
    state.ResumeTiming();
  }
  std::sort(latencies.begin(), latencies.end());
  state.counters["median_ms"] = latencies[latencies.size() / 2] * 1000;
  state.counters["max_ms"] = latencies.back() * 1000;
}
BENCHMARK(BM_TriggerToFirstSample)->Iterations(50)->Unit(benchmark::kMillisecond);

// The brightness of `frame` against a memcpy of `bytes` (the frame's own) in the same rounds.
void brightnessAgainstMemcpy(benchmark::State& state, const media::VideoFrame& frame,
                             const std::uint8_t* bytes, std::size_t size) {
  std::vector<std::uint8_t> copy(size);
  std::chrono::steady_clock::duration brightness{};
  std::chrono::steady_clock::duration memcpyTime{};
  double sink = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    sink += *sentrova::PocketDetection::averageBrightness(frame);
    auto t1 = std::chrono::steady_clock::now();
    std::memcpy(copy.data(), bytes, size);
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
  state.counters["load_average"] = loadAverage();
}

void BM_BrightnessAgainstMemcpy(benchmark::State& state) {
  const auto frame = media::SimulatedCamera::uniformFrame(1280, 720, 90, 140, 200);
  brightnessAgainstMemcpy(state, frame, frame.rgba->data(), frame.rgba->size());
}
BENCHMARK(BM_BrightnessAgainstMemcpy)->Iterations(300);

void BM_BrightnessTranslucentAgainstMemcpy(benchmark::State& state) {
  const auto frame = media::SimulatedCamera::uniformFrame(1280, 720, 90, 140, 200, 230);
  brightnessAgainstMemcpy(state, frame, frame.rgba->data(), frame.rgba->size());
}
BENCHMARK(BM_BrightnessTranslucentAgainstMemcpy)->Iterations(300);

void BM_BrightnessYuyvAgainstMemcpy(benchmark::State& state) {
  WebcamPictures pictures(1280, 720, 140);
  const auto frame = pictures.next();
  brightnessAgainstMemcpy(state, frame, frame.yuyv.data(), frame.yuyv.size());
}
BENCHMARK(BM_BrightnessYuyvAgainstMemcpy)->Iterations(300);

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
  long frames = 0;
  long allocations = 0;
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
    std::thread feeder([&] {
      // A dark picture every 1/30 s, as a camera in a pocket delivers; the allocations of making
      // and handing over each after the first.
      auto next = std::chrono::steady_clock::now();
      while (feeding.load()) {
        next += std::chrono::microseconds(33333);
        std::this_thread::sleep_until(next);
        const long before = tAllocations;
        device->camera().feed(pictures.next());
        if (frames++ > 0) allocations += tAllocations - before;
      }
    });
    const double wall0 = Clock::monotonic();
    const double cpu0 = cpuSeconds();
    runMainFor(armedSeconds());
    fraction = (cpuSeconds() - cpu0) / (Clock::monotonic() - wall0);
    feeding = false;
    feeder.join();
    if (service->isActivated) state.SkipWithError("the alarm went off while measuring");
    service->stop({.notifyStopped = false, .resetActivated = true, .delayedTorchOff = false},
                  "bench");
  }
  state.counters["cpu_percent_of_one_core"] = fraction * 100;
  state.counters["load_average"] = loadAverage();
  if (frames > 1) {
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames - 1);
  }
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

// Counts each thread's allocations; otherwise the usual operator new. Not inlined, so the
// compiler does not take the free() in delete for a mismatch with new.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++tAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
