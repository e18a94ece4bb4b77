#pragma once
// FFmpeg's libraries (container, codecs, utilities, picture conversion), loaded when the first
// video is opened rather than when the program starts: together they bring in well over a hundred
// shared libraries, which would otherwise be mapped and linked before the first frame of every
// launch, video or not.
//
// The installed set is loaded once per process; a library that cannot be loaded makes every video
// fail to open with the loader's reason, as a broken file does. A set loaded under other names
// (tests) lives as long as the decoders opened with it.

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Result.h"

namespace platform::media {

class VideoLibraries {
 public:
  // File names of the libraries, each as the dynamic loader looks it up.
  struct Names {
    std::string format, codec, util, scale;
  };
  // The versions the program was built against.
  static Names installed();

  // Loads the libraries and finds the functions the decoder calls; fails naming the library or
  // the function that is missing.
  static foundation::Result<std::shared_ptr<const VideoLibraries>> load(const Names& names);
  // The installed set, loaded on the first call; every later call gives the same answer.
  // Thread-safe.
  static const foundation::Result<std::shared_ptr<const VideoLibraries>>& shared();

  ~VideoLibraries();
  VideoLibraries(const VideoLibraries&) = delete;
  VideoLibraries& operator=(const VideoLibraries&) = delete;

  struct Functions;  // detail/FfmpegFunctions.h
  const Functions& functions() const { return *functions_; }

 private:
  VideoLibraries();
  std::unique_ptr<Functions> functions_;
  std::vector<void*> handles_;
};

}  // namespace platform::media
