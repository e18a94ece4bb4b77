#pragma once
// The camera: access permission, the default video capture device and its configuration. The
// device comes from the source the host installed: V4L2 on Linux (permission from whether the
// device can be opened), or the simulated device (scripted answers, fed frames). Without one
// there is no camera. Frames are taken through a CaptureSession.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Guarded.h"
#include "platform/foundation/Result.h"
#include "platform/media/PictureBuffer.h"

namespace platform::media {

enum class AuthorizationStatus { notDetermined, restricted, denied, authorized };

// One picture, in one of two forms: RGBA bytes (red, green, blue, alpha), rows one after another
// without padding; or, from a camera that gives it, the camera's own YUYV picture (`rgba` empty):
// per row, Y0 U Y1 V for each two pixels (luma of each, chroma shared), rows `yuyvBytesPerRow`
// apart.
struct VideoFrame {
  int width = 0;
  int height = 0;
  std::shared_ptr<const std::vector<std::uint8_t>> rgba;
  double timestamp = 0;  // monotonic seconds
  PictureBuffer yuyv{};
  std::size_t yuyvBytesPerRow = 0;
};

// A running capture from one device; delivers frames on a thread of its own (or the feeder's).
class CameraStream {
 public:
  virtual ~CameraStream() = default;
  // Delivers at most one frame per `minFrameDuration` seconds.
  virtual void start(double minFrameDuration, std::function<void(VideoFrame)> deliver) = 0;
  virtual void stop() = 0;  // no frame is delivered after it returns
};

class CameraSource {
 public:
  virtual ~CameraSource() = default;
  virtual AuthorizationStatus authorizationStatus() = 0;
  // Answers on a global queue.
  virtual void requestAccess(std::function<void(bool granted)> completion) = 0;
  // Identifier and name of the default video device; empty identifier when there is none.
  virtual std::pair<std::string, std::string> defaultDevice() = 0;
  virtual bool hasTorch(const std::string& id) = 0;
  // Opens the device for capture; fails, saying why, when it cannot be opened.
  virtual foundation::Result<std::unique_ptr<CameraStream>> open(const std::string& id) = 0;
};

class Camera {
 public:
  // The installed source (nullptr: none).
  static std::shared_ptr<CameraSource> source();
  static void use(std::shared_ptr<CameraSource> source);

  static AuthorizationStatus authorizationStatus();
  static void requestAccess(std::function<void(bool granted)> completion);
  // The default video capture device, or nullptr when the machine has none.
  static std::shared_ptr<Camera> defaultDevice();

  Camera(std::shared_ptr<CameraSource> source, std::string id, std::string name)
      : source_(std::move(source)), id_(std::move(id)), name_(std::move(name)) {}

  const std::string& uniqueID() const { return id_; }
  const std::string& localizedName() const { return name_; }
  bool hasTorch() const;
  const std::shared_ptr<CameraSource>& deviceSource() const { return source_; }

  // Configuration: lock, change, unlock. Locking fails while another holder has the lock.
  foundation::Result<void> lockForConfiguration();
  void unlockForConfiguration();
  // Shortest time between two frames (1/30 = at most 30 frames a second). Needs the lock.
  void setActiveVideoMinFrameDuration(double seconds);
  double activeVideoMinFrameDuration() const;

 private:
  std::shared_ptr<CameraSource> source_;
  std::string id_;
  std::string name_;
  struct Configuration {
    bool locked = false;
    double minFrameDuration = 1.0 / 30;
  };
  foundation::Guarded<Configuration> configuration_;
};

}  // namespace platform::media
