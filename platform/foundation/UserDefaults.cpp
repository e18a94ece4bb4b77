#include "platform/foundation/UserDefaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <variant>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/JsonParse.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/QuotedText.h"
#include "platform/foundation/RegularFile.h"

namespace platform::foundation {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kFormat = "sentrova-settings";
constexpr int kVersion = 1;
constexpr const char* kTempPrefix = ".settings-tmp-";

// --- base64 (RFC 4648, with padding) ---

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encode(const Data& data) {
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < data.size(); i += 3) {
    std::uint32_t chunk = std::uint32_t(data[i]) << 16;
    if (i + 1 < data.size()) chunk |= std::uint32_t(data[i + 1]) << 8;
    if (i + 2 < data.size()) chunk |= std::uint32_t(data[i + 2]);
    out += kBase64Alphabet[(chunk >> 18) & 63];
    out += kBase64Alphabet[(chunk >> 12) & 63];
    out += i + 1 < data.size() ? kBase64Alphabet[(chunk >> 6) & 63] : '=';
    out += i + 2 < data.size() ? kBase64Alphabet[chunk & 63] : '=';
  }
  return out;
}

std::optional<Data> base64Decode(const std::string& text) {
  if (text.size() % 4 != 0) return std::nullopt;
  auto sextet = [](char c) -> int {
    const char* p = std::strchr(kBase64Alphabet, c);
    return c != '\0' && p ? int(p - kBase64Alphabet) : -1;
  };
  Data out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const int pad = (text[i + 3] == '=') + (text[i + 2] == '=');
    if (pad > 0 && !last) return std::nullopt;
    if (pad == 1 && text[i + 2] == '=') return std::nullopt;  // "x=y=" is malformed
    std::uint32_t chunk = 0;
    for (int k = 0; k < 4 - pad; ++k) {
      const int v = sextet(text[i + k]);
      if (v < 0) return std::nullopt;
      chunk |= std::uint32_t(v) << (18 - 6 * k);
    }
    out.push_back(std::uint8_t(chunk >> 16));
    if (pad < 2) out.push_back(std::uint8_t(chunk >> 8));
    if (pad < 1) out.push_back(std::uint8_t(chunk));
  }
  return out;
}

// --- numbers: JSON has no NaN or infinities, so those are written as text ---

json encodeNumber(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  return v;
}

std::optional<double> decodeNumber(const json& j) {
  if (j.is_number()) return j.get<double>();
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "nan") return std::nan("");
    if (s == "inf") return HUGE_VAL;
    if (s == "-inf") return -HUGE_VAL;
  }
  return std::nullopt;
}

json encodeValue(const PropertyValue& value) {
  struct Encoder {
    json operator()(bool v) const { return {{"type", "bool"}, {"value", v}}; }
    json operator()(std::int64_t v) const { return {{"type", "int"}, {"value", v}}; }
    json operator()(double v) const { return {{"type", "double"}, {"value", encodeNumber(v)}}; }
    json operator()(float v) const { return {{"type", "float"}, {"value", encodeNumber(v)}}; }
    json operator()(const std::string& v) const { return {{"type", "string"}, {"value", v}}; }
    json operator()(const Data& v) const { return {{"type", "data"}, {"value", base64Encode(v)}}; }
    json operator()(const Date& v) const {
      return {{"type", "date"}, {"value", encodeNumber(v.timeIntervalSinceReferenceDate)}};
    }
    json operator()(const std::vector<Date>& v) const {
      json list = json::array();
      for (const Date& d : v) list.push_back(encodeNumber(d.timeIntervalSinceReferenceDate));
      return {{"type", "dates"}, {"value", std::move(list)}};
    }
  };
  return std::visit(Encoder{}, value);
}

// The type tags this version reads.
bool knownType(const std::string& type) {
  static const char* const kTypes[] = {"bool",   "int",  "double", "float",
                                       "string", "data", "date",   "dates"};
  return std::any_of(std::begin(kTypes), std::end(kTypes),
                     [&](const char* t) { return type == t; });
}

// An entry {"type": <tag>, "value": <value>}; members beyond those two are allowed (a newer
// version may add some) and ignored here. An element of a date list that is not a date a history
// can show (not a number, not finite, or beyond the calendar) fails the whole entry, or, with
// `droppedDates`, is left out and counted there.
std::optional<PropertyValue> decodeValue(const json& entry, std::size_t* droppedDates = nullptr) {
  if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") ||
      !entry["type"].is_string())
    return std::nullopt;
  const auto& type = entry["type"].get_ref<const std::string&>();
  const json& v = entry["value"];
  if (type == "bool") {
    if (v.is_boolean()) return PropertyValue{v.get<bool>()};
  } else if (type == "int") {
    if (v.is_number_integer()) {
      if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
        return std::nullopt;
      return PropertyValue{v.get<std::int64_t>()};
    }
  } else if (type == "double") {
    if (auto d = decodeNumber(v)) return PropertyValue{*d};
  } else if (type == "float") {
    if (auto d = decodeNumber(v)) return PropertyValue{float(*d)};
  } else if (type == "string") {
    if (v.is_string()) return PropertyValue{v.get<std::string>()};
  } else if (type == "data") {
    if (v.is_string()) {
      if (auto bytes = base64Decode(v.get_ref<const std::string&>())) return PropertyValue{*bytes};
    }
  } else if (type == "date") {
    if (auto d = decodeNumber(v)) return PropertyValue{Date{*d}};
  } else if (type == "dates") {
    if (!v.is_array()) return std::nullopt;
    std::vector<Date> dates;
    dates.reserve(v.size());
    for (const json& item : v) {
      const auto d = decodeNumber(item);
      if (d && DateFormatter::canShow(Date{*d})) {
        dates.push_back(Date{*d});
      } else if (droppedDates) {
        ++*droppedDates;
      } else {
        return std::nullopt;
      }
    }
    return PropertyValue{std::move(dates)};
  }
  return std::nullopt;
}

std::string errnoText() { return std::strerror(errno); }

std::string utcStamp() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  std::array<char, 32> buffer{};
  std::strftime(buffer.data(), buffer.size(), "%Y%m%dT%H%M%SZ", &tm);
  return buffer.data();
}

// Moves a bad file aside (or copies it, keeping the file) under a name that is not taken yet.
std::optional<fs::path> setAside(const fs::path& file, bool copy) {
  const std::string base = file.string() + ".bad-" + utcStamp();
  for (int n = 0; n < 1000; ++n) {
    fs::path target = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    if (copy) {
      fs::copy_file(file, target, ec);
    } else {
      fs::rename(file, target, ec);
    }
    if (!ec) return target;
    return std::nullopt;
  }
  return std::nullopt;
}

// Removes temporary files left by a writer that was killed halfway.
void removeStaleTemporaries(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(kTempPrefix, 0) == 0) fs::remove(it->path(), ec);
  }
}

bool fsyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// The standard store, made on first use, and whether it lives in memory only.
struct Standard {
  UserDefaults* instance = nullptr;  // never destroyed once made
  bool inMemory = false;
};

Guarded<Standard>& standardState() {
  static auto* state = new Guarded<Standard>();
  return *state;
}

// Read at exit, when no other thread makes the store any more.
std::atomic<UserDefaults*> standardAtExit{nullptr};

constexpr const char* kKnownMembers[] = {"format", "version", "values"};

// Whether `path`, from the top of the file, leads into an element of a date list: {"values":
// {<key>:{"type":"dates","value":[...]}}}.
bool inDateOfList(const json& values, const std::vector<std::string>& path) {
  if (path.size() < 4 || path[0] != "values" || path[2] != "value") return false;
  const auto entry = values.find(path[1]);
  return entry != values.end() && entry->is_object() && entry->value("type", json()) == "dates";
}

}  // namespace

struct UserDefaults::Kept {
  json extraMembers = json::object();   // top-level members other than the known ones
  std::int64_t version = kVersion;      // the file's, when newer than this one
  std::map<std::string, json> entries;  // each key's entry as read, until the key changes
};

namespace {

fs::path standardFile(const Standard& standard) {
  return standard.inMemory ? fs::path() : Paths::configDir() / "settings.json";
}

}  // namespace

// --- encoding ---

std::string UserDefaults::encode(const std::map<std::string, PropertyValue>& values) {
  json entries = json::object();
  for (const auto& [key, value] : values) entries[key] = encodeValue(value);
  json root = {{"format", kFormat}, {"version", kVersion}, {"values", std::move(entries)}};
  return root.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

Result<std::map<std::string, PropertyValue>> UserDefaults::decode(const std::string& text) {
  auto fail = [](std::string reason) { return Error{std::move(reason)}; };
  const auto parsed = parseJson(text);
  if (!parsed) return fail(parsed.error());
  const json& root = *parsed;
  if (!root.is_object() || root.value("format", json()) != kFormat)
    return fail("not a settings file");
  if (root.value("version", json()) != kVersion) return fail("unknown version");
  const auto it = root.find("values");
  if (it == root.end() || !it->is_object()) return fail("no values");
  std::map<std::string, PropertyValue> values;
  for (const auto& [key, entry] : it->items()) {
    auto value = decodeValue(entry);
    if (!value) return fail("bad value for key \"" + key + "\"");
    values.emplace(key, std::move(*value));
  }
  return values;
}

// --- the store ---

UserDefaults& UserDefaults::standard() {
  auto standard = standardState().lock();
  if (!standard->instance) {
    standard->instance = new UserDefaults(standardFile(*standard), Folder::exclusive);
    standardAtExit.store(standard->instance);
    std::atexit([] {
      if (auto* store = standardAtExit.load()) store->synchronize();
    });
  }
  return *standard->instance;
}

void UserDefaults::resetStandard() {
  auto standard = standardState().lock();
  if (standard->instance) standard->instance->reopen(standardFile(*standard));
}

void UserDefaults::useMemoryOnlyStandard() {
  auto standard = standardState().lock();
  standard->inMemory = true;
  if (standard->instance) standard->instance->reopen({});
}

std::optional<std::string> UserDefaults::standardLoadError() { return standard().loadError(); }

UserDefaults::UserDefaults(std::filesystem::path file, Folder folder)
    : file_(std::move(file)), folder_(folder) {
  store_.lock()->kept = std::make_unique<Kept>();
  load();
}

UserDefaults::~UserDefaults() { synchronize(); }

void UserDefaults::reopen(std::filesystem::path file) {
  auto saved = savedGeneration_.lock();
  {
    auto store = store_.lock();
    store->values.clear();
    store->kept = std::make_unique<Kept>();
    store->generation = 0;
  }
  *saved = 0;
  folderLock_.reset();
  file_ = std::move(file);
  loadError_.reset();
  load();
}

void UserDefaults::load() {
  if (file_.empty()) return;
  if (folder_ == Folder::exclusive && !holdFolder()) return;
  const auto read = readRegularFile(file_, kMaxTextFileBytes);
  using Status = RegularFileRead::Status;
  if (read.status == Status::missing) return;  // a fresh install
  if (read.status != Status::read) {
    // Not a parse problem: nothing is known about the settings, so nothing may replace them.
    loadError_ = "Settings file " + file_.string() + " cannot be used (" + read.reason +
                 "); it is left as it is and the program stops";
    log(*loadError_);
    return;
  }
  recover(read.bytes);
}

bool UserDefaults::holdFolder() {
  auto lock = FolderLock::acquire(file_.parent_path());
  if (!lock) {
    // Another process keeps its own copy of these settings: whichever wrote last would win.
    loadError_ = lock.error() + " (another instance on the same settings); this one stops";
    log(*loadError_);
    return false;
  }
  if (lock->held()) {
    // Only now can no other writer be halfway through a write here.
    removeStaleTemporaries(file_.parent_path());
  } else {
    log(lock->problem() + "; a second instance on these settings would not be noticed");
  }
  folderLock_ = std::move(*lock);
  return true;
}

void UserDefaults::recover(const std::string& text) {
  auto startOver = [&](const std::string& reason) {
    const auto aside = setAside(file_, /*copy=*/false);
    log("Settings file " + file_.string() + " was not used (" + reason + "); " +
        (aside ? "kept as " + aside->string() : "it could not be moved aside") +
        "; starting from defaults");
  };
  auto parsed = parseJsonLeavingOutUnreadableParts(text);
  if (!parsed) return startOver(parsed.error());
  json& root = parsed->value;
  if (!root.is_object() || root.value("format", json()) != kFormat) {
    return startOver("not a settings file");
  }
  const auto version = root.find("version");
  if (version == root.end() || !version->is_number_integer() || version->get<std::int64_t>() < 1) {
    return startOver("unknown version");
  }
  const auto values = root.find("values");
  if (values == root.end() || !values->is_object()) return startOver("no values");

  const bool newer = version->get<std::int64_t>() > kVersion;
  auto store = store_.lock();
  Kept& kept = *store->kept;
  if (newer) kept.version = version->get<std::int64_t>();
  std::size_t dropped = 0;
  // What the parse left out (nested too deeply, or a number out of range) costs the setting or
  // member it is in, with why; a number out of range that is a date of a list costs that date.
  std::map<std::string, std::string> badSettings, badMembers;
  std::map<std::string, std::size_t> unreadableDates;  // by the key of their list
  auto leftOut = [&](const std::vector<std::string>& path, const char* why) {
    if (path.size() >= 2 && path[0] == "values") {
      badSettings.emplace(path[1], why);
    } else {
      badMembers.emplace(path[0], why);
    }
  };
  for (const auto& path : parsed->tooDeep) leftOut(path, "is nested too deeply");
  for (const auto& path : parsed->outOfRange) {
    if (!inDateOfList(*values, path)) {
      leftOut(path, "holds a number out of range");
    } else if (path.size() == 4) {
      ++unreadableDates[path[1]];
    }  // deeper, what is left of the date is no number and goes as such
  }
  for (const auto& [key, why] : badSettings) {
    values->erase(key);
    ++dropped;
    log("Settings: the value of " + quoteInput(key) + " " + why + "; that setting was dropped");
  }
  for (const auto& [name, why] : badMembers) {
    root.erase(name);
    ++dropped;
    log("Settings: the member " + quoteInput(name) + " " + why + "; it was dropped");
  }
  for (const auto& [name, member] : root.items()) {
    if (std::none_of(std::begin(kKnownMembers), std::end(kKnownMembers),
                     [&](const char* known) { return name == known; })) {
      kept.extraMembers[name] = member;
    }
  }
  for (const auto& [key, entry] : values->items()) {
    const auto unreadable = unreadableDates.find(key);
    std::size_t droppedDates = unreadable == unreadableDates.end() ? 0 : unreadable->second;
    if (auto value = decodeValue(entry, &droppedDates)) {
      store->values.emplace(key, std::move(*value));
      if (droppedDates == 0) {
        kept.entries.emplace(key, entry);
      } else {
        ++dropped;  // written back without them
        log("Settings: " + std::to_string(droppedDates) + " of the dates in " + quoteInput(key) +
            " are not readable; they were dropped and the others kept");
      }
    } else if (newer && entry.is_object() && entry.contains("type") && entry["type"].is_string() &&
               !knownType(entry["type"].get<std::string>())) {
      kept.entries.emplace(key, entry);  // a newer version's type: kept for it
    } else {
      ++dropped;
      log("Settings: the value of " + quoteInput(key) +
          " is not readable; that setting was dropped");
    }
  }
  if (dropped > 0) {
    const auto aside = setAside(file_, /*copy=*/true);
    log("Settings file " + file_.string() + " had " + std::to_string(dropped) +
        " unreadable value(s); " +
        (aside ? "the original is kept as " + aside->string() : "no copy could be kept"));
    ++store->generation;  // the next synchronize writes what was kept
  }
}

std::optional<PropertyValue> UserDefaults::object(const std::string& key) const {
  auto store = store_.lock();
  const auto it = store->values.find(key);
  if (it == store->values.end()) return std::nullopt;
  return it->second;
}

namespace {
// Whether storing `b` over `a` would change what the file holds: the same type and the same
// value, numbers compared bit for bit (so -0 replaces 0, and a NaN equals itself).
bool sameValue(const PropertyValue& a, const PropertyValue& b) {
  if (a.index() != b.index()) return false;
  return std::visit(
      [&](const auto& left) {
        using T = std::decay_t<decltype(left)>;
        const T& right = std::get<T>(b);
        if constexpr (std::is_floating_point_v<T>) {
          return std::memcmp(&left, &right, sizeof(T)) == 0;
        } else {
          return left == right;
        }
      },
      a);
}
}  // namespace

void UserDefaults::set(const std::string& key, PropertyValue value) {
  auto store = store_.lock();
  const auto it = store->values.find(key);
  // Storing the value already there changes nothing, so the next synchronise writes nothing.
  if (it != store->values.end() && sameValue(it->second, value)) return;
  store->values.insert_or_assign(key, std::move(value));
  store->kept->entries.erase(key);
  ++store->generation;
}

void UserDefaults::removeObject(const std::string& key) {
  auto store = store_.lock();
  const bool removed = store->values.erase(key) + store->kept->entries.erase(key) > 0;
  if (removed) ++store->generation;
}

std::string UserDefaults::encodeStore(const Values& store) {
  json entries = json::object();
  for (const auto& [key, value] : store.values) entries[key] = encodeValue(value);
  // Entries unchanged since they were read go back as they were.
  for (const auto& [key, entry] : store.kept->entries) entries[key] = entry;
  json root = store.kept->extraMembers;
  root["format"] = kFormat;
  root["version"] = store.kept->version;
  root["values"] = std::move(entries);
  return root.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

bool UserDefaults::synchronize() {
  auto saved = savedGeneration_.lock();
  std::string text;
  std::uint64_t generation = 0;
  {
    auto store = store_.lock();
    generation = store->generation;
    if (generation == *saved || file_.empty()) return true;
    if (loadError_) return false;  // the file is left as it is
    text = encodeStore(*store);
  }
  if (auto written = writeFile(text); !written) {
    // Said once, not at each of the saves that follow while nothing changes.
    const std::string line =
        "Settings could not be saved to " + file_.string() + ": " + written.error();
    if (auto said = lastSaveFailure_.lock(); *said != line) {
      log(line);
      *said = line;
    }
    return false;
  }
  lastSaveFailure_.lock()->clear();
  *saved = generation;
  return true;
}

Result<void> UserDefaults::writeFile(const std::string& text) const {
  std::error_code ec;
  // A settings file that is a link (as dotfile managers make) stays one: its target is replaced.
  fs::path target = file_;
  if (fs::is_symlink(fs::symlink_status(file_, ec))) {
    if (auto resolved = fs::canonical(file_, ec); !ec) target = resolved;
  }
  const fs::path folder = target.parent_path();
  fs::create_directories(folder, ec);
  std::string pattern = (folder / (std::string(kTempPrefix) + "XXXXXX")).string();
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return Error{"cannot create a temporary file: " + errnoText()};
  auto failWith = [&](const std::string& what) {
    Error error{what + ": " + errnoText()};
    ::close(fd);
    ::unlink(pattern.c_str());
    return error;
  };
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return failWith("cannot write");
    done += std::size_t(n);
  }
  if (::fsync(fd) != 0) return failWith("cannot flush");
  if (::close(fd) != 0) {
    Error error{"cannot close: " + errnoText()};
    ::unlink(pattern.c_str());
    return error;
  }
  if (::rename(pattern.c_str(), target.c_str()) != 0) {
    Error error{"cannot replace the file: " + errnoText()};
    ::unlink(pattern.c_str());
    return error;
  }
  if (!fsyncFolder(folder)) return Error{"cannot flush the folder: " + errnoText()};
  return {};
}

}  // namespace platform::foundation
