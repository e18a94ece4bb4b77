/*
 * Checks that a token from a Generation counts as current only until the next call to next() or
 * invalidate(). A default-constructed token is never current, and a token whose Generation has
 * been destroyed reads as stale.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/Generation.h"

using platform::foundation::Generation;

namespace {

TEST(Generation, OnlyTheLatestGenerationsTokensAreCurrent) {
  Generation generation;
  const Generation::Token none;
  EXPECT_FALSE(none.isCurrent());

  const Generation::Token first = generation.next();
  const Generation::Token firstAgain = generation.current();
  EXPECT_TRUE(first.isCurrent());
  EXPECT_TRUE(firstAgain.isCurrent());

  const Generation::Token second = generation.next();
  EXPECT_FALSE(first.isCurrent());
  EXPECT_FALSE(firstAgain.isCurrent());
  EXPECT_TRUE(second.isCurrent());

  generation.invalidate();  // a stop: nothing handed out so far is wanted
  EXPECT_FALSE(second.isCurrent());
  // A fresh generation after invalidate() is current again, while every token from before it stays
  // stale.
  EXPECT_TRUE(generation.next().isCurrent());
  EXPECT_FALSE(second.isCurrent()) << "a later generation never revives an earlier token";
}

TEST(Generation, TokenOutlivingItsOwnerIsStale) {
  auto owner = std::make_unique<Generation>();
  const Generation::Token token = owner->next();
  ASSERT_TRUE(token.isCurrent());
  owner.reset();
  EXPECT_FALSE(token.isCurrent());
}

}  // namespace
