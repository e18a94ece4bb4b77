#pragma once
// Compares a drawn picture with its checked-in golden picture tests/golden/<name>.png, with a
// small tolerance. With SENTROVA_REGENERATE_GOLDENS=1 (scripts/regenerate-goldens) it writes the
// golden picture instead; a failing comparison writes <name>.actual.png in the working folder.

#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/Bitmap.h"

::testing::AssertionResult matchesGolden(const platform::gfx::Bitmap& drawn,
                                         const std::string& name);
