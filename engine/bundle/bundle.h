#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/asset_source.h"
#include "engine/core/status.h"

namespace engine {

// AssetKind comes from the engine's asset sources.

const char* AssetKindName(AssetKind kind);

struct BundleEntryName {
  std::string bareName;  // file name without folders and kind extension
  AssetKind kind;
};

// The bare name and kind of an archive entry name; none for folders and unknown extensions.
std::optional<BundleEntryName> ClassifyEntry(std::string_view entryName);

// Why an archive entry name cannot be used, or none when it is safe: no "..",
// no absolute or drive path, no backslash, no control characters.
Status CheckEntryName(std::string_view entryName);

struct BundleLimits {
  uint64_t maxBundleBytes;
  uint64_t maxEntryBytes;
  uint64_t maxEntries;
  static BundleLimits FromSettings();
};

// Where a bundle's bytes came from. Downloaded data may only build what is safe
// for downloaded content; a bundle shipped inside the app is trusted like the app.
enum class BundleOrigin { Shipped, Downloaded };

class Bundle;

// An opened bundle, or why not; Missing when the file was not there (only from OpenFile).
using BundleOpenResult = Result<std::shared_ptr<Bundle>>;

// A content bundle: a zip archive read in memory. Assets are found by bare name
// and kind; nothing is ever extracted to disk, so entry names cannot reach a path.
class Bundle {
 public:
  // Checks the whole archive before it returns: a damaged archive or one unsafe
  // entry fails the open with an error text.
  static BundleOpenResult OpenMemory(std::vector<uint8_t> data, std::string label);
  static BundleOpenResult OpenMemory(std::vector<uint8_t> data, std::string label,
                                     const BundleLimits& limits);
  // Reads through the platform file access (works inside the Android package).
  static BundleOpenResult OpenFile(const std::string& path, BundleOrigin origin = BundleOrigin::Shipped);

  ~Bundle();
  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;

  const std::string& Label() const { return label_; }
  // Memory and cached bundles count as downloaded unless their opener knows better.
  BundleOrigin Origin() const { return origin_; }
  void SetOrigin(BundleOrigin origin) { origin_ = origin; }
  bool Has(std::string_view name, AssetKind kind) const;
  // The text of a text asset (or of another kind when asked, e.g. a template).
  std::optional<std::string> LoadText(std::string_view name, AssetKind kind = AssetKind::Text);
  std::optional<std::vector<uint8_t>> LoadBytes(std::string_view name, AssetKind kind);
  // Bare names of all assets, sorted, each once.
  std::vector<std::string> Names() const;
  std::vector<std::string> Names(AssetKind kind) const;
  // Frees the archive; what was loaded before stays valid, later loads find nothing.
  void Unload();
  bool IsLoaded() const { return archive_ != nullptr; }
  // The archive's bytes while loaded.
  std::span<const uint8_t> Data() const { return data_; }

 private:
  struct Entry {
    uint64_t index;
    uint64_t size;
    std::string path;
    BundleEntryName name;
  };
  Bundle() = default;
  const Entry* Find(std::string_view name, AssetKind kind) const;
  Result<std::vector<uint8_t>> Read(const Entry& entry);

  std::string label_;
  BundleOrigin origin_ = BundleOrigin::Downloaded;
  std::vector<uint8_t> data_;
  void* archive_ = nullptr;
  uint64_t maxEntryBytes_ = 0;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> byName_;
  std::unordered_map<std::string, size_t> byFoldedName_;
};

}  // namespace engine
