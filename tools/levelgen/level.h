#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/art/kit.h"
#include "tools/levelgen/scene.h"
#include "tools/levelgen/verifier.h"

namespace levelgen {

enum class DiffKind { kMissing, kAdded, kColour, kSize, kSwap, kFlip };
const char* DiffKindName(DiffKind kind);

struct GroupRules {
  std::string group;  // "Lv1", "Lv2", "Lv3"
  int differences;
  CompositionRules composition;
  std::vector<DiffKind> kinds;
  double growFactor, shrinkFactor;
  VerifyRules verify;
  double minTargetHeight;  // pixels: differences only on things at least this tall
};

// The rules of "Lv1", "Lv2" or "Lv3"; nullopt for any other name.
std::optional<GroupRules> RulesForGroup(const std::string& group);

struct Difference {
  DiffKind kind;
  BoxPx box;
};

struct Level {
  std::string group;
  int index = 0;
  uint64_t seed = 0;  // the seed that produced this pair
  std::string theme;
  art::Surface left, right;
  std::vector<Difference> differences;
};

// One attempt with exactly this seed; nullopt (and the reason) when the pair
// cannot be made or fails verification. `check` names what failed: "objects"
// (too few placed), "differences" (too few visible ones), the name of the view
// a difference could not be seen in, or "verifier" for any other rule.
std::optional<Level> TryLevel(const GroupRules& rules, int index, uint64_t seed, std::string* why = nullptr,
                              std::string* check = nullptr);
// Tries seed, seed + 1, ... until a pair passes the verifier. Each pair
// redrawn adds to `redrawn` the check it failed.
std::optional<Level> GenerateLevel(const GroupRules& rules, int index, uint64_t seed, int maxAttempts = 50,
                                   std::vector<std::string>* redrawn = nullptr);

// The seed level `index` of a group starts from, given the build's base seed.
uint64_t LevelSeed(uint64_t baseSeed, const std::string& group, int index);

std::string LevelDir(const std::string& levelsDir, const std::string& group, int index);
std::optional<std::string> WriteLevel(const std::string& levelsDir, const Level& level);

// A level read back from its files.
struct StoredLevel {
  std::string group;
  int index = 0;
  std::string theme;
  int widthPx = 0, heightPx = 0;
  art::Surface left, right;
  std::vector<BoxPx> boxes;
  std::vector<std::string> kinds;
};
std::optional<StoredLevel> ReadLevel(const std::string& dir, std::string* why = nullptr);

// Every level of every group side by side with its boxes, for a review at a glance.
std::optional<std::string> WriteContactSheet(const std::string& levelsDir, const std::string& outPath);

}  // namespace levelgen
