/*
 * Passes asset requests on to a bundle after cutting folders and known extensions from the name;
 * without a bundle, reads return nothing.
 */
#include "engine/bundle/bundle_asset_source.h"

namespace engine {

BundleAssetSource::BundleAssetSource(std::shared_ptr<Bundle> bundle) : bundle_(std::move(bundle)) {}

std::string BundleAssetSource::BareName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  // A name without a known extension is kept whole, so "UI/Pics" gives "Pics" and "UI/Pics.v2"
  // gives "Pics.v2".
  if (auto entry = ClassifyEntry(path)) return entry->bareName;
  return std::string(path);
}

std::optional<std::string> BundleAssetSource::ReadText(std::string_view name, AssetKind kind) {
  if (!bundle_) return std::nullopt;
  return bundle_->LoadText(BareName(name), kind);
}

std::optional<std::vector<uint8_t>> BundleAssetSource::ReadBytes(std::string_view name, AssetKind kind) {
  if (!bundle_) return std::nullopt;
  return bundle_->LoadBytes(BareName(name), kind);
}

std::string BundleAssetSource::Describe() const {
  return "bundle " + (bundle_ ? bundle_->Label() : std::string("(none)"));
}

// Having no bundle counts as downloaded, the stricter of the two answers.
bool BundleAssetSource::IsDownloaded() const {
  return !bundle_ || bundle_->Origin() == BundleOrigin::Downloaded;
}

}  // namespace engine
