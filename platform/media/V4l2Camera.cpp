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

// Every frame size the device offers in `pixelFormat` (0: over all the picture formats it, or
// libv4l2, lists).
std::vector<FrameSizeRange> offeredFrameSizes(int fd, std::uint32_t pixelFormat) {
  std::vector<FrameSizeRange> offered;
  v4l2_fmtdesc format{};
  format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  for (format.index = 0; xioctl(fd, VIDIOC_ENUM_FMT, &format) == 0; ++format.index) {
    if (pixelFormat != 0 && format.pixelformat != pixelFormat) continue;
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

// Whether the device itself gives `pixelFormat`, rather than libv4l2 converting to it.
bool offersNatively(int fd, std::uint32_t pixelFormat) {
  v4l2_fmtdesc format{};
  format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  for (format.index = 0; xioctl(fd, VIDIOC_ENUM_FMT, &format) == 0; ++format.index) {
    if (format.pixelformat == pixelFormat && (format.flags & V4L2_FMT_FLAG_EMULATED) == 0) {
      return true;
    }
  }
  return false;
}

class V4l2Stream : public CameraStream {
 public:
  V4l2Stream(int fd, const v4l2_pix_format& format) : fd_(fd), format_(format) {}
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
    thread_ = std::thread([this, deliver = std::move(deliver)] {
      if (format_.pixelformat == V4L2_PIX_FMT_YUYV) {
        runYuyv(deliver);
      } else {
        runRgb(deliver);
      }
    });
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
  int width() const { return static_cast<int>(format_.width); }
  int height() const { return static_cast<int>(format_.height); }

  // Waits for the next picture and reads it into `into`; false (after the next check of quit_)
  // when none came or it was shorter than `needed`.
  bool readPicture(std::uint8_t* into, std::size_t size, std::size_t needed, bool& reported) {
    pollfd pfd{fd_, POLLIN, 0};
    if (poll(&pfd, 1, 100) <= 0) return false;
    const auto got = v4l2_read(fd_, into, size);
    if (got >= static_cast<ssize_t>(needed)) return true;
    if (got < 0 && errno != EAGAIN && !reported) {
      foundation::log(std::string("Camera read failed: ") + std::strerror(errno));
      reported = true;
    }
    return false;
  }

  // The camera's own YUYV pictures, read into a few buffers in turn and handed on as they are.
  void runYuyv(const std::function<void(VideoFrame)>& deliver) {
    // Whole pairs of pixels: an odd last pixel has its pair's chroma too.
    const std::size_t rowBytes = 4 * ((static_cast<std::size_t>(width()) + 1) / 2);
    const std::size_t bytesPerRow = std::max<std::size_t>(format_.bytesperline, rowBytes);
    const std::size_t needed = bytesPerRow * static_cast<std::size_t>(height() - 1) + rowBytes;
    PictureBuffers buffers(std::max<std::size_t>(format_.sizeimage, needed));
    bool reported = false;
    while (!quit_.load()) {
      PictureBuffer picture = buffers.take();
      if (!readPicture(picture.data(), picture.size(), needed, reported)) continue;
      if (quit_.load()) break;
      VideoFrame frame{width(), height(), nullptr, foundation::Clock::monotonic()};
      frame.yuyv = std::move(picture);
      frame.yuyvBytesPerRow = bytesPerRow;
      deliver(std::move(frame));
    }
  }

  // Pictures libv4l2 converted to RGB24, widened to RGBA.
  void runRgb(const std::function<void(VideoFrame)>& deliver) {
    const std::size_t rgbSize = static_cast<std::size_t>(width()) * height() * 3;
    std::vector<std::uint8_t> rgb(rgbSize);
    bool reported = false;
    while (!quit_.load()) {
      if (!readPicture(rgb.data(), rgb.size(), rgbSize, reported)) continue;
      auto rgba = rgbaFromRgb(rgb.data(), width(), height());
      if (quit_.load()) break;
      deliver(VideoFrame{width(), height(), std::move(rgba), foundation::Clock::monotonic()});
    }
  }

  int fd_;
  v4l2_pix_format format_;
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
  // The device's own YUYV when it gives it: pocket mode takes the brightness from it without a
  // conversion. Any other format is converted to RGB24 by libv4l2.
  std::vector<std::uint32_t> formats = {V4L2_PIX_FMT_RGB24};
  if (offersNatively(fd, V4L2_PIX_FMT_YUYV)) formats.insert(formats.begin(), V4L2_PIX_FMT_YUYV);
  for (const std::uint32_t pixelFormat : formats) {
    // A device that lists no sizes is asked for the minimum; it answers with its nearest size.
    const auto offered = offeredFrameSizes(fd, pixelFormat == V4L2_PIX_FMT_YUYV ? pixelFormat : 0);
    const FrameSize wanted =
        smallestFrameSizeAtLeast(offered, kMinimumFrameSize).value_or(kMinimumFrameSize);
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.width = static_cast<unsigned>(wanted.width);
    fmt.fmt.pix.height = static_cast<unsigned>(wanted.height);
    fmt.fmt.pix.pixelformat = pixelFormat;
    fmt.fmt.pix.field = V4L2_FIELD_ANY;
    if (xioctl(fd, VIDIOC_S_FMT, &fmt) == 0 && fmt.fmt.pix.pixelformat == pixelFormat &&
        fmt.fmt.pix.width > 0 && fmt.fmt.pix.height > 0) {
      return std::unique_ptr<CameraStream>(std::make_unique<V4l2Stream>(fd, fmt.fmt.pix));
    }
  }
  v4l2_close(fd);
  return foundation::Error{"The camera " + id + " offers no picture format we can read"};
}

}  // namespace platform::media
