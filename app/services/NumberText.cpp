/*
 * Formats floating-point numbers for log lines with std::to_chars, which gives the shortest text
 * that reads back as the same value.
 */
#include "services/NumberText.h"

#include <charconv>
#include <cmath>

namespace sentrova {

namespace {

template <class T>
std::string describe(T value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, error == std::errc() ? end : buffer);
  // Whole numbers get ".0": 95.0 prints "95" and becomes "95.0". Exponent forms such as "1e+20"
  // are left as they are.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

std::string numberText(double value) { return describe(value); }
std::string numberText(float value) { return describe(value); }

}  // namespace sentrova
