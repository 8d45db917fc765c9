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
#include "game/content/load_app_config.h"
#include "game/core/game_manager.h"
#include "game/core/global_variable.h"

namespace game {
namespace {

using GV = GlobalVariable;

bool PlainVersion(const std::string& v) {
  return !v.empty() && v.size() <= 9 && std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::array<GroupUsage, 3> DownloadedLevels::Read(const std::string& levelList) {
  std::array<GroupUsage, 3> out{};
  const OrderedJson j = engine::ReadJson<OrderedJson>(levelList, "level list");
  if (!j.is_object()) {
    engine::Log::Debug("DownloadedLevels: no readable level list");
    return out;
  }
  // The same address the level scene fetches a downloaded level from.
  std::string prefix;
  if (j.contains("web_prex") && j["web_prex"].is_string() && j.contains("web_app") && j["web_app"].is_string())
    prefix = j["web_prex"].get<std::string>() + "://" + j["web_app"].get<std::string>();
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
      if (prefix.empty() || !PlainVersion(ver)) continue;
      const uint64_t bytes = cache.CachedBytes(prefix + Lower(it.key()) + "." + ver, std::stoi(ver));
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
