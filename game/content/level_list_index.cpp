/*
 * Parses the JSON text of a level list into three groups and keeps the latest result, so asking
 * again with the same text costs one string comparison. For() fills each group with a vector of
 * levels and a map from name to vector position, which Group::Find() uses. Address() joins the
 * list's server parts with a level's name and version, and BundleAddress() reduces that to a URL
 * or an empty string. The kept index and the flag behind LastWasRead() are shared by all callers.
 */
#include "game/content/level_list_index.h"

#include <cctype>

#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "game/content/json_text.h"
#include "game/content/level_address.h"

namespace game {
namespace {

std::shared_ptr<const LevelListIndex>& Last() {
  static std::shared_ptr<const LevelListIndex> last;
  return last;
}
bool lastWasRead = false;

}  // namespace

std::string LevelBundleFileName(const std::string& levelName, const std::string& version) {
  return LevelAddress::FileName(levelName, version);
}
std::shared_ptr<const LevelListIndex> LevelListIndex::For(const std::string& text) {
  std::shared_ptr<const LevelListIndex>& last = Last();
  if (last && last->text == text) {
    lastWasRead = false;
    return last;
  }
  lastWasRead = true;
  auto index = std::make_shared<LevelListIndex>();
  index->text = text;
  const OrderedJson j = engine::ReadJson<OrderedJson>(text, "level list");
  if (j.is_object()) {
    index->ok = true;
    auto prex = j.find("web_prex"), app = j.find("web_app");
    if (prex != j.end() && prex->is_string() && app != j.end() && app->is_string()) {
      index->hasAddress = true;
      index->webPrex = prex->get<std::string>();
      index->webApp = app->get<std::string>();
    }
    static const char* kGroups[] = {"Lv1", "Lv2", "Lv3"};
    for (size_t g = 0; g < 3; ++g) {
      auto group = j.find(kGroups[g]);
      if (group == j.end() || !group->is_object()) continue;
      Group& out = index->groups[g];
      out.ok = true;
      out.levels.reserve(group->size());
      for (auto it = group->begin(); it != group->end(); ++it) {
        Level level;
        level.name = it.key();
        const OrderedJson& entry = it.value();
        if (entry.is_object() && entry.contains("url")) {
          level.url = TextForm(entry["url"]);
        } else {
          engine::Log::Debug("level \"" + level.name + "\" has no \"url\"; taken as a built-in level");
        }
        level.entryOk = entry.is_object();
        if (level.entryOk && entry.contains("Ver")) {
          level.hasVer = true;
          level.ver = TextForm(entry["Ver"]);
        }
        if (level.entryOk && entry.contains("CRC")) {
          level.hasCrc = true;
          level.crc = TextForm(entry["CRC"]);
        }
        // The position is taken before push_back, so the first level maps to 0. emplace keeps the
        // earlier entry when a name comes twice, and it must run before level is moved from.
        out.byName.emplace(level.name, out.levels.size());
        out.levels.push_back(std::move(level));
      }
    }
  }
  // A text that is not an object is kept too, with ok false, so it is not parsed again while it
  // stays the latest.
  last = index;
  return index;
}

bool LevelListIndex::LastWasRead() { return lastWasRead; }

// The pointer leads into the levels vector, so the caller must hold the index for as long as it
// uses the level.
const LevelListIndex::Level* LevelListIndex::Group::Find(const std::string& name) const {
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : &levels[it->second];
}

LevelAddress LevelListIndex::Address(const Level& level) const {
  return hasAddress ? LevelAddress::Of(webPrex, webApp, level.name, level.ver) : LevelAddress{};
}

std::string LevelListIndex::BundleAddress(const Level& level) const {
  const LevelAddress address = Address(level);
  return address.ok() ? address.url : std::string();
}

}  // namespace game
