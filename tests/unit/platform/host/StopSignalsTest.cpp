/*
 * Checks that a live StopSignals object records the first stop signal and its number, and that a
 * second signal ends the process with exit code 128 plus SIGTERM's number. Each signal is checked
 * as the first one in its own death-test child. Destroying the object must put back the SIGHUP
 * handler that was installed before it.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "platform/host/StopSignals.h"

using platform::host::StopSignals;

TEST(StopSignals, TheFirstSignalAsksTheSecondEndsAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int first : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    EXPECT_EXIT(
        {
          StopSignals signals;
          std::raise(first);
          if (!StopSignals::requested() || StopSignals::signalNumber() != first) std::_Exit(3);
          std::raise(SIGTERM);
          std::_Exit(4);  // not reached
        },
        testing::ExitedWithCode(128 + SIGTERM), "")
        << first;
  }
  // Gone with the object: the handlers from before it are back.
  struct sigaction before {
  }, after{};
  sigaction(SIGHUP, nullptr, &before);
  { StopSignals signals; }
  sigaction(SIGHUP, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}
