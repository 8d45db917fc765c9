#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/bundle.h"
#include "engine/core/asset_source.h"

namespace engine {

// Lets scenes and templates take their files from a content bundle: names are
// reduced to their bare name, as the bundle stores them. A bundle that came
// from the cache or the network counts as downloaded, so its templates may
// only use types marked safe for downloaded content.
class BundleAssetSource : public AssetSource {
 public:
  explicit BundleAssetSource(std::shared_ptr<Bundle> bundle);

  std::optional<std::string> ReadText(std::string_view name, AssetKind kind) override;
  std::optional<std::vector<uint8_t>> ReadBytes(std::string_view name, AssetKind kind) override;
  std::string Describe() const override;
  bool IsDownloaded() const override;

  // "Templates/Net_Pics.template.json" -> "Net_Pics".
  static std::string BareName(std::string_view path);

 private:
  std::shared_ptr<Bundle> bundle_;
};

}  // namespace engine
