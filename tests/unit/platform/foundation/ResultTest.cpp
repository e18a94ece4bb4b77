/*
 * Checks Result<T>. Built from a value or from an Error, it reports which one it holds through
 * ok() and bool conversion. It gives the value through value(), * and ->, or a fallback through
 * valueOr(). Values can be moved out of an rvalue Result, and Result<void> carries only success or
 * an error. Asking for the side it does not hold aborts with a message.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Result.h"

using platform::foundation::Error;
using platform::foundation::Result;

namespace {

// Returns an Error for anything outside '0'..'9', and otherwise the digit's value, e.g. '7' gives
// 55 - 48 = 7.
Result<int> parseDigit(char c) {
  if (c < '0' || c > '9') return Error{std::string("not a digit: ") + c};
  return c - '0';
}

TEST(Result, HoldsEitherTheValueOrTheError) {
  struct Case {
    char input;
    bool ok;
    int valueOrMinusOne;
    std::string error;
  };
  const std::vector<Case> cases = {
      {'0', true, 0, ""},
      {'7', true, 7, ""},
      {'x', false, -1, "not a digit: x"},
      {'/', false, -1, "not a digit: /"},  // the character just below '0'
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const Result<int> result = parseDigit(c.input);
    EXPECT_EQ(result.ok(), c.ok);
    EXPECT_EQ(static_cast<bool>(result), c.ok);
    EXPECT_EQ(result.valueOr(-1), c.valueOrMinusOne);
    if (c.ok) {
      EXPECT_EQ(result.value(), c.valueOrMinusOne);
      EXPECT_EQ(*result, c.valueOrMinusOne);
    } else {
      EXPECT_EQ(result.error(), c.error);
    }
  }
}

TEST(Result, AStringValueIsNotMistakenForAnError) {
  // A Result<std::string> built from a plain string holds a value; only wrapping the string in
  // Error makes a failure.
  const Result<std::string> value = "a message-like value";
  const Result<std::string> failure = Error{"a real error"};
  ASSERT_TRUE(value.ok());
  EXPECT_EQ(*value, "a message-like value");
  EXPECT_EQ(value->size(), 20u);
  ASSERT_FALSE(failure.ok());
  EXPECT_EQ(failure.error(), "a real error");
  EXPECT_EQ(failure.valueOr("fallback"), "fallback");
}

TEST(Result, MovesOutMoveOnlyValues) {
  Result<std::unique_ptr<int>> result = std::make_unique<int>(42);
  // value() on an rvalue Result moves the unique_ptr out, so move-only types can be taken.
  std::unique_ptr<int> taken = std::move(result).value();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, 42);

  Result<std::unique_ptr<int>> failed = Error{"gone"};
  EXPECT_EQ(std::move(failed).valueOr(nullptr), nullptr);
}

TEST(Result, VoidResultIsSuccessOrError) {
  const Result<void> success;
  const Result<void> failure = Error{"disk full"};
  EXPECT_TRUE(success.ok());
  EXPECT_FALSE(failure.ok());
  EXPECT_EQ(failure.error(), "disk full");
  auto save = [](bool works) -> Result<void> {
    if (!works) return Error{"cannot write"};
    return {};
  };
  EXPECT_TRUE(save(true));
  EXPECT_EQ(save(false).error(), "cannot write");
}

TEST(ResultDeathTest, AskingTheWrongSideStopsTheProgram) {
  const Result<int> failed = Error{"the sensor is gone"};
  const Result<int> succeeded = 3;
  // The message for a failed value() is expected to include the stored error text.
  EXPECT_DEATH((void)failed.value(), "failed result for its value.*the sensor is gone");
  EXPECT_DEATH((void)succeeded.error(), "successful result for its error");
  const Result<void> done;
  EXPECT_DEATH((void)done.error(), "successful result for its error");
}

}  // namespace
