#include "platform/media/SimulatedMicrophone.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "platform/foundation/Clock.h"
#include "platform/media/WavFile.h"

namespace platform::media {

namespace {

struct Input {
  std::mutex mutex;  // guards the four below
  AudioFormat format{48000, 1};
  std::deque<float> samples;  // interleaved
  AudioSession::RecordPermission permission = AudioSession::RecordPermission::granted;
  bool answer = true;
};

Input& input() {
  static auto* in = new Input;
  return *in;
}

}  // namespace

SimulatedMicrophone::SimulatedMicrophone()
    : queue_(foundation::DispatchQueue::makeSerial("simulated.microphone")) {}

SimulatedMicrophone::~SimulatedMicrophone() = default;

void SimulatedMicrophone::setFormat(AudioFormat format) {
  auto& in = input();
  std::lock_guard lock(in.mutex);
  if (!(format == in.format)) in.samples.clear();
  in.format = format;
}

void SimulatedMicrophone::feed(const std::vector<float>& interleaved) {
  auto& in = input();
  std::lock_guard lock(in.mutex);
  in.samples.insert(in.samples.end(), interleaved.begin(), interleaved.end());
}

void SimulatedMicrophone::feedWav(const std::string& path) {
  WavFile wav = WavFile::read(path);
  setFormat({wav.sampleRate, wav.channelCount});
  feed(wav.samples);
}

std::size_t SimulatedMicrophone::pendingFrames() {
  auto& in = input();
  std::lock_guard lock(in.mutex);
  return in.format.channelCount ? in.samples.size() / in.format.channelCount : 0;
}

void SimulatedMicrophone::reset() {
  auto& in = input();
  std::lock_guard lock(in.mutex);
  in.format = {48000, 1};
  in.samples.clear();
  in.permission = AudioSession::RecordPermission::granted;
  in.answer = true;
}

void SimulatedMicrophone::setRecordPermission(AudioSession::RecordPermission now, bool answer) {
  auto& in = input();
  std::lock_guard lock(in.mutex);
  in.permission = now;
  in.answer = answer;
}

AudioFormat SimulatedMicrophone::inputFormat() {
  auto& in = input();
  std::lock_guard lock(in.mutex);
  return in.format;
}

foundation::Result<void> SimulatedMicrophone::start() {
  const AudioFormat format = inputFormat();
  if (!format.isValid()) return foundation::Error{"no input device"};
  if (auto problem = AudioFormat::sampleRateProblem(format.sampleRate)) {
    return foundation::Error{*problem};
  }
  std::uint64_t run = run_.load();
  if (run % 2 == 1) return {};  // running already
  run_ = ++run;
  scheduleNext(run);
  return {};
}

void SimulatedMicrophone::stop() {
  std::uint64_t run = run_.load();
  if (run % 2 == 1) run_ = run + 1;
}

bool SimulatedMicrophone::isRunning() const { return run_.load() % 2 == 1; }

void SimulatedMicrophone::scheduleNext(std::uint64_t run) {
  AudioFormat format = inputFormat();
  if (!format.isValid()) return;
  double period = double(tapBufferSize()) / format.sampleRate;
  std::weak_ptr<SimulatedMicrophone> weak = shared_from_this();
  queue_->asyncAfter(period, [weak, run] {
    if (auto self = weak.lock()) self->tick(run);
  });
}

void SimulatedMicrophone::tick(std::uint64_t run) {
  if (run_.load() != run) return;
  const std::uint32_t size = tapBufferSize();
  std::shared_ptr<AudioPCMBuffer> buffer;
  {
    auto& in = input();
    std::lock_guard lock(in.mutex);
    if (!in.format.isValid()) return;
    buffer = std::make_shared<AudioPCMBuffer>(in.format, size);
    const std::uint32_t channels = in.format.channelCount;
    std::size_t frames = std::min<std::size_t>(size, in.samples.size() / channels);
    for (std::size_t i = 0; i < frames; ++i) {
      for (std::uint32_t c = 0; c < channels; ++c) {
        buffer->channelData(c)[i] = in.samples.front();
        in.samples.pop_front();
      }
    }
    buffer->setFrameLength(size);  // the rest stays silent
  }
  // The buffer's first frame was captured one buffer period ago.
  double period = double(size) / buffer->format().sampleRate;
  AudioTime time{sampleTime_, foundation::Clock::monotonic() - period};
  sampleTime_ += size;
  deliver(std::move(buffer), time);
  scheduleNext(run);
}

std::shared_ptr<MicrophoneEngine> SimulatedMicrophoneBackend::makeEngine() {
  return std::make_shared<SimulatedMicrophone>();
}

AudioSession::RecordPermission SimulatedMicrophoneBackend::recordPermission() {
  auto& in = input();
  std::lock_guard lock(in.mutex);
  return in.permission;
}

bool SimulatedMicrophoneBackend::requestRecordPermission() {
  auto& in = input();
  std::lock_guard lock(in.mutex);
  in.permission =
      in.answer ? AudioSession::RecordPermission::granted : AudioSession::RecordPermission::denied;
  return in.answer;
}

}  // namespace platform::media
