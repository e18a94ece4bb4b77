#pragma once
// Numbers in log lines, written as the platform's own description of a number: the shortest
// text that reads back as the same value, with ".0" on whole numbers ("95.0", "-23.9",
// "99.99995231628418").

#include <string>

namespace sentrova {

std::string numberText(double value);
std::string numberText(float value);

}  // namespace sentrova
