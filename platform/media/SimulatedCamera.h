#pragma once
// The simulated device's camera: scripted permission answers, a device that can be absent or
// refuse to open, and frames fed by the test (or the headless host), delivered to every running
// capture on the feeder's thread.

#include <functional>
#include <utility>
#include <vector>

#include "platform/foundation/Guarded.h"
#include "platform/media/Camera.h"

namespace platform::media {

class SimulatedCamera : public CameraSource, public std::enable_shared_from_this<SimulatedCamera> {
 public:
  AuthorizationStatus authorizationStatus() override;
  // Answers with the scripted answer on a global queue; the status follows the answer.
  void requestAccess(std::function<void(bool granted)> completion) override;
  std::pair<std::string, std::string> defaultDevice() override;
  bool hasTorch(const std::string&) override { return false; }
  foundation::Result<std::unique_ptr<CameraStream>> open(const std::string& id) override;

  void setAuthorizationStatus(AuthorizationStatus status);
  void setAccessAnswer(bool granted);
  void setPresent(bool present);
  void setOpenable(bool openable);

  // Delivers the frame to every running capture; timestamp 0 means now.
  void feed(VideoFrame frame);
  // An opaque frame of one colour.
  static VideoFrame uniformFrame(int width, int height, std::uint8_t red, std::uint8_t green,
                                 std::uint8_t blue, std::uint8_t alpha = 255);

  int opened() const;   // captures opened so far
  int running() const;  // captures delivering frames now
  int accessRequests() const;

 private:
  class Stream;
  struct State {
    AuthorizationStatus status = AuthorizationStatus::authorized;
    bool answer = true;
    bool present = true;
    bool openable = true;
    int opened = 0;
    int requests = 0;
    // The running captures and where each delivers (shared, so feeding copies no function).
    std::vector<std::pair<const Stream*, std::shared_ptr<const std::function<void(VideoFrame)>>>>
        running;
  };
  foundation::Guarded<State> state_;
};

}  // namespace platform::media
