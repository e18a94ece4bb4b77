#pragma once
// Decoding the pictures of a video one after the other, and the picture format the player hands
// to drawing: 32-bit pixels in native byte order with alpha in the top byte (the ARGB32 layout of
// the drawing layer), opaque, rows `stride` bytes apart.
//
// A decoder is used from one thread at a time (the player's decoding queue).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/foundation/Result.h"

namespace platform::media {

struct VideoPicture {
  int width = 0, height = 0;
  int stride = 0;  // bytes per row
  std::vector<std::uint8_t> pixels;
  double time = 0;  // seconds from the start of the clip
};

class VideoDecoder {
 public:
  virtual ~VideoDecoder() = default;
  // Seconds between pictures.
  virtual double frameInterval() const = 0;
  // Decodes the next picture into `frame`, reusing its buffer: true with a picture, false at the
  // end of the clip, or an error saying why the clip cannot be decoded further.
  virtual foundation::Result<bool> next(VideoPicture& frame) = 0;
  // Back to the first picture.
  virtual foundation::Result<void> rewind() = 0;
  // Passes over the pictures before the one due at `time` (the last whose time is at most `time`,
  // or the clip's last picture when `time` is past it), decoding them only as far as the pictures
  // after them need and never converting them, so that next() gives that picture first. A decoder
  // already at that picture or past it stays where it is.
  virtual foundation::Result<void> skipTo(double time) = 0;
};

// The largest picture side a video may have: larger pictures are refused before any is decoded,
// as the memory they take grows with their area.
inline constexpr int kMaxVideoSide = 4096;

class VideoLibraries;

// Opens a video file with FFmpeg's libraries (its video stream; other streams are ignored), loaded
// on the first call (VideoLibraries::shared). Fails with the reason: the libraries cannot be
// loaded, unreadable, not a video, no video stream, no decoder for it, pictures larger than
// kMaxVideoSide in either side.
foundation::Result<std::unique_ptr<VideoDecoder>> openVideoFile(const std::filesystem::path& file);
// The same with a set of the libraries of one's own, or the reason it could not be loaded.
foundation::Result<std::unique_ptr<VideoDecoder>> openVideoFileWith(
    const std::filesystem::path& file,
    const foundation::Result<std::shared_ptr<const VideoLibraries>>& libraries);

}  // namespace platform::media
