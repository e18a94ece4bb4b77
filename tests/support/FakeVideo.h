#pragma once
// A decoder of made-up pictures for tests of the video player: `count` pictures at 30 a second,
// 4 x 2 pixels each, every pixel holding the picture's number; optionally failing at one picture.
// `fakeVideoOpener` makes the opener a player is given, counting the opens, the pictures decoded
// and the pictures passed over, and the decoders alive.

#include <atomic>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/media/VideoDecoder.h"
#include "platform/media/VideoPlayer.h"

struct FakeVideoStats {
  std::atomic<int> opens{0}, decoded{0}, rewinds{0}, skipped{0}, alive{0};
};

class FakeVideoDecoder : public platform::media::VideoDecoder {
 public:
  FakeVideoDecoder(int count, std::optional<int> failAt, std::shared_ptr<FakeVideoStats> stats)
      : count_(count), failAt_(failAt), stats_(std::move(stats)) {
    ++stats_->alive;
  }
  ~FakeVideoDecoder() override { --stats_->alive; }
  FakeVideoDecoder(const FakeVideoDecoder&) = delete;
  FakeVideoDecoder& operator=(const FakeVideoDecoder&) = delete;

  double frameInterval() const override { return 1.0 / 30; }
  platform::foundation::Result<bool> next(platform::media::VideoPicture& frame) override {
    if (failAt_ && next_ == *failAt_) return platform::foundation::Error{"broken picture"};
    if (next_ >= count_) return false;
    frame.width = 4;
    frame.height = 2;
    frame.stride = 16;
    frame.pixels.assign(32, static_cast<std::uint8_t>(next_));
    frame.time = next_ / 30.0;
    ++next_;
    ++stats_->decoded;
    return true;
  }
  platform::foundation::Result<void> skipTo(double time) override {
    while (next_ + 1 < count_ && (next_ + 1) / 30.0 <= time + 1e-6) {
      if (failAt_ && next_ == *failAt_) return platform::foundation::Error{"broken picture"};
      ++next_;
      ++stats_->skipped;
    }
    return {};
  }
  platform::foundation::Result<void> rewind() override {
    next_ = 0;
    ++stats_->rewinds;
    return {};
  }

  // The number of the picture a frame holds.
  static int number(const platform::media::VideoPicture* frame) {
    return frame ? frame->pixels.front() : -1;
  }

 private:
  int count_;
  std::optional<int> failAt_;
  int next_ = 0;
  std::shared_ptr<FakeVideoStats> stats_;
};

// Opens a fresh fake clip each time it is called, counting the opens in `stats`.
inline platform::media::VideoPlayer::Opener fakeVideoOpener(int count, std::optional<int> failAt,
                                                            std::shared_ptr<FakeVideoStats> stats) {
  return [=] {
    ++stats->opens;
    return platform::foundation::Result<std::unique_ptr<platform::media::VideoDecoder>>(
        std::make_unique<FakeVideoDecoder>(count, failAt, stats));
  };
}
