/*
 * A single process-wide guarded input holds the format, the queued interleaved samples and the
 * scripted permission; every engine and the backend read it. start() checks the format and rate,
 * then begins a chain on the engine's serial queue: each tick takes up to one buffer of frames
 * from the input, pads the rest with silence, delivers it and schedules the next tick one buffer
 * period later. A Generation token ties each chain to one start, so after stop() a pending tick
 * returns without scheduling more.
 */
#include "platform/media/SimulatedMicrophone.h"

#include <algorithm>
#include <deque>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Guarded.h"
#include "platform/media/WavFile.h"

namespace platform::media {

namespace {

struct InputState {
  AudioFormat format{48000, 1};
  std::deque<float> samples;  // interleaved
  AudioSession::RecordPermission permission = AudioSession::RecordPermission::granted;
  bool answer = true;
};

using Input = foundation::Guarded<InputState>;

Input& input() {
  // Never destroyed, so it stays usable however statics are torn down at exit.
  static auto* in = new Input;
  return *in;
}

}  // namespace

// Each engine has its own serial queue, so its ticks never overlap and sampleTime_ needs no lock.
SimulatedMicrophone::SimulatedMicrophone()
    : queue_(foundation::DispatchQueue::makeSerial("simulated.microphone")) {}

SimulatedMicrophone::~SimulatedMicrophone() = default;

void SimulatedMicrophone::setFormat(AudioFormat format) {
  auto in = input().lock();
  // A change of format drops the queued samples, which were fed in the old one; setting the same
  // format keeps them.
  if (!(format == in->format)) in->samples.clear();
  in->format = format;
}

void SimulatedMicrophone::feed(const std::vector<float>& interleaved) {
  auto in = input().lock();
  in->samples.insert(in->samples.end(), interleaved.begin(), interleaved.end());
}

foundation::Result<void> SimulatedMicrophone::feedWav(const std::string& path) {
  auto wav = WavFile::read(path);
  if (!wav) return foundation::Error{wav.error()};
  // The file's format replaces the input's, dropping audio fed in another format, before its
  // samples are appended.
  setFormat({wav->sampleRate, wav->channelCount});
  feed(wav->samples);
  return {};
}

std::size_t SimulatedMicrophone::pendingFrames() {
  auto in = input().lock();
  // A channel count of zero reads as no frames, and a partial frame at the end is not counted.
  return in->format.channelCount ? in->samples.size() / in->format.channelCount : 0;
}

void SimulatedMicrophone::reset() { *input().lock() = InputState{}; }

void SimulatedMicrophone::setRecordPermission(AudioSession::RecordPermission now, bool answer) {
  auto in = input().lock();
  in->permission = now;
  in->answer = answer;
}

AudioFormat SimulatedMicrophone::inputFormat() {
  auto in = input().lock();
  return in->format;
}

foundation::Result<void> SimulatedMicrophone::start() {
  const AudioFormat format = inputFormat();
  if (!format.isValid()) return foundation::Error{"no input device"};
  if (auto usable = AudioFormat::checkSampleRate(format.sampleRate); !usable) return usable;
  // exchange makes a second start do nothing, so only one tick chain runs per engine.
  if (running_.exchange(true)) return {};  // running already
  scheduleNext(run_.next());
  return {};
}

void SimulatedMicrophone::stop() {
  // Invalidating the generation makes the running chain's token stale; the next start takes a
  // fresh one.
  if (running_.exchange(false)) run_.invalidate();
}

bool SimulatedMicrophone::isRunning() const { return running_.load(); }

void SimulatedMicrophone::scheduleNext(foundation::Generation::Token run) {
  AudioFormat format = inputFormat();
  if (!format.isValid()) return;
  // For a tap buffer of 4800 frames at 48 kHz a tick comes every 0.1 s.
  double period = double(tapBufferSize()) / format.sampleRate;
  // The queued tick holds the engine weakly, so dropping its last owner ends the chain.
  std::weak_ptr<SimulatedMicrophone> weak = shared_from_this();
  queue_->asyncAfter(period, [weak, run] {
    if (auto self = weak.lock()) self->tick(run);
  });
}

void SimulatedMicrophone::tick(foundation::Generation::Token run) {
  // A tick from a stopped run, or from one stopped and started again, does nothing and schedules
  // nothing.
  if (!run.isCurrent()) return;
  const std::uint32_t size = tapBufferSize();
  std::shared_ptr<AudioPCMBuffer> buffer;
  {
    auto in = input().lock();
    if (!in->format.isValid()) return;
    buffer = std::make_shared<AudioPCMBuffer>(in->format, size);
    const std::uint32_t channels = in->format.channelCount;
    // Takes whole frames only, at most one buffer's worth: with 1500 mono samples queued and a
    // buffer of 1024, it takes 1024 and leaves 476.
    std::size_t frames = std::min<std::size_t>(size, in->samples.size() / channels);
    for (std::size_t i = 0; i < frames; ++i) {
      for (std::uint32_t c = 0; c < channels; ++c) {
        buffer->channelData(c)[i] = in->samples.front();
        in->samples.pop_front();
      }
    }
    buffer->setFrameLength(size);  // the rest stays silent
  }
  // The buffer's first frame was captured one buffer period ago.
  double period = double(size) / buffer->format().sampleRate;
  // The buffer is always full, so it is dated one whole period before now.
  AudioTime time{sampleTime_, foundation::Clock::monotonic() - period};
  sampleTime_ += size;
  deliver(std::move(buffer), time);
  // The chain goes on with the same token; a format made invalid in the meantime ends it, here or
  // in scheduleNext().
  scheduleNext(run);
}

std::shared_ptr<MicrophoneEngine> SimulatedMicrophoneBackend::makeEngine() {
  return std::make_shared<SimulatedMicrophone>();
}

bool SimulatedMicrophoneBackend::hasInput() { return input().lock()->format.isValid(); }

AudioSession::RecordPermission SimulatedMicrophoneBackend::recordPermission() {
  auto in = input().lock();
  return in->permission;
}

// The request sets the permission from the scripted answer, so later recordPermission() calls
// agree with it.
bool SimulatedMicrophoneBackend::requestRecordPermission() {
  auto in = input().lock();
  in->permission =
      in->answer ? AudioSession::RecordPermission::granted : AudioSession::RecordPermission::denied;
  return in->answer;
}

}  // namespace platform::media
