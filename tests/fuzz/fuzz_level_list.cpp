// Any bytes as a level list, read by the real readers: the configuration
// object's validation and fallback, the level map's group walk and the level
// loader's entry and address.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/content/load_app_config.h"
#include "game/content/scene_load_net_data_control.h"
#include "game/core/global_variable.h"
#include "game/register_game.h"
#include "game/screens/level_map.h"

namespace {

// One set of readers serves all inputs, so the fields that a pass fills are set again or cleared
// before they are read.
struct Readers {
  engine::World world;
  game::LoadAppConfig* config = nullptr;
  game::LevelMapControl* map = nullptr;
  game::SceneLoadNetDataControl* loader = nullptr;
};

Readers* readers = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetThreshold(engine::LogLevel::Off);
  // Opened before any reader exists, so preferences are ready by the time the first input is read.
  engine::PrefsStore::Get().Open(":memory:");
  game::RegisterGameTypes();
  readers = new Readers;
  readers->world.MakeCurrent();
  // Never started: the fuzzer calls the readers themselves.
  readers->config = engine::SceneObject::Create("AppConfigDataItem")->Add<game::LoadAppConfig>();
  readers->map = engine::SceneObject::Create("LevelMap")->Add<game::LevelMapControl>();
  readers->loader = engine::SceneObject::Create("Loader")->Add<game::SceneLoadNetDataControl>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The group is a static that the readers share, so the same text is walked once as Lv1 and once
  // as Lv3.
  for (auto group : {game::GlobalVariable::GameLevel::Lv1, game::GlobalVariable::GameLevel::Lv3}) {
    game::GlobalVariable::gameLevel = group;
    readers->config->levelsInitData = text;
    readers->map->ReadLevelsInitData();
    const auto& levels = readers->map->Levels();
    // At most 16 addresses are looked up, so a list with thousands of levels does not slow each
    // input: 40 levels give 16, an empty list gives 0.
    const size_t shown = std::min<size_t>(levels.size(), 16);
    for (size_t i = 0; i < shown; ++i) (void)readers->map->GetUrl_DataItem(levels[i].name);
    // Set again so that the loader starts from the raw input, whatever the map's readers left in
    // the field.
    readers->config->levelsInitData = text;
    // With no level read there is no front() to take, so a fixed name is looked up in its place.
    readers->loader->levelName = shown ? levels.front().name : "levelA_1";
    // The loader outlives the pass; without clearing, a CRC, version or address from an earlier
    // text could pass for one read from this one.
    readers->loader->crc.clear();
    readers->loader->level_version.clear();
    readers->loader->downloadDataUrl.clear();
    readers->loader->ReadLevelDetailData();
  }
  return 0;
}
