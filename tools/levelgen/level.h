#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/art/kit.h"
#include "tools/levelgen/scene.h"
#include "tools/levelgen/verifier.h"

namespace levelgen {

// Whole-thing changes, then changes inside a thing drawn by its own parts.
enum class DiffKind { kMissing, kAdded, kColour, kSize, kSwap, kFlip, kPart, kPattern, kFace, kCount };
const char* DiffKindName(DiffKind kind);
bool IsDetailKind(DiffKind kind);
bool IsDetailKindName(const std::string& name);

struct GroupRules {
  std::string group;  // "Lv1", "Lv2", "Lv3"
  int differences;
  CompositionRules composition;
  std::vector<DiffKind> kinds;
  double growFactor, shrinkFactor;
  VerifyRules verify;
  double minTargetHeight;  // pixels: differences only on things at least this tall
  // How many of the differences change a thing's parts, and from which kinds.
  int detailDifferences = 0;
  std::vector<DiffKind> detailKinds = {};
  double minDetailHeight = 0;  // pixels: parts are changed only on things this tall
  // When a stage has too few parts to change, whole things make up the rest,
  // down to this many changes inside things.
  int minDetailDifferences = 0;
};

// The rules of "Lv1", "Lv2" or "Lv3"; nullopt for any other name.
std::optional<GroupRules> RulesForGroup(const std::string& group);

struct Difference {
  DiffKind kind;
  BoxPx box;
};

// One change from the left picture to the right.
struct Change {
  DiffKind kind;
  int item = -1;  // the changed item; for kAdded the appended one
  Item added;
  int colour = 0;
  int newKind = 0;
  double factor = 1;
  Detail detail;  // the parts' new state, for the detail kinds
};
void Apply(Scene& scene, const Change& change);
// A change to this item of the base scene, or nullopt when its kind has no such part.
std::optional<Change> ProposeFor(const Scene& base, const GroupRules& rules, DiffKind kind, int item,
                                 art::Rng& rng);
// The mark box of one change on its own: what it touches, padded to the group's size.
std::optional<BoxPx> MarkBox(const Scene& base, const art::Surface& left, const Change& change,
                             const GroupRules& rules);

struct Level {
  std::string group;
  int index = 0;
  uint64_t seed = 0;  // the seed that produced this pair
  std::string theme;
  art::Surface left, right;
  std::vector<uint8_t> leftWebp, rightWebp;  // the pictures as the bundle carries them
  std::vector<Difference> differences;
  Scene leftScene, rightScene;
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

// A level bundle carries the pair as lossless WebP; a pair larger than this
// is drawn again, so every bundle stays under 150 KB with its layout. The
// bytes measured are the bytes the bundle carries: they are written beside
// the PNGs and packed as they are.
inline constexpr size_t kMaxPairBytes = 146000;
std::vector<uint8_t> LosslessWebp(const art::Surface& picture);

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
  Scene leftScene, rightScene;  // the stages as composed, for the composition check
};
// Without `pictures` only the description is read (left and right stay empty).
std::optional<StoredLevel> ReadLevel(const std::string& dir, std::string* why = nullptr,
                                     bool pictures = true);

// Every level of every group side by side with its boxes, for a review at a glance.
std::optional<std::string> WriteContactSheet(const std::string& levelsDir, const std::string& outPath);
// The same for the levels of one theme, across the groups.
std::optional<std::string> WriteThemeSheet(const std::string& levelsDir, const std::string& theme,
                                           const std::string& outPath);

}  // namespace levelgen
