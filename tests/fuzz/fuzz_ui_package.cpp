// Any bytes as a downloaded UI package, in a bundle: it is refused with its
// reason or added, and what is added builds, lays out and goes again, never
// crashing, recursing without bound or taking all memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/runtime.h"
#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_asset_source.h"
#include "engine/bundle/bundle_packer.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_package.h"
#include "game/register_game.h"

namespace {
engine::World* world = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetThreshold(engine::LogLevel::Off);
  engine::RegisterEngineTypes();
  game::RegisterGameTypes();
  world = new engine::World;
  world->MakeCurrent();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto packed = engine::BundlePacker::Pack({{"UI/Net.uipkg.json", std::vector<uint8_t>(data, data + size)}});
  if (!packed.ok()) __builtin_trap();
  auto opened = engine::Bundle::OpenMemory(std::move(packed->bytes), "fuzz");
  if (!opened.ok()) __builtin_trap();
  auto source = std::make_shared<engine::BundleAssetSource>(*opened);
  if (engine::UIPackages::AddPackage("Net", source).ok()) {
    const engine::UIPackage* pkg = engine::UIPackages::Find("Net");
    std::vector<std::string> names;
    for (const auto& [name, _] : pkg->components) names.push_back(name);
    for (const std::string& name : names) {
      if (engine::SceneObject* obj = engine::UIPackages::CreateObject("Net", name)) {
        world->Step(0.02);
        engine::UIPackages::Dispose(obj);
      }
    }
  }
  engine::UIPackages::RemoveAllPackages();
  world->Step(0.02);
  return 0;
}
