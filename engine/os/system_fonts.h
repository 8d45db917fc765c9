#pragma once

#include <string>

namespace engine {

// A font of the system for a character the shipped font subset lacks (a
// downloaded page may hold any): looked up through fontconfig on Linux,
// which is loaded only when the first such character comes, and from the
// system font folder on Android. Empty when the system has none.
class SystemFonts {
 public:
  static std::string FileFor(char32_t c);
};

}  // namespace engine
