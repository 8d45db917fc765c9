#pragma once

#include <string>

namespace engine {

// Where the operating system keeps things: the per-user folders (XDG data and
// cache), overridable from the command line so every test runs in folders of
// its own, and the folder the program was started from.
class Paths {
 public:
  // The running program's folder, from /proc/self/exe or else argv[0].
  static std::string ProgramDir(const char* argv0);
  static std::string DataDir();
  static std::string CacheDir();
  static void SetDataDir(std::string dir);
  static void SetCacheDir(std::string dir);
};

}  // namespace engine
