#include "platform/media/V4l2Camera.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"

namespace platform::media {

namespace {

int xioctl(int fd, unsigned long request, void* arg) {
  int rc = 0;
  do {
    rc = v4l2_ioctl(fd, request, arg);
  } while (rc == -1 && errno == EINTR);
  return rc;
}

// Video-capture nodes in name order (/dev/video0 first).
std::vector<std::filesystem::path> videoNodes(const std::filesystem::path& devices) {
  std::vector<std::filesystem::path> nodes;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(devices, ec)) {
    if (entry.path().filename().string().rfind("video", 0) == 0) nodes.push_back(entry.path());
  }
  std::sort(nodes.begin(), nodes.end());
  return nodes;
}

// The smallest value of first, first + step, ... that is at least `wanted`, if within `last`.
std::optional<int> steppedAtLeast(int first, int last, int step, int wanted) {
  if (first >= wanted) return first <= last ? std::optional<int>(first) : std::nullopt;
  const long steps =
      (static_cast<long>(wanted) - first + std::max(step, 1) - 1) / std::max(step, 1);
  const long value = first + steps * std::max(step, 1);
  if (value > last) return std::nullopt;
  return static_cast<int>(value);
}

// Every frame size the device offers, over all the picture formats it (or libv4l2) lists.
std::vector<FrameSizeRange> offeredFrameSizes(int fd) {
  std::vector<FrameSizeRange> offered;
  v4l2_fmtdesc format{};
  format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  for (format.index = 0; xioctl(fd, VIDIOC_ENUM_FMT, &format) == 0; ++format.index) {
    v4l2_frmsizeenum size{};
    size.pixel_format = format.pixelformat;
    for (size.index = 0; xioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
      if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
        const FrameSize one{static_cast<int>(size.discrete.width),
                            static_cast<int>(size.discrete.height)};
        offered.push_back({one, one, {1, 1}});
        continue;
      }
      const auto& range = size.stepwise;  // stepwise, or continuous with steps of 1
      offered.push_back(
          {{static_cast<int>(range.min_width), static_cast<int>(range.min_height)},
           {static_cast<int>(range.max_width), static_cast<int>(range.max_height)},
           {static_cast<int>(range.step_width), static_cast<int>(range.step_height)}});
      break;  // a range is the only entry of its format
    }
  }
  return offered;
}

class V4l2Stream : public CameraStream {
 public:
  V4l2Stream(int fd, int width, int height) : fd_(fd), width_(width), height_(height) {}
  ~V4l2Stream() override {
    stop();
    v4l2_close(fd_);
  }

  void start(double minFrameDuration, std::function<void(VideoFrame)> deliver) override {
    stop();
    // Ask the driver for the frame rate too, so the device does not work for frames we drop.
    v4l2_streamparm parm{};
    parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (xioctl(fd_, VIDIOC_G_PARM, &parm) == 0 &&
        (parm.parm.capture.capability & V4L2_CAP_TIMEPERFRAME) != 0) {
      parm.parm.capture.timeperframe.numerator = 1;
      parm.parm.capture.timeperframe.denominator =
          static_cast<unsigned>(std::max(1.0, 1.0 / std::max(minFrameDuration, 1e-3)));
      xioctl(fd_, VIDIOC_S_PARM, &parm);
    }
    quit_.store(false);
    thread_ = std::thread([this, deliver = std::move(deliver)] { run(deliver); });
  }

  void stop() override {
    quit_.store(true);
    if (!thread_.joinable()) return;
    if (thread_.get_id() == std::this_thread::get_id()) {
      thread_.detach();  // released from its own frame callback: it ends at its next check
    } else {
      thread_.join();
    }
  }

 private:
  void run(const std::function<void(VideoFrame)>& deliver) {
    const std::size_t rgbSize = static_cast<std::size_t>(width_) * height_ * 3;
    std::vector<std::uint8_t> rgb(rgbSize);
    bool reported = false;
    while (!quit_.load()) {
      pollfd pfd{fd_, POLLIN, 0};
      const int ready = poll(&pfd, 1, 100);
      if (ready <= 0) continue;
      const auto got = v4l2_read(fd_, rgb.data(), rgb.size());
      if (got < static_cast<ssize_t>(rgbSize)) {
        if (got < 0 && errno != EAGAIN && !reported) {
          foundation::log(std::string("Camera read failed: ") + std::strerror(errno));
          reported = true;
        }
        continue;
      }
      auto rgba = rgbaFromRgb(rgb.data(), width_, height_);
      if (quit_.load()) break;
      deliver(VideoFrame{width_, height_, std::move(rgba), foundation::Clock::monotonic()});
    }
  }

  int fd_;
  int width_;
  int height_;
  std::atomic<bool> quit_{false};
  std::thread thread_;
};

}  // namespace

std::shared_ptr<const std::vector<std::uint8_t>> rgbaFromRgb(const std::uint8_t* rgb, int width,
                                                             int height) {
  const std::size_t pixels =
      static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
  auto rgba = std::make_shared<std::vector<std::uint8_t>>(pixels * 4);
  std::uint8_t* out = rgba->data();
  // Four bytes at a time: a pixel and the next one's red, which the alpha byte then covers (the
  // last pixel has no next, so it goes byte by byte).
  constexpr std::uint8_t kOpaque[4] = {0, 0, 0, 255};
  std::uint32_t opaque = 0;
  std::memcpy(&opaque, kOpaque, 4);
  std::size_t i = 0;
  for (; i + 1 < pixels; ++i) {
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, rgb + i * 3, 4);
    pixel |= opaque;
    std::memcpy(out + i * 4, &pixel, 4);
  }
  for (; i < pixels; ++i) {
    out[i * 4] = rgb[i * 3];
    out[i * 4 + 1] = rgb[i * 3 + 1];
    out[i * 4 + 2] = rgb[i * 3 + 2];
    out[i * 4 + 3] = 255;
  }
  return rgba;
}

std::optional<FrameSize> smallestFrameSizeAtLeast(const std::vector<FrameSizeRange>& offered,
                                                  FrameSize atLeast) {
  std::optional<FrameSize> best;
  auto area = [](FrameSize s) { return static_cast<long>(s.width) * s.height; };
  for (const FrameSizeRange& range : offered) {
    const auto width =
        steppedAtLeast(range.minimum.width, range.maximum.width, range.step.width, atLeast.width);
    const auto height = steppedAtLeast(range.minimum.height, range.maximum.height,
                                       range.step.height, atLeast.height);
    if (!width || !height) continue;
    const FrameSize size{*width, *height};
    if (!best || area(size) < area(*best) ||
        (area(size) == area(*best) && size.width < best->width)) {
      best = size;
    }
  }
  return best;
}

V4l2Camera::V4l2Camera(std::filesystem::path devices) : devices_(std::move(devices)) {}

std::pair<std::string, std::string> V4l2Camera::defaultDevice() {
  for (const auto& node : videoNodes(devices_)) {
    const int fd = ::open(node.c_str(), O_RDWR | O_NONBLOCK);
    if (fd < 0) {
      // A node we may not open still names the device: permission decides later.
      if (errno == EACCES || errno == EPERM) return {node.string(), node.filename().string()};
      continue;
    }
    v4l2_capability cap{};
    const bool capture =
        ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0 &&
        ((cap.device_caps ? cap.device_caps : cap.capabilities) & V4L2_CAP_VIDEO_CAPTURE) != 0;
    ::close(fd);
    if (capture) return {node.string(), reinterpret_cast<const char*>(cap.card)};
  }
  return {};
}

AuthorizationStatus V4l2Camera::authorizationStatus() {
  auto [id, name] = defaultDevice();
  if (id.empty()) return AuthorizationStatus::authorized;
  const int fd = ::open(id.c_str(), O_RDWR | O_NONBLOCK);
  if (fd < 0) return AuthorizationStatus::denied;
  ::close(fd);
  return AuthorizationStatus::authorized;
}

void V4l2Camera::requestAccess(std::function<void(bool)> completion) {
  const bool granted = authorizationStatus() == AuthorizationStatus::authorized;
  foundation::DispatchQueue::global().async(
      [granted, completion = std::move(completion)] { completion(granted); });
}

foundation::Result<std::unique_ptr<CameraStream>> V4l2Camera::open(const std::string& id) {
  const int fd = v4l2_open(id.c_str(), O_RDWR | O_NONBLOCK);
  if (fd < 0) {
    return foundation::Error{"Cannot open the camera " + id + ": " + std::strerror(errno)};
  }
  // A device that lists no sizes is asked for the minimum; it answers with its nearest size.
  const FrameSize wanted = smallestFrameSizeAtLeast(offeredFrameSizes(fd), kMinimumFrameSize)
                               .value_or(kMinimumFrameSize);
  v4l2_format fmt{};
  fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  fmt.fmt.pix.width = static_cast<unsigned>(wanted.width);
  fmt.fmt.pix.height = static_cast<unsigned>(wanted.height);
  fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
  fmt.fmt.pix.field = V4L2_FIELD_ANY;
  if (xioctl(fd, VIDIOC_S_FMT, &fmt) != 0 || fmt.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24) {
    v4l2_close(fd);
    return foundation::Error{"The camera " + id + " offers no picture format we can read"};
  }
  return std::unique_ptr<CameraStream>(std::make_unique<V4l2Stream>(
      fd, static_cast<int>(fmt.fmt.pix.width), static_cast<int>(fmt.fmt.pix.height)));
}

}  // namespace platform::media
