#include "platform/outside/JsonLinesAnalyticsReporter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

namespace platform::outside {

void JsonLinesAnalyticsReporter::activate(const std::string& apiKey) {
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
  const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  bool written = false;
  if (fd >= 0) {
    written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
  }
  if (!written && !writing->failureLogged) {
    writing->failureLogged = true;
    foundation::log("Analytics events cannot be written to " + file_.string() + ": " +
                    std::strerror(errno));
  }
}

}  // namespace platform::outside
