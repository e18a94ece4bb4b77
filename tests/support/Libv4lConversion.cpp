/*
 * Builds a libv4lconvert converter over device operations that answer only the capability query,
 * so libv4l's own YUYV-to-RGB24 conversion can run on a picture held in memory. The constructor
 * creates the converter with descriptor -1 and those operations, and the destructor frees it.
 * rgbFromYuyv describes source and destination as v4l2 formats that differ only in pixel format,
 * row stride and size, then hands both buffers to the converter.
 */
#include "support/Libv4lConversion.h"

#include <libv4l-plugin.h>
#include <libv4lconvert.h>
#include <linux/videodev2.h>

#include <cerrno>

namespace sentrova::testing {

namespace {

// No device behind it: the converter only asks what the device can do.
int answerCapabilities(void*, int, unsigned long request, void* arg) {
  // Capture and streaming are the only capabilities reported; the rest of the structure stays
  // zeroed.
  if (request == VIDIOC_QUERYCAP) {
    auto* cap = static_cast<v4l2_capability*>(arg);
    *cap = v4l2_capability{};
    cap->capabilities = cap->device_caps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
    return 0;
  }
  // Any other request fails with ENOTTY, the errno for an ioctl a device does not support.
  errno = ENOTTY;
  return -1;
}

libv4l_dev_ops* noDevice() {
  // Built once and static, so the pointer given to the converter stays valid for every converter
  // made.
  static libv4l_dev_ops ops = [] {
    libv4l_dev_ops o{};
    o.ioctl = answerCapabilities;
    return o;
  }();
  return &ops;
}

}  // namespace

Libv4lConversion::Libv4lConversion()
    : converter_(v4lconvert_create_with_dev_ops(-1, nullptr, noDevice())) {}

Libv4lConversion::~Libv4lConversion() {
  if (converter_ != nullptr) v4lconvert_destroy(converter_);
}

std::vector<std::uint8_t> Libv4lConversion::rgbFromYuyv(const std::vector<std::uint8_t>& yuyv,
                                                        int width, int height,
                                                        std::size_t bytesPerRow) {
  // Three bytes a pixel with no row padding: a 4 x 2 picture needs 24 bytes.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  v4l2_format source{};
  source.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  v4l2_pix_format& pix = source.fmt.pix;
  pix.width = static_cast<unsigned>(width);
  pix.height = static_cast<unsigned>(height);
  pix.pixelformat = V4L2_PIX_FMT_YUYV;
  pix.field = V4L2_FIELD_NONE;
  pix.bytesperline = static_cast<unsigned>(bytesPerRow);
  pix.sizeimage = static_cast<unsigned>(yuyv.size());
  pix.colorspace = V4L2_COLORSPACE_SRGB;
  // The copy keeps width, height, field and colour space equal on both sides.
  v4l2_format destination = source;
  destination.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
  destination.fmt.pix.bytesperline = static_cast<unsigned>(width * 3);
  destination.fmt.pix.sizeimage = static_cast<unsigned>(rgb.size());
  // The converter only reads the source, though its signature does not say so.
  std::vector<std::uint8_t> input = yuyv;
  const int written =
      v4lconvert_convert(converter_, &source, &destination, input.data(),
                         static_cast<int>(input.size()), rgb.data(), static_cast<int>(rgb.size()));
  // Any other count, a negative error included, gives an empty vector, which the header documents
  // as a refusal.
  if (written != static_cast<int>(rgb.size())) return {};
  return rgb;
}

}  // namespace sentrova::testing
