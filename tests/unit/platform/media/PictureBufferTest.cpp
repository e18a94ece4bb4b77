/*
 * Checks the PictureBuffers pool. take gives a buffer of the pool's size and hands a buffer out
 * again only once no handle holds it. When more buffers are held than the pool keeps, fresh ones
 * are made, and their bytes outlive the pool. Empty and moved-from handles are checked too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/media/PictureBuffer.h"

using platform::media::PictureBuffer;
using platform::media::PictureBuffers;

namespace {

TEST(PictureBuffers, ABufferIsTakenAgainOnlyOnceNoFrameHoldsIt) {
  PictureBuffers buffers(64);
  PictureBuffer first = buffers.take();
  ASSERT_EQ(first.size(), 64u);
  const std::uint8_t* firstBytes = first.data();
  // The copy shares the buffer, so clearing first alone leaves it held.
  PictureBuffer copy = first;  // a frame handed on holds it too
  first = PictureBuffer();
  PictureBuffer second = buffers.take();
  EXPECT_NE(second.data(), firstBytes) << "taken while a copy still holds it";
  copy = PictureBuffer();
  second = PictureBuffer();
  // Once both handles are cleared, the first buffer is free and is taken again.
  PictureBuffer again = buffers.take();
  EXPECT_EQ(again.data(), firstBytes) << "the first free buffer is used again";
}

TEST(PictureBuffers, EveryKeptBufferHeldMeansAFreshOneThatOutlivesTheCamera) {
  std::vector<PictureBuffer> held;
  {
    PictureBuffers buffers(8);
    // Holding kKept + 2 at once makes every one distinct.
    for (std::size_t i = 0; i < PictureBuffers::kKept + 2; ++i) {
      held.push_back(buffers.take());
      std::memset(held.back().data(), static_cast<int>(i), 8);
    }
    for (std::size_t i = 0; i < held.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) EXPECT_NE(held[i].data(), held[j].data());
    }
  }
  // The camera and its buffers are gone; the frames' bytes are not.
  for (std::size_t i = 0; i < held.size(); ++i) {
    // Each buffer was filled with its index; byte 7 is its last byte.
    EXPECT_EQ(held[i].data()[7], i) << i;
    // With the pool gone, each handle is the buffer's only holder.
    EXPECT_TRUE(held[i].unshared());
  }
}

TEST(PictureBuffers, AnEmptyHandleHoldsNothing) {
  PictureBuffer none;
  EXPECT_FALSE(none);
  EXPECT_EQ(none.data(), nullptr);
  EXPECT_EQ(none.size(), 0u);
  EXPECT_FALSE(none.unshared());
  PictureBuffer moved(4);
  // Moving passes the buffer on whole, so the destination alone holds it.
  PictureBuffer to = std::move(moved);
  EXPECT_TRUE(to);
  EXPECT_TRUE(to.unshared());
}

}  // namespace
