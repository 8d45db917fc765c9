#include "game/parents/downloaded_levels.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/bundle/bundle_cache.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "game/content/json_text.h"
#include "game/content/level_address.h"
#include "game/content/load_app_config.h"
#include "game/core/game_manager.h"
#include "game/core/global_variable.h"

namespace game {
namespace {

using GV = GlobalVariable;

}  // namespace

std::array<GroupUsage, 3> DownloadedLevels::Read(const std::string& levelList) {
  std::array<GroupUsage, 3> out{};
  const OrderedJson j = engine::ReadJson<OrderedJson>(levelList, "level list");
  if (!j.is_object()) {
    engine::Log::Debug("DownloadedLevels: no readable level list");
    return out;
  }
  const engine::BundleCache& cache = engine::BundleCache::Get();
  GameManager& gm = GameManager::Instance();
  for (GV::GameLevel g : {GV::GameLevel::Lv1, GV::GameLevel::Lv2, GV::GameLevel::Lv3}) {
    GroupUsage& u = out[static_cast<size_t>(g)];
    auto group = j.find(std::string(engine::EnumName(g)));
    if (group == j.end() || !group->is_object()) continue;
    for (auto it = group->begin(); it != group->end(); ++it) {
      ++u.levels;
      if (gm.GetLevelBeign(GV::LevelKey(g, u.levels)) == 1) ++u.begun;
      const OrderedJson& e = it.value();
      if (!e.is_object() || !e.contains("url") || TextForm(e["url"]).empty()) continue;
      ++u.downloaded;
      const std::string ver = e.contains("Ver") ? TextForm(e["Ver"]) : std::string();
      // The same address the level scene fetches a downloaded level from.
      const LevelAddress address = LevelAddress::Of(j, it.key(), ver);
      if (!address.ok()) continue;
      const uint64_t bytes = cache.CachedBytes(address.url, address.version);
      if (bytes > 0) {
        ++u.cached;
        u.bytes += bytes;
      }
    }
  }
  return out;
}

std::string DownloadedLevels::CurrentLevelList() {
  if (auto* config = engine::SceneObject::FindInScene<LoadAppConfig>()) return config->GetInitLevelData();
  engine::Log::Debug("DownloadedLevels: no configuration object, so no level list");
  return {};
}

std::string DownloadedLevels::FormatBytes(uint64_t bytes) {
  char text[32];
  if (bytes < 1024 * 1024) {
    std::snprintf(text, sizeof text, "%llu KB", static_cast<unsigned long long>((bytes + 1023) / 1024));
  } else {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  }
  return text;
}

}  // namespace game
