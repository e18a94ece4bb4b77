// sentrova-recognize FILE.wav [--find-sensitivity S]
//
// Runs the find-my-phone sound recognizer over a WAV file on the simulated microphone, in
// virtual time (faster than real time), and prints one line per report: the seconds from the
// start of the file and "clap" or "whistle". Exit 0; 1 when the file cannot be read; 2 on a
// wrong command line. The recognizer's own log goes to standard error with --verbose.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Runtime.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioBackend.h"
#include "platform/media/AudioSession.h"
#include "platform/media/SimulatedMicrophone.h"
#include "platform/media/WavFile.h"
#include "services/Defaults.h"
#include "services/SoundRecognizer.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

int usage(const char* message) {
  std::fprintf(stderr,
               "sentrova-recognize: %s\nusage: sentrova-recognize FILE.wav "
               "[--find-sensitivity S] [--verbose]\n",
               message);
  return 2;
}

// Settings of this run live in a folder of their own, removed at the end: the user's are
// neither read nor changed.
struct ScratchSettings {
  ScratchSettings() {
    std::string pattern = (fs::temp_directory_path() / "sentrova-recognize-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data())) dir = name.data();
    foundation::Paths::setDataDir(dir);
    foundation::UserDefaults::resetStandard();
  }
  ~ScratchSettings() {
    foundation::UserDefaults::standard().synchronize();
    std::error_code ignored;
    if (!dir.empty()) fs::remove_all(dir, ignored);
  }
  fs::path dir;
};

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> file;
  std::optional<float> sensitivity;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--find-sensitivity") {
      if (i + 1 >= argc) return usage("--find-sensitivity needs a value");
      char* end = nullptr;
      float value = std::strtof(argv[++i], &end);
      if (end == argv[i] || *end != '\0' || !std::isfinite(value)) {
        return usage("--find-sensitivity needs a number");
      }
      sensitivity = value;
    } else if (arg == "--verbose") {
      verbose = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return usage(("unknown option " + arg).c_str());
    } else if (file) {
      return usage("one file only");
    } else {
      file = arg;
    }
  }
  if (!file) return usage("no file given");

  media::WavFile wav;
  try {
    wav = media::WavFile::read(*file);
  } catch (const media::WavError& e) {
    std::fprintf(stderr, "sentrova-recognize: %s\n", e.what());
    return 1;
  }

  foundation::Runtime::use(foundation::RuntimeKind::simulated);
  media::AudioBackend::use(media::AudioBackend::Kind::simulated);
  std::optional<foundation::LogCapture> quiet;
  if (!verbose) quiet.emplace(false);
  ScratchSettings settings;
  if (sensitivity) {
    sentrova::Defaults().set(*sensitivity, sentrova::Defaults::Key::findSensitivity);
  }

  media::AudioSession::shared().simulatePermission(media::AudioSession::RecordPermission::granted,
                                                   true);
  media::SimulatedMicrophone::reset();
  media::SimulatedMicrophone::setFormat({wav.sampleRate, wav.channelCount});
  media::SimulatedMicrophone::feed(wav.samples);

  auto recognizer = sentrova::SoundRecognizer::create();
  const double start = foundation::Clock::monotonic();
  recognizer->detected = [start](sentrova::FindViewModel::FindByType type) {
    std::printf("%.3f %s\n", foundation::Clock::monotonic() - start,
                type == sentrova::FindViewModel::FindByType::clap ? "clap" : "whistle");
  };
  recognizer->startListening();
  foundation::Simulation::runUntilIdle();
  // One more buffer period so the last partial buffer of the file is analysed too.
  double seconds = double(wav.frameCount()) / wav.sampleRate;
  foundation::Simulation::advance(seconds +
                                  2.0 * sentrova::SoundRecognizer::kBufferFrames / wav.sampleRate);
  recognizer->stopListening();
  foundation::Simulation::runUntilIdle();
  std::fflush(stdout);
  return 0;
}
