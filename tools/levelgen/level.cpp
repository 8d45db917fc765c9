/*
 * Makes spot-the-difference levels and stores them. GenerateLevel calls TryLevel with successive
 * seeds until one attempt passes; an attempt composes a scene, draws it as the left picture, then
 * proposes changes one by one, measures each alone against that picture and adds those that show
 * to the right scene. The finished pair is verified and encoded before it is returned. WriteLevel
 * saves pictures, boxes and both scenes, and ReadLevel takes them back for the contact sheets.
 * TryLevel's choices draw on one generator seeded per attempt, so the order of the random draws
 * decides the result.
 */
#include "tools/levelgen/level.h"

#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace levelgen {

using art::Rng;
using art::Surface;

// These names are stored in differences.json and compared as text later: WriteSheet looks for
// "colour", and IsDetailKindName lists four of them. Renaming one changes the file format.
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
    case DiffKind::kPart:
      return "part";
    case DiffKind::kPattern:
      return "pattern";
    case DiffKind::kFace:
      return "face";
    case DiffKind::kCount:
      return "count";
  }
  return "colour";
}

bool IsDetailKind(DiffKind kind) {
  return kind == DiffKind::kPart || kind == DiffKind::kPattern || kind == DiffKind::kFace ||
         kind == DiffKind::kCount;
}

bool IsDetailKindName(const std::string& name) {
  return name == "part" || name == "pattern" || name == "face" || name == "count";
}

std::optional<GroupRules> RulesForGroup(const std::string& group) {
  using enum DiffKind;
  // A face shows on fewer things than the other parts do: it takes two turns.
  const std::vector<DiffKind> details = {kPart, kFace, kPattern, kFace, kCount};
  // Box sides: 0.8, 0.7 and 0.6 world units, rounded up to whole pixels.
  // Lv1 changes whole things only; Lv2 some parts; Lv3 mostly parts.
  if (group == "Lv1") {
    return GroupRules{group,
                      3,
                      {8, 185, 240, 3, 1.15},
                      {kMissing, kAdded, kColour, kSwap, kSize},
                      1.4,
                      0.62,
                      {103, 0.12, 48, kPixelsPerUnit},
                      150,
                      0,
                      {},
                      0};
  }
  if (group == "Lv2") {
    return GroupRules{group,
                      5,
                      {11, 150, 195, 4, 1.4},
                      {kMissing, kAdded, kColour, kSwap, kSize, kFlip},
                      1.32,
                      0.7,
                      {90, 0.09, 48, kPixelsPerUnit},
                      110,
                      2,
                      details,
                      95,
                      1};
  }
  if (group == "Lv3") {
    // kColour stands twice among the whole-thing kinds, so it gets two of the seven turns in
    // TryLevel's round.
    return GroupRules{group,
                      7,
                      {14, 120, 165, 7, 1.5},
                      {kMissing, kAdded, kColour, kSwap, kSize, kFlip, kColour},
                      1.26,
                      0.76,
                      {77, 0.06, 48, kPixelsPerUnit},
                      0,
                      5,
                      details,
                      85,
                      4};
  }
  return std::nullopt;
}

// Neighbouring levels lie 1000 seeds apart and the groups 100000, because GenerateLevel counts
// upwards from here: with up to 1000 attempts and indexes below 100, no two levels of one base
// seed share a seed. Base seed 1, Lv2, index 3 gives 1000003 + 200000 + 3000 = 1203003. A name
// other than Lv1 or Lv2 counts as the third group.
uint64_t LevelSeed(uint64_t baseSeed, const std::string& group, int index) {
  const uint64_t g = group == "Lv1" ? 1 : group == "Lv2" ? 2 : 3;
  return baseSeed * 1000003ULL + g * 100000ULL + static_cast<uint64_t>(index) * 1000ULL;
}

// Works on the scene it is given: MarkBox passes a copy with this one change, TryLevel the right
// scene so far. Items are never erased or moved, as changes and the support field refer to them by
// index: a missing one is hidden and an added one goes at the end.
void Apply(Scene& scene, const Change& c) {
  switch (c.kind) {
    case DiffKind::kMissing:
      scene.items[c.item].hidden = true;
      break;
    case DiffKind::kAdded:
      scene.items.push_back(c.added);
      break;
    case DiffKind::kColour:
      scene.items[c.item].colour = c.colour;
      break;
    case DiffKind::kSize:
      scene.items[c.item].height *= c.factor;
      break;
    case DiffKind::kSwap:
      // A swap sets the colour, size and detail along with the kind, as the old colour index and
      // detail belong to the old kind. The flip survives only if the new kind is asymmetric.
      scene.items[c.item].kind = c.newKind;
      scene.items[c.item].colour = c.colour;
      scene.items[c.item].height *= c.factor;
      scene.items[c.item].detail = c.detail;
      scene.items[c.item].flipped = scene.items[c.item].flipped && ObjectKinds()[c.newKind].asymmetric;
      break;
    case DiffKind::kFlip:
      scene.items[c.item].flipped = !scene.items[c.item].flipped;
      break;
    case DiffKind::kPart:
    case DiffKind::kPattern:
    case DiffKind::kFace:
    case DiffKind::kCount:
      // The detail is replaced whole. ProposeFor starts from a copy of the item's detail and
      // alters one field, so the others stay as they were.
      scene.items[c.item].detail = c.detail;
      break;
  }
}

namespace {

// The colours a "colour" difference may give an item of kind k now in colour
// `colour`. A change of hue alone can vanish for a child who sees colours
// differently, and what every view keeps is mostly lightness; so the preferred
// ones stay well apart in every view, which are the ones lighter or darker as
// well. The margin over the verifier's threshold is for the shading inside a part.
struct ColourChoices {
  std::vector<int> far, preferred;
};
ColourChoices Choose(const ObjectKind& k, int colour) {
  constexpr double kPreferredDistance = 15;
  const art::Rgb now = k.colours[colour];
  ColourChoices out;
  for (size_t i = 0; i < k.colours.size(); ++i) {
    if (art::ColourDistance(k.colours[i], now) <= 0.35) continue;
    out.far.push_back(static_cast<int>(i));
    double nearest = 1e9;
    // The worst view decides: distances of 22, 18 and 9 give 9, which is below 15, so that colour
    // stays in far but is not preferred.
    for (View view : kViews) nearest = std::min(nearest, SeenDistance(k.colours[i], now, view));
    if (nearest >= kPreferredDistance) out.preferred.push_back(static_cast<int>(i));
  }
  return out;
}

// Worked out once for every kind and colour: proposals ask again and again.
const ColourChoices& ChoicesFor(const ObjectKind& k, int colour) {
  static const std::vector<std::vector<ColourChoices>> table = [] {
    std::vector<std::vector<ColourChoices>> t;
    for (const ObjectKind& kind : ObjectKinds()) {
      t.emplace_back();
      for (size_t c = 0; c < kind.colours.size(); ++c) t.back().push_back(Choose(kind, static_cast<int>(c)));
    }
    return t;
  }();
  // The row is found by pointer distance, so k has to be an element of ObjectKinds() itself; a
  // copy of one would give a meaningless index.
  return table[&k - ObjectKinds().data()][colour];
}

bool Carries(const Scene& scene, int i) {
  for (const Item& other : scene.items)
    if (other.support == i && !other.hidden) return true;
  return false;
}

// Whether the item may take a change of this kind at all.
bool Fits(const Scene& base, const GroupRules& rules, DiffKind kind, int i) {
  const Item& item = base.items[i];
  const ObjectKind& k = ObjectKinds()[item.kind];
  // These two tests hold for all kinds of change; the cases below add their own. A change of a
  // part asks for a second height as well, as a part is smaller than its thing.
  if (item.hidden || item.height < rules.minTargetHeight) return false;
  // Furniture keeps its things standing: it does not vanish, grow or turn into something else.
  if (k.IsSupport() && kind != DiffKind::kColour) return false;
  switch (kind) {
    case DiffKind::kFlip:
      return k.asymmetric;
    case DiffKind::kColour:
      return k.colours.size() >= 2;
    case DiffKind::kPart:
      return k.details.part && item.height >= rules.minDetailHeight;
    case DiffKind::kPattern:
      return k.details.pattern && item.height >= rules.minDetailHeight;
    case DiffKind::kFace:
      return k.details.face && item.height >= rules.minDetailHeight;
    case DiffKind::kCount:
      return k.details.HasCount() && item.height >= rules.minDetailHeight;
    // Missing, size and swap end up here: changing a thing with something standing on it would
    // leave that without its footing.
    default:
      return !Carries(base, i);
  }
}

}  // namespace

// Gives nothing when the item does not fit the kind or has no other state to go to. The random
// draws come after the tests, so a refused item leaves the generator untouched.
std::optional<Change> ProposeFor(const Scene& base, const GroupRules& rules, DiffKind kind, int i, Rng& rng) {
  if (i < 0 || i >= static_cast<int>(base.items.size()) || !Fits(base, rules, kind, i)) return std::nullopt;
  Change c;
  c.kind = kind;
  c.item = i;
  const Item& item = base.items[i];
  const ObjectKind& k = ObjectKinds()[item.kind];
  c.detail = item.detail;
  switch (kind) {
    case DiffKind::kColour: {
      const ColourChoices& choices = ChoicesFor(k, item.colour);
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
        const int idx = KindIndex(name);
        const ObjectKind& o = ObjectKinds()[idx];
        // The ratio both picks the candidates and, once one is drawn, scales the height: going
        // from a size factor of 1.0 to 1.2 is allowed, and a height of 150 becomes 180. A thing on
        // a support may only turn into a small thing.
        const double ratio = o.sizeFactor / k.sizeFactor;
        if (idx != item.kind && o.place == k.place && !o.IsSupport() && ratio > 0.7 && ratio < 1.45 &&
            (item.support < 0 || o.smallThing))
          options.push_back(idx);
      }
      if (options.empty()) return std::nullopt;
      c.newKind = options[rng.Int(0, static_cast<int>(options.size()) - 1)];
      const ObjectKind& nk = ObjectKinds()[c.newKind];
      c.colour = rng.Int(0, static_cast<int>(nk.colours.size()) - 1);
      c.factor = nk.sizeFactor / k.sizeFactor;
      c.detail = Detail{};
      // Starts at the middle of the new kind's range, rounded up: 2 to 5 gives 8 / 2 = 4.
      c.detail.count = (nk.details.countMin + nk.details.countMax + 1) / 2;
      break;
    }
    case DiffKind::kPart:
      c.detail.partOff = !item.detail.partOff;
      break;
    case DiffKind::kPattern: {
      const int now = static_cast<int>(item.detail.pattern);
      // One or two steps on, modulo 3, never lands on the present pattern: from 2 it goes to 0 or
      // 1.
      c.detail.pattern = static_cast<Pattern>((now + rng.Int(1, 2)) % 3);
      break;
    }
    case DiffKind::kFace: {
      // From a happy face to another mood, or back to happy.
      c.detail.face = item.detail.face == Face::kHappy ? static_cast<Face>(rng.Int(1, 3)) : Face::kHappy;
      break;
    }
    case DiffKind::kCount: {
      const DetailSpec& s = k.details;
      std::vector<int> counts;
      // Counts within two of the present one, itself left out: for a range of 3 to 7 and a present
      // count of 4, the choice is 3, 5 or 6.
      for (int n = s.countMin; n <= s.countMax; ++n)
        if (n != item.detail.count && std::abs(n - item.detail.count) <= 2) counts.push_back(n);
      if (counts.empty()) return std::nullopt;
      c.detail.count = counts[rng.Int(0, static_cast<int>(counts.size()) - 1)];
      break;
    }
    default:
      break;
  }
  return c;
}

namespace {

// Turns the bounds of a change into the box of its mark: 4 px on every side, then widened evenly
// to the minimum side, then pushed back into the picture. With x 2, width 20 and a minimum of 77,
// x goes to -2 and width to 28, then x to -26 and width to 77, and the clamp moves x to 0 with the
// width kept.
BoxPx PadBox(BoxPx d, int minSide) {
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
  // The size is limited before the position, as std::clamp needs an upper bound that is not below
  // 0.
  b.w = std::min(b.w, kPictureWidth);
  b.h = std::min(b.h, kPictureHeight);
  b.x = std::clamp(b.x, 0, kPictureWidth - b.w);
  b.y = std::clamp(b.y, 0, kPictureHeight - b.h);
  return b;
}

// True when the boxes overlap or lie less than gap apart on both axes. With a gap of 4 and a right
// edge at 100, a left edge at 103 is near and one at 104 is not.
bool Near(const BoxPx& a, const BoxPx& b, int gap) {
  return a.x - gap < b.x + b.w && b.x - gap < a.x + a.w && a.y - gap < b.y + b.h && b.y - gap < a.y + a.h;
}

// Items a kind of change was already tried on and failed (unseen, too near
// another difference, or breaking the stage): not proposed again.
using Tried = std::set<std::pair<int, DiffKind>>;

// Proposes one change of the kind to an item not changed yet; for a colour
// change, an item that has a preferred colour to go to when there is one.
std::optional<Change> Propose(const Scene& base, const GroupRules& rules, DiffKind kind,
                              const std::vector<bool>& used, const Tried& tried,
                              const std::vector<Difference>& made, Rng& rng) {
  // The place is sought in the unchanged scene, so things added or grown by earlier changes are
  // not known here; TryLevel's box and stage tests judge the change against those.
  if (kind == DiffKind::kAdded) {
    Change c;
    c.kind = kind;
    // An item shown only on the right; the gaps of the left picture are where it may go.
    if (!PlaceItem(base, rules.composition, rng, c.added) || c.added.height < rules.minTargetHeight) {
      return std::nullopt;
    }
    return c;
  }
  // A change of a whole thing marks about the thing's box: things whose box
  // would crowd a difference already made come last, as they mostly fail.
  const auto clear = [&](int i) {
    if (IsDetailKind(kind)) return true;
    const BoxF b = ItemBounds(base.items[i]);
    const BoxPx guess =
        PadBox({static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(b.w), static_cast<int>(b.h)},
               rules.verify.minBoxPx);
    for (const Difference& d : made)
      if (Near(d.box, guess, 4) || !TapAreasResolve(d.box, guess, rules.verify.minTapPx)) return false;
    return true;
  };
  // The choice is narrowed twice, and a filter that would leave nothing is ignored. Of nine
  // candidates for a colour change with four well seen and one of those clear, that one is taken;
  // with none clear, one of the four is drawn.
  std::vector<int> candidates, wellSeen, clearOnes;
  for (size_t i = 0; i < base.items.size(); ++i) {
    if (used[i] || tried.count({static_cast<int>(i), kind}) || !Fits(base, rules, kind, static_cast<int>(i)))
      continue;
    candidates.push_back(static_cast<int>(i));
    const ObjectKind& k = ObjectKinds()[base.items[i].kind];
    if (kind == DiffKind::kColour && !ChoicesFor(k, base.items[i].colour).preferred.empty())
      wellSeen.push_back(static_cast<int>(i));
  }
  if (!wellSeen.empty()) candidates = std::move(wellSeen);
  for (int i : candidates)
    if (clear(i)) clearOnes.push_back(i);
  if (!clearOnes.empty()) candidates = std::move(clearOnes);
  if (candidates.empty()) return std::nullopt;
  return ProposeFor(base, rules, kind, candidates[rng.Int(0, static_cast<int>(candidates.size()) - 1)], rng);
}

// The same change of a thing's parts to its other states: the other moods
// from a happy face, the other pattern, the other counts within reach.
std::vector<Change> OtherStates(const Scene& base, const Change& c) {
  // Called when the proposed state did not show. Each result differs from both the present state
  // and the one that failed, so a pattern has one alternative and a face up to two.
  std::vector<Change> out;
  const Detail now = base.items[c.item].detail;
  const DetailSpec& s = ObjectKinds()[base.items[c.item].kind].details;
  Change other = c;
  switch (c.kind) {
    case DiffKind::kFace:
      for (int mood = 1; mood <= 3 && now.face == Face::kHappy; ++mood) {
        other.detail.face = Face(mood);
        if (other.detail != c.detail) out.push_back(other);
      }
      break;
    case DiffKind::kPattern:
      for (int p = 0; p < 3; ++p) {
        other.detail.pattern = Pattern(p);
        if (Pattern(p) != now.pattern && other.detail != c.detail) out.push_back(other);
      }
      break;
    case DiffKind::kCount:
      for (int n = s.countMin; n <= s.countMax; ++n) {
        other.detail.count = n;
        if (n != now.count && std::abs(n - now.count) <= 2 && other.detail != c.detail) out.push_back(other);
      }
      break;
    default:
      break;
  }
  return out;
}

}  // namespace

// Gives the box of one change, or nothing when it does not show well enough to be a difference.
// left has to be the drawing of base, as its pixels are compared with those of the changed scene.
std::optional<BoxPx> MarkBox(const Scene& base, const Surface& left, const Change& change,
                             const GroupRules& rules) {
  // Judge each change on its own, so its box is exactly what it touches.
  Scene alone = base;
  Apply(alone, change);
  // Only where the changed thing was or now is needs drawing again.
  const BoxF before = change.item >= 0 ? ItemBounds(base.items[change.item]) : ItemBounds(change.added);
  const BoxF after = change.item >= 0 ? ItemBounds(alone.items[change.item]) : before;
  // Slack for what a drawing spreads beyond its bounds: 8 px and a tenth of the taller height, so
  // 28 px for a thing 200 high.
  const double pad = 8 + std::max(before.h, after.h) * 0.1;
  const double x0 = std::min(before.x, after.x) - pad, y0 = std::min(before.y, after.y) - pad;
  const double x1 = std::max(before.x + before.w, after.x + after.w) + pad;
  const double y1 = std::max(before.y + before.h, after.y + after.h) + pad;
  const Surface aloneImage = RenderSceneRegion(alone, left, {x0, y0, x1 - x0, y1 - y0});
  // Two extra pixels make up for the start being rounded down. From 10.6 with a width of 20.7 the
  // region ends at 31.3; 10 + 21 would stop at 31, while 10 + 23 reaches 33.
  const BoxPx region{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                     static_cast<int>(std::ceil(x1 - x0)) + 2, static_cast<int>(std::ceil(y1 - y0)) + 2};
  // Drawn again in part, a blend may round a level or two apart from the
  // whole picture's: that is no change. The box's padding takes in the soft
  // edge of a real one.
  const BoxPx touched = DiffBounds(left, aloneImage, region, 2);
  if (touched.w == 0) return std::nullopt;
  const BoxPx box = PadBox(touched, rules.verify.minBoxPx);
  if (rules.verify.minTapPx > 0 && !TapAreaInside(box, rules.verify.minTapPx, kPictureWidth, kPictureHeight))
    return std::nullopt;
  // Stricter than the verifier by half: a minimum share of 0.06 asks for 0.09 here. It leaves room
  // for the finished pair to be judged a little lower than this single change.
  if (ChangedShare(left, aloneImage, box, rules.verify.visibleDelta) < rules.verify.minVisibleShare * 1.5)
    return std::nullopt;
  return box;
}

// One attempt, which the same rules, index and seed repeat exactly. On failure why gets a sentence
// and check a short word for tallies, and either may be null. Cheap tests come first: the scene is
// composed and checked before the first drawing, and the verifier and the encoder run last.
std::optional<Level> TryLevel(const GroupRules& rules, int index, uint64_t seed, std::string* why,
                              std::string* check) {
  const auto fail = [why, check](const std::string& text, const std::string& failed) -> std::optional<Level> {
    if (why) *why = text;
    if (check) *check = failed;
    return std::nullopt;
  };
  Rng rng(seed);
  // Each group walks through every theme, starting at a different one.
  const int themes = static_cast<int>(Themes().size());
  // With 12 themes the groups would start at 0, 4 and 8, so Lv2's first level would take theme 4
  // and its ninth wrap round to 0. Indexes count from 1.
  const int groupOffset = rules.group == "Lv1" ? 0 : rules.group == "Lv2" ? themes / 3 : 2 * themes / 3;
  const int theme = (index - 1 + groupOffset) % themes;
  Scene base = ComposeScene(theme, rules.composition, rng);
  if (static_cast<int>(base.items.size()) < rules.differences + 2)
    return fail("too few objects placed", "objects");
  if (const CompositionResult stage = CheckComposition(base); !stage.ok)
    return fail(stage.error, "composition");
  // Too few things with parts to change: known before anything is drawn.
  if (rules.detailDifferences > 0) {
    int withParts = 0;
    for (int i = 0; i < static_cast<int>(base.items.size()); ++i) {
      bool any = false;
      for (DiffKind kind : rules.detailKinds) any = any || Fits(base, rules, kind, i);
      withParts += any;
    }
    if (withParts < rules.detailDifferences)
      return fail("too few things with parts to change", "differences");
  }
  Surface left = RenderScene(base);

  // used follows the indexes of base, which stay valid in right because Apply only appends.
  std::vector<bool> used(base.items.size(), false);
  std::vector<Difference> differences;
  Scene right = base;
  // Shuffled rounds of kinds, so every level mixes them differently.
  const auto shuffled = [&rng](std::vector<DiffKind> kinds) {
    for (size_t i = kinds.size(); i > 1; --i)
      std::swap(kinds[i - 1], kinds[rng.Int(0, static_cast<int>(i) - 1)]);
    return kinds;
  };
  const std::vector<DiffKind> whole = shuffled(rules.kinds), details = rules.detailKinds;
  int wholeMade = 0, detailMade = 0;
  int detailWanted = details.empty() ? 0 : rules.detailDifferences;
  // Each level starts the detail kinds at another one, so the harder ones (a
  // face is small) still come first now and then.
  int detailTurn = index;
  Tried tried;
  for (int attempt = 0;
       attempt < 20 * rules.differences && static_cast<int>(differences.size()) < rules.differences;
       ++attempt) {
    // After twelve attempts per difference the wish for detail changes drops to the group's
    // minimum, though not below what is already made, and whole-thing changes may fill the rest.
    // With 5 wanted, a minimum of 2 and 3 made, it becomes 3.
    if (attempt == 12 * rules.differences)
      detailWanted = std::max(std::min(detailWanted, rules.minDetailDifferences), detailMade);
    // Even attempts go to details while some are wanted; once the whole-thing share is full, the
    // odd ones do too. For 5 differences with 2 details, that share is 3.
    const bool detail =
        detailMade < detailWanted && (wholeMade >= rules.differences - detailWanted || attempt % 2 == 0);
    const DiffKind kind = detail ? details[detailTurn % details.size()] : whole[attempt % whole.size()];
    // A bool adds 0 or 1, so the turn moves only on detail attempts. It moves after a success too,
    // so a failing kind does not hold up the others.
    const auto missed = [&] { detailTurn += detail; };
    std::optional<Change> change = Propose(base, rules, kind, used, tried, differences, rng);
    if (!change) {
      missed();
      continue;
    }
    std::optional<BoxPx> box = MarkBox(base, left, *change, rules);
    // A mood, pattern or count that does not show on this thing may be another that does.
    if (!box) {
      // The first state that shows wins, and change is replaced with it so that the scene gets
      // what was measured.
      for (const Change& other : OtherStates(base, *change)) {
        if ((box = MarkBox(base, left, other, rules))) {
          change = other;
          break;
        }
      }
    }
    // Without a box clash is already true, and the short-circuit below keeps the empty box from
    // being read.
    bool clash = !box;
    for (const Difference& d : differences)
      clash = clash || Near(d.box, *box, 4) || !TapAreasResolve(d.box, *box, rules.verify.minTapPx);
    // The change is tried on a copy, so a stage that breaks leaves right as it was. The check runs
    // on the changes made so far taken together, while the box was measured alone.
    Scene next = right;
    if (!clash) Apply(next, *change);
    if (clash || !CheckComposition(next).ok) {
      if (change->item >= 0) tried.insert({change->item, kind});
      missed();
      continue;
    }
    detailTurn += detail;
    right = std::move(next);
    if (change->item >= 0) used[change->item] = true;
    differences.push_back({kind, *box});
    (IsDetailKind(kind) ? detailMade : wholeMade) += 1;
  }
  if (static_cast<int>(differences.size()) < rules.differences ||
      detailMade < std::min(detailWanted, rules.minDetailDifferences))
    return fail("not enough visible differences (" + std::to_string(wholeMade) + " whole, " +
                    std::to_string(detailMade) + " inside things, of " + std::to_string(base.items.size()) +
                    " things)",
                "differences");

  // The boxes were measured one change at a time, so the finished right picture is drawn whole and
  // all boxes are checked together on it.
  Surface rightImage = RenderScene(right);
  std::vector<BoxPx> boxes;
  for (const Difference& d : differences) boxes.push_back(d.box);
  const VerifyResult verdict = VerifyPair(left, rightImage, boxes, rules.verify);
  if (!verdict.ok) return fail(verdict.error, verdict.view.empty() ? "verifier" : verdict.view);
  std::vector<uint8_t> leftWebp = LosslessWebp(left), rightWebp = LosslessWebp(rightImage);
  if (leftWebp.empty() || rightWebp.empty()) return fail("the pair could not be encoded", "size");
  if (leftWebp.size() + rightWebp.size() > kMaxPairBytes)
    return fail("the pair is too large for its bundle", "size");
  // Reading order for the tally: top to bottom, left to right.
  std::sort(differences.begin(), differences.end(), [](const Difference& a, const Difference& b) {
    return std::pair(a.box.y, a.box.x) < std::pair(b.box.y, b.box.x);
  });
  Level level;
  level.group = rules.group;
  level.index = index;
  level.seed = seed;
  level.theme = Themes()[theme].name;
  level.left = std::move(left);
  level.right = std::move(rightImage);
  level.leftWebp = std::move(leftWebp);
  level.rightWebp = std::move(rightWebp);
  level.differences = std::move(differences);
  level.leftScene = std::move(base);
  level.rightScene = std::move(right);
  return level;
}

std::vector<uint8_t> LosslessWebp(const Surface& picture) {
  // The encoder the bundles use, on the same straight RGBA (the pictures are opaque).
  cairo_surface_flush(picture.Raw());
  const int w = picture.Width(), h = picture.Height();
  const unsigned char* data = cairo_image_surface_get_data(picture.Raw());
  const int stride = cairo_image_surface_get_stride(picture.Raw());
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      // Cairo holds a pixel as one 32-bit number with alpha on top, then red, green and blue.
      // Shifting reads it alike in either byte order: 0xff336699 gives 33 66 99 ff.
      p[0] = (row[x] >> 16) & 0xff;
      p[1] = (row[x] >> 8) & 0xff;
      p[2] = row[x] & 0xff;
      p[3] = (row[x] >> 24) & 0xff;
    }
  }
  uint8_t* out = nullptr;
  // The encoder returns 0 and no buffer on failure, so bytes comes out empty. The buffer belongs
  // to the library's allocator and has to go back through WebPFree.
  const size_t n = WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &out);
  std::vector<uint8_t> bytes(out, out + n);
  WebPFree(out);
  return bytes;
}

// Attempt i uses seed + i, and the level keeps the seed that worked, so one TryLevel call can make
// it again. redrawn, when given, gets the failed test's name for each attempt that did not pass.
std::optional<Level> GenerateLevel(const GroupRules& rules, int index, uint64_t seed, int maxAttempts,
                                   std::vector<std::string>* redrawn) {
  for (int i = 0; i < maxAttempts; ++i) {
    std::string check;
    if (auto level = TryLevel(rules, index, seed + i, nullptr, &check)) return level;
    if (redrawn) redrawn->push_back(check);
  }
  return std::nullopt;
}

std::string LevelDir(const std::string& levelsDir, const std::string& group, int index) {
  char number[8];
  std::snprintf(number, sizeof number, "%02d", index);
  return levelsDir + "/" + group + "/" + number;
}

namespace {

double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }

// One line per thing: what it is, where it stands and the state of its parts.
std::string SceneText(const Scene& scene) {
  // The items keep their order, because support refers to them by index. The keys written here are
  // the ones SceneFrom asks for, so the two change together.
  std::string text = "{\"background\": " + std::to_string(scene.background) +
                     ", \"backgroundSeed\": " + std::to_string(scene.backgroundSeed) + ", \"items\": [\n";
  for (size_t i = 0; i < scene.items.size(); ++i) {
    const Item& it = scene.items[i];
    const nlohmann::ordered_json j = {{"kind", ObjectKinds()[it.kind].name},
                                      {"x", it.x},
                                      {"y", it.y},
                                      {"height", it.height},
                                      {"colour", it.colour},
                                      {"flipped", it.flipped},
                                      {"hidden", it.hidden},
                                      {"support", it.support},
                                      {"partOff", it.detail.partOff},
                                      {"pattern", static_cast<int>(it.detail.pattern)},
                                      {"face", static_cast<int>(it.detail.face)},
                                      {"count", it.detail.count}};
    text += "   " + j.dump() + (i + 1 < scene.items.size() ? ",\n" : "\n");
  }
  return text + "  ]}";
}

// Throws when a key is missing, has the wrong type or names an unknown kind; ReadLevel catches it
// and reports it as text.
Scene SceneFrom(const nlohmann::json& j, int theme) {
  Scene scene;
  scene.theme = theme;
  scene.background = j.at("background").get<int>();
  scene.backgroundSeed = j.at("backgroundSeed").get<uint64_t>();
  for (const auto& e : j.at("items")) {
    Item it;
    it.kind = KindIndex(e.at("kind").get<std::string>());
    if (it.kind < 0) throw std::runtime_error("unknown kind " + e.at("kind").get<std::string>());
    it.x = e.at("x").get<double>();
    it.y = e.at("y").get<double>();
    it.height = e.at("height").get<double>();
    it.colour = e.at("colour").get<int>();
    it.flipped = e.at("flipped").get<bool>();
    it.hidden = e.at("hidden").get<bool>();
    it.support = e.at("support").get<int>();
    it.detail.partOff = e.at("partOff").get<bool>();
    // Clamped, so the cast cannot give a pattern or a face outside the known values.
    it.detail.pattern = static_cast<Pattern>(std::clamp(e.at("pattern").get<int>(), 0, 2));
    it.detail.face = static_cast<Face>(std::clamp(e.at("face").get<int>(), 0, 3));
    it.detail.count = e.at("count").get<int>();
    scene.items.push_back(it);
  }
  return scene;
}

}  // namespace

// Gives nothing on success and an error text otherwise. The description is written last, after the
// pictures are in place, and WriteSheet takes its presence as the sign that a level exists.
std::optional<std::string> WriteLevel(const std::string& levelsDir, const Level& level) {
  const std::string dir = LevelDir(levelsDir, level.group, level.index);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return "cannot create " + dir + ": " + ec.message();
  if (auto e = level.left.WritePng(dir + "/left.png")) return e;
  if (auto e = level.right.WritePng(dir + "/right.png")) return e;
  for (const auto& [name, bytes] :
       {std::pair{"/left.webp", &level.leftWebp}, {"/right.webp", &level.rightWebp}}) {
    std::ofstream webp(dir + name, std::ios::binary | std::ios::trunc);
    webp.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    if (!webp) return "cannot write " + dir + name;
  }
  nlohmann::ordered_json diffs = nlohmann::ordered_json::array();
  for (const Difference& d : level.differences) {
    const double ppu = kPixelsPerUnit;
    // From pixels counted down from the top left corner to world units counted up from the
    // picture's centre. For a picture 800 by 600 at 100 pixels per unit, a box at (500, 100) of
    // 100 by 100 would give (550 - 400) / 100 = 1.5 across and (300 - 150) / 100 = 1.5 up.
    const double cx = (d.box.x + d.box.w / 2.0 - kPictureWidth / 2.0) / ppu;
    const double cy = (kPictureHeight / 2.0 - (d.box.y + d.box.h / 2.0)) / ppu;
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
  text.resize(text.size() - 2);  // drop the closing "\n}"
  text += ",\n \"differences\": [\n";
  for (size_t i = 0; i < diffs.size(); ++i)
    text += "  " + diffs[i].dump() + (i + 1 < diffs.size() ? ",\n" : "\n");
  text += " ],\n \"leftScene\": " + SceneText(level.leftScene) +
          ",\n \"rightScene\": " + SceneText(level.rightScene) + "\n}\n";
  std::ofstream out(dir + "/differences.json");
  out << text;
  if (!out) return "cannot write " + dir + "/differences.json";
  return std::nullopt;
}

// Without pictures, left and right stay as StoredLevel sets them up. Broken JSON shows as a
// discarded value, and bad fields throw and are caught below, so these failures come back as
// nothing, with the reason in why when it is given.
std::optional<StoredLevel> ReadLevel(const std::string& dir, std::string* why, bool pictures) {
  const auto fail = [why](const std::string& text) -> std::optional<StoredLevel> {
    if (why) *why = text;
    return std::nullopt;
  };
  std::ifstream in(dir + "/differences.json");
  if (!in) return fail("no " + dir + "/differences.json");
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail(dir + "/differences.json is not a JSON object");
  StoredLevel level;
  try {
    level.group = doc.at("group").get<std::string>();
    level.index = doc.at("index").get<int>();
    level.theme = doc.at("theme").get<std::string>();
    level.widthPx = doc.at("widthPx").get<int>();
    level.heightPx = doc.at("heightPx").get<int>();
    for (const auto& d : doc.at("differences")) {
      const auto& b = d.at("boxPx");
      // boxes and kinds grow side by side; the sheet looks up kinds by the box's index.
      level.boxes.push_back({b.at(0).get<int>(), b.at(1).get<int>(), b.at(2).get<int>(), b.at(3).get<int>()});
      level.kinds.push_back(d.at("kind").get<std::string>());
    }
    const int theme = ThemeIndex(level.theme);
    if (theme < 0) return fail(dir + "/differences.json: unknown theme " + level.theme);
    level.leftScene = SceneFrom(doc.at("leftScene"), theme);
    level.rightScene = SceneFrom(doc.at("rightScene"), theme);
  } catch (const std::exception& e) {
    return fail(dir + "/differences.json: " + e.what());
  }
  if (!pictures) return level;
  auto left = Surface::LoadPng(dir + "/left.png");
  auto right = Surface::LoadPng(dir + "/right.png");
  if (!left || !right) return fail("cannot read the pictures in " + dir);
  level.left = std::move(*left);
  level.right = std::move(*right);
  return level;
}

namespace {

// Levels side by side with their boxes; `theme` empty takes the first
// `perGroup` of every group, otherwise every level of that theme.
std::optional<std::string> WriteSheet(const std::string& levelsDir, const std::string& theme, int perGroup,
                                      const std::string& outPath) {
  // The descriptions first; each level's pictures only while its cell is drawn.
  std::vector<std::pair<std::string, StoredLevel>> levels;
  for (const char* group : {"Lv1", "Lv2", "Lv3"}) {
    for (int i = 1; i < 100 && i <= perGroup; ++i) {
      const std::string dir = LevelDir(levelsDir, group, i);
      // The first number without a description ends the group, so levels after a gap are not
      // shown.
      if (!std::filesystem::exists(dir + "/differences.json")) break;
      std::string why;
      auto level = ReadLevel(dir, &why, false);
      if (!level) return why;
      if (!theme.empty() && level->theme != theme) continue;
      levels.emplace_back(dir, std::move(*level));
    }
  }
  if (levels.empty()) return "no levels under " + levelsDir + (theme.empty() ? "" : " of the theme " + theme);
  constexpr double kScale = 0.25;
  constexpr int kThumbW = static_cast<int>(kPictureWidth * kScale),
                kThumbH = static_cast<int>(kPictureHeight * kScale);
  constexpr int kGap = 8, kLabel = 22, kColumns = 4;
  constexpr int kCellW = 2 * kThumbW + 3 * kGap, kCellH = kThumbH + kLabel + kGap;
  const int rows = (static_cast<int>(levels.size()) + kColumns - 1) / kColumns;
  // One level of each group once more, as a deuteranope sees it: one with a
  // colour difference where there is one, as those are the ones at risk.
  std::vector<const std::pair<std::string, StoredLevel>*> simulated;
  for (const char* group : {"Lv1", "Lv2", "Lv3"}) {
    const std::pair<std::string, StoredLevel>* pick = nullptr;
    for (const auto& entry : levels) {
      const StoredLevel& level = entry.second;
      if (level.group != group) continue;
      // The group's first level stands in until one with a colour difference is found. The
      // pointers lead into levels, which must not grow from here on.
      if (!pick) pick = &entry;
      if (std::find(level.kinds.begin(), level.kinds.end(), "colour") != level.kinds.end()) {
        pick = &entry;
        break;
      }
    }
    if (pick) simulated.push_back(pick);
  }
  const int extraRows = simulated.empty() ? 0 : 1;
  Surface sheet(kColumns * kCellW + kGap, (rows + extraRows) * kCellH + kGap);
  cairo_t* cr = sheet.Cr();
  cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 14);
  const auto cell = [&](const StoredLevel& level, const Surface& left, const Surface& right, const char* how,
                        double x0, double y0) {
    char label[128];
    const Theme& th = Themes()[ThemeIndex(level.theme)];
    const std::string& bg = th.backgrounds[level.leftScene.background % th.backgrounds.size()];
    std::snprintf(label, sizeof label, "%s %02d  %s, %s  (%zu)%s", level.group.c_str(), level.index,
                  level.theme.c_str(), bg.c_str(), level.boxes.size(), how);
    cairo_set_source_rgb(cr, 0.2, 0.18, 0.3);
    cairo_move_to(cr, x0, y0 + 15);
    cairo_show_text(cr, label);
    for (int side = 0; side < 2; ++side) {
      const double tx = x0 + side * (kThumbW + kGap), ty = y0 + kLabel;
      // The scale is undone before the boxes are drawn, so their lines stay 2 px wide; the boxes
      // are scaled by hand instead, 400 px becoming 100.
      cairo_save(cr);
      cairo_translate(cr, tx, ty);
      cairo_scale(cr, kScale, kScale);
      cairo_set_source_surface(cr, (side == 0 ? left : right).Raw(), 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
      cairo_paint(cr);
      cairo_restore(cr);
      for (size_t k = 0; k < level.boxes.size(); ++k) {
        const BoxPx& b = level.boxes[k];
        cairo_rectangle(cr, tx + b.x * kScale, ty + b.y * kScale, b.w * kScale, b.h * kScale);
        cairo_set_source_rgb(cr, 0.95, 0.1, 0.2);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The kinds are written on the right picture only. The smaller font is set back at the
        // end, as the next cell's label relies on 14.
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
          cairo_set_font_size(cr, 14);
        }
      }
    }
  };
  for (size_t n = 0; n < levels.size(); ++n) {
    std::string why;
    const auto level = ReadLevel(levels[n].first, &why);
    if (!level) return why;
    cell(*level, level->left, level->right, "", kGap + (n % kColumns) * kCellW,
         kGap + (n / kColumns) * kCellH);
  }
  for (size_t n = 0; n < simulated.size(); ++n) {
    std::string why;
    const auto level = ReadLevel(simulated[n]->first, &why);
    if (!level) return why;
    const Surface left = SeeAs(level->left, View::kDeuteranopia);
    const Surface right = SeeAs(level->right, View::kDeuteranopia);
    cell(*level, left, right, "  as a deuteranope sees it", kGap + n * kCellW, kGap + rows * kCellH);
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(outPath).parent_path(), ec);
  return sheet.WritePng(outPath);
}

}  // namespace

std::optional<std::string> WriteContactSheet(const std::string& levelsDir, const std::string& outPath) {
  // The levels of the built-in list: the newer served ones are on the theme sheets.
  return WriteSheet(levelsDir, "", 24, outPath);
}

std::optional<std::string> WriteThemeSheet(const std::string& levelsDir, const std::string& theme,
                                           const std::string& outPath) {
  // 99 is the loop's own upper limit, so this takes the theme's levels from the whole of each
  // group.
  return WriteSheet(levelsDir, theme, 99, outPath);
}

}  // namespace levelgen
