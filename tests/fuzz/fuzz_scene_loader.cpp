// Any bytes as a scene, as a built-in template and as a template from a
// downloaded bundle: every fault fails the load with an error text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/runtime.h"
#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_asset_source.h"
#include "engine/bundle/bundle_packer.h"
#include "engine/core/log.h"
#include "engine/scene/scene_loader.h"
#include "game/register_game.h"

namespace {

std::shared_ptr<engine::AssetSource>* downloaded = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetThreshold(engine::LogLevel::Off);
  engine::RegisterEngineTypes();
  game::RegisterGameTypes();
  // A bundle with a nested template, so "template" members can name one.
  const std::string inner = R"({"name":"Inner","components":[{"type":"BoxCollider","size":[1,1,0]}]})";
  auto packed =
      engine::BundlePacker::Pack({{"Inner.template.json", std::vector<uint8_t>(inner.begin(), inner.end())}});
  if (!packed.ok()) __builtin_trap();
  auto opened = engine::Bundle::OpenMemory(std::move(packed->bytes), "fuzz");
  if (!opened.ok()) __builtin_trap();
  downloaded = new std::shared_ptr<engine::AssetSource>(std::make_shared<engine::BundleAssetSource>(*opened));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)engine::SceneLoader::ParseScene(text, "fuzz", nullptr);
  (void)engine::SceneLoader::ParseTemplate(text, "fuzz", nullptr);
  (void)engine::SceneLoader::ParseTemplate(text, "fuzz", *downloaded);
  return 0;
}
