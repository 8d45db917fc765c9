#include "tests/support/test_assets.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/resources.h"
#include "engine/render/atlas.h"
#include "engine/scene/scene_loader.h"

namespace testing_support {

std::string MakeTempDir(const std::string& tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("twinspot-" + tag + "-XXXXXX")).string();
  // mkdtemp writes the final name over the X's in place, so the same string is returned; on
  // failure the result is empty.
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

engine::Simulation::Config Headless() {
  engine::Simulation::Config c;
  c.useBackend = false;
  return c;
}

TempAssets::TempAssets() : root_(MakeTempDir("assets")), previousRoot_(engine::Resources::Root()) {
  engine::Resources::SetRoot(root_);
  engine::SceneLoader::ClearCache();
  engine::Atlas::ClearCache();
  std::filesystem::create_directories(root_ + "/scenes");
  std::filesystem::create_directories(root_ + "/resources");
  // Copy the built-in resources the engine and game always rely on.
  std::error_code ec;
  for (const char* dir : {"settings", "resources/Transitions"}) {
    const std::string from = previousRoot_ + "/" + dir;
    if (std::filesystem::exists(from, ec)) {
      std::filesystem::create_directories(root_ + "/" + dir, ec);
      std::filesystem::copy(from, root_ + "/" + dir, std::filesystem::copy_options::recursive, ec);
    }
  }
}

TempAssets::~TempAssets() {
  engine::Resources::SetRoot(previousRoot_);
  engine::SceneLoader::ClearCache();
  engine::Atlas::ClearCache();
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

void TempAssets::Write(const std::string& relativePath, const std::string& content) const {
  const std::filesystem::path p = std::filesystem::path(root_) / relativePath;
  std::filesystem::create_directories(p.parent_path());
  // Replaces an existing file; opening a link would write to its target.
  std::ofstream(p, std::ios::binary) << content;
}

}  // namespace testing_support
