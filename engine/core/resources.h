#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset_source.h"

namespace engine {

// Built-in resources by path without extension ("Sounds/star", "configData")
// under <assets>/resources, scenes under <assets>/scenes.
class Resources {
 public:
  static void SetRoot(std::string root);
  static const std::string& Root();
  // Finds the asset folder next to the program (in programDir) or where the
  // install puts it relative to the program (../share/twinspot/assets by default); nullopt when neither holds
  // assets, with the folders tried.
  static std::optional<std::string> DetectRoot(const std::string& programDir,
                                               std::vector<std::string>* tried = nullptr);

  // A safe relative path: no "..", no absolute path, no backslash, no NUL.
  static bool IsSafeRelativePath(std::string_view path);
  static std::optional<std::string> FindFile(std::string_view path, AssetKind kind);
  static std::optional<std::string> ReadText(std::string_view path);
  static std::optional<std::string> ReadText(std::string_view path, AssetKind kind);
  static std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path, AssetKind kind);
  static std::string ScenePath(std::string_view sceneName);
  static std::string ShippedBundlesPath();
  static std::shared_ptr<AssetSource> BuiltIn();

  static const std::vector<std::string>& Extensions(AssetKind kind);
};

std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace engine
