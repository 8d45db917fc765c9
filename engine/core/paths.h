#pragma once

#include <string>

namespace engine {

// Per-user folders (XDG data and cache), overridable from the command line so
// every test runs in folders of its own.
class Paths {
 public:
  static std::string DataDir();
  static std::string CacheDir();
  static void SetDataDir(std::string dir);
  static void SetCacheDir(std::string dir);
};

}  // namespace engine
