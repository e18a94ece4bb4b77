/*
 * Counts a Block's holders with an atomic counter. Copies add one, moves take the pointer over
 * without counting, and the handle that takes the count from 1 to 0 deletes the block.
 * PictureBuffers::take hands out a copy of a kept buffer that only the pool holds. Otherwise it
 * makes a new buffer, which it keeps while fewer than kKept are kept.
 */
#include "platform/media/PictureBuffer.h"

#include <utility>

namespace platform::media {

PictureBuffer::PictureBuffer(std::size_t size) : block_(new Block) { block_->bytes.resize(size); }

PictureBuffer::PictureBuffer(const PictureBuffer& other) noexcept : block_(other.block_) {
  // Relaxed is enough: the copy comes from a live holder, which already keeps the block alive.
  if (block_ != nullptr) block_->holders.fetch_add(1, std::memory_order_relaxed);
}

PictureBuffer::PictureBuffer(PictureBuffer&& other) noexcept
    : block_(std::exchange(other.block_, nullptr)) {}

PictureBuffer& PictureBuffer::operator=(PictureBuffer other) noexcept {
  // Copy-and-swap: the old block ends up in `other` and is released by its destructor.
  std::swap(block_, other.block_);
  return *this;
}

PictureBuffer::~PictureBuffer() { release(); }

void PictureBuffer::release() noexcept {
  if (block_ == nullptr) return;
  // Release: this holder's reading comes before whatever the next writer does; the last holder
  // also acquires the others' before freeing.
  if (block_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block_;
  block_ = nullptr;
}

bool PictureBuffer::unshared() const {
  return block_ != nullptr && block_->holders.load(std::memory_order_acquire) == 1;
}

PictureBuffer PictureBuffers::take() {
  for (const PictureBuffer& kept : kept_) {
    // Only the kept_ entry holds this one; the returned copy makes the count 2, so later calls
    // skip it until the frame drops it.
    if (kept.unshared()) return kept;
  }
  PictureBuffer fresh(size_);
  // Beyond kKept, the new buffer is not kept and goes with its frame's last handle.
  if (kept_.size() < kKept) kept_.push_back(fresh);
  return fresh;
}

}  // namespace platform::media
