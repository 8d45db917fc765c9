#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/content/level_address.h"

namespace game {

// What the level map and the level scene need of a level list, read once per
// distinct list text: a map visit or a level opened with an unchanged list
// costs the same for 24 levels as for 50,000.
struct LevelListIndex {
  struct Level {
    std::string name;
    std::string url;       // the entry's "url" text form; empty for a built-in level
    std::string ver;       // the entry's "Ver" text form, empty when it has none
    std::string crc;       // the entry's "CRC" text form, empty when it has none
    bool entryOk = false;  // the entry is a JSON object
    bool hasVer = false, hasCrc = false;
  };
  struct Group {
    bool ok = false;  // the group is a JSON object
    std::vector<Level> levels;
    // The level of that name, or none: what the level scene looks up at every open.
    const Level* Find(const std::string& name) const;
    std::unordered_map<std::string, size_t> byName;
  };

  std::string text;
  bool ok = false;  // the text is a JSON object
  // "web_prex" and "web_app", when both are JSON strings.
  bool hasAddress = false;
  std::string webPrex, webApp;
  std::array<Group, 3> groups;  // Lv1, Lv2, Lv3

  // The index of text: the one read last when the text is the same, else a fresh read.
  static std::shared_ptr<const LevelListIndex> For(const std::string& text);
  // Whether the last For() call read its text afresh.
  static bool LastWasRead();

  // The server address of a downloaded level's bundle, as the level scene forms
  // it; empty when the list has no address or the version is unusable.
  std::string BundleAddress(const Level& level) const;
  // The level's address with why it was refused, if it was (Incomplete when
  // the list names no server).
  LevelAddress Address(const Level& level) const;
};

// The file name of a level's bundle: the level name in lower case, ".", its version.
std::string LevelBundleFileName(const std::string& levelName, const std::string& version);

}  // namespace game
