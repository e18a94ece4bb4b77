/*
 * Runs the camera pocket check as one process-wide instance. startMonitoring sets up a capture
 * session on the session queue and starts a re-check loop on the frame queue. Each frame, and each
 * tick of that loop, passes an average brightness to setCurrentAverageBrightness, which compares
 * it with a threshold taken from the stored sensitivity. The first value above the threshold while
 * activateMotitoring is set clears that flag, stops monitoring and calls the out-of-pocket
 * callback. Two generation counters let stopMonitoring cancel the queued set-up and the re-check
 * loop, and the callbacks and camera handles sit in one guarded State.
 */
#include "services/PocketDetection.h"

#include <algorithm>

#include "extensions/DoubleDescription.h"
#include "platform/foundation/Log.h"
#include "platform/media/FrameSums.h"
#include "services/BrightnessManager.h"
#include "services/Defaults.h"
#include "services/Sensitivity.h"

namespace sentrova {

using platform::foundation::DispatchQueue;
using platform::foundation::log;
using platform::media::Camera;
using platform::media::CaptureSession;
using platform::media::VideoFrame;

PocketDetection& PocketDetection::shared() {
  // Allocated once and never deleted, so blocks still queued that capture this always find a live
  // object.
  static auto* instance = new PocketDetection();
  return *instance;
}

PocketDetection::PocketDetection()
    : sessionQueue_(DispatchQueue::makeSerial("PocketDetection.session")),
      frameQueue_(DispatchQueue::makeSerial("PocketDetection.frames")) {
  // A starting value, so inputDevice() has one before any set-up. setUpCaptureSession replaces it,
  // and it may be null when there is no camera.
  state_.lock()->inputDevice = Camera::defaultDevice();
}

void PocketDetection::setOutOfPocket(std::function<void()> outOfPocket) {
  state_.lock()->outOfPocket = std::move(outOfPocket);
}

// Returns a copy taken under the lock, so the caller runs it without holding the lock.
std::function<void()> PocketDetection::outOfPocket() const { return state_.lock()->outOfPocket; }

void PocketDetection::setUnavailable(std::function<void(const std::string&)> unavailable) {
  state_.lock()->unavailable = std::move(unavailable);
}

std::optional<double> PocketDetection::currentAverageBrightness() const {
  return state_.lock()->currentAverageBrightness;
}

std::shared_ptr<Camera> PocketDetection::inputDevice() const { return state_.lock()->inputDevice; }

std::shared_ptr<CaptureSession> PocketDetection::captureSession() const {
  return state_.lock()->captureSession;
}

double PocketDetection::threshold(float sensitivity) {
  const double s = sensitivity;
  // Sensitivity 0 gives 250, the default 0.7 gives 0.3 × 100 + 150 = 180, and 1 gives 150. A
  // higher sensitivity fires on a dimmer picture.
  return (1 - s) * 100 + 150;
}

void PocketDetection::setCurrentAverageBrightness(std::optional<double> value) {
  state_.lock()->currentAverageBrightness = value;
  // The value is stored even while the check is off, so the re-check tick repeats the latest
  // frame's value.
  if (!activateMotitoring.load()) return;
  const double limit = threshold(readSensitivity(Defaults()));
  // An absent brightness, or one exactly at the limit, never fires.
  if (!value || *value <= limit) return;
  // Whoever clears the flag reports; a check running at the same moment does not.
  if (!activateMotitoring.exchange(false)) return;
  // stopMonitoring calls back into this method with 50. That call returns at the flag test,
  // because the flag is already cleared.
  stopMonitoring();
  if (auto report = outOfPocket()) report();
}

void PocketDetection::startMonitoring() {
  isMonitoring.store(true);
  // Each start takes fresh tokens for the set-up and for the re-check loop, so any earlier token
  // stops being current.
  const auto generation = generation_.next();
  scheduleRecheck(timerGeneration_.next());
  sessionQueue_->async([this, generation] { setUpCaptureSession(generation); });
}

void PocketDetection::setUpCaptureSession(Generation::Token generation) {
  if (!generation.isCurrent()) return;  // stopped (or restarted) before set-up
  auto session = CaptureSession::make();
  // Stored before the camera checks, so the stop block queued after this one finds and stops this
  // session even when set-up gives up.
  state_.lock()->captureSession = session;
  auto device = Camera::defaultDevice();
  if (!device) {
    reportUnavailable(generation, "no camera");
    return;
  }
  state_.lock()->inputDevice = device;
  if (auto added = session->addInput(device); !added) {
    reportUnavailable(generation, "the camera cannot be opened (" + added.error() + ")");
    return;
  }
  // A minimum frame duration of 1/30 s caps the camera at 30 frames a second. The configuration
  // lock is released right after it is set.
  if (auto locked = device->lockForConfiguration()) {
    device->setActiveVideoMinFrameDuration(1.0 / 30);
    device->unlockForConfiguration();
  } else {
    // The frame rate stays at the device's own limit (the session never exceeds 30 a second).
    log("Camera frame rate left unchanged: " + locked.error());
  }
  session->setFrameHandler(*frameQueue_, [this](const VideoFrame& frame) { handleFrame(frame); });
  // Checked again after the set-up work. A stop that came in the meantime has invalidated the
  // generation or cleared isMonitoring, so the session is left unstarted.
  if (!generation.isCurrent() || !isMonitoring.load()) return;
  session->startRunning();
}

void PocketDetection::reportUnavailable(Generation::Token generation, const std::string& missing) {
  // A set-up overtaken by a stop or a restart reports nothing.
  if (!generation.isCurrent()) return;
  // Copied out under the lock and called after the lock is released, so the callback may call back
  // into this object.
  const std::function<void(const std::string&)> report = state_.lock()->unavailable;
  if (report) report(missing);
}

void PocketDetection::handleFrame(const VideoFrame& frame) {
  setCurrentAverageBrightness(averageBrightness(frame));
}

void PocketDetection::scheduleRecheck(Generation::Token timerGeneration) {
  // Each tick re-arms itself. The loop ends at the first tick after timerGeneration_ moves on, so
  // a stop followed at once by a start leaves only the new loop running.
  frameQueue_->asyncAfter(kRecheckInterval, [this, timerGeneration] {
    if (!timerGeneration.isCurrent()) return;
    updateAverageBrightness();
    scheduleRecheck(timerGeneration);
  });
}

void PocketDetection::updateAverageBrightness() {
  auto session = captureSession();
  const auto brightness = currentAverageBrightness();
  // Nothing is repeated before the first frame or after the session stops. The stored value is
  // passed back so that the check runs again with the sensitivity as it is now.
  if (!session || !session->isRunning() || !brightness) return;
  log("Средняя яркость: " + describe(*brightness));
  setCurrentAverageBrightness(brightness);
}

void PocketDetection::stopMonitoring() {
  // Only the call that actually ends monitoring sets the brightness to 50. A second stop leaves it
  // alone.
  if (isMonitoring.exchange(false)) BrightnessManager::setBrightnessAsync(50);
  generation_.invalidate();
  // After any set-up still queued, so a camera being set up now is stopped too.
  sessionQueue_->async([this] {
    if (auto session = captureSession()) session->stopRunning();
  });
  timerGeneration_.invalidate();
  // Leaves 50 stored, which is below every threshold (150 to 250).
  setCurrentAverageBrightness(50.0);
}

std::optional<double> PocketDetection::averageBrightness(const VideoFrame& frame) {
  // Each pixel adds (alpha / 255) * (0.299 red + 0.587 green + 0.114 blue): the alpha-weighted
  // channel sums, exact in integers, weighted once at the end in thousandths.
  const auto sums = platform::media::alphaWeightedSums(frame);
  if (!sums) return std::nullopt;
  const std::size_t pixels =
      static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
  // The weights add up to 1000. For one opaque white pixel each channel sum is 255 × 255 = 65025,
  // so the result is 65025 × 1000 / 255000 = 255.
  const std::uint64_t sum = sums->red * 299 + sums->green * 587 + sums->blue * 114;
  return static_cast<double>(sum) / (255.0 * 1000.0) / static_cast<double>(pixels);
}

}  // namespace sentrova
