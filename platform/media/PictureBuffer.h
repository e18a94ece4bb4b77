#pragma once
// The bytes of one picture, shared without a copy by every frame that shows them: each handle
// counts as a holder, and the bytes go with the last one. A camera reads into a few buffers in
// turn (PictureBuffers) and writes again only into one that no frame holds any more, so capture
// allocates nothing per frame.
//
// Whoever takes a buffer from PictureBuffers writes its bytes before handing it on; a frame's
// holders only read them. Handing a handle to another thread (a queue, a lock) orders the
// writing before the reading; dropping the last frame's handle orders the reading before the
// next writing.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::media {

class PictureBuffer {
 public:
  PictureBuffer() = default;
  explicit PictureBuffer(std::size_t size);
  PictureBuffer(const PictureBuffer& other) noexcept;
  PictureBuffer(PictureBuffer&& other) noexcept;
  PictureBuffer& operator=(PictureBuffer other) noexcept;
  ~PictureBuffer();

  explicit operator bool() const { return block_ != nullptr; }
  std::uint8_t* data() { return block_ ? block_->bytes.data() : nullptr; }
  const std::uint8_t* data() const { return block_ ? block_->bytes.data() : nullptr; }
  std::size_t size() const { return block_ ? block_->bytes.size() : 0; }
  // Whether this handle is the only holder: nobody else reads the bytes.
  bool unshared() const;

 private:
  struct Block {
    std::atomic<long> holders{1};
    std::vector<std::uint8_t> bytes;
  };
  void release() noexcept;
  Block* block_ = nullptr;
};

// A few buffers of one size, used in turn.
class PictureBuffers {
 public:
  // At most this many are kept; while every kept one is held, take() makes one for that frame.
  static constexpr std::size_t kKept = 4;

  explicit PictureBuffers(std::size_t size) : size_(size) {}
  // A buffer that nobody else holds, to be written and handed on.
  PictureBuffer take();
  std::size_t bufferSize() const { return size_; }

 private:
  std::size_t size_;
  std::vector<PictureBuffer> kept_;
};

}  // namespace platform::media
