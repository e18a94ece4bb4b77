/*
 * Each read() and isAvailable() call rescans the power-supply folder from scratch, reading each
 * entry's one-line type, status and online files; nothing is cached between calls.
 */
#include "platform/device/SysfsBattery.h"

#include <fstream>
#include <optional>
#include <string>

namespace platform::device {

namespace {

// Returns the first line with trailing spaces and line ends cut off; a missing or unreadable file
// gives an empty string, which matches no type or status.
std::string readLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) {
    line.pop_back();
  }
  return line;
}

}  // namespace

SysfsBattery::SysfsBattery(std::filesystem::path root) : root_(std::move(root)) {}

SysfsBattery::Reading SysfsBattery::scan() const {
  std::optional<BatteryState> battery;
  std::optional<bool> chargerOnline;
  std::error_code ec;
  // A missing or unreadable root sets ec and leaves the loop empty, so the scan reports no supply
  // at all.
  for (const auto& entry : std::filesystem::directory_iterator(root_, ec)) {
    const std::string type = readLine(entry.path() / "type");
    if (type == "Battery") {
      const std::string status = readLine(entry.path() / "status");
      BatteryState state = BatteryState::unknown;
      if (status == "Charging" || status == "Not charging") state = BatteryState::charging;
      if (status == "Full") state = BatteryState::full;
      if (status == "Discharging") state = BatteryState::unplugged;
      // With several batteries, the first that knows its state decides.
      if (!battery || *battery == BatteryState::unknown) battery = state;
    } else if (type == "Mains" || type.rfind("USB", 0) == 0) {
      const bool online = readLine(entry.path() / "online") == "1";
      // Chargers are combined with OR: an offline Mains supply and an online USB supply give true,
      // so the fallback reads charging.
      chargerOnline = chargerOnline.value_or(false) || online;
    }
  }
  if (battery) return {true, *battery};
  if (chargerOnline) {
    return {true, *chargerOnline ? BatteryState::charging : BatteryState::unplugged};
  }
  return {false, BatteryState::unknown};
}

BatteryState SysfsBattery::read() { return scan().state; }

bool SysfsBattery::isAvailable() { return scan().supplied; }

}  // namespace platform::device
