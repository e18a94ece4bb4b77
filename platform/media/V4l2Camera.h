#pragma once
// The Linux camera: the first V4L2 video-capture device in /dev, read through libv4l2, which
// converts the device's own format to RGB24; frames are widened to RGBA. Permission is whether
// the device can be opened: a device that exists but refuses this user reads as denied; with no
// device at all nothing is blocked (authorised), and arming then finds no camera.

#include <filesystem>

#include "platform/media/Camera.h"

namespace platform::media {

class V4l2Camera : public CameraSource {
 public:
  explicit V4l2Camera(std::filesystem::path devices = "/dev");
  AuthorizationStatus authorizationStatus() override;
  void requestAccess(std::function<void(bool granted)> completion) override;
  std::pair<std::string, std::string> defaultDevice() override;
  bool hasTorch(const std::string&) override { return false; }
  std::unique_ptr<CameraStream> open(const std::string& id, std::string& error) override;

 private:
  std::filesystem::path devices_;
};

}  // namespace platform::media
