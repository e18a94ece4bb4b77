// The video decoder over FFmpeg: libavformat reads the container, libavcodec decodes the video
// stream on one thread, libswscale converts each picture to the drawing layer's ARGB32.

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <string>
#include <utility>

#include "platform/media/VideoDecoder.h"
#include "platform/media/VideoLibraries.h"
#include "platform/media/detail/FfmpegFunctions.h"

namespace platform::media {

namespace {

using foundation::Error;
using foundation::Result;

// Refuses pictures larger than a video may have.
Result<void> checkSize(int width, int height) {
  if (width <= kMaxVideoSide && height <= kMaxVideoSide) return {};
  return Error{"its pictures are " + std::to_string(width) + " x " + std::to_string(height) +
               ", larger than " + std::to_string(kMaxVideoSide) + " in a side"};
}

// ARGB32 in native byte order is B, G, R, A in memory on the little-endian machines we build for.
constexpr AVPixelFormat kArgb32 =
    std::endian::native == std::endian::little ? AV_PIX_FMT_BGRA : AV_PIX_FMT_ARGB;

class FfmpegVideoDecoder : public VideoDecoder {
 public:
  explicit FfmpegVideoDecoder(std::shared_ptr<const VideoLibraries> libraries)
      : libraries_(std::move(libraries)), ff_(libraries_->functions()) {}

  ~FfmpegVideoDecoder() override {
    ff_.sws_freeContext(scaler_);
    for (auto*& frame : held_) ff_.av_frame_free(&frame);
    ff_.av_packet_free(&packet_);
    ff_.avcodec_free_context(&codec_);
    ff_.avformat_close_input(&format_);
  }

  Result<void> open(const std::filesystem::path& file) {
    if (int code = ff_.avformat_open_input(&format_, file.c_str(), nullptr, nullptr); code < 0)
      return Error{"not a readable video (" + describe(code) + ")"};
    // The container's header gives the sizes; looking for stream information may decode.
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
      const AVCodecParameters* parameters = format_->streams[i]->codecpar;
      if (parameters->codec_type != AVMEDIA_TYPE_VIDEO) continue;
      if (auto size = checkSize(parameters->width, parameters->height); !size) return size;
    }
    if (int code = ff_.avformat_find_stream_info(format_, nullptr); code < 0)
      return Error{"no stream information (" + describe(code) + ")"};
    const AVCodec* decoder = nullptr;
    stream_ = ff_.av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream_ == AVERROR_STREAM_NOT_FOUND) return Error{"no video stream"};
    if (stream_ < 0 || !decoder) return Error{"no decoder for its video stream"};
    const AVStream* stream = format_->streams[stream_];
    if (auto size = checkSize(stream->codecpar->width, stream->codecpar->height); !size)
      return size;
    codec_ = ff_.avcodec_alloc_context3(decoder);
    packet_ = ff_.av_packet_alloc();
    for (auto*& frame : held_) frame = ff_.av_frame_alloc();
    if (!codec_ || !packet_ || !held_[0] || !held_[1]) return Error{"out of memory"};
    if (int code = ff_.avcodec_parameters_to_context(codec_, stream->codecpar); code < 0)
      return Error{"bad codec parameters (" + describe(code) + ")"};
    codec_->thread_count = 1;
    // A picture that grows past the limit later in the stream is not decoded either.
    codec_->max_pixels = static_cast<std::int64_t>(kMaxVideoSide) * kMaxVideoSide;
    if (int code = ff_.avcodec_open2(codec_, decoder, nullptr); code < 0)
      return Error{"cannot open the decoder (" + describe(code) + ")"};
    timeBase_ = stream->time_base;
    start_ = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    expectedPictures_ = stream->nb_frames;
    const AVRational rate =
        ff_.av_guess_frame_rate(format_, const_cast<AVStream*>(stream), nullptr);
    if (rate.num > 0 && rate.den > 0) interval_ = av_q2d(av_inv_q(rate));
    return {};
  }

  double frameInterval() const override { return interval_; }

  Result<bool> next(VideoPicture& out) override {
    if (heldCount_ == 0) {
      auto got = receive(held_[0]);
      if (!got || !*got) return got;
    } else if (heldCount_ == 2) {
      std::swap(held_[0], held_[1]);  // the picture given stays in held_[1] until converted
    }
    AVFrame* picture = heldCount_ == 2 ? held_[1] : held_[0];
    heldCount_ = std::max(0, heldCount_ - 1);
    passed_ = timeOf(picture);
    return convert(picture, out);
  }

  Result<void> skipTo(double time) override {
    // A picture within this much of `time` counts as due at it (times are rounded).
    constexpr double kSlack = 1e-6;
    for (;;) {
      if (heldCount_ == 0) {
        if (passed_ > time + kSlack) return {};  // past it already
        auto got = receive(held_[0]);
        if (!got) return Error{got.error()};
        if (!*got) return {};
        heldCount_ = 1;
      }
      if (timeOf(held_[0]) > time + kSlack) return {};
      if (heldCount_ == 1) {
        auto got = receive(held_[1]);
        if (!got) return Error{got.error()};
        if (!*got) return {};  // the clip's last picture is the one due
        heldCount_ = 2;
      }
      if (timeOf(held_[1]) > time + kSlack) return {};  // held_[0] is the one due
      passed_ = timeOf(held_[0]);
      ff_.av_frame_unref(held_[0]);
      std::swap(held_[0], held_[1]);
      heldCount_ = 1;
    }
  }

  Result<void> rewind() override {
    if (int code = ff_.av_seek_frame(format_, stream_, start_, AVSEEK_FLAG_BACKWARD); code < 0)
      return Error{"cannot seek to the start (" + describe(code) + ")"};
    ff_.avcodec_flush_buffers(codec_);
    for (auto* frame : held_) ff_.av_frame_unref(frame);
    heldCount_ = 0;
    passed_ = -std::numeric_limits<double>::infinity();
    draining_ = false;
    pictures_ = 0;
    return {};
  }

 private:
  std::string describe(int code) const {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ff_.av_strerror(code, text, sizeof text);
    return text;
  }

  // Decodes the next picture into `into` without converting it: true with a picture, false at
  // the end of the clip, or why it cannot be decoded further.
  Result<bool> receive(AVFrame* into) {
    for (;;) {
      const int received = ff_.avcodec_receive_frame(codec_, into);
      if (received == 0) {
        ++pictures_;
        return true;
      }
      if (received == AVERROR_EOF) {
        // A container that promised more pictures than it holds was cut short.
        if (expectedPictures_ > 0 && pictures_ < expectedPictures_)
          return Error{"truncated: " + std::to_string(pictures_) + " of " +
                       std::to_string(expectedPictures_) + " pictures"};
        return false;
      }
      if (received != AVERROR(EAGAIN)) return Error{"cannot decode (" + describe(received) + ")"};
      if (draining_) return false;
      const int read = ff_.av_read_frame(format_, packet_);
      if (read == AVERROR_EOF) {
        draining_ = true;
        ff_.avcodec_send_packet(codec_, nullptr);
        continue;
      }
      if (read < 0) return Error{"cannot read (" + describe(read) + ")"};
      if (packet_->stream_index == stream_) {
        const int sent = ff_.avcodec_send_packet(codec_, packet_);
        ff_.av_packet_unref(packet_);
        if (sent < 0 && sent != AVERROR(EAGAIN))
          return Error{"cannot decode (" + describe(sent) + ")"};
      } else {
        ff_.av_packet_unref(packet_);
      }
    }
  }

  // Seconds from the start of the clip.
  double timeOf(const AVFrame* frame) const {
    const std::int64_t pts =
        frame->best_effort_timestamp == AV_NOPTS_VALUE ? start_ : frame->best_effort_timestamp;
    return std::max(0.0, static_cast<double>(pts - start_) * av_q2d(timeBase_));
  }

  // Converts a decoded picture into `out` and lets go of it.
  Result<bool> convert(AVFrame* frame, VideoPicture& out) {
    const int width = frame->width, height = frame->height;
    if (auto size = checkSize(width, height); !size) {
      ff_.av_frame_unref(frame);
      return Error{size.error()};
    }
    scaler_ =
        ff_.sws_getCachedContext(scaler_, width, height, static_cast<AVPixelFormat>(frame->format),
                                 width, height, kArgb32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) return Error{"cannot convert its pictures"};
    out.width = width;
    out.height = height;
    // The converter's fast paths write rows in whole groups of 8 pixels and, where a row has no
    // room for its last group, leave that group's pixels unwritten (transparent): rows get room
    // for whole groups of 16.
    out.stride = FFALIGN(width, 16) * 4;
    out.pixels.resize(static_cast<std::size_t>(out.stride) * height);
    std::uint8_t* planes[4] = {out.pixels.data(), nullptr, nullptr, nullptr};
    int strides[4] = {out.stride, 0, 0, 0};
    ff_.sws_scale(scaler_, frame->data, frame->linesize, 0, height, planes, strides);
    out.time = timeOf(frame);
    ff_.av_frame_unref(frame);
    return true;
  }

  std::shared_ptr<const VideoLibraries> libraries_;  // loaded while this decoder lives
  const VideoLibraries::Functions& ff_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVPacket* packet_ = nullptr;
  // Pictures decoded and not yet converted, oldest first: skipTo() reads one past the picture it
  // stops at to know that one is due; next() gives them before decoding more.
  std::array<AVFrame*, 2> held_{};
  int heldCount_ = 0;
  // The time of the last picture given or passed over since the start.
  double passed_ = -std::numeric_limits<double>::infinity();
  SwsContext* scaler_ = nullptr;
  int stream_ = -1;
  AVRational timeBase_{1, 1};
  std::int64_t start_ = 0;
  std::int64_t expectedPictures_ = 0;
  std::int64_t pictures_ = 0;
  double interval_ = 1.0 / 30;
  bool draining_ = false;
};

}  // namespace

Result<std::unique_ptr<VideoDecoder>> openVideoFile(const std::filesystem::path& file) {
  return openVideoFileWith(file, VideoLibraries::shared());
}

Result<std::unique_ptr<VideoDecoder>> openVideoFileWith(
    const std::filesystem::path& file,
    const Result<std::shared_ptr<const VideoLibraries>>& libraries) {
  if (!libraries) return Error{libraries.error()};
  auto decoder = std::make_unique<FfmpegVideoDecoder>(libraries.value());
  if (auto opened = decoder->open(file); !opened) return Error{opened.error()};
  return std::unique_ptr<VideoDecoder>(std::move(decoder));
}

}  // namespace platform::media
