/*
 * A scripted camera for tests: one guarded State holds the permission, presence and openability
 * switches, the counters, and the running streams with their delivery functions. open() checks the
 * switches and hands out a Stream that keeps the camera alive; the stream's start() registers or
 * replaces its delivery, and stop() or its destructor removes it. feed() snapshots the deliveries
 * under the lock and calls them after releasing it, on the caller's thread.
 */
#include "platform/media/SimulatedCamera.h"

#include <algorithm>
#include <array>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"

namespace platform::media {

class SimulatedCamera::Stream : public CameraStream {
 public:
  // Holding the camera strongly keeps camera_ valid for the stream's whole life, including the
  // destructor's stop().
  explicit Stream(std::shared_ptr<SimulatedCamera> camera) : camera_(std::move(camera)) {}
  ~Stream() override { stop(); }

  // The rate argument is ignored, since frames come only from feed(). Starting an already running
  // stream replaces its delivery rather than adding a second entry.
  void start(double, std::function<void(VideoFrame)> deliver) override {
    auto state = camera_->state_.lock();
    auto it = std::find_if(state->running.begin(), state->running.end(),
                           [this](const auto& entry) { return entry.first == this; });
    // Shared and const so that feed() copies a pointer under the lock, not the function.
    auto shared = std::make_shared<const std::function<void(VideoFrame)>>(std::move(deliver));
    if (it == state->running.end()) {
      state->running.emplace_back(this, std::move(shared));
    } else {
      it->second = std::move(shared);
    }
  }
  void stop() override {
    auto state = camera_->state_.lock();
    std::erase_if(state->running, [this](const auto& entry) { return entry.first == this; });
  }

 private:
  std::shared_ptr<SimulatedCamera> camera_;
};

AuthorizationStatus SimulatedCamera::authorizationStatus() { return state_.lock()->status; }

// The answer is read and the request counted at call time; a setAccessAnswer() after this call
// does not change the answer it gives.
void SimulatedCamera::requestAccess(std::function<void(bool)> completion) {
  bool granted = false;
  {
    auto state = state_.lock();
    ++state->requests;
    granted = state->answer;
  }
  std::weak_ptr<SimulatedCamera> weak = weak_from_this();
  // The camera is held weakly: if it is destroyed first, the completion still runs with the answer
  // but no status is set.
  foundation::DispatchQueue::global().async([weak, granted, completion = std::move(completion)] {
    if (auto self = weak.lock()) {
      self->setAuthorizationStatus(granted ? AuthorizationStatus::authorized
                                           : AuthorizationStatus::denied);
    }
    completion(granted);
  });
}

std::pair<std::string, std::string> SimulatedCamera::defaultDevice() {
  // An absent camera gives an empty id and name.
  if (!state_.lock()->present) return {};
  return {"simulated-camera", "Simulated Camera"};
}

foundation::Result<std::unique_ptr<CameraStream>> SimulatedCamera::open(const std::string&) {
  {
    auto state = state_.lock();
    // Every refusal gives the same error, and opened counts only successful opens.
    if (!state->present || !state->openable || state->status != AuthorizationStatus::authorized) {
      return foundation::Error{"Cannot open the simulated camera"};
    }
    ++state->opened;
  }
  // shared_from_this() requires the camera to be owned by a shared_ptr.
  return std::unique_ptr<CameraStream>(std::make_unique<Stream>(shared_from_this()));
}

void SimulatedCamera::setAuthorizationStatus(AuthorizationStatus status) {
  state_.lock()->status = status;
}

void SimulatedCamera::setAccessAnswer(bool granted) { state_.lock()->answer = granted; }

void SimulatedCamera::setPresent(bool present) { state_.lock()->present = present; }

void SimulatedCamera::setOpenable(bool openable) { state_.lock()->openable = openable; }

void SimulatedCamera::feed(VideoFrame frame) {
  // A timestamp of exactly 0 cannot be fed, because 0 is replaced by the current time.
  if (frame.timestamp == 0) frame.timestamp = foundation::Clock::monotonic();
  // Called outside the lock; up to four captures are fed without an allocation.
  using Deliver = std::shared_ptr<const std::function<void(VideoFrame)>>;
  std::array<Deliver, 4> few;
  std::size_t count = 0;
  std::vector<Deliver> more;
  {
    auto state = state_.lock();
    for (auto& [stream, deliver] : state->running) {
      // Entries whose function is empty are skipped.
      if (!deliver || !*deliver) continue;
      if (count < few.size()) {
        few[count++] = deliver;
      } else {
        more.push_back(deliver);
      }
    }
  }
  // Calls happen outside the lock, so a delivery may itself start, stop or feed without
  // deadlocking; a stream stopped after the snapshot may still get this frame.
  for (std::size_t i = 0; i < count; ++i) (*few[i])(frame);
  for (const Deliver& deliver : more) (*deliver)(frame);
}

VideoFrame SimulatedCamera::uniformFrame(int width, int height, std::uint8_t red,
                                         std::uint8_t green, std::uint8_t blue,
                                         std::uint8_t alpha) {
  // RGBA, four bytes per pixel, row after row: 2 x 3 pixels take 24 bytes. The timestamp is 0,
  // which feed() turns into now.
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(width) *
                                                           static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < bytes->size(); i += 4) {
    (*bytes)[i] = red;
    (*bytes)[i + 1] = green;
    (*bytes)[i + 2] = blue;
    (*bytes)[i + 3] = alpha;
  }
  return VideoFrame{width, height, std::move(bytes), 0};
}

int SimulatedCamera::opened() const { return state_.lock()->opened; }

// Streams started and not yet stopped.
int SimulatedCamera::running() const { return static_cast<int>(state_.lock()->running.size()); }

int SimulatedCamera::accessRequests() const { return state_.lock()->requests; }

}  // namespace platform::media
