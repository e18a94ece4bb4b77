/*
 * Makes a unique folder with mkdtemp, which fills in the trailing XXXXXX of the string in place,
 * and removes the whole tree on destruction, ignoring errors.
 */
#include "support/TempFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace sentrova_test {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "sentrova-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace sentrova_test
