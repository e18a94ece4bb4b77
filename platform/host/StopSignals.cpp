/*
 * Installs one handler for four stop signals and records the first signal's number in a lock-free
 * atomic, which requested() and signalNumber() read.
 */
#include "platform/host/StopSignals.h"

#include <unistd.h>

#include <atomic>

#include "platform/foundation/HttpClient.h"

namespace platform::host {

namespace {

constexpr int kSignals[4] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

void onSignal(int number) {
  int none = 0;
  // Only the first signal swaps 0 for its number; a later one finds the flag set and exits at
  // once, a second SIGINT giving 130.
  if (!received.compare_exchange_strong(none, number)) _exit(128 + number);
  // Nothing that is still asked of a server may hold the end up.
  foundation::HttpClient::cancelAll();
}

}  // namespace

StopSignals::StopSignals() {
  received = 0;
  struct sigaction action {};
  action.sa_handler = &onSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART lets system calls interrupted by the first signal resume instead of failing.
  action.sa_flags = SA_RESTART;
  // The previous handlers are saved so the destructor can put each one back.
  for (int i = 0; i < 4; ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

StopSignals::~StopSignals() {
  for (int i = 0; i < 4; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

bool StopSignals::requested() { return received.load() != 0; }

int StopSignals::signalNumber() { return received.load(); }

}  // namespace platform::host
