// Any bytes as a level list: validating it, falling back to the built-in list
// and walking its groups the way the map and the loader do must never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "game/content/json_text.h"
#include "game/content/load_app_config.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetThreshold(engine::LogLevel::Off);
  engine::PrefsStore::Get().Open(":memory:");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  game::LoadAppConfig config;
  config.levelsInitData.assign(reinterpret_cast<const char*>(data), size);
  config.GetInitLevelData();
  const auto list = game::OrderedJson::parse(std::string(reinterpret_cast<const char*>(data), size), nullptr, false);
  if (!list.is_object()) return 0;
  for (const char* group : {"Lv1", "Lv2", "Lv3"}) {
    auto g = list.find(group);
    if (g == list.end() || !g->is_object()) continue;
    for (const auto& [name, entry] : g->items()) {
      if (!entry.is_object()) continue;
      for (const char* key : {"url", "Ver", "CRC"}) {
        if (entry.contains(key)) {
          const std::string text = game::TextForm(entry[key]);
          (void)game::ParseInt(text);
          (void)game::ParseUInt32(text);
        }
      }
    }
  }
  return 0;
}
