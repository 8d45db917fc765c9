/*
 * Turns a seed and a group's rules into two pictures that differ in a set number of places, then
 * stores, reloads and previews such pairs. GenerateLevel feeds successive seeds to TryLevel, which
 * composes one scene, tests changes to it one by one on copies, gathers the accepted ones in a
 * second scene and has the verifier judge the finished pair. A single Rng per attempt serves
 * composition, shuffle and proposals in turn, so adding or moving a draw changes the levels that
 * come out. WriteLevel and ReadLevel have to agree on the directory layout and on the fields of
 * differences.json. The contact sheet works from those stored files alone, so the levels must be
 * written first.
 */
#include "tools/levelgen/level.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace levelgen {

using art::Rng;
using art::Surface;

// These names end up as "kind" in differences.json, and WriteContactSheet looks for the literal
// "colour" among them. Renaming one changes the stored format.
const char* DiffKindName(DiffKind kind) {
  switch (kind) {
    case DiffKind::kMissing:
      return "missing";
    case DiffKind::kAdded:
      return "added";
    case DiffKind::kColour:
      return "colour";
    case DiffKind::kSize:
      return "size";
    case DiffKind::kSwap:
      return "swap";
    case DiffKind::kFlip:
      return "flip";
  }
  // Reached only by a value outside the enum; it gives the function a result on that path too.
  return "colour";
}

// From Lv1 to Lv3 the number of differences rises from 3 to 7 while the two size factors move
// towards 1 (1.4 to 1.26 and 0.62 to 0.76), so resized items become harder to tell apart. The
// minimum target height falls at the same time.
std::optional<GroupRules> RulesForGroup(const std::string& group) {
  using enum DiffKind;
  // Box sides: 0.8, 0.7 and 0.6 world units, rounded up to whole pixels.
  if (group == "Lv1") {
    // With targets at least 150 pixels tall, the strongest shrink still leaves 150 * 0.62 = 93
    // pixels.
    return GroupRules{group, 3,    {8, 185, 240},   {kMissing, kAdded, kColour, kSwap, kSize},
                      1.4,   0.62, {103, 0.12, 48, kPixelsPerUnit}, 150};
  }
  if (group == "Lv2") {
    return GroupRules{group, 5,   {11, 140, 180}, {kMissing, kAdded, kColour, kSwap, kSize, kFlip},
                      1.32,  0.7, {90, 0.09, 48, kPixelsPerUnit}, 110};
  }
  if (group == "Lv3") {
    // Listing kColour twice gives it two turns in each round of seven. The minimum height of 0
    // lets small items be changed as well.
    return GroupRules{group, 7,    {15, 104, 138}, {kMissing, kAdded, kColour, kSwap, kSize, kFlip, kColour},
                      1.26,  0.76, {77, 0.06, 48, kPixelsPerUnit}, 0};
  }
  return std::nullopt;
}

// Keeps the seed ranges of levels apart: neighbouring levels are 1000 seeds apart, so up to 1000
// retries of +1 do not run into the next one, and indices up to 99 stay inside the group's 100000.
// Base 1, Lv2, level 3 gives 1000003 + 200000 + 3000 = 1203003. A group name other than Lv1 or Lv2
// counts as the third group.
uint64_t LevelSeed(uint64_t baseSeed, const std::string& group, int index) {
  const uint64_t g = group == "Lv1" ? 1 : group == "Lv2" ? 2 : 3;
  return baseSeed * 1000003ULL + g * 100000ULL + static_cast<uint64_t>(index) * 1000ULL;
}

namespace {

// One edit to a scene, kept apart from the scene so that it can be applied first to a test copy
// and later to the real right side. The kind decides which of the other fields Apply reads.
struct Change {
  DiffKind kind;
  int item = -1;  // the changed item; for kAdded the appended one
  Item added;
  // An index into the colours of the item's kind; for kSwap, into those of newKind.
  int colour = 0;
  int newKind = 0;
  // Multiplies the item's height. Propose sets it for kSize and kSwap.
  double factor = 1;
};

// Item indices refer to the base scene, so no case may move existing items. That is what lets
// several changes be applied to one scene one after another.
void Apply(Scene& scene, const Change& c) {
  switch (c.kind) {
    case DiffKind::kMissing:
      // Hiding instead of erasing keeps the indices of the later items valid for the changes that
      // follow.
      scene.items[c.item].hidden = true;
      break;
    case DiffKind::kAdded:
      // Appending leaves the earlier indices as they were.
      scene.items.push_back(c.added);
      break;
    case DiffKind::kColour:
      scene.items[c.item].colour = c.colour;
      break;
    case DiffKind::kSize:
      scene.items[c.item].height *= c.factor;
      break;
    case DiffKind::kSwap:
      scene.items[c.item].kind = c.newKind;
      scene.items[c.item].colour = c.colour;
      // Keeps the new object in proportion to the old: going from a sizeFactor of 0.7 to one of
      // 0.8, a height of 140 becomes 160.
      scene.items[c.item].height *= c.factor;
      break;
    case DiffKind::kFlip:
      scene.items[c.item].flipped = !scene.items[c.item].flipped;
      break;
  }
}

// The colours a "colour" difference may give an item of kind k now in colour
// `colour`. A change of hue alone can vanish for a child who sees colours
// differently, and what every view keeps is mostly lightness; so the preferred
// ones stay well apart in every view, which are the ones lighter or darker as
// well. The margin over the verifier's threshold is for the shading inside a part.
struct ColourChoices {
  // Colour indices, with `preferred` a subset of `far`. Either list can be empty.
  std::vector<int> far, preferred;
};
// A colour enters `far` by its plain distance and `preferred` by its smallest distance over the
// views, because one view in which two colours merge is enough to lose the difference. Distances
// of 40, 22 and 9 in three views count as 9, which is below 15, so that colour is only `far`.
ColourChoices Choose(const ObjectKind& k, int colour) {
  constexpr double kPreferredDistance = 15;
  const art::Rgb now = k.colours[colour];
  ColourChoices out;
  for (size_t i = 0; i < k.colours.size(); ++i) {
    if (art::ColourDistance(k.colours[i], now) <= 0.35) continue;
    out.far.push_back(static_cast<int>(i));
    // Starts above any real distance, so the first view always replaces it.
    double nearest = 1e9;
    for (View view : kViews) nearest = std::min(nearest, SeenDistance(k.colours[i], now, view));
    if (nearest >= kPreferredDistance) out.preferred.push_back(static_cast<int>(i));
  }
  return out;
}

// Worked out once for every kind and colour: proposals ask again and again.
const ColourChoices& ChoicesFor(const ObjectKind& k, int colour) {
  // A function-local static is filled on the first call and then only read, so the references
  // handed out stay valid. Its rows follow the order of ObjectKinds() and its columns the order of
  // each kind's colours.
  static const std::vector<std::vector<ColourChoices>> table = [] {
    std::vector<std::vector<ColourChoices>> t;
    for (const ObjectKind& kind : ObjectKinds()) {
      t.emplace_back();
      for (size_t c = 0; c < kind.colours.size(); ++c) t.back().push_back(Choose(kind, static_cast<int>(c)));
    }
    return t;
  }();
  // The row comes from the address of k, so k must be a reference to an element of ObjectKinds()
  // itself. A copy of a kind would give a meaningless offset.
  return table[&k - ObjectKinds().data()][colour];
}

// Proposes one change of the kind to an item not changed yet; for a colour
// change, an item that has a preferred colour to go to when there is one.
std::optional<Change> Propose(const Scene& base, const GroupRules& rules, DiffKind kind,
                              const std::vector<bool>& used, Rng& rng) {
  Change c;
  c.kind = kind;
  if (kind == DiffKind::kAdded) {
    // An item shown only on the right; the gaps of the left picture are where it may go.
    if (!PlaceItem(base, rules.composition, rng, c.added) || c.added.height < rules.minTargetHeight) {
      return std::nullopt;
    }
    // item stays -1, as the new object has no index in the base scene; TryLevel relies on this to
    // skip the `used` mark.
    return c;
  }
  // Indices into base.items. wellSeen is filled for colour changes alone, with the items that have
  // a preferred colour.
  std::vector<int> candidates, wellSeen;
  for (size_t i = 0; i < base.items.size(); ++i) {
    // An item takes at most one change: a second could undo the first or put two differences in
    // one spot. Hidden items have nothing to show, and short ones are below what the group allows.
    if (used[i] || base.items[i].hidden || base.items[i].height < rules.minTargetHeight) continue;
    const ObjectKind& k = ObjectKinds()[base.items[i].kind];
    if (kind == DiffKind::kFlip && !k.asymmetric) continue;
    if (kind == DiffKind::kColour && k.colours.size() < 2) continue;
    candidates.push_back(static_cast<int>(i));
    if (kind == DiffKind::kColour && !ChoicesFor(k, base.items[i].colour).preferred.empty())
      wellSeen.push_back(static_cast<int>(i));
  }
  // For other kinds wellSeen is empty here and the full candidate list stands.
  if (!wellSeen.empty()) candidates = std::move(wellSeen);
  if (candidates.empty()) return std::nullopt;
  // The upper bound is size() - 1, which is why an empty list has to be turned away before this
  // draw.
  c.item = candidates[rng.Int(0, static_cast<int>(candidates.size()) - 1)];
  const Item& item = base.items[c.item];
  const ObjectKind& k = ObjectKinds()[item.kind];
  switch (kind) {
    case DiffKind::kColour: {
      const ColourChoices& choices = ChoicesFor(k, item.colour);
      // An item without a preferred colour can still change to a `far` one; whether that is
      // visible enough is left to the checks in TryLevel.
      const std::vector<int>& pick = choices.preferred.empty() ? choices.far : choices.preferred;
      if (pick.empty()) return std::nullopt;
      c.colour = pick[rng.Int(0, static_cast<int>(pick.size()) - 1)];
      break;
    }
    case DiffKind::kSize:
      c.factor = rng.Chance(0.5) ? rules.growFactor : rules.shrinkFactor;
      break;
    case DiffKind::kSwap: {
      const Theme& theme = Themes()[base.theme];
      std::vector<int> options;
      // Something of about the same size in the same place: a duck does not turn into a tiny house.
      for (const std::string& name : theme.kinds) {
        // The result is used as an index straight away, so each name in a theme must exist in
        // ObjectKinds(); KindIndex returns -1 for one that does not.
        const int idx = KindIndex(name);
        const double ratio = ObjectKinds()[idx].sizeFactor / k.sizeFactor;
        // The shared layer keeps a ground object from turning into one that belongs in the sky or
        // water. The bounds are exclusive: from a sizeFactor of 1.0, a kind of 1.4 qualifies and
        // one of 1.5 does not.
        if (idx != item.kind && ObjectKinds()[idx].layer == k.layer && ratio > 0.7 && ratio < 1.45) {
          options.push_back(idx);
        }
      }
      if (options.empty()) return std::nullopt;
      c.newKind = options[rng.Int(0, static_cast<int>(options.size()) - 1)];
      // Drawn from the new kind's own list, since a colour index means something different for
      // each kind.
      c.colour = rng.Int(0, static_cast<int>(ObjectKinds()[c.newKind].colours.size()) - 1);
      c.factor = ObjectKinds()[c.newKind].sizeFactor / k.sizeFactor;
      break;
    }
    // kMissing and kFlip need nothing beyond the chosen item.
    default:
      break;
  }
  return c;
}

// Pads the touched area by 4 pixels a side, widens it around its middle to minSide, then pushes it
// back inside the picture. With minSide 103, {10, 50, 40, 120} becomes {6, 46, 48, 128}, then
// {-21, 46, 103, 128}, and ends as {0, 46, 103, 128}. At a picture edge the box is therefore no
// longer centred on the change.
BoxPx MakeBox(BoxPx d, int minSide) {
  constexpr int kPad = 4;
  BoxPx b{d.x - kPad, d.y - kPad, d.w + 2 * kPad, d.h + 2 * kPad};
  if (b.w < minSide) {
    b.x -= (minSide - b.w) / 2;
    b.w = minSide;
  }
  if (b.h < minSide) {
    b.y -= (minSide - b.h) / 2;
    b.h = minSide;
  }
  // The size has to be capped before the position: a box larger than the picture would give
  // std::clamp an upper bound below its lower one, which is undefined.
  b.w = std::min(b.w, kPictureWidth);
  b.h = std::min(b.h, kPictureHeight);
  b.x = std::clamp(b.x, 0, kPictureWidth - b.w);
  b.y = std::clamp(b.y, 0, kPictureHeight - b.h);
  return b;
}

// True when the boxes overlap or lie less than `gap` apart on both axes. With a gap of 4, a box
// ending at x = 100 is near one starting at 103 but not one starting at 104.
bool Near(const BoxPx& a, const BoxPx& b, int gap) {
  return a.x - gap < b.x + b.w && b.x - gap < a.x + a.w && a.y - gap < b.y + b.h && b.y - gap < a.y + a.h;
}

}  // namespace

// The base scene is never altered. Proposals are drawn from it, each is tested on a fresh copy,
// and accepted ones collect in `right`, so the item indices mean the same thing throughout.
std::optional<Level> TryLevel(const GroupRules& rules, int index, uint64_t seed, std::string* why,
                              std::string* check) {
  // Either output pointer may be null, and both are left untouched on success.
  const auto fail = [why, check](const std::string& text, const std::string& failed) -> std::optional<Level> {
    if (why) *why = text;
    if (check) *check = failed;
    return std::nullopt;
  };
  Rng rng(seed);
  // Each group walks through every theme, starting at a different one.
  const int groupOffset = rules.group == "Lv1" ? 0 : rules.group == "Lv2" ? 3 : 6;
  // Indices start at 1; an index of 0 in Lv1 would give theme -1. With eight themes, for example,
  // level 6 of Lv2 gets (6 - 1 + 3) % 8 = 0.
  const int theme = (index - 1 + groupOffset) % static_cast<int>(Themes().size());
  Scene base = ComposeScene(theme, rules.composition, rng);
  // Asks for two objects more than there are differences, so 5 for Lv1 and 9 for Lv3.
  if (static_cast<int>(base.items.size()) < rules.differences + 2)
    return fail("too few objects placed", "objects");
  // Rendered once and compared with each trial picture below.
  Surface left = RenderScene(base);

  std::vector<bool> used(base.items.size(), false);
  std::vector<Change> changes;
  std::vector<Difference> differences;
  Scene right = base;
  // A shuffled round of kinds, so every level mixes them differently.
  std::vector<DiffKind> order = rules.kinds;
  for (size_t i = order.size(); i > 1; --i)
    std::swap(order[i - 1], order[rng.Int(0, static_cast<int>(i) - 1)]);
  // Rejected proposals use up attempts as well, so 80 bounds the work. The kinds come round in
  // turn: Lv1 with its five kinds gives each at most 16 tries, and a kind that fails now gets
  // another go in the next round.
  for (int attempt = 0; attempt < 80 && static_cast<int>(changes.size()) < rules.differences; ++attempt) {
    const DiffKind kind = order[attempt % order.size()];
    std::optional<Change> change = Propose(base, rules, kind, used, rng);
    if (!change) continue;
    // Judge each change on its own, so its box is exactly what it touches.
    Scene alone = base;
    Apply(alone, *change);
    Surface aloneImage = RenderScene(alone);
    const BoxPx touched = DiffBounds(left, aloneImage);
    // Nothing changed in the picture. MakeBox would otherwise grow the empty area into a
    // full-sized box around no difference.
    if (touched.w == 0) continue;
    const BoxPx box = MakeBox(touched, rules.verify.minBoxPx);
    // Demands half as much again as the verifier's own minimum, so a minimum share of 0.1 means
    // 0.15 here. Borderline changes are dropped now instead of costing the whole pair later.
    if (ChangedShare(left, aloneImage, box, rules.verify.visibleDelta) < rules.verify.minVisibleShare * 1.5)
      continue;
    bool clash = false;
    // A new box must keep 4 pixels from each accepted one, and the tap areas of the two must be
    // told apart.
    for (const Difference& d : differences)
      clash = clash || Near(d.box, box, 4) || !TapAreasResolve(d.box, box, rules.verify.minTapPx);
    if (clash) continue;
    if (change->item >= 0) used[change->item] = true;
    Apply(right, *change);
    changes.push_back(*change);
    differences.push_back({kind, box});
  }
  if (static_cast<int>(differences.size()) < rules.differences)
    return fail("not enough visible differences", "differences");

  // The changes were judged one at a time, but they can overlap or hide each other once they share
  // a picture. The finished pair is therefore checked again as a whole.
  Surface rightImage = RenderScene(right);
  std::vector<BoxPx> boxes;
  for (const Difference& d : differences) boxes.push_back(d.box);
  const VerifyResult verdict = VerifyPair(left, rightImage, boxes, rules.verify);
  // An empty view means that a rule not tied to one way of seeing failed.
  if (!verdict.ok) return fail(verdict.error, verdict.view.empty() ? "verifier" : verdict.view);
  // Reading order for the tally: top to bottom, left to right.
  std::sort(differences.begin(), differences.end(), [](const Difference& a, const Difference& b) {
    return std::pair(a.box.y, a.box.x) < std::pair(b.box.y, b.box.x);
  });
  Level level;
  level.group = rules.group;
  level.index = index;
  // The seed of this very attempt, so that TryLevel can be run again with it and callers can tell
  // how many seeds were skipped.
  level.seed = seed;
  level.theme = Themes()[theme].name;
  level.left = std::move(left);
  level.right = std::move(rightImage);
  level.differences = std::move(differences);
  return level;
}

// The winning seed minus the first one equals the number of failed attempts. When none succeeds,
// `redrawn` holds maxAttempts entries and the result is nullopt.
std::optional<Level> GenerateLevel(const GroupRules& rules, int index, uint64_t seed, int maxAttempts,
                                   std::vector<std::string>* redrawn) {
  for (int i = 0; i < maxAttempts; ++i) {
    std::string check;
    if (auto level = TryLevel(rules, index, seed + i, nullptr, &check)) return level;
    if (redrawn) redrawn->push_back(check);
  }
  return std::nullopt;
}

// Pads the index to two digits: "out", "Lv1" and 3 give out/Lv1/03. Writing and reading both go
// through here, so they cannot drift apart.
std::string LevelDir(const std::string& levelsDir, const std::string& group, int index) {
  char number[8];
  std::snprintf(number, sizeof number, "%02d", index);
  return levelsDir + "/" + group + "/" + number;
}

namespace {

double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }

}  // namespace

// Returns an error text, or nullopt on success. The pictures go first and differences.json last,
// because WriteContactSheet takes that file as the sign that a level exists.
std::optional<std::string> WriteLevel(const std::string& levelsDir, const Level& level) {
  const std::string dir = LevelDir(levelsDir, level.group, level.index);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return "cannot create " + dir + ": " + ec.message();
  if (auto e = level.left.WritePng(dir + "/left.png")) return e;
  if (auto e = level.right.WritePng(dir + "/right.png")) return e;
  nlohmann::ordered_json diffs = nlohmann::ordered_json::array();
  for (const Difference& d : level.differences) {
    const double ppu = kPixelsPerUnit;
    // Moves from pixels with the origin at the top left to world units with the origin in the
    // middle of the picture. In a picture 1000 pixels wide at 100 pixels per unit, a box at x =
    // 600 and 100 wide has its centre at (650 - 500) / 100 = 1.5. Dividing by 2.0 keeps the half
    // pixels.
    const double cx = (d.box.x + d.box.w / 2.0 - kPictureWidth / 2.0) / ppu;
    // The order of subtraction is reversed because pixel y grows downwards and world y upwards.
    const double cy = (kPictureHeight / 2.0 - (d.box.y + d.box.h / 2.0)) / ppu;
    // The two boxes are laid out differently: boxPx starts with the top left corner, boxWorld with
    // the centre.
    diffs.push_back({{"kind", DiffKindName(d.kind)},
                     {"boxPx", {d.box.x, d.box.y, d.box.w, d.box.h}},
                     {"boxWorld", {Round4(cx), Round4(cy), Round4(d.box.w / ppu), Round4(d.box.h / ppu)}}});
  }
  nlohmann::ordered_json doc = {
      {"group", level.group},           {"index", level.index},     {"seed", level.seed},
      {"theme", level.theme},           {"widthPx", kPictureWidth}, {"heightPx", kPictureHeight},
      {"pixelsPerUnit", kPixelsPerUnit}};
  // One difference per line keeps the file easy to read and to compare.
  std::string text = doc.dump(1);
  // Relies on dump(1) ending a non-empty object this way. What remains ends after the last field,
  // so the text added next can begin with a comma.
  text.resize(text.size() - 2);  // drop the closing "\n}"
  text += ",\n \"differences\": [\n";
  for (size_t i = 0; i < diffs.size(); ++i)
    text += "  " + diffs[i].dump() + (i + 1 < diffs.size() ? ",\n" : "\n");
  text += " ]\n}\n";
  std::ofstream out(dir + "/differences.json");
  out << text;
  // The stream keeps its failed state, so this also catches a file that could not be opened.
  if (!out) return "cannot write " + dir + "/differences.json";
  return std::nullopt;
}

// Takes the level's own directory, as LevelDir builds it. The seed, pixelsPerUnit and boxWorld are
// not loaded.
std::optional<StoredLevel> ReadLevel(const std::string& dir, std::string* why) {
  const auto fail = [why](const std::string& text) -> std::optional<StoredLevel> {
    if (why) *why = text;
    return std::nullopt;
  };
  std::ifstream in(dir + "/differences.json");
  if (!in) return fail("no " + dir + "/differences.json");
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // line tests.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail(dir + "/differences.json is not a JSON object");
  StoredLevel level;
  // at() throws on a missing key or position and get() on a wrong type, so one handler covers each
  // malformed field. The partly filled level is not returned then.
  try {
    level.group = doc.at("group").get<std::string>();
    level.index = doc.at("index").get<int>();
    level.theme = doc.at("theme").get<std::string>();
    level.widthPx = doc.at("widthPx").get<int>();
    level.heightPx = doc.at("heightPx").get<int>();
    for (const auto& d : doc.at("differences")) {
      const auto& b = d.at("boxPx");
      level.boxes.push_back({b.at(0).get<int>(), b.at(1).get<int>(), b.at(2).get<int>(), b.at(3).get<int>()});
      // kinds and boxes grow together; the contact sheet looks up the kind of box k at the same
      // index.
      level.kinds.push_back(d.at("kind").get<std::string>());
    }
  } catch (const nlohmann::json::exception& e) {
    return fail(dir + "/differences.json: " + e.what());
  }
  auto left = Surface::LoadPng(dir + "/left.png");
  auto right = Surface::LoadPng(dir + "/right.png");
  if (!left || !right) return fail("cannot read the pictures in " + dir);
  level.left = std::move(*left);
  level.right = std::move(*right);
  return level;
}

// Lays the stored levels out four to a row, with one more row of simulated views, and returns an
// error text or nullopt on success.
std::optional<std::string> WriteContactSheet(const std::string& levelsDir, const std::string& outPath) {
  std::vector<std::pair<std::string, StoredLevel>> levels;
  for (const char* group : {"Lv1", "Lv2", "Lv3"}) {
    for (int i = 1; i < 100; ++i) {
      const std::string dir = LevelDir(levelsDir, group, i);
      // Numbering has to be without gaps: the first missing number ends the group, so a missing 05
      // hides 06 as well.
      if (!std::filesystem::exists(dir + "/differences.json")) break;
      std::string why;
      auto level = ReadLevel(dir, &why);
      // One unreadable level stops the whole sheet instead of being left out unnoticed.
      if (!level) return why;
      levels.emplace_back(dir, std::move(*level));
    }
  }
  if (levels.empty()) return "no levels under " + levelsDir;
  constexpr double kScale = 0.25;
  constexpr int kThumbW = static_cast<int>(kPictureWidth * kScale),
                kThumbH = static_cast<int>(kPictureHeight * kScale);
  constexpr int kGap = 8, kLabel = 22, kColumns = 4;
  constexpr int kCellW = 2 * kThumbW + 3 * kGap, kCellH = kThumbH + kLabel + kGap;
  // Rounds up: nine levels need (9 + 3) / 4 = 3 rows.
  const int rows = (static_cast<int>(levels.size()) + kColumns - 1) / kColumns;
  // One level of each group once more, as a deuteranope sees it: one with a
  // colour difference where there is one, as those are the ones at risk.
  std::vector<const StoredLevel*> simulated;
  for (const char* group : {"Lv1", "Lv2", "Lv3"}) {
    // Points into `levels`, which must not grow or be reordered from here on.
    const StoredLevel* pick = nullptr;
    for (const auto& [dir, level] : levels) {
      if (level.group != group) continue;
      // Keeps the group's first level as a fallback until one with a colour difference turns up.
      if (!pick) pick = &level;
      if (std::find(level.kinds.begin(), level.kinds.end(), "colour") != level.kinds.end()) {
        pick = &level;
        break;
      }
    }
    if (pick) simulated.push_back(pick);
  }
  // There is at most one pick per group, so three at most, and they fit into a single row of four.
  const int extraRows = simulated.empty() ? 0 : 1;
  Surface sheet(kColumns * kCellW + kGap, (rows + extraRows) * kCellH + kGap);
  cairo_t* cr = sheet.Cr();
  cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 14);
  // The pictures are passed apart from the level, so a simulated view can be drawn with the same
  // label and boxes.
  const auto cell = [&](const StoredLevel& level, const Surface& left, const Surface& right, const char* how,
                        double x0, double y0) {
    char label[128];
    std::snprintf(label, sizeof label, "%s %02d  %s  (%zu)%s", level.group.c_str(), level.index,
                  level.theme.c_str(), level.boxes.size(), how);
    cairo_set_source_rgb(cr, 0.2, 0.18, 0.3);
    cairo_move_to(cr, x0, y0 + 15);
    cairo_show_text(cr, label);
    for (int side = 0; side < 2; ++side) {
      const double tx = x0 + side * (kThumbW + kGap), ty = y0 + kLabel;
      // The scaling applies to the picture alone. The boxes are drawn after the restore with
      // coordinates scaled by hand; under the scale their 2 pixel lines would shrink to half a
      // pixel.
      cairo_save(cr);
      cairo_translate(cr, tx, ty);
      cairo_scale(cr, kScale, kScale);
      cairo_set_source_surface(cr, (side == 0 ? left : right).Raw(), 0, 0);
      // The filter belongs to the current source pattern, so it has to be set after the source
      // surface.
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
      cairo_paint(cr);
      cairo_restore(cr);
      for (size_t k = 0; k < level.boxes.size(); ++k) {
        const BoxPx& b = level.boxes[k];
        cairo_rectangle(cr, tx + b.x * kScale, ty + b.y * kScale, b.w * kScale, b.h * kScale);
        cairo_set_source_rgb(cr, 0.95, 0.1, 0.2);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        if (side == 1) {
          cairo_set_font_size(cr, 10);
          cairo_text_extents_t e;
          cairo_text_extents(cr, level.kinds[k].c_str(), &e);
          cairo_rectangle(cr, tx + b.x * kScale + 1, ty + b.y * kScale + 1, e.x_advance + 3, 11);
          cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
          cairo_fill(cr);
          cairo_set_source_rgb(cr, 0.8, 0.05, 0.15);
          cairo_move_to(cr, tx + b.x * kScale + 2, ty + b.y * kScale + 10);
          cairo_show_text(cr, level.kinds[k].c_str());
          // The context is shared by all cells, so the size used for the next cell's label is put
          // back.
          cairo_set_font_size(cr, 14);
        }
      }
    }
  };
  for (size_t n = 0; n < levels.size(); ++n) {
    const StoredLevel& level = levels[n].second;
    // n = 5 lands in column 1 of row 1, both counted from 0.
    cell(level, level.left, level.right, "", kGap + (n % kColumns) * kCellW, kGap + (n / kColumns) * kCellH);
  }
  for (size_t n = 0; n < simulated.size(); ++n) {
    const Surface left = SeeAs(simulated[n]->left, View::kDeuteranopia);
    const Surface right = SeeAs(simulated[n]->right, View::kDeuteranopia);
    cell(*simulated[n], left, right, "  as a deuteranope sees it", kGap + n * kCellW, kGap + rows * kCellH);
  }
  std::error_code ec;
  // The error code is not examined here; if the directory is missing, WritePng is what fails and
  // reports.
  std::filesystem::create_directories(std::filesystem::path(outPath).parent_path(), ec);
  return sheet.WritePng(outPath);
}

}  // namespace levelgen
