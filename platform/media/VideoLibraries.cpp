/*
 * Loads FFmpeg's four libraries with dlopen at run time and fills the shared Functions table by
 * looking up each name that SENTROVA_FFMPEG_FUNCTIONS lists in its library. load() opens
 * utilities, codecs, container and scaling in that order and keeps every handle so the destructor
 * can close them in reverse. The first library or function that is missing ends load() with an
 * Error. shared() loads the installed names once and keeps that result, failure included, for the
 * whole process.
 */
#include "platform/media/VideoLibraries.h"

#include <dlfcn.h>

#include "platform/media/detail/FfmpegFunctions.h"

namespace platform::media {

using foundation::Error;
using foundation::Result;

namespace {

// For example, stem "avutil" with major N gives "libavutil.so.N".
std::string soname(const char* stem, int major) {
  return "lib" + std::string(stem) + ".so." + std::to_string(major);
}

}  // namespace

VideoLibraries::VideoLibraries() : functions_(std::make_unique<Functions>()) {}

VideoLibraries::~VideoLibraries() {
  // Reverse order unloads the dependent libraries before the utilities they link against.
  for (auto it = handles_.rbegin(); it != handles_.rend(); ++it) ::dlclose(*it);
}

VideoLibraries::Names VideoLibraries::installed() {
  return {soname("avformat", LIBAVFORMAT_VERSION_MAJOR),
          soname("avcodec", LIBAVCODEC_VERSION_MAJOR), soname("avutil", LIBAVUTIL_VERSION_MAJOR),
          soname("swscale", LIBSWSCALE_VERSION_MAJOR)};
}

Result<std::shared_ptr<const VideoLibraries>> VideoLibraries::load(const Names& names) {
  // The constructor is private, hence new rather than make_shared. On an early error return this
  // pointer is released, and its destructor closes the handles pushed so far.
  std::shared_ptr<VideoLibraries> libraries(new VideoLibraries());
  struct Opened {
    void *format = nullptr, *codec = nullptr, *util = nullptr, *scale = nullptr;
  } opened;
  // Utilities first: the others depend on it.
  const std::pair<const std::string*, void**> order[] = {{&names.util, &opened.util},
                                                         {&names.codec, &opened.codec},
                                                         {&names.format, &opened.format},
                                                         {&names.scale, &opened.scale}};
  // Each handle points into `opened`, so the lookup macro can name a library by its member.
  for (auto [name, handle] : order) {
    *handle = ::dlopen(name->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!*handle) {
      // dlerror() may return null, so the message then names the library instead.
      const char* reason = ::dlerror();
      return Error{"cannot load the video libraries (" +
                   (reason ? std::string(reason) : "no such library: " + *name) + ")"};
    }
    libraries->handles_.push_back(*handle);
  }
  Functions& f = *libraries->functions_;
// Expands to one lookup and null check per listed function; library must be a member name of both
// Names and Opened.
#define SENTROVA_FFMPEG_FIND(library, name)                                    \
  f.name = reinterpret_cast<decltype(f.name)>(::dlsym(opened.library, #name)); \
  if (!f.name) return Error{"the video library " + names.library + " has no function " + #name};
  SENTROVA_FFMPEG_FUNCTIONS(SENTROVA_FFMPEG_FIND)
#undef SENTROVA_FFMPEG_FIND
  // The reasons the decoder returns say what went wrong; the libraries' own chatter stays off the
  // console.
  f.av_log_set_level(AV_LOG_QUIET);
  return std::shared_ptr<const VideoLibraries>(std::move(libraries));
}

// A function-local static is initialised once even when several threads make the first call
// together.
const Result<std::shared_ptr<const VideoLibraries>>& VideoLibraries::shared() {
  // Kept for the life of the process: decoders on worker queues may still use it at exit.
  static const auto* libraries =
      new Result<std::shared_ptr<const VideoLibraries>>(load(installed()));
  return *libraries;
}

}  // namespace platform::media
