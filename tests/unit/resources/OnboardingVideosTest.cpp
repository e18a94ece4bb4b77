extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/gfx/Resources.h"

namespace {

struct Probe {
  // Defaults mean that nothing was found; probe fills in each field once the stream is known.
  AVCodecID codec = AV_CODEC_ID_NONE;
  AVPixelFormat pixelFormat = AV_PIX_FMT_NONE;
  int width = 0, height = 0;
  double seconds = 0;
  bool firstFrameDecoded = false;
};

// Opens the file as the video player will (libavformat), finds its video stream and decodes the
// first picture.
::testing::AssertionResult probe(const std::filesystem::path& file, Probe& out) {
  AVFormatContext* format = nullptr;
  // Nothing is open yet on this path, so it returns without closing; every later failure goes
  // through fail, which closes the input.
  if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) != 0)
    return ::testing::AssertionFailure() << "cannot open " << file;
  auto fail = [&](const char* why) {
    avformat_close_input(&format);
    return ::testing::AssertionFailure() << why;
  };
  if (avformat_find_stream_info(format, nullptr) < 0) return fail("no stream information");
  const AVCodec* decoder = nullptr;
  // Picks the best video stream and its decoder; a negative index or no decoder means nothing in
  // the file can be decoded.
  const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (index < 0 || !decoder) return fail("no decodable video stream");
  const AVStream* stream = format->streams[index];
  out.codec = stream->codecpar->codec_id;
  out.pixelFormat = static_cast<AVPixelFormat>(stream->codecpar->format);
  out.width = stream->codecpar->width;
  out.height = stream->codecpar->height;
  // The container duration is in AV_TIME_BASE units (microseconds), so 4,500,000 becomes 4.5 s.
  out.seconds = static_cast<double>(format->duration) / AV_TIME_BASE;

  AVCodecContext* codec = avcodec_alloc_context3(decoder);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  if (avcodec_parameters_to_context(codec, stream->codecpar) >= 0 &&
      avcodec_open2(codec, decoder, nullptr) >= 0) {
    // Reads packets until one from the video stream yields a picture, skipping the packets of
    // other streams and releasing each packet before the next read.
    while (!out.firstFrameDecoded && av_read_frame(format, packet) >= 0) {
      if (packet->stream_index == index && avcodec_send_packet(codec, packet) >= 0)
        out.firstFrameDecoded = avcodec_receive_frame(codec, frame) == 0;
      av_packet_unref(packet);
    }
    // If the file ends before a picture comes out, sending a null packet drains the decoder, which
    // may still give up a picture it held back.
    if (!out.firstFrameDecoded && avcodec_send_packet(codec, nullptr) >= 0)
      out.firstFrameDecoded = avcodec_receive_frame(codec, frame) == 0;
  }
  // Everything is freed on every path; the result is success even when no picture was decoded,
  // which firstFrameDecoded reports instead.
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&codec);
  avformat_close_input(&format);
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(OnboardingVideos, EveryPageHasAShortH264LoopInItsDevicesShape) {
  struct Device {
    const char* prefix;
    double minAspect, maxAspect;  // height / width
  };
  // Eight files: OnbPhone1 to OnbPhone4 and OnbPad1 to OnbPad4.
  for (const Device& device : {Device{"OnbPhone", 1.9, 2.3}, Device{"OnbPad", 1.3, 1.5}}) {
    for (int page = 1; page <= 4; ++page) {
      const std::string name = device.prefix + std::to_string(page);
      SCOPED_TRACE(name);
      const auto file = platform::gfx::resourcesRoot() / "videos" / (name + ".mp4");
      ASSERT_TRUE(std::filesystem::exists(file)) << file;
      // Each file must be under 400 KiB (409,600 bytes).
      EXPECT_LT(std::filesystem::file_size(file), 400u * 1024);
      Probe video;
      ASSERT_TRUE(probe(file, video));
      EXPECT_EQ(video.codec, AV_CODEC_ID_H264);
      // 4:2:0 is what every hardware decoder plays; encoders pick 4:4:4 for RGB input otherwise.
      EXPECT_EQ(video.pixelFormat, AV_PIX_FMT_YUV420P);
      EXPECT_GE(video.seconds, 3.0);
      EXPECT_LE(video.seconds, 6.0);
      ASSERT_GT(video.width, 0);
      // Height over width; 1080 by 2340 would give 2.17, inside the phone range of 1.9 to 2.3.
      const double aspect = static_cast<double>(video.height) / video.width;
      EXPECT_GE(aspect, device.minAspect);
      EXPECT_LE(aspect, device.maxAspect);
      EXPECT_TRUE(video.firstFrameDecoded);
    }
  }
}
