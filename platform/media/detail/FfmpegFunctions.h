#pragma once
// The FFmpeg functions the video decoder calls, found in the libraries at run time
// (VideoLibraries). Each member has the type of the function it stands for.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include "platform/media/VideoLibraries.h"

namespace platform::media {

// X(library, function) for each function, the library one of format, codec, util or scale.
#define SENTROVA_FFMPEG_FUNCTIONS(X)      \
  X(util, av_strerror)                    \
  X(util, av_log_set_level)               \
  X(util, av_frame_alloc)                 \
  X(util, av_frame_free)                  \
  X(util, av_frame_unref)                 \
  X(codec, av_packet_alloc)               \
  X(codec, av_packet_free)                \
  X(codec, av_packet_unref)               \
  X(codec, avcodec_alloc_context3)        \
  X(codec, avcodec_free_context)          \
  X(codec, avcodec_parameters_to_context) \
  X(codec, avcodec_open2)                 \
  X(codec, avcodec_send_packet)           \
  X(codec, avcodec_receive_frame)         \
  X(codec, avcodec_flush_buffers)         \
  X(format, avformat_open_input)          \
  X(format, avformat_find_stream_info)    \
  X(format, avformat_close_input)         \
  X(format, av_find_best_stream)          \
  X(format, av_read_frame)                \
  X(format, av_seek_frame)                \
  X(format, av_guess_frame_rate)          \
  X(scale, sws_getCachedContext)          \
  X(scale, sws_scale)                     \
  X(scale, sws_freeContext)

struct VideoLibraries::Functions {
#define SENTROVA_FFMPEG_MEMBER(library, name) decltype(&::name) name = nullptr;
  SENTROVA_FFMPEG_FUNCTIONS(SENTROVA_FFMPEG_MEMBER)
#undef SENTROVA_FFMPEG_MEMBER
};

}  // namespace platform::media
