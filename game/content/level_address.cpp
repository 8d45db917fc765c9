/*
 * Builds the address of a level bundle from the list's scheme and app part, the level name and the
 * version, or records why there is none. A refusal returns early with an empty url, so callers
 * check ok() before using it. FileName gives the name part, and ShippedBundleAddress forms the
 * address of a local bundle file.
 */
#include "game/content/level_address.h"

#include <algorithm>
#include <cctype>

#include "engine/core/platform_info.h"
#include "engine/core/resources.h"

namespace game {
namespace {

std::string Lower(std::string s) {
  // tolower is undefined for negative values, hence the cast to unsigned char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

bool IsSafeLevelName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

LevelAddress LevelAddress::Of(const OrderedJson& list, const std::string& levelName,
                              const std::string& version) {
  if (!list.is_object() || !list.contains("web_prex") || !list["web_prex"].is_string() ||
      !list.contains("web_app") || !list["web_app"].is_string())
    return {};
  return Of(list["web_prex"].get<std::string>(), list["web_app"].get<std::string>(), levelName, version);
}

LevelAddress LevelAddress::Of(const std::string& scheme, const std::string& app, const std::string& levelName,
                              const std::string& version) {
  LevelAddress a;
  // The version becomes part of a file name, the scheme decides what is read:
  // only plain versions and web addresses come from the list.
  if (!IsSafeLevelName(version)) {
    a.refused = Refusal::Version;
    return a;
  }
  // Stored before the check, so the scheme can still be read after a Scheme refusal.
  a.scheme = scheme;
  if (scheme != "http" && scheme != "https") {
    a.refused = Refusal::Scheme;
    return a;
  }
  // No slash is put between app and file name, so app must bring its own. "Level_A" at version "3"
  // gives the file name "level_a.3".
  a.url = scheme + "://" + app + FileName(levelName, version);
  // A version such as "1_2" passes the name check but is no integer and counts as 0.
  a.version = ParseInt(version).value_or(0);
  a.refused = Refusal::None;
  return a;
}

std::string LevelAddress::FileName(const std::string& levelName, const std::string& version) {
  return Lower(levelName) + "." + version;
}

std::string ShippedBundleAddress(const std::string& file) {
  std::string local = engine::Resources::ShippedBundlesPath();
  std::replace(local.begin(), local.end(), '\\', '/');
  local += "/" + file;
  if (!engine::PlatformInfo::IsAndroid()) {
    // "file:///" and an absolute path share their slash.
    if (!local.empty() && local.front() == '/') local.erase(0, 1);
    local = "file:///" + local;
  }
  return local;
}

}  // namespace game
