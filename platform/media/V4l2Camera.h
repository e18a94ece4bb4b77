#pragma once
// The Linux camera: the first V4L2 video-capture device in /dev, read through libv4l2. A device
// that gives YUYV itself is read in YUYV, and its pictures are handed on as they are, in a few
// buffers used in turn; any other format libv4l2 converts to RGB24, and those frames are widened
// to RGBA. The camera is asked for the smallest picture it offers at or above kMinimumFrameSize:
// pocket mode only needs the picture's average brightness, and a small picture costs a fraction
// of a large one to read.
// Permission is whether the device can be opened: a device that exists but refuses this user reads
// as denied; with no device at all nothing is blocked (authorised), and arming then finds no
// camera.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/media/Camera.h"

namespace platform::media {

struct FrameSize {
  int width = 0;
  int height = 0;
  bool operator==(const FrameSize&) const = default;
};

// Frame sizes a camera offers: one size (minimum equal to maximum) or every size from the
// minimum to the maximum in steps.
struct FrameSizeRange {
  FrameSize minimum;
  FrameSize maximum;
  FrameSize step{1, 1};
};

// The offered size of least area whose width and height are at least `atLeast` (on equal area
// the narrower); nothing when no offered size is that large.
std::optional<FrameSize> smallestFrameSizeAtLeast(const std::vector<FrameSizeRange>& offered,
                                                  FrameSize atLeast);

// An RGBA picture (alpha 255) from `width` x `height` RGB24 pixels, rows without padding: what
// the camera delivers of each picture libv4l2 reads.
std::shared_ptr<const std::vector<std::uint8_t>> rgbaFromRgb(const std::uint8_t* rgb, int width,
                                                             int height);

class V4l2Camera : public CameraSource {
 public:
  static constexpr FrameSize kMinimumFrameSize{160, 120};

  explicit V4l2Camera(std::filesystem::path devices = "/dev");
  AuthorizationStatus authorizationStatus() override;
  void requestAccess(std::function<void(bool granted)> completion) override;
  std::pair<std::string, std::string> defaultDevice() override;
  bool hasTorch(const std::string&) override { return false; }
  foundation::Result<std::unique_ptr<CameraStream>> open(const std::string& id) override;

 private:
  std::filesystem::path devices_;
};

}  // namespace platform::media
