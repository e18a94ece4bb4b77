// sentrova-recognize FILE.wav [--find-sensitivity S]
//
// S runs from 0 to 1; a value outside is said in one line and the nearest end used.
//
// Runs the find-my-phone sound recognizer over a WAV file on the simulated microphone, in
// virtual time (faster than real time), and prints one line per report: the seconds from the
// start of the file and "clap" or "whistle". Exit 0; 1 when the file or the sound model cannot be
// read; 2 on a wrong command line. The recognizer's own log goes to standard error with --verbose.
// The user's settings are neither read nor written: this run's settings live in memory only.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Runtime.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioSession.h"
#include "platform/media/SimulatedMicrophone.h"
#include "platform/media/SoundClassifierModel.h"
#include "platform/media/WavFile.h"
#include "services/Defaults.h"
#include "services/MySoundClassifier24.h"
#include "services/SoundRecognizer.h"

using namespace platform;

namespace {

int usage(const char* message) {
  std::fprintf(stderr,
               "sentrova-recognize: %s\nusage: sentrova-recognize FILE.wav "
               "[--find-sensitivity S] [--verbose]\n",
               message);
  return 2;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "sentrova-recognize: %s\n", message.c_str());
  return 1;
}

// The model the recognizer would use, checked first so that a missing or damaged one stops the
// run with its reason instead of a run that can never detect anything.
std::optional<std::string> modelProblem() {
  const auto url = sentrova::MySoundClassifier24::urlOfModelInThisBundle();
  if (!url) return "the sound model MySoundClassifier24.snsc is not in the resources";
  if (auto model = media::SoundClassifierModel::load(url->string()); !model) {
    return "the sound model cannot be used: " + model.error();
  }
  return std::nullopt;
}

int run(int argc, char** argv) {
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
      if (value < 0.0f || value > 1.0f) {
        const float used = value < 0.0f ? 0.0f : 1.0f;
        std::fprintf(stderr,
                     "sentrova-recognize: --find-sensitivity %s is outside 0 to 1; %g is used\n",
                     argv[i], double(used));
        value = used;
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

  auto read = media::WavFile::read(*file);
  if (!read) return fail(read.error());
  media::WavFile wav = std::move(read).value();
  if (auto problem = modelProblem()) return fail(*problem);

  foundation::UserDefaults::useMemoryOnlyStandard();
  foundation::Runtime::use(foundation::RuntimeKind::simulated);
  media::MicrophoneEngine::use(std::make_shared<media::SimulatedMicrophoneBackend>());
  std::optional<foundation::LogCapture> quiet;
  if (!verbose) quiet.emplace(false);
  if (sensitivity) {
    sentrova::Defaults().set(*sensitivity, sentrova::Defaults::Key::findSensitivity);
  }

  media::SimulatedMicrophone::reset();  // permission granted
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

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}
