/*
 * Looks a service setting up in the environment first, then in a key=value file, and rejects
 * values that hold control characters. Problems are logged through sayOnce, which keys each
 * message by its subject and a hash of its cause. Reading the same faulty state again therefore
 * logs nothing new.
 */
#include "services/ServiceSettings.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

#include "platform/foundation/Guarded.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RegularFile.h"

namespace sentrova {

namespace {

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  // A line of nothing but blanks becomes empty.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The settings are read again at each use: a problem with `subject` is said once, and again only
// when what causes it (`cause`, never logged) changes.
void sayOnce(const std::string& subject, std::string_view cause, const std::string& line) {
  // Never freed, so it outlives static destruction. It is guarded because settings may be read
  // from several threads.
  static auto* said = new platform::foundation::Guarded<std::map<std::string, std::size_t>>();
  const std::size_t fingerprint = std::hash<std::string_view>()(cause);
  {
    auto causes = said->lock();
    const auto [it, added] = causes->emplace(subject, fingerprint);
    // A subject seen for the first time is logged. The same cause again stays silent, while a
    // different cause overwrites the stored hash and logs. Only the hash of the cause is kept.
    if (!added && it->second == fingerprint) return;
    it->second = fingerprint;
  }
  platform::foundation::log(line);
}

// A control character (a line break above all) in an address or a credential would reach a
// request as something else, such as a header of its own.
bool hasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Tab (0x09) counts as well, so a value with a tab inside is rejected. trim removes tabs only
    // at the ends of file lines.
    return byte < 0x20 || byte == 0x7F;
  });
}

std::optional<std::string> fromFile(std::string_view name, const std::filesystem::path& file) {
  namespace pf = platform::foundation;
  const auto read = pf::readRegularFile(file, pf::kMaxTextFileBytes);
  // A missing file is not a problem and logs nothing.
  if (read.status == pf::RegularFileRead::Status::missing) return std::nullopt;
  if (read.status != pf::RegularFileRead::Status::read) {
    sayOnce(file.string(), read.reason,
            "Service settings file " + file.string() + " cannot be used (" + read.reason +
                "); the services it would configure stay off");
    return std::nullopt;
  }
  std::optional<std::string> found;
  std::string_view text = read.bytes;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = trim(text.substr(0, end));
    // The last line is handled even when it has no trailing newline.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const auto equals = line.find('=');
    // Lines without '=' are skipped. Keys match only exactly, after trimming.
    if (equals == std::string_view::npos || trim(line.substr(0, equals)) != name) continue;
    const std::string_view v = trim(line.substr(equals + 1));
    // The last matching line decides. For example, "A=x" followed by "A=" gives an absent value.
    found = v.empty() ? std::nullopt : std::optional<std::string>(std::string(v));
  }
  return found;
}

}  // namespace

std::optional<std::string> ServiceSettings::value(std::string_view name) {
  return value(name, platform::foundation::Paths::configDir() / kFileName);
}

std::optional<std::string> ServiceSettings::value(std::string_view name,
                                                  const std::filesystem::path& file) {
  const std::string variable(name);
  std::optional<std::string> found;
  const char* where = "the environment";
  // A variable that is set but empty falls through to the file.
  if (const char* fromEnvironment = std::getenv(variable.c_str());
      fromEnvironment != nullptr && *fromEnvironment != '\0') {
    found = std::string(fromEnvironment);
  } else {
    found = fromFile(name, file);
    where = "the service settings file";
  }
  if (found && hasControlCharacter(*found)) {
    // The cause joins the value and its source, so the same bad value moved to the other source is
    // logged again. The value reaches only the hash, never the log line.
    sayOnce(variable, *found + where,
            "Service setting " + variable + " from " + where +
                " holds a control character; it is not used");
    return std::nullopt;
  }
  return found;
}

}  // namespace sentrova
