/*
 * Runs the alarm's life cycle. start stops whatever ran before and checks that the stored mode's
 * device exists; after a delayed work item it arms that one detector, whose report calls trigger.
 * trigger halts detection, starts a countdown on the main thread, records the date and loops the
 * stored sound until a stop. Mutable shared fields live in one guarded State, and closures taken
 * from it run only after the lock is released. Callbacks capture a weak reference, except the
 * arming item, and a generation token taken at start lets a stop void a pocket alert still
 * awaiting its answer.
 */
#include "services/DetectionService.h"

#include <cmath>

#include "models/MainViewModel.h"
#include "platform/device/Battery.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/Camera.h"
#include "services/AlertPresenter.h"
#include "services/AudioPlayerService.h"
#include "services/BaseCounter.h"
#include "services/BatteryMonitor.h"
#include "services/BrightnessManager.h"
#include "services/FlashlightManager.h"
#include "services/NotificationManager.h"
#include "services/PocketDetection.h"
#include "services/Sensitivity.h"
#include "services/Vibrator.h"

namespace sentrova {

using platform::device::AccelerometerData;
using platform::device::BackgroundTask;
using platform::device::BackgroundTaskIdentifier;
using platform::foundation::Clock;
using platform::foundation::DispatchQueue;
using platform::foundation::log;
using platform::foundation::QualityOfService;
using platform::foundation::Timer;
using platform::foundation::WorkItem;

namespace {

constexpr const char* kPocketAlertTitle = "Attention!";
constexpr const char* kPocketAlertGranted =
    "After pressing the OK button, you will have 3 seconds to put the device in your pocket. Do "
    "not turn off the screen, otherwise the function will not work. The screen brightness level "
    "will be reduced automatically";
constexpr const char* kPocketAlertDenied =
    "You have blocked access to the camera. Without camera access, this mode will not function. "
    "Please go to the settings and grant access.";

// A mode whose device this machine does not have ends in an alert before any countdown.
constexpr const char* kNoAccelerometerMessage =
    "This device has no motion sensor. Without a motion sensor, this mode will not function. "
    "Please choose another mode in the settings.";
constexpr const char* kNoBatteryMessage =
    "This device has no battery or charger. Without a battery or charger, this mode will not "
    "function. Please choose another mode in the settings.";
constexpr const char* kNoCameraMessage =
    "This device has no camera. Without a camera, this mode will not function. Please choose "
    "another mode in the settings.";

// Runs the block at once when already on the main queue, so a caller there sees its effect before
// returning; otherwise it queues the block there to run later.
void onMain(std::function<void()> block) {
  if (DispatchQueue::main().isCurrent()) {
    block();
  } else {
    DispatchQueue::main().async(std::move(block));
  }
}

}  // namespace

// The heap shared_ptr is never deleted, so the shared service is never destroyed at exit, and
// being owned by a shared_ptr lets weak_from_this work on it.
DetectionService& DetectionService::shared() {
  static auto* instance = new std::shared_ptr<DetectionService>(create());
  return **instance;
}

// The constructor is protected, so make_shared cannot reach it, but new inside the class can;
// ownership by a shared_ptr is what shared_from_this needs.
std::shared_ptr<DetectionService> DetectionService::create() {
  return std::shared_ptr<DetectionService>(new DetectionService());
}

// A serial queue, so accelerometer samples are handled one at a time.
DetectionService::DetectionService()
    : motionQueue_(DispatchQueue::makeSerial("DetectionService.motionQueue")) {}

DetectionService::~DetectionService() = default;

// Falls back to motion detection when the key is absent, not data, or names no known case.
SettingsViewModel::ActivatedByMode DetectionService::storedMode() const {
  return defaults_.getCodable<ActivatedByMode>(Defaults::Key::activatedByMode)
      .value_or(ActivatedByMode::motionDetect);
}

// Linear from 0.6 g at sensitivity 0 down to 0.3 g at 1, so a higher sensitivity needs a smaller
// jolt: 0.5 gives (1 - 0.5) * 0.3 + 0.3 = 0.45.
double DetectionService::motionThreshold(float sensitivity) {
  const double s = sensitivity;
  return (1 - s) * 0.3 + 0.3;
}

// MARK: start and arming

void DetectionService::start() {
  // Clears any earlier run and resets isActivated before anything is armed; no stopped handler is
  // told.
  stop({.notifyStopped = false, .resetActivated = true, .delayedTorchOff = false}, "start");
  {
    auto state = state_.lock();
    if (state->workItem) state->workItem->cancel();
  }
  // Ended only by its own expiry; each start begins a new one.
  auto task = std::make_shared<std::atomic<BackgroundTaskIdentifier>>(
      platform::device::kInvalidBackgroundTask);
  // The identifier is known only once begin returns, so it goes into a shared atomic that the
  // expiry handler reads to end the task and then marks invalid.
  task->store(BackgroundTask::begin([task] {
    BackgroundTask::end(task->load());
    task->store(platform::device::kInvalidBackgroundTask);
  }));

  const ActivatedByMode mode = storedMode();
  if (!hasDevice(mode)) {
    showMissingDeviceAlert(mode);
    return;
  }
  // Motion and charging go straight to the delayed arming; only pocket mode first asks for camera
  // access and shows an alert.
  if (mode != ActivatedByMode::takeOutOfPocket) {
    scheduleArming();
    return;
  }
  // Taken before the permission request. Any stop before the answer makes this token stale, and
  // showPocketModeAlert then does nothing.
  const auto generation = stopGeneration_.current();
  std::weak_ptr<DetectionService> weak = weak_from_this();
  FlashlightManager::shared().checkCameraPermission([weak, generation](bool granted) {
    if (auto self = weak.lock()) self->showPocketModeAlert(granted, generation);
  });
}

bool DetectionService::hasDevice(ActivatedByMode mode) const {
  switch (mode) {
    case ActivatedByMode::chargingRemote:
      return platform::device::Battery::shared().isAvailable();
    case ActivatedByMode::takeOutOfPocket:
      return platform::media::Camera::defaultDevice() != nullptr;
    case ActivatedByMode::motionDetect:
      break;
  }
  // Motion detection, and any value not listed above, needs the accelerometer.
  return motionManager_.isAccelerometerAvailable();
}

void DetectionService::showMissingDeviceAlert(ActivatedByMode mode) {
  // The motion-detection texts are the default; each of the two other modes replaces all four
  // values.
  const char* message = kNoAccelerometerMessage;
  std::string_view what = "Motion detection";
  std::string_view missing = "no accelerometer";
  std::string_view source = kSourceNoAccelerometer;
  if (mode == ActivatedByMode::chargingRemote) {
    message = kNoBatteryMessage;
    what = "Charging detection";
    missing = "no battery or charger";
    source = kSourceNoBattery;
  } else if (mode == ActivatedByMode::takeOutOfPocket) {
    message = kNoCameraMessage;
    what = "Pocket detection";
    missing = "no camera";
    source = kSourceNoCamera;
  }
  // Without a screen to show it on, the log line below is all there is.
  if (auto presenter = AlertPresenter::current()) {
    presenter->present(
        {kPocketAlertTitle, message, {{"OK", AlertAction::Style::defaultStyle, {}}}});
  }
  cannotRun(what, missing, source);
}

void DetectionService::showPocketModeAlert(
    bool granted, platform::foundation::Generation::Token startGeneration) {
  // The permission answer may come on any thread, so the call is repeated on the main queue before
  // any alert work.
  if (!DispatchQueue::main().isCurrent()) {
    std::weak_ptr<DetectionService> weak = weak_from_this();
    DispatchQueue::main().async([weak, granted, startGeneration] {
      if (auto self = weak.lock()) self->showPocketModeAlert(granted, startGeneration);
    });
    return;
  }
  // Stopped while the permission was asked: the user has switched the alarm off already.
  if (!startGeneration.isCurrent()) return;

  auto presenter = AlertPresenter::current();
  std::weak_ptr<DetectionService> weak = weak_from_this();
  std::weak_ptr<AlertPresenter> weakPresenter = presenter;
  Alert alert{kPocketAlertTitle, granted ? kPocketAlertGranted : kPocketAlertDenied, {}};
  // With access, the only button arms after the delay; without it, the button opens the
  // application's settings instead.
  if (granted) {
    alert.actions.push_back({"OK", AlertAction::Style::defaultStyle, [weak, startGeneration] {
                               auto self = weak.lock();
                               // A stop since the alert came up: nothing is armed.
                               if (self && startGeneration.isCurrent()) {
                                 self->scheduleArming();
                               }
                             }});
  } else {
    alert.actions.push_back({"OK", AlertAction::Style::defaultStyle, [weakPresenter] {
                               if (auto p = weakPresenter.lock()) p->openApplicationSettings();
                             }});
  }
  // No presenter, or one that refuses the alert, ends the run with notification, since no OK could
  // ever arm it.
  if (!presenter || !presenter->present(alert)) {
    cannotRun("Pocket detection", "no screen to show the alert on", kSourceNoTopScreen);
    return;
  }
  // Denied access stops the engine at once, while the alert stays up so the user can go to
  // settings.
  if (!granted) cannotRun("Pocket detection", "no camera access", kSourceNoCameraAccess);
}

void DetectionService::scheduleArming() {
  // The closure is copied under the lock and called after the lock is released, so it runs with no
  // lock held.
  const std::function<void()> popUp = state_.lock()->needShowTimerPopUp;
  if (popUp) popUp();
  // The item holds a strong reference, which keeps the service alive through the 3-second wait.
  auto item = std::make_shared<WorkItem>([self = shared_from_this()] { self->arm(); });
  // Stored before it is queued, so a stop right after can already cancel it.
  state_.lock()->workItem = item;
  DispatchQueue::global(QualityOfService::background).asyncAfter(kArmingDelay, item);
}

void DetectionService::arm() {
  std::weak_ptr<DetectionService> weak = weak_from_this();
  // The mode is read again at arming time, so a mode changed during the countdown is the one
  // armed.
  switch (storedMode()) {
    case ActivatedByMode::chargingRemote: {
      auto& monitor = BatteryMonitor::shared();
      // Checked again because the battery may be gone by the end of the countdown.
      if (!platform::device::Battery::shared().isAvailable()) {
        cannotRun("Charging detection", "no battery or charger", kSourceNoBattery);
        return;
      }
      monitor.activateMotitoring.store(true);
      monitor.setUnplugged([weak] {
        auto self = weak.lock();
        // Triggers only if the stored mode is still charging removal when the report arrives;
        // pocket reports below follow the same rule.
        if (self && self->storedMode() == ActivatedByMode::chargingRemote) self->trigger();
      });
      break;
    }
    case ActivatedByMode::takeOutOfPocket:
      startPocketDetection();
      break;
    case ActivatedByMode::motionDetect:
      startMotionDetection();
      break;
  }
}

void DetectionService::startPocketDetection() {
  // Dims the window to 0, on the main queue later, before the camera starts watching.
  BrightnessManager::setBrightnessAsync(0);
  std::weak_ptr<DetectionService> weak = weak_from_this();
  auto& pocket = PocketDetection::shared();
  pocket.activateMotitoring.store(true);
  pocket.setOutOfPocket([weak] {
    auto self = weak.lock();
    if (self && self->storedMode() == ActivatedByMode::takeOutOfPocket) self->trigger();
  });
  // The detector names what it lacks, and that text goes into cannotRun's log line.
  pocket.setUnavailable([weak](const std::string& missing) {
    if (auto self = weak.lock()) self->cannotRun("Pocket detection", missing, kSourceNoCamera);
  });
  pocket.startMonitoring();
}

void DetectionService::startMotionDetection() {
  if (!motionManager_.isAccelerometerAvailable()) {
    cannotRun("Motion detection", "no accelerometer", kSourceNoAccelerometer);
    return;
  }
  // 0.1 s between samples, about ten a second, each handled on motionQueue_.
  motionManager_.setAccelerometerUpdateInterval(kUpdateInterval);
  std::weak_ptr<DetectionService> weak = weak_from_this();
  motionManager_.startAccelerometerUpdates(*motionQueue_,
                                           [weak](const std::optional<AccelerometerData>& data) {
                                             if (auto self = weak.lock())
                                               self->handleAcceleration(data);
                                           });
}

void DetectionService::cannotRun(std::string_view what, std::string_view missing,
                                 std::string_view source) {
  // The log reads, for example, "Motion detection cannot run: no accelerometer"; the stop after it
  // notifies and resets isActivated.
  log(std::string(what) + " cannot run: " + std::string(missing));
  stop({.notifyStopped = true, .resetActivated = true, .delayedTorchOff = false}, source);
}

void DetectionService::handleAcceleration(const std::optional<AccelerometerData>& data) {
  if (!data) return;
  const auto& sample = data->acceleration;
  double x = 0;
  double y = 0;
  double z = 0;
  {
    auto state = state_.lock();
    // The first sample after a start or stop becomes the baseline and never triggers. stop clears
    // only Z and X, but any one being empty makes the next sample retake all three.
    if (!state->accelerationZLast || !state->accelerationXLast || !state->accelerationYLast) {
      state->accelerationXLast = sample.x;
      state->accelerationYLast = sample.y;
      state->accelerationZLast = sample.z;
      return;
    }
    x = *state->accelerationXLast;
    y = *state->accelerationYLast;
    z = *state->accelerationZLast;
  }
  // Sensitivity is read for each sample, and each axis is compared with the baseline, not the
  // previous sample. With baseline z = -1.0 and sensitivity 0.5 (limit 0.45), a sample z = -0.5
  // differs by 0.5 and triggers.
  const double limit = motionThreshold(readSensitivity(defaults_));
  if (std::abs(z - sample.z) > limit || std::abs(y - sample.y) > limit ||
      std::abs(x - sample.x) > limit) {
    trigger();
  }
}

// MARK: trigger

void DetectionService::trigger() {
  // Only the first trigger of an alarm halts detection and sound, without notifying or resetting
  // isActivated. It must come before the counter and the sound because stop cancels the counter
  // and stops the player; a later trigger skips it and restarts the countdown.
  if (!isActivated.exchange(true))
    stop({.notifyStopped = false, .resetActivated = false, .delayedTorchOff = false},
         "isActivated");
  startCounter();
  std::weak_ptr<DetectionService> weak = weak_from_this();
  // Queued to the main queue, so the history is read and written there.
  DispatchQueue::main().async([weak] {
    if (auto self = weak.lock()) self->recordHistory();
  });
  playAlarmSound();
}

void DetectionService::startCounter() {
  std::weak_ptr<DetectionService> weak = weak_from_this();
  // The counter, its timer and its ticks live on the main thread.
  onMain([weak] {
    auto self = weak.lock();
    if (!self || !self->isActivated.load()) return;  // stopped before this ran
    // A countdown of kCounterTime, that is 1000 ticks.
    auto counter = std::make_shared<BaseCounter>(kCounterTime);
    // Both the completed and stopped callbacks end the alarm with notification, reset isActivated
    // and switch the torch off again after kTorchOffDelay.
    counter->completed = [weak] {
      if (auto s = weak.lock())
        s->stop({.notifyStopped = true, .resetActivated = true, .delayedTorchOff = true},
                "couner?.complete");
    };
    counter->stopped = [weak] {
      if (auto s = weak.lock())
        s->stop({.notifyStopped = true, .resetActivated = true, .delayedTorchOff = true},
                "couner?.stopped");
    };
    counter->updated = [](int) {};
    // A repeating 1-second timer drives the ticks and holds the counter strongly, so the counter
    // lives as long as the timer.
    auto timer = Timer::scheduled(1.0, true, [counter](Timer&) { counter->updateCounter(); });
    counter->timer = timer;
    std::shared_ptr<BaseCounter> previous;
    std::shared_ptr<Timer> previousTimer;
    {
      auto state = self->state_.lock();
      previous = std::exchange(state->couner, counter);
      previousTimer = std::exchange(state->counerTimer, timer);
    }
    // A trigger while active: the earlier countdown ends here, so it cannot stop a later alarm.
    if (previousTimer) previousTimer->invalidate();
    if (previous) previous->cancel();
    // The first tick comes at once rather than a second later.
    counter->updateCounter();
  });
}

void DetectionService::recordHistory() {
  // Absent history, or a value of another type, starts a fresh list. The write is synchronized to
  // disk before observers are told through the notification.
  auto history = defaults_.get<std::vector<platform::foundation::Date>>(Defaults::Key::history)
                     .value_or(std::vector<platform::foundation::Date>{});
  history.push_back(Clock::now());
  defaults_.set(std::move(history), Defaults::Key::history);
  platform::foundation::UserDefaults::standard().synchronize();
  NotificationManager<>::historyWasUpdated().post();
}

// Plays now, then replays the stored sound each time the player reports finished, as long as
// isActivated stays true. The sound key is read for each play, so a change applies at the next
// replay.
void DetectionService::playAlarmSound() {
  playStoredSound();
  std::weak_ptr<DetectionService> weak = weak_from_this();
  AudioPlayerService::shared().setFinished([weak] {
    auto self = weak.lock();
    if (self && self->isActivated.load()) self->playStoredSound();
  });
}

void DetectionService::playStoredSound() {
  const auto sound = defaults_.getCodable<MainViewModel::Sound>(Defaults::Key::sound)
                         .value_or(MainViewModel::Sound::dogBarking);
  AudioPlayerService::shared().play(fileName(sound), kSoundFileExtension, true);
}

// MARK: stop

void DetectionService::stop(StopOptions options, std::string_view source) {
  // Done first, so a pocket alert still waiting for its answer, or its OK button, arms nothing
  // after this.
  stopGeneration_.invalidate();
  {
    auto state = state_.lock();
    // Clearing Z and X is enough for the next sample to become a new baseline.
    state->accelerationZLast.reset();
    state->accelerationXLast.reset();
  }
  log("Stopping DetectionService from source: " + std::string(source));
  // trigger's own stop keeps isActivated true, so the counter it starts next is not skipped by its
  // check.
  if (options.resetActivated) isActivated.store(false);
  cancelCounter();
  AudioPlayerService::shared().stopAudioPlayer();
  motionManager_.stopAccelerometerUpdates();
  Vibrator::shared().stopVibrate();
  // The torch goes off now and, when asked, again after kTorchOffDelay of 2 s.
  torchOff();
  if (options.delayedTorchOff) DispatchQueue::main().asyncAfter(kTorchOffDelay, [] { torchOff(); });
  {
    auto state = state_.lock();
    if (state->workItem) state->workItem->cancel();
    state->workItem.reset();
  }
  // The monitoring flags go off for both detectors; only pocket detection is also stopped
  // explicitly.
  BatteryMonitor::shared().activateMotitoring.store(false);
  PocketDetection::shared().activateMotitoring.store(false);
  PocketDetection::shared().stopMonitoring();
  // Notification comes last, after every part has been halted.
  if (options.notifyStopped) notifyStopped();
}

void DetectionService::cancelCounter() {
  std::shared_ptr<BaseCounter> counter;
  std::shared_ptr<Timer> timer;
  {
    // Counter and timer are taken out under the lock, so a second cancel finds nothing. The timer
    // is invalidated on the calling thread, and the counter is cancelled on the main thread, where
    // it lives.
    auto state = state_.lock();
    counter = std::move(state->couner);
    timer = std::move(state->counerTimer);
  }
  if (!counter) return;
  if (timer) timer->invalidate();  // no tick from here on, whatever thread this is
  onMain([counter] { counter->cancel(); });
}

void DetectionService::torchOff() {
  // Clears the flashing state and mode and cancels the pending flash work item before switching
  // the torch itself off. Being static, it lets stop's delayed call run without a service.
  auto& flashlight = FlashlightManager::shared();
  flashlight.setIsFlashing(false);
  flashlight.setCurrentMode(std::nullopt);
  if (auto item = flashlight.flashWorkItem()) item->cancel();
  flashlight.setTorch(false);
}

void DetectionService::notifyStopped() {
  std::weak_ptr<DetectionService> weak = weak_from_this();
  DispatchQueue::main().async([weak] {
    auto self = weak.lock();
    if (!self) return;
    // Handlers are copied under the lock and run after it is released, in registration order, so a
    // handler may add or remove handlers without changing this round.
    std::vector<std::function<void()>> handlers;
    {
      auto state = self->state_.lock();
      for (auto& [owner, handler] : state->stopped) handlers.push_back(handler);
    }
    for (auto& handler : handlers) handler();
  });
}

// MARK: fields

void DetectionService::setNeedShowTimerPopUp(std::function<void()> needShowTimerPopUp) {
  state_.lock()->needShowTimerPopUp = std::move(needShowTimerPopUp);
}

void DetectionService::setStopped(const void* owner, std::function<void()> stopped) {
  // One entry per owner: an empty closure removes it, a new one replaces it in its old place in
  // the order, and an unknown owner goes at the end.
  auto state = state_.lock();
  auto& handlers = state->stopped;
  auto it = std::find_if(handlers.begin(), handlers.end(),
                         [owner](const auto& entry) { return entry.first == owner; });
  if (!stopped) {
    if (it != handlers.end()) handlers.erase(it);
  } else if (it != handlers.end()) {
    it->second = std::move(stopped);
  } else {
    handlers.emplace_back(owner, std::move(stopped));
  }
}

bool DetectionService::hasStoppedHandler(const void* owner) const {
  auto state = state_.lock();
  return std::any_of(state->stopped.begin(), state->stopped.end(),
                     [owner](const auto& entry) { return entry.first == owner; });
}

std::optional<double> DetectionService::accelerationXLast() const {
  // Each accessor copies the value under the lock.
  return state_.lock()->accelerationXLast;
}

std::optional<double> DetectionService::accelerationYLast() const {
  return state_.lock()->accelerationYLast;
}

std::optional<double> DetectionService::accelerationZLast() const {
  return state_.lock()->accelerationZLast;
}

std::shared_ptr<BaseCounter> DetectionService::couner() const { return state_.lock()->couner; }

bool DetectionService::hasPendingArming() const {
  // True while an arming item is held and not cancelled. stop cancels and drops it, so this reads
  // false after any stop.
  auto state = state_.lock();
  return state->workItem && !state->workItem->isCancelled();
}

}  // namespace sentrova
