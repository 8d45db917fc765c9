/*
 * Answers where the program and its per-user files live; a folder given to a setter wins over the
 * environment until it is set back to an empty string.
 */
#include "engine/os/paths.h"

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {

std::string gData, gCache;

std::string XdgFolder(const char* var, const char* fallbackUnderHome) {
  // Only an absolute value counts: XDG_CACHE_HOME=cache is passed over, and with HOME=/home/me the
  // result is /home/me/.cache/twinspot.
  if (const char* v = std::getenv(var); v && *v == '/') return std::string(v) + "/twinspot";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/" + fallbackUnderHome + "/twinspot";
}

}  // namespace

std::string Paths::ProgramDir(const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec && argv0) exe = fs::absolute(argv0, ec);
  return exe.parent_path().string();
}

std::string Paths::DataDir() { return gData.empty() ? XdgFolder("XDG_DATA_HOME", ".local/share") : gData; }
std::string Paths::CacheDir() { return gCache.empty() ? XdgFolder("XDG_CACHE_HOME", ".cache") : gCache; }
void Paths::SetDataDir(std::string dir) { gData = std::move(dir); }
void Paths::SetCacheDir(std::string dir) { gCache = std::move(dir); }

}  // namespace engine
