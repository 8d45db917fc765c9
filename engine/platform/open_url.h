#pragma once

#include <string>
#include <vector>

namespace engine {

// Hands addresses to the system browser. Every address asked for is kept in
// the URL log; runs without a display only record it.
class Platform {
 public:
  // Opens http, https and mailto addresses; others are logged and refused.
  static bool OpenURL(const std::string& url);
  static const std::vector<std::string>& UrlLog();
  static void ClearUrlLog();
};

}  // namespace engine
