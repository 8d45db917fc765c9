#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AssetKind { Template, Texture, Sound, Text, UiPackage, Atlas };

// Where a scene or template finds the files it names: the built-in resources
// by path, or a content bundle by bare name.
class AssetSource {
 public:
  virtual ~AssetSource() = default;
  virtual std::optional<std::string> ReadText(std::string_view name, AssetKind kind) = 0;
  virtual std::optional<std::vector<uint8_t>> ReadBytes(std::string_view name, AssetKind kind) = 0;
  virtual std::string Describe() const = 0;
  // True for content that came from outside the app (downloaded bundles).
  virtual bool IsDownloaded() const { return false; }
};

}  // namespace engine
