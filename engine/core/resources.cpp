/*
 * Turns asset names without extension into files under one process-wide root and reads them whole.
 * ReadBytes goes through ReadText, which asks FindFile to check the name and try the kind's
 * extensions before ReadWholeFile loads the match. SetRoot has to come before the lookups: until
 * then the root is empty and paths are relative to the working directory. ScenePath and
 * ShippedBundlesPath only join paths and do not look at the disk.
 */
#include "engine/core/resources.h"

#include <filesystem>

#include "engine/core/file_read.h"

namespace engine {
namespace {

// A static inside a function is built on first use, so the root can be set even while other
// statics are still being initialised.
std::string& RootSlot() {
  static std::string root;
  return root;
}

// Holds no state: it forwards to the static lookups, so a later SetRoot also changes what an
// existing source reads.
class BuiltInSource : public AssetSource {
 public:
  std::optional<std::string> ReadText(std::string_view name, AssetKind kind) override {
    return Resources::ReadText(name, kind);
  }
  std::optional<std::vector<uint8_t>> ReadBytes(std::string_view name, AssetKind kind) override {
    return Resources::ReadBytes(name, kind);
  }
  std::string Describe() const override { return "built-in resources"; }
};

}  // namespace

// Every failure comes back as nullopt, while an empty regular file gives an empty string, so
// callers can tell the two apart.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  // A folder opens as a stream that reads as empty; that is no file's text,
  // and neither is a device or a pipe. A path the file system does not know
  // goes to the reader, which may find it inside the package.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return std::nullopt;
  FileBytes file = ReadFileBytes(path, kMaxShippedFileBytes);
  if (!file.ok()) return std::nullopt;
  return std::string(file->begin(), file->end());
}

void Resources::SetRoot(std::string root) { RootSlot() = std::move(root); }
const std::string& Resources::Root() { return RootSlot(); }

std::optional<std::string> Resources::DetectRoot(const std::string& programDir,
                                                 std::vector<std::string>* tried) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path dir = programDir;
  // Only places that travel with the program: a build folder compiled in
  // would be read by an installed copy long after the build is gone.
  for (const fs::path& candidate : {dir / "assets", dir / TS_INSTALLED_ASSETS}) {
    // Resolves links and ".." in the part that exists and tidies the rest, so a folder that is
    // absent can still be listed readably in tried.
    const fs::path full = fs::weakly_canonical(candidate, ec);
    // Either subfolder is enough to accept a candidate, and the first accepted one wins.
    if (fs::is_directory(full / "scenes", ec) || fs::is_directory(full / "resources", ec))
      return full.string();
    if (tried) tried->push_back((full.empty() ? candidate : full).string());
  }
  return std::nullopt;
}

bool Resources::IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
    return false;
  size_t start = 0;
  // The bound is <= so that a trailing slash is caught: for "a/" the second round starts at 2, the
  // size, and finds an empty part.
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // Whole parts are compared, so "a..b" passes while "a/../b" and "a//b" do not.
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

// The order is the preference: FindFile takes the first extension that exists, so a .png hides a
// .webp of the same name.
const std::vector<std::string>& Resources::Extensions(AssetKind kind) {
  static const std::vector<std::string> kTemplate{".template.json"};
  static const std::vector<std::string> kTexture{".png", ".webp"};
  static const std::vector<std::string> kSound{".ogg", ".wav"};
  static const std::vector<std::string> kText{".json", ".txt"};
  static const std::vector<std::string> kUi{".uipkg.json"};
  static const std::vector<std::string> kAtlas{".json"};
  switch (kind) {
    case AssetKind::Template:
      return kTemplate;
    case AssetKind::Texture:
      return kTexture;
    case AssetKind::Sound:
      return kSound;
    case AssetKind::Text:
      return kText;
    case AssetKind::UiPackage:
      return kUi;
    case AssetKind::Atlas:
      return kAtlas;
  }
  return kText;
}

std::optional<std::string> Resources::FindFile(std::string_view path, AssetKind kind) {
  if (!IsSafeRelativePath(path)) return std::nullopt;
  namespace fs = std::filesystem;
  // Atlases live in a folder of their own; the other kinds share one and are told apart by
  // extension.
  const fs::path base = fs::path(Root()) / (kind == AssetKind::Atlas ? "atlases" : "resources");
  for (const auto& ext : Extensions(kind)) {
    // The extension is appended, not swapped in, so a dot in the name survives: "a.b" becomes
    // "a.b.png".
    const std::string p = (base / (std::string(path) + ext)).string();
    if (FileExists(p)) return p;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::ReadText(std::string_view path) {
  return ReadText(path, AssetKind::Text);
}

std::optional<std::string> Resources::ReadText(std::string_view path, AssetKind kind) {
  auto file = FindFile(path, kind);
  if (!file) return std::nullopt;
  return ReadWholeFile(*file);
}

std::optional<std::vector<uint8_t>> Resources::ReadBytes(std::string_view path, AssetKind kind) {
  auto text = ReadText(path, kind);
  if (!text) return std::nullopt;
  // The string holds the file's raw bytes, not decoded text, so binary content passes through
  // unchanged.
  return std::vector<uint8_t>(text->begin(), text->end());
}

std::string Resources::ScenePath(std::string_view sceneName) {
  return (std::filesystem::path(Root()) / "scenes" / (std::string(sceneName) + ".json")).string();
}

std::string Resources::ShippedBundlesPath() { return (std::filesystem::path(Root()) / "streaming").string(); }

std::shared_ptr<AssetSource> Resources::BuiltIn() {
  static std::shared_ptr<AssetSource> source = std::make_shared<BuiltInSource>();
  return source;
}

}  // namespace engine
