/*
 * Turns each reported event into one JSON line holding the current time, the event and any
 * parameters, and appends it to the reporter's file, creating its folder on every report. The
 * activation flag and the logged-once failure flag share one guarded state. That state is held for
 * the whole open, write and close, so lines from different threads are written one at a time.
 * Reports are dropped until activate has been called with a non-empty key.
 */
#include "platform/outside/JsonLinesAnalyticsReporter.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RegularFile.h"

namespace platform::outside {

void JsonLinesAnalyticsReporter::activate(const std::string& apiKey) {
  // An empty key deactivates, so activate("") after a real key stops all writing.
  writing_.lock()->activated = !apiKey.empty();
}

bool JsonLinesAnalyticsReporter::isActivated() const { return writing_.lock()->activated; }

void JsonLinesAnalyticsReporter::report(const std::string& event,
                                        const std::optional<AnalyticsParameters>& parameters) {
  nlohmann::json line = {{"time", foundation::Clock::now().timeIntervalSince1970()},
                         {"event", event}};
  if (parameters) line["parameters"] = *parameters;
  // Invalid UTF-8 in an event or parameter is replaced rather than failing the report.
  const std::string text =
      line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  auto writing = writing_.lock();
  if (!writing->activated) return;
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  // One write of the whole line in append mode: lines of concurrent reports never interleave.
  std::string reason;
  const int fd = foundation::openRegularFileToAppend(file_, reason);
  if (fd >= 0) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) reason = std::strerror(errno);
    if (n >= 0 && static_cast<std::size_t>(n) != text.size()) reason = "the line was cut short";
    ::close(fd);
  }
  // Only the reporter's first failure is logged; later failures stay silent, even when their
  // reason differs.
  if (!reason.empty() && !writing->failureLogged) {
    writing->failureLogged = true;
    foundation::log("Analytics events cannot be written to " + file_.string() + ": " + reason);
  }
}

}  // namespace platform::outside
