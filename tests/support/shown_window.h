#pragma once

#include <string>

namespace testing_support {

// Writes what the current OpenGL window shows on the X server (not what its
// renderer would draw again) as a PNG; false where it cannot be read.
bool SaveShownWindow(const std::string& path);

}  // namespace testing_support
