#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "game/core/global_variable.h"

namespace game {

// What the parents' area tells about one level group.
struct GroupUsage {
  int levels = 0;      // levels in the list
  int begun = 0;       // levels with their begun flag set
  int finished = 0;    // levels played to their end
  int downloaded = 0;  // levels whose content comes from the server
  int cached = 0;      // of those, held in the bundle cache now
  uint64_t bytes = 0;  // what the cached ones take
};

// The downloads card of the parents' area: its counts per group and the size texts.
class DownloadedLevels {
 public:
  // Per group Lv1..Lv3, from a level list text; an unreadable list gives zeros.
  static std::array<GroupUsage, 3> Read(const std::string& levelList);
  // Deletes the cached bundles of the list's downloaded levels, and nothing
  // else (the level list and the more-apps bundle stay); the bytes freed.
  static uint64_t RemoveDownloaded(const std::string& levelList);
  // A level counts as finished once its end was reached.
  static bool Finished(GlobalVariable::GameLevel group, int number);

  struct LevelEntry {
    GlobalVariable::GameLevel group;
    int number;           // from 1 within the group
    bool downloaded;      // its content comes from the server
    std::string address;  // its bundle's cache address; empty when it cannot be formed
    int version;
  };
  using LevelVisit = std::function<void(const LevelEntry&)>;
  static void ForEachLevel(const std::string& levelList, const LevelVisit& visit);

  // The level list in force, as the configuration object holds it.
  static std::string CurrentLevelList();
  // "0 KB", "340 KB", "12.5 MB".
  static std::string FormatBytes(uint64_t bytes);
};

}  // namespace game
