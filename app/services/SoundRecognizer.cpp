/*
 * Drives microphone listening. startListening obtains permission, and beginListening configures
 * the audio session, builds a stream analyzer with the classifier and installs an engine tap that
 * forwards each buffer to the serial analysis queue. analyze feeds the buffer to the analyzer,
 * whose results reach modelDetected through the results observer, then measures the buffer's
 * loudness for confirmClap. Each queued buffer carries its listening generation, published in a
 * thread_local while it is analysed, so reports made inside that work can see that their run has
 * ended and stay silent.
 */
#include "services/SoundRecognizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/media/AudioSession.h"
#include "platform/media/Silence.h"
#include "services/NumberText.h"

namespace sentrova {

using platform::foundation::log;
using platform::media::AudioSession;

namespace {

// Marks "no model clap yet" in an atomic double, which has no empty state of its own. Readers test
// it with isnan.
constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();

// The listening generation of the buffer being analysed on this thread, while it is analysed.
thread_local const platform::foundation::Generation::Token* analysisGeneration = nullptr;

// Sets analysisGeneration for its lifetime and restores the previous value on exit, so the nested
// scopes of the tap block and then analyze unwind correctly.
struct AnalysisScope {
  explicit AnalysisScope(const platform::foundation::Generation::Token* generation)
      : saved(analysisGeneration) {
    analysisGeneration = generation;
  }
  ~AnalysisScope() { analysisGeneration = saved; }
  const platform::foundation::Generation::Token* saved;
};

}  // namespace

SoundRecognizer& SoundRecognizer::shared() {
  // The owning shared_ptr is never freed, so the instance lives for the whole run and
  // weak_from_this is usable.
  static auto* instance = new std::shared_ptr<SoundRecognizer>(create());
  return **instance;
}

std::shared_ptr<SoundRecognizer> SoundRecognizer::create(
    std::shared_ptr<platform::media::MicrophoneEngine> engine,
    std::optional<std::filesystem::path> modelURL) {
  std::shared_ptr<SoundRecognizer> recognizer(
      new SoundRecognizer(std::move(engine), std::move(modelURL)));
  // Runs here rather than in the constructor, because weak_from_this works only once a shared_ptr
  // owns the object.
  recognizer->setup();
  return recognizer;
}

SoundRecognizer::SoundRecognizer(std::shared_ptr<platform::media::MicrophoneEngine> engine,
                                 std::optional<std::filesystem::path> modelURL)
    : audioEngine_(engine ? std::move(engine) : platform::media::MicrophoneEngine::make()),
      analysisQueue_(platform::foundation::DispatchQueue::makeSerial("com.sentrova.soundAnalysis")),
      resultsObserver_(std::make_shared<SoundResultsObserver>()),
      lastDetectedByModel_(kAbsent) {
  // A model that fails to load leaves soundClassifier_ null and keeps the message. beginListening
  // then logs that message and listens with the loudness meter only.
  try {
    soundClassifier_ = modelURL ? std::make_shared<MySoundClassifier24>(*modelURL)
                                : std::make_shared<MySoundClassifier24>();
  } catch (const std::exception& e) {
    classifierError_ = e.what();
  }
}

void SoundRecognizer::setup() {
  std::weak_ptr<SoundRecognizer> weak = weak_from_this();
  resultsObserver_->detected = [weak](FindViewModel::FindByType type) {
    // Holds a weak pointer, so results that arrive after the recognizer is gone are dropped.
    if (auto self = weak.lock()) self->modelDetected(type);
  };
}

void SoundRecognizer::requestMicrophonePermission(std::function<void(bool)> completion) {
  auto& session = AudioSession::shared();
  // A denied or granted permission answers at once on the caller's thread. An undetermined one
  // answers later, on the main queue.
  switch (session.recordPermission()) {
    case AudioSession::RecordPermission::denied:
      log("Доступ к микрофону был ранее отклонён. Измените настройки устройства.");
      completion(false);
      break;
    case AudioSession::RecordPermission::undetermined:
      session.requestRecordPermission([completion = std::move(completion)](bool granted) {
        platform::foundation::DispatchQueue::main().async([completion, granted] {
          log(granted ? "Доступ к микрофону предоставлен." : "Доступ к микрофону отклонён.");
          completion(granted);
        });
      });
      break;
    case AudioSession::RecordPermission::granted:
      completion(true);
      break;
  }
}

void SoundRecognizer::startListening(std::function<void(bool listening)> answered) {
  // Already listening answers true at once, without asking again.
  if (isListening()) {
    if (answered) answered(true);
    return;
  }
  std::weak_ptr<SoundRecognizer> weak = weak_from_this();
  requestMicrophonePermission([weak, answered = std::move(answered)](bool granted) {
    auto self = weak.lock();
    if (!granted)
      log("Не удалось начать прослушивание. Нет доступа к микрофону.");
    else if (self)
      self->beginListening();
    // True only when permission was granted, the recognizer still exists and beginListening
    // actually started. A failed audio set-up gives false.
    if (answered) answered(granted && self && self->isListening());
  });
}

void SoundRecognizer::beginListening() {
  // The lock is held for the whole start, so a concurrent stopListening waits until the engine has
  // started or been set back to idle.
  auto state = listening_.lock();
  if (state->listening) return;  // a second start while the first waited for permission

  auto& session = AudioSession::shared();
  auto ready = session.setCategory(AudioSession::Category::record, AudioSession::Mode::standard,
                                   AudioSession::duckOthers);
  if (ready) ready = session.setActive(true, AudioSession::notifyOthersOnDeactivation);
  if (!ready) {
    log("Ошибка настройки аудио движка: " + ready.error());
    return;
  }

  const auto format = audioEngine_->inputFormat();
  // Written as !(rate > 0) so that a NaN sample rate is rejected as well.
  if (!(format.sampleRate > 0) || format.channelCount == 0 ||
      !platform::media::AudioFormat::checkSampleRate(format.sampleRate)) {
    log("Ошибка: некорректный формат аудио.");
    return;
  }

  auto analyzer = std::make_shared<platform::media::StreamAnalyzer>(format);
  try {
    // A missing classifier becomes an error so that both failures share one log line. The analyzer
    // is kept even without a request, and the loudness meter still runs.
    if (!soundClassifier_) throw ModelError(classifierError_);
    analyzer->add(std::make_shared<platform::media::ClassifySoundRequest>(soundClassifier_->model),
                  resultsObserver_);
  } catch (const std::exception& e) {
    log(std::string("Ошибка добавления классификатора: ") + e.what());
  }
  state->streamAnalyzer = std::move(analyzer);

  // A new generation is taken before the tap goes in, so buffers of an earlier run that are still
  // queued fail isCurrent.
  const auto generation = generation_.next();
  state->listening = true;
  std::weak_ptr<SoundRecognizer> weak = weak_from_this();
  std::weak_ptr<platform::foundation::DispatchQueue> queue = analysisQueue_;
  audioEngine_->installTap(
      kBufferFrames,
      [weak, queue, generation](std::shared_ptr<const platform::media::AudioPCMBuffer> buffer,
                                platform::media::AudioTime time) {
        auto q = queue.lock();
        // Dropped on the audio thread when the queue or the recognizer is gone.
        if (!q || weak.expired()) return;
        q->async([weak, generation, buffer = std::move(buffer), time] {
          auto self = weak.lock();
          // Set before the liveness check and kept through analyze, so any report made inside sees
          // this buffer's generation.
          AnalysisScope scope(&generation);
          if (!self || !generation.isCurrent()) return;
          self->analyze(buffer, time);
        });
      });

  if (auto started = audioEngine_->start(); !started) {
    // A start that failed leaves it idle, so that a later start tries again.
    generation_.invalidate();
    state->listening = false;
    audioEngine_->removeTap();
    state->streamAnalyzer.reset();
    log("Ошибка настройки аудио движка: " + started.error());
  } else {
    log("Анализ звука начался...");
  }
}

void SoundRecognizer::stopListening() {
  {
    auto state = listening_.lock();
    // Invalidated first, so a buffer already being analysed stops reporting as soon as it next
    // checks.
    generation_.invalidate();
    state->listening = false;
    audioEngine_->stop();
    audioEngine_->removeTap();
    state->streamAnalyzer.reset();
  }
  log("Анализ звука остановлен.");
}

bool SoundRecognizer::isListening() const { return listening_.lock()->listening; }

std::optional<double> SoundRecognizer::lastDetectedByModel() const {
  double value = lastDetectedByModel_.load();
  if (std::isnan(value)) return std::nullopt;
  return value;
}

float SoundRecognizer::loudnessThreshold() const {
  float sensitivity =
      defaults_.get<float>(Defaults::Key::findSensitivity).value_or(kDefaultFindSensitivity);
  if (std::isnan(sensitivity)) sensitivity = kDefaultFindSensitivity;
  sensitivity = std::clamp(sensitivity, 0.0f, 1.0f);
  // Sensitivity 0.4 gives 0.4 × 59 = 23.6, truncated to 23, so the threshold is −24 dB.
  // Sensitivity 0 gives −1 dB and 1 gives −60 dB.
  const int steps = static_cast<int>(sensitivity * 59.0f);
  return -1.0f - float(steps);
}

void SoundRecognizer::analyze(std::shared_ptr<const platform::media::AudioPCMBuffer> buffer,
                              platform::media::AudioTime time) {
  if (!buffer) return;
  // A buffer from the tap belongs to the generation it was captured in; a direct call to the
  // current one.
  const auto generation = analysisGeneration ? *analysisGeneration : generation_.current();
  AnalysisScope scope(&generation);

  // Kept alive for this buffer even if listening stops now.
  const std::shared_ptr<platform::media::StreamAnalyzer> analyzer =
      listening_.lock()->streamAnalyzer;
  if (analyzer) analyzer->analyze(*buffer, time.sampleTime);
  // A report from the analyzer may already have ended the generation, for example when a caller
  // stops on the first result. The loudness step is then skipped, so no second report follows.
  if (!generation.isCurrent()) return;

  if (!buffer->hasFloatChannelData()) return;
  // Only the first channel is measured.
  const float* samples = buffer->channelData(0);
  const std::uint32_t frames = buffer->frameLength();
  // Silence has no loudness (its level is minus infinity decibels).
  if (frames == 0 || platform::media::allZero(samples, frames)) return;
  // Accumulated in double so that a buffer at a given level measures as that level; the
  // result is a 32-bit float.
  double sum = 0;
  for (std::uint32_t i = 0; i < frames; ++i) sum += double(samples[i]) * samples[i];
  // The buffer's RMS level in decibels. Every sample at 0.5 gives 20 × log10(0.5) ≈ −6.02 dB,
  // which is above the default −24 dB threshold.
  const float decibels = float(20.0 * std::log10(std::sqrt(sum / double(frames))));

  if (decibels > loudnessThreshold()) {
    log("Обнаружен резкий всплеск громкости: " + numberText(decibels) + " дБ");
    confirmClap(time.hostTime);
  }
}

void SoundRecognizer::confirmClap(double time) {
  const double last = lastDetectedByModel_.load();
  // Needs a model clap to have been seen and a spike less than 0.5 s after it; the negated test
  // also rejects NaN. A model clap at 10.0 with a spike at 10.3 confirms, while a spike at 10.5
  // does not.
  if (std::isnan(last) || !(time - last < kClapConfirmationWindow)) return;
  if (report(FindViewModel::FindByType::clap)) {
    log("Подтверждён хлопок: совпадение модели и громкости.");
  }
}

void SoundRecognizer::modelDetected(FindViewModel::FindByType type) {
  // Analyzer results arrive inside analyze, where the scope is set. A stale result is ignored
  // before it touches lastDetectedByModel_.
  if (!workIsCurrent()) return;
  if (type == FindViewModel::FindByType::clap) {
    // confirmClap compares this time with a buffer's hostTime.
    lastDetectedByModel_ = platform::foundation::Clock::monotonic();
    log("Хлопок обнаружен моделью.");
  }
  report(type);
}

bool SoundRecognizer::workIsCurrent() const {
  // Work outside any analysis scope always counts as current.
  return !analysisGeneration || analysisGeneration->isCurrent();
}

bool SoundRecognizer::report(FindViewModel::FindByType type) {
  if (!workIsCurrent()) return false;
  // Returns true even when no detected callback is assigned.
  if (detected) detected(type);
  return true;
}

}  // namespace sentrova
