#pragma once
// libv4l's own conversion of a YUYV picture to RGB24, as libv4l2's read does it for the Linux
// camera, without a device: the reference for what the camera's pictures look like.

#include <cstddef>
#include <cstdint>
#include <vector>

struct v4lconvert_data;

namespace sentrova::testing {

class Libv4lConversion {
 public:
  Libv4lConversion();
  ~Libv4lConversion();
  Libv4lConversion(const Libv4lConversion&) = delete;
  Libv4lConversion& operator=(const Libv4lConversion&) = delete;

  bool ok() const { return converter_ != nullptr; }
  // RGB24 rows without padding of a `width` x `height` YUYV picture whose rows are
  // `bytesPerRow` apart; empty when libv4l refuses.
  std::vector<std::uint8_t> rgbFromYuyv(const std::vector<std::uint8_t>& yuyv, int width,
                                        int height, std::size_t bytesPerRow);

 private:
  v4lconvert_data* converter_ = nullptr;
};

}  // namespace sentrova::testing
