#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace game {

// What the parents' area tells about one level group.
struct GroupUsage {
  int levels = 0;      // levels in the list
  int begun = 0;       // levels with their begun flag set
  int downloaded = 0;  // levels whose content comes from the server
  int cached = 0;      // of those, held in the bundle cache now
  uint64_t bytes = 0;  // what the cached ones take
};

// The downloads card of the parents' area: its counts per group and the size texts.
class DownloadedLevels {
 public:
  // Per group Lv1..Lv3, from a level list text; an unreadable list gives zeros.
  static std::array<GroupUsage, 3> Read(const std::string& levelList);
  // The level list in force, as the configuration object holds it.
  static std::string CurrentLevelList();
  // "0 KB", "340 KB", "12.5 MB".
  static std::string FormatBytes(uint64_t bytes);
};

}  // namespace game
