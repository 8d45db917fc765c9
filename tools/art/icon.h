#pragma once

// The program's icon for desktop menus and app lists.

#include <optional>
#include <string>
#include <vector>

namespace art {

// Draws the icon at each size (drawn afresh per size, so small ones stay sharp)
// into <dir>/<n>x<n>/twinspot.png.
std::optional<std::string> WriteAppIcons(const std::string& dir, const std::vector<int>& sizes);

}  // namespace art
