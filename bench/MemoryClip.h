#pragma once
// A clip's pictures decoded once and served again and again without decoding, for benchmarks of
// the main thread's share of playing a video: the player's queue then costs next to nothing.

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "platform/media/VideoDecoder.h"

class MemoryClip : public platform::media::VideoDecoder {
 public:
  explicit MemoryClip(std::shared_ptr<const std::vector<platform::media::VideoPicture>> pictures)
      : pictures_(std::move(pictures)) {}
  double frameInterval() const override { return 1.0 / 30; }
  platform::foundation::Result<bool> next(platform::media::VideoPicture& frame) override {
    if (next_ >= pictures_->size()) return false;
    const auto& source = (*pictures_)[next_++];
    if (frame.pixels.size() != source.pixels.size()) frame = source;
    frame.time = source.time;
    return true;
  }
  platform::foundation::Result<void> skipTo(double time) override {
    while (next_ + 1 < pictures_->size() && (*pictures_)[next_ + 1].time <= time + 1e-6) ++next_;
    return {};
  }
  platform::foundation::Result<void> rewind() override {
    next_ = 0;
    return {};
  }

  // Every picture of `file` (none when it cannot be opened).
  static std::vector<platform::media::VideoPicture> decodeAll(const std::filesystem::path& file) {
    std::vector<platform::media::VideoPicture> pictures;
    auto decoder = platform::media::openVideoFile(file);
    if (!decoder) return pictures;
    for (;;) {
      platform::media::VideoPicture frame;
      auto got = (*decoder)->next(frame);
      if (!got || !*got) break;
      pictures.push_back(std::move(frame));
    }
    return pictures;
  }

 private:
  std::shared_ptr<const std::vector<platform::media::VideoPicture>> pictures_;
  std::size_t next_ = 0;
};
