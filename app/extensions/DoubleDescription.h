#pragma once
// A double as the platform's logs print one: the shortest text that reads back as the same
// value, with ".0" on whole numbers ("50.0", "180.5", "0.1").

#include <string>

namespace sentrova {

std::string describe(double value);

}  // namespace sentrova
