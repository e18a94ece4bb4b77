#pragma once
// The simulated microphone: one input shared by every simulated engine, fed with audio from WAV
// files or code. A running engine delivers a buffer every buffer period of the runtime's clock
// (virtual time on the simulated runtime), from a serial queue standing for the audio thread;
// once the fed audio is used up it delivers silence, as a quiet room would. Its record
// permission is scripted (granted, and a request answered yes, until a test says otherwise).

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Generation.h"
#include "platform/media/MicrophoneEngine.h"

namespace platform::media {

class SimulatedMicrophone : public MicrophoneEngine,
                            public std::enable_shared_from_this<SimulatedMicrophone> {
 public:
  SimulatedMicrophone();
  ~SimulatedMicrophone() override;

  // The shared input. A format of rate 0 or no channel stands for "no input device".
  static void setFormat(AudioFormat format);  // drops audio fed in another format
  static void feed(const std::vector<float>& interleaved);
  // Sets the format and feeds the file's audio; fails, saying why, on a file it cannot read.
  static foundation::Result<void> feedWav(const std::string& path);
  static std::size_t pendingFrames();
  // The permission now and the answer a request gets.
  static void setRecordPermission(AudioSession::RecordPermission now, bool answer);
  static void reset();  // 48 kHz mono, nothing fed, permission granted

  AudioFormat inputFormat() override;
  foundation::Result<void> start() override;
  void stop() override;
  bool isRunning() const override;

 private:
  void scheduleNext(foundation::Generation::Token run);
  void tick(foundation::Generation::Token run);

  std::shared_ptr<foundation::DispatchQueue> queue_;
  std::atomic<bool> running_{false};
  foundation::Generation run_;   // one per start; a stop makes the running one stale
  std::int64_t sampleTime_ = 0;  // queue only
};

// The simulated microphone as the platform's microphone.
class SimulatedMicrophoneBackend : public MicrophoneBackend {
 public:
  std::shared_ptr<MicrophoneEngine> makeEngine() override;
  bool hasInput() override;  // while the shared input's format is valid
  AudioSession::RecordPermission recordPermission() override;
  bool requestRecordPermission() override;
};

}  // namespace platform::media
