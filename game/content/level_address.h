#pragma once

#include <string>
#include <string_view>

#include "game/content/json_text.h"

namespace game {

// Level and file names become file names: letters, digits, "_" and "-" only.
bool IsSafeLevelName(std::string_view name);

// Where a downloaded level's bundle comes from: the address the level scene
// fetches it from, which the bundle cache keys its copy on together with the
// version. The parents' space figures look the copy up by the same address,
// so both take it from here.
struct LevelAddress {
  enum class Refusal {
    None,
    Incomplete,  // the list names no "web_prex" and "web_app"
    Version,     // the version is no safe file name part
    Scheme,      // not http or https: only a shipped copy can be used
  };
  std::string url;
  int version = 0;  // as the cache counts it
  std::string scheme;
  Refusal refused = Refusal::Incomplete;
  bool ok() const { return refused == Refusal::None; }

  // The address of levelName at version, from the level list.
  static LevelAddress Of(const OrderedJson& list, const std::string& levelName, const std::string& version);
  // The same from the list's "web_prex" (scheme) and "web_app" (app).
  static LevelAddress Of(const std::string& scheme, const std::string& app, const std::string& levelName,
                         const std::string& version);
  // The bundle's file name, shipped or downloaded: "<name in lower case>.<version>".
  static std::string FileName(const std::string& levelName, const std::string& version);
};

// The address a local bundle request reads a shipped bundle file from:
// "file:///" and the path on the desktop, the package's own path on Android.
std::string ShippedBundleAddress(const std::string& file);

}  // namespace game
