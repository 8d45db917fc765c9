/*
 * Counts and frees the cached bundles of downloaded levels, working from the text of a level list.
 * ForEachLevel turns the list into numbered entries with cache addresses, and both Read and
 * RemoveDownloaded run over it, so the sizes shown and the bundles removed follow one reading of
 * the list. Progress flags come from GameManager and sizes from the bundle cache; nothing is kept
 * here between calls.
 */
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

// Visits the groups Lv1 to Lv3 in that order; a group that is missing or not an object is skipped.
// An unreadable list makes no visits at all.
void DownloadedLevels::ForEachLevel(const std::string& levelList, const LevelVisit& visit) {
  const OrderedJson j = engine::ReadJson<OrderedJson>(levelList, "level list");
  if (!j.is_object()) {
    engine::Log::Debug("DownloadedLevels: no readable level list");
    return;
  }
  for (GV::GameLevel g : {GV::GameLevel::Lv1, GV::GameLevel::Lv2, GV::GameLevel::Lv3}) {
    auto group = j.find(std::string(engine::EnumName(g)));
    if (group == j.end() || !group->is_object()) continue;
    int n = 0;
    for (auto it = group->begin(); it != group->end(); ++it) {
      // The number is the entry's position in its group, not its key, and it counts levels without
      // a "url" too. If the second of three levels is the downloaded one, it still gets number 2,
      // which the progress keys rely on.
      LevelEntry e{g, ++n, false, {}, 0};
      const OrderedJson& v = it.value();
      if (v.is_object() && v.contains("url") && !TextForm(v["url"]).empty()) {
        e.downloaded = true;
        const std::string ver = v.contains("Ver") ? TextForm(v["Ver"]) : std::string();
        // The same address the level scene fetches a downloaded level from.
        if (const LevelAddress address = LevelAddress::Of(j, it.key(), ver); address.ok()) {
          e.address = address.url;
          e.version = address.version;
        }
      }
      visit(e);
    }
  }
}

// Level 4 is finished when its own done flag is 1 or when level 5 has begun.
bool DownloadedLevels::Finished(GV::GameLevel group, int number) {
  GameManager& gm = GameManager::Instance();
  // Progress kept before levels recorded their end shows as the next level begun.
  return gm.GetLevelDone(GV::LevelKey(group, number)) == 1 ||
         gm.GetLevelBeign(GV::LevelKey(group, number + 1)) == 1;
}

std::array<GroupUsage, 3> DownloadedLevels::Read(const std::string& levelList) {
  std::array<GroupUsage, 3> out{};
  const engine::BundleCache& cache = engine::BundleCache::Get();
  GameManager& gm = GameManager::Instance();
  ForEachLevel(levelList, [&](const LevelEntry& e) {
    // The group's enum value is the index, so Lv1 to Lv3 have to keep the values 0 to 2.
    GroupUsage& u = out[static_cast<size_t>(e.group)];
    ++u.levels;
    if (gm.GetLevelBeign(GV::LevelKey(e.group, e.number)) == 1) ++u.begun;
    if (Finished(e.group, e.number)) ++u.finished;
    if (!e.downloaded) return;
    ++u.downloaded;
    if (e.address.empty()) return;
    const uint64_t bytes = cache.CachedBytes(e.address, e.version);
    if (bytes > 0) {
      ++u.cached;
      u.bytes += bytes;
    }
  });
  return out;
}

uint64_t DownloadedLevels::RemoveDownloaded(const std::string& levelList) {
  engine::BundleCache& cache = engine::BundleCache::Get();
  uint64_t freed = 0;
  int removed = 0;
  ForEachLevel(levelList, [&](const LevelEntry& e) {
    if (e.address.empty()) return;
    // The size is read before the removal, because afterwards the cache has nothing left to
    // measure. Bytes count as freed only when Remove reports success.
    const uint64_t bytes = cache.CachedBytes(e.address, e.version);
    if (bytes > 0 && cache.Remove(e.address, e.version)) {
      freed += bytes;
      ++removed;
    }
  });
  engine::Log::Debug("DownloadedLevels: removed " + std::to_string(removed) + " level bundles, " +
                     std::to_string(freed) + " bytes");
  return freed;
}

std::string DownloadedLevels::CurrentLevelList() {
  if (auto* config = engine::SceneObject::FindInScene<LoadAppConfig>()) return config->GetInitLevelData();
  engine::Log::Debug("DownloadedLevels: no configuration object, so no level list");
  return {};
}

std::string DownloadedLevels::FormatBytes(uint64_t bytes) {
  char text[32];
  // Kilobytes are rounded up, so a single byte shows as 1 KB and just zero shows as 0 KB. One byte
  // below the limit gives 1024 KB, the limit itself gives 1.0 MB, and 13107200 bytes give 12.5 MB.
  if (bytes < 1024 * 1024) {
    std::snprintf(text, sizeof text, "%llu KB", static_cast<unsigned long long>((bytes + 1023) / 1024));
  } else {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  }
  return text;
}

}  // namespace game
