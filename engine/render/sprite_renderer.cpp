#include "engine/render/sprite_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/render/atlas.h"
#include "engine/render/camera.h"
#include "engine/render/clip_area.h"
#include "engine/render/pixel_blend.h"
#include "engine/render/renderable.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_switcher.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

struct Item {
  Renderable* r;
  int layer;  // 0 below the fade, 1 above it
  int order;
  float z;
  double index;  // tree order; one coming later goes between its neighbours'
  int clip;      // index into Collector::clips, -1 for none
};

// A clip met on the way down, so a kept gathering can tell whether it still holds.
struct ClipSource {
  const ClipArea* area;
  int index;  // its rectangle's place in Collector::clips, -1 while it clips nothing
  std::optional<Rect> rect;
};

Rect Within(Rect n, const std::vector<Rect>& clips, int parent) {
  // A clip inside a clip shows only where both do.
  if (parent < 0) return n;
  const Rect& p = clips[static_cast<size_t>(parent)];
  const float x0 = std::max(n.x, p.x), y0 = std::max(n.y, p.y);
  const float x1 = std::min(n.x + n.width, p.x + p.width), y1 = std::min(n.y + n.height, p.y + p.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

struct Collector {
  std::vector<Item> items;
  std::vector<const ScreenTransition*> fades;
  std::vector<Rect> clips;
  std::vector<ClipSource> clipSources;
  int next = 0;
  int visited = 0;

  void Visit(SceneObject& o, int layer, int clip) {
    if (!o.active()) return;
    ++visited;
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      if (auto* t = dynamic_cast<ScreenTransition*>(c.get())) {
        fades.push_back(t);
        layer = 1;
      }
      if (auto* a = dynamic_cast<ClipArea*>(c.get())) {
        const std::optional<Rect> r = a->ScreenClipRect();
        if (r) {
          clips.push_back(Within(*r, clips, clip));
          clip = static_cast<int>(clips.size()) - 1;
        }
        clipSources.push_back({a, r ? clip : -1, r});
      }
    }
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      if (auto* r = dynamic_cast<Renderable*>(c.get()))
        items.push_back(
            {r, layer, r->drawOrder, o.transform().position().z, static_cast<double>(next++), clip});
    }
    for (const auto& ch : o.children()) Visit(*ch, layer, clip);
  }
};

bool gCheckChanges = false;
unsigned long long gCutDraws = 0;
unsigned long long gMissedChanges = 0;

using Area = FrameMemory::Area;

Area Intersect(const Area& a, const Area& b) {
  Area r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  if (r.x1 <= r.x0 || r.y1 <= r.y0) return {};
  return r;
}

bool Empty(const Area& a) { return a.x1 <= a.x0 || a.y1 <= a.y0; }

Area Union(const Area& a, const Area& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Widened before multiplying so that large areas do not overflow int.
long long AreaOf(const Area& a) { return Empty(a) ? 0 : static_cast<long long>(a.width()) * a.height(); }

Area ToArea(const Rect& r) {
  const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  return {x0, y0, x0 + std::max(0, static_cast<int>(std::lround(r.width))),
          y0 + std::max(0, static_cast<int>(std::lround(r.height)))};
}

// Below this many pixels a quad is drawn whole: cutting it saves little.
constexpr long long kLeastAreaToCut = 20000;
// A quad is drawn in at most this many pieces around what covers it.
constexpr size_t kMostPieces = 24;

// For each item in drawing order, the screen rectangle it covers with opaque
// pixels (empty when it covers none), for the large ones.
template <class Index>
std::vector<Area> OpaqueCovers(const std::vector<Item>& items, const std::vector<Area>& bounds,
                               const std::vector<Rect>& clips, size_t drawn, const Index& index,
                               RenderContext& rc) {
  std::vector<Area> covers(drawn);
  bool any = false;
  for (size_t k = 0; k < drawn; ++k) {
    const size_t i = index(k);
    if (AreaOf(bounds[i]) < kLeastAreaToCut) continue;
    DrawCover c;
    rc.cover = &c;
    items[i].r->Draw(rc);
    rc.cover = nullptr;
    if (!c.covers()) continue;
    Area a{c.x0, c.y0, c.x1, c.y1};
    // A clipped quad hides only what its clip lets through (a picture in its frame).
    if (items[i].clip >= 0) a = Intersect(a, ToArea(clips[items[i].clip]));
    if (Empty(a)) continue;
    covers[k] = a;
    any = true;
  }
  if (!any) covers.clear();
  return covers;
}

// What of `area` no cover from `from` on hides, in pieces; nullopt when it is
// not worth cutting (nothing hides it, or too many pieces).
std::optional<std::vector<Area>> Uncovered(const Area& area, const std::vector<Area>& covers, size_t from) {
  std::vector<Area> pieces{area};
  bool cut = false;
  for (size_t k = from; k < covers.size() && !pieces.empty(); ++k) {
    const Area& c = covers[k];
    if (Empty(c)) continue;
    std::vector<Area> next;
    for (const Area& p : pieces) {
      const Area in = Intersect(p, c);
      if (Empty(in)) {
        next.push_back(p);
        continue;
      }
      cut = true;
      // Above, below, then left and right of what is hidden.
      const Area parts[4] = {{p.x0, p.y0, p.x1, in.y0},
                             {p.x0, in.y1, p.x1, p.y1},
                             {p.x0, in.y0, in.x0, in.y1},
                             {in.x1, in.y0, p.x1, in.y1}};
      for (const Area& q : parts)
        if (!Empty(q)) next.push_back(q);
    }
    if (next.size() > kMostPieces) return std::nullopt;
    pieces = std::move(next);
  }
  if (!cut) return std::nullopt;
  return pieces;
}

// Overlapping or touching rectangles become one; too many become their bound.
std::vector<Area> Merge(std::vector<Area> in) {
  // Each merge restarts the search, because the grown rectangle may now reach one already passed.
  // It ends because every merge removes an entry.
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < in.size() && !merged; ++i)
      for (size_t j = i + 1; j < in.size(); ++j) {
        const Area& a = in[i];
        const Area& b = in[j];
        // The comparisons include equality, so x 0..10 and x 10..20 on the same rows join into
        // 0..20.
        if (a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1) {
          in[i] = Union(a, b);
          in.erase(in.begin() + static_cast<long>(j));
          merged = true;
          break;
        }
      }
  }
  constexpr size_t kMaxRects = 8;
  if (in.size() > kMaxRects) {
    Area all;
    for (const auto& a : in) all = Union(all, a);
    in = {all};
  }
  return in;
}

// Every texture a renderable of the world draws from, hidden ones too.
std::vector<Texture*> WorldTextures(World& world) {
  std::vector<Texture*> textures;
  std::function<void(const SceneObject&)> visit = [&](const SceneObject& o) {
    for (const auto& c : o.components())
      if (auto* r = dynamic_cast<Renderable*>(c.get())) r->Textures(textures);
    for (const auto& ch : o.children()) visit(*ch);
  };
  for (const auto& root : world.roots()) visit(*root);
  return textures;
}

}  // namespace

size_t SpriteRenderer::KeptPagesBudget() {
  const long long mib = std::clamp(Settings::Get().GetInt("render.keepPagesMiB", kKeepPagesMiB), 0LL, 1024LL);
  return static_cast<size_t>(mib) << 20;
}

void SpriteRenderer::ReleaseUnused(World& world) {
  Texture::UnloadAllBut(WorldTextures(world), KeptPagesBudget());
}

int SpriteRenderer::DecodeAhead(World& world) {
  const std::vector<Texture*> textures = WorldTextures(world);
  int started = 0;
  for (Texture* t : textures)
    if (t && t->wantsDecodeAhead()) {
      t->DecodeAhead();
      started += t->decoded() ? 1 : 0;
    }
  return started;
}

struct FrameMemory::Kept {
  unsigned long long world = 0, round = 0;
  const void* camera = nullptr;
  View view;
  Color background;
  // By slot; seq holds the slots in drawing order.
  std::vector<Item> items;
  std::vector<Area> bounds;
  std::vector<int> seq;
  std::vector<int> shown;  // of seq, those whose bounds are not empty
  std::vector<int> freeSlots;
  std::vector<Rect> clips;
  std::vector<ClipSource> clipSources;
  std::unordered_map<const Component*, int> clipOf;  // the clip index of an area with a rectangle
  std::unordered_set<const Component*> clipAreas;
  std::unordered_map<const Component*, int> slotOf;
  std::set<double> indices;
};

namespace {

// What one renderable would draw this frame, inside its clip and the screen.
FrameMemory::Entry Measure(const Item& it, RenderContext& rc, const std::vector<Rect>& clips,
                           const Area& screen) {
  DrawMeasure m;
  rc.measure = &m;
  it.r->Draw(rc);
  rc.measure = nullptr;
  Area b{m.x0, m.y0, m.x1, m.y1};
  if (it.clip >= 0) {
    const Area c = ToArea(clips[static_cast<size_t>(it.clip)]);
    b = Intersect(b, c);
    m.Mix(static_cast<uint64_t>(c.x0) << 32 | static_cast<uint32_t>(c.y0));
    m.Mix(static_cast<uint64_t>(c.x1) << 32 | static_cast<uint32_t>(c.y1));
  }
  return {m.digest, Intersect(b, screen)};
}

bool ClipsHold(const FrameMemory::Kept& kept) {
  for (const ClipSource& c : kept.clipSources) {
    const std::optional<Rect> r = c.area->ScreenClipRect();
    if (r.has_value() != c.rect.has_value() || (r && !(*r == *c.rect))) return false;
  }
  return true;
}

bool DrawnBefore(const Item& a, const Item& b) {
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.order != b.order) return a.order < b.order;
  if (a.z != b.z) return a.z > b.z;
  return a.index < b.index;
}

// Where a slot stands in a list in drawing order, by the key it was placed with.
size_t LowerBound(const FrameMemory::Kept& k, const std::vector<int>& in, int slot) {
  const auto at = std::lower_bound(in.begin(), in.end(), slot, [&](int a, int b) {
    return DrawnBefore(k.items[static_cast<size_t>(a)], k.items[static_cast<size_t>(b)]);
  });
  return static_cast<size_t>(at - in.begin());
}

size_t Find(const FrameMemory::Kept& k, const std::vector<int>& in, int slot) {
  const size_t p = LowerBound(k, in, slot);
  return p < in.size() && in[p] == slot ? p : in.size();
}

size_t Place(const FrameMemory::Kept& k, std::vector<int>& in, int slot) {
  const size_t p = LowerBound(k, in, slot);
  in.insert(in.begin() + static_cast<long>(p), slot);
  return p;
}

// Whether a slot is among those that draw something, the only ones a kept
// frame's drawing goes through.
void SetShown(FrameMemory::Kept& k, int slot, bool on) {
  const size_t p = Find(k, k.shown, slot);
  if (on && p == k.shown.size()) Place(k, k.shown, slot);
  if (!on && p != k.shown.size()) k.shown.erase(k.shown.begin() + static_cast<long>(p));
}

// The kept drawing order and the last frame's (the camera's key first) move together.
bool TakeOut(FrameMemory::Kept& k, std::vector<const void*>& order, int slot) {
  const size_t p = Find(k, k.seq, slot);
  if (p == k.seq.size() || order.size() != k.seq.size() + 1) return false;
  SetShown(k, slot, false);
  k.seq.erase(k.seq.begin() + static_cast<long>(p));
  order.erase(order.begin() + static_cast<long>(p) + 1);
  return true;
}

void PutIn(FrameMemory::Kept& k, std::vector<const void*>& order, int slot) {
  const size_t p = Place(k, k.seq, slot);
  order.insert(order.begin() + static_cast<long>(p) + 1, k.items[static_cast<size_t>(slot)].r);
  if (!Empty(k.bounds[static_cast<size_t>(slot)])) Place(k, k.shown, slot);
}

const Item* KeptItem(const FrameMemory::Kept& k, const Component* c) {
  const auto at = k.slotOf.find(c);
  return at == k.slotOf.end() ? nullptr : &k.items[static_cast<size_t>(at->second)];
}

// The last kept renderable of a subtree in tree order.
const Item* LastKept(const FrameMemory::Kept& k, const SceneObject& o) {
  if (!o.active()) return nullptr;
  const auto& kids = o.children();
  for (auto c = kids.rbegin(); c != kids.rend(); ++c)
    if (const Item* it = LastKept(k, **c)) return it;
  const auto& comps = o.components();
  for (auto c = comps.rbegin(); c != comps.rend(); ++c)
    if (const Item* it = KeptItem(k, c->get())) return it;
  return nullptr;
}

// The kept renderable just before component `at` of o in tree order, if any.
const Item* KeptBefore(const FrameMemory::Kept& k, const World& world, const SceneObject& o, size_t at) {
  for (size_t j = at; j-- > 0;)
    if (const Item* it = KeptItem(k, o.components()[j].get())) return it;
  for (const SceneObject* cur = &o;;) {
    const SceneObject* parent = cur->parent();
    const auto& siblings = parent ? parent->children() : world.roots();
    auto self = std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == cur; });
    while (self != siblings.begin()) {
      --self;
      if (const Item* it = LastKept(k, **self)) return it;
    }
    if (!parent) return nullptr;
    const auto& comps = parent->components();
    for (auto c = comps.rbegin(); c != comps.rend(); ++c)
      if (const Item* it = KeptItem(k, c->get())) return it;
    cur = parent;
  }
}

// Applies what came into and went from the tree to the kept gathering,
// measuring what came; false when it cannot (a clip or a fade came or went,
// or the tree order has no room left): the frame is then gathered afresh.
bool FollowShape(FrameMemory::Kept& k, const World& world, std::vector<World::ShapeChange>& shape,
                 std::unordered_map<const void*, FrameMemory::Entry>& entries,
                 std::vector<const void*>& order, RenderContext& rc, const Area& screen,
                 std::vector<Area>& changed, int& visited) {
  for (auto& change : shape) {
    for (const Component* c : change.went) {
      if (k.clipAreas.count(c)) return false;
      const auto at = k.slotOf.find(c);
      if (at == k.slotOf.end()) continue;
      const int slot = at->second;
      Item& it = k.items[static_cast<size_t>(slot)];
      if (!TakeOut(k, order, slot)) return false;
      const Area& b = k.bounds[static_cast<size_t>(slot)];
      if (!Empty(b)) changed.push_back(b);
      entries.erase(it.r);
      k.indices.erase(it.index);
      k.slotOf.erase(at);
      it.r = nullptr;
      k.freeSlots.push_back(slot);
    }
    SceneObject* came = change.came.get();
    if (!came || !came->activeInTree()) continue;
    // Its clip, from the nearest clipping ancestor; nothing under a fade is kept.
    int clip = -1;
    bool clipFound = false;
    for (const SceneObject* a = came->parent(); a; a = a->parent()) {
      const auto& comps = a->components();
      for (auto c = comps.rbegin(); c != comps.rend(); ++c) {
        if (!(*c)->enabled()) continue;
        if (dynamic_cast<const ScreenTransition*>(c->get())) return false;
        if (!clipFound && dynamic_cast<const ClipArea*>(c->get())) {
          if (!k.clipAreas.count(c->get())) return false;
          if (auto f = k.clipOf.find(c->get()); f != k.clipOf.end()) {
            clip = f->second;
            clipFound = true;
          }
        }
      }
    }
    std::function<bool(const SceneObject&, int)> add = [&](const SceneObject& o, int within) {
      if (!o.active()) return true;
      ++visited;
      const auto& comps = o.components();
      for (const auto& c : comps) {
        if (!c->enabled()) continue;
        if (dynamic_cast<const ScreenTransition*>(c.get())) return false;
        if (dynamic_cast<const ClipArea*>(c.get())) {
          if (!k.clipAreas.count(c.get())) return false;
          if (auto f = k.clipOf.find(c.get()); f != k.clipOf.end()) within = f->second;
        }
      }
      for (size_t ci = 0; ci < comps.size(); ++ci) {
        const Component* c = comps[ci].get();
        auto* r = c->enabled() ? dynamic_cast<Renderable*>(comps[ci].get()) : nullptr;
        if (!r || k.slotOf.count(c)) continue;
        // Between its neighbours in tree order.
        const Item* before = KeptBefore(k, world, o, ci);
        const auto next = before ? k.indices.upper_bound(before->index) : k.indices.begin();
        double index = 0;
        if (before && next != k.indices.end()) {
          index = before->index + (*next - before->index) * 0.5;
          if (!(index > before->index && index < *next)) return false;
        } else if (before) {
          index = before->index + 1;
        } else if (next != k.indices.end()) {
          index = *next - 1;
        }
        int slot;
        if (!k.freeSlots.empty()) {
          slot = k.freeSlots.back();
          k.freeSlots.pop_back();
        } else {
          slot = static_cast<int>(k.items.size());
          k.items.emplace_back();
          k.bounds.emplace_back();
        }
        Item& it = k.items[static_cast<size_t>(slot)];
        it = {r, 0, r->drawOrder, o.transform().position().z, index, within};
        const FrameMemory::Entry now = Measure(it, rc, k.clips, screen);
        k.bounds[static_cast<size_t>(slot)] = now.bounds;
        if (auto was = entries.find(r); was != entries.end() && !Empty(was->second.bounds))
          changed.push_back(was->second.bounds);
        entries[r] = now;
        if (!Empty(now.bounds)) changed.push_back(now.bounds);
        k.slotOf[c] = slot;
        k.indices.insert(index);
        PutIn(k, order, slot);
      }
      if (change.withSubtree)
        for (const auto& child : o.children())
          if (!add(*child, within)) return false;
      return true;
    };
    if (!add(*came, clip)) return false;
  }
  return true;
}

}  // namespace

namespace {

std::vector<AtlasRef>& HeldAhead() {
  static std::vector<AtlasRef> held;
  return held;
}

}  // namespace

int SpriteRenderer::DecodeAheadForScene(const std::string& scene) {
  LetGoOfScenesAhead();
  long long budget = std::clamp(Settings::Get().GetInt("render.aheadMiB", 8), 0LL, 1024LL) << 20;
  int started = 0;
  for (const SceneLoader::SpriteUse& use : SceneLoader::AtlasSpritesOf(scene)) {
    auto atlas = Atlas::Load(use.atlas, nullptr);
    if (!atlas.ok()) continue;
    const int id = (*atlas)->FindSprite(use.sprite);
    const TextureRef& page = (*atlas)->textureOf(id);
    if (id < 0 || !page || !page->wantsDecodeAhead()) continue;
    const long long bytes = 4LL * page->width() * page->height();
    if (bytes > budget) continue;
    budget -= bytes;
    page->DecodeAhead();
    if (!page->decoded()) continue;
    ++started;
    HeldAhead().push_back(*atlas);
  }
  return started;
}

void SpriteRenderer::LetGoOfScenesAhead() { HeldAhead().clear(); }

void SpriteRenderer::SetCheckChanges(bool on) { gCheckChanges = on; }
FrameMemory::Area FrameMemory::damageBound() const {
  if (full_ || damage_.empty()) return {0, 0, width_, height_};
  Area all;
  for (const Area& a : damage_) all = Union(all, a);
  return all;
}

unsigned long long SpriteRenderer::CutDraws() { return gCutDraws; }
unsigned long long SpriteRenderer::TakeMissedChanges() {
  const unsigned long long missed = gMissedChanges;
  gMissedChanges = 0;
  return missed;
}

SpriteRenderer::Stats SpriteRenderer::RenderWorld(World& world, SDL_Renderer* renderer, FrameMemory* memory,
                                                  SDL_Surface* pixels) {
  Stats stats;
  if (!renderer) return stats;
  world.MakeCurrent();
  Camera* cam = Camera::Main();
  RenderContext rc;
  rc.renderer = renderer;
  rc.view = Camera::CurrentView();
  if (PixelBlend::Supports(pixels)) rc.pixels = pixels;
  const Color bg = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  const Area screen{0, 0, rc.view.screenWidth, rc.view.screenHeight};
  int visited = 0;

  // The last gathering holds, followed change by change: what came is
  // measured and put in its place, what went is taken out, and only what
  // was noted as changed is measured again. A frame where nothing changed
  // looks at no object.
  std::vector<World::DrawChange> noted;
  std::vector<World::ShapeChange> shape;
  const unsigned long long round = world.drawRound();
  const bool followed = world.TakeDrawChanges(noted, shape);
  std::vector<Area> changed;
  FrameMemory::Kept* kept = memory ? memory->kept_.get() : nullptr;
  bool reused = kept && followed && memory->valid_ && memory->width_ == screen.x1 &&
                memory->height_ == screen.y1 && kept->world == world.id() && kept->round == round &&
                kept->camera == cam && kept->view == rc.view && kept->background == bg;
  if (reused) {
    reused =
        FollowShape(*kept, world, shape, memory->entries_, memory->order_, rc, screen, changed, visited) &&
        ClipsHold(*kept);
  }
  if (reused) {
    std::unordered_set<const SceneObject*> seen, seenTree;
    // Renderables with a new drawOrder or depth: their new key, set once they are out of the order.
    std::vector<std::tuple<int, int, float>> rekey;
    std::function<void(const SceneObject&, bool)> remeasure = [&](const SceneObject& o, bool withSubtree) {
      if (!o.active() || (withSubtree && !seenTree.insert(&o).second)) return;
      const bool again = !seen.insert(&o).second;
      if (!again) {
        ++visited;
        for (const auto& c : o.components()) {
          auto at = kept->slotOf.find(c.get());
          if (at == kept->slotOf.end()) continue;
          const int slot = at->second;
          Item& it = kept->items[static_cast<size_t>(slot)];
          const float z = o.transform().position().z;
          if (it.order != it.r->drawOrder || it.z != z) rekey.emplace_back(slot, it.r->drawOrder, z);
          const FrameMemory::Entry now = Measure(it, rc, kept->clips, screen);
          FrameMemory::Entry& was = memory->entries_[it.r];
          if (was.digest != now.digest || !(was.bounds == now.bounds)) {
            if (!Empty(was.bounds)) changed.push_back(was.bounds);
            if (!Empty(now.bounds)) changed.push_back(now.bounds);
            if (Empty(was.bounds) != Empty(now.bounds)) SetShown(*kept, slot, !Empty(now.bounds));
            was = now;
            kept->bounds[static_cast<size_t>(slot)] = now.bounds;
          }
        }
      }
      if (withSubtree)
        for (const auto& child : o.children()) remeasure(*child, true);
    };
    for (const auto& n : noted) remeasure(*n.object, n.withSubtree);
    // A new place in the drawing order: its overlaps changed, so all it covers is drawn.
    for (const auto& [slot, order, z] : rekey)
      if (!TakeOut(*kept, memory->order_, slot)) reused = false;
    for (const auto& [slot, order, z] : rekey) {
      if (!reused) break;
      Item& it = kept->items[static_cast<size_t>(slot)];
      it.order = order;
      it.z = z;
      PutIn(*kept, memory->order_, slot);
      const Area& b = kept->bounds[static_cast<size_t>(slot)];
      if (!Empty(b)) changed.push_back(b);
    }
    kept->round = world.drawRound();
  }

  Collector col;
  const bool gather = !reused || gCheckChanges;
  if (gather) {
    for (const auto& root : world.roots()) col.Visit(*root, 0, -1);
    std::stable_sort(col.items.begin(), col.items.end(), DrawnBefore);
    if (!reused) visited += col.visited;
  }
  stats.renderables = static_cast<int>(gather ? col.items.size() : kept->seq.size());

  // Where each renderable draws and how, for the changed rectangles.
  std::vector<Area> gatheredBounds(gather ? col.items.size() : 0);
  std::vector<Area> damage{screen};
  bool full = true;
  if (memory && gather) {
    std::unordered_map<const void*, FrameMemory::Entry> entries;
    std::vector<const void*> order;
    entries.reserve(col.items.size() + col.fades.size() + 1);
    order.reserve(col.items.size() + col.fades.size() + 1);
    DrawMeasure bgm;
    for (float v : {bg.r, bg.g, bg.b}) bgm.Mix(static_cast<uint64_t>(ch(v)));
    entries[cam] = {bgm.digest, screen};
    order.push_back(cam);
    // Everything drawn below the fades, in order: when it is as it was, the
    // frame kept under the fade still holds.
    DrawMeasure under;
    under.Mix(bgm.digest);
    for (size_t i = 0; i < col.items.size(); ++i) {
      const Item& it = col.items[i];
      const FrameMemory::Entry e = Measure(it, rc, col.clips, screen);
      const Area& b = e.bounds;
      gatheredBounds[i] = b;
      entries[it.r] = e;
      if (it.layer == 0) {
        under.Mix(reinterpret_cast<uintptr_t>(it.r));
        under.Mix(e.digest);
        under.Mix(static_cast<uint64_t>(static_cast<uint32_t>(b.x0)) << 32 | static_cast<uint32_t>(b.y0));
        under.Mix(static_cast<uint64_t>(static_cast<uint32_t>(b.x1)) << 32 | static_cast<uint32_t>(b.y1));
      }
      order.push_back(it.r);
    }
    for (const auto* t : col.fades) {
      DrawMeasure m;
      Color c = t->color;
      c.a *= t->alpha();
      rc.measure = &m;
      rc.FillScreen(c);
      rc.measure = nullptr;
      entries[t] = {m.digest, Area{m.x0, m.y0, m.x1, m.y1}};
      order.push_back(t);
    }
    // Only a change of drawing order among what both frames draw can change
    // an overlap elsewhere: that frame is drawn whole. What comes or goes is
    // covered by its own place.
    auto common = [](const std::vector<const void*>& list, const auto& other) {
      std::vector<const void*> out;
      out.reserve(list.size());
      for (const void* k : list)
        if (other.count(k)) out.push_back(k);
      return out;
    };
    const bool sameOrder = common(memory->order_, entries) == common(order, memory->entries_);
    if (memory->valid_ && memory->width_ == screen.x1 && memory->height_ == screen.y1 && sameOrder) {
      for (const auto& [key, now] : entries) {
        auto was = memory->entries_.find(key);
        if (was == memory->entries_.end()) {
          if (!Empty(now.bounds)) changed.push_back(now.bounds);
        } else if (was->second.digest != now.digest || !(was->second.bounds == now.bounds)) {
          if (reused) {
            ++gMissedChanges;
            const auto* r = static_cast<const Renderable*>(key);
            Log::Error("draw: a change to \"" +
                       (r->sceneObject() ? r->sceneObject()->name() : std::string()) + "\" (" +
                       r->type().name + ") was not noted");
          }
          if (!Empty(was->second.bounds)) changed.push_back(was->second.bounds);
          if (!Empty(now.bounds)) changed.push_back(now.bounds);
        }
      }
      for (const auto& [key, was] : memory->entries_)
        if (!entries.count(key) && !Empty(was.bounds)) changed.push_back(was.bounds);
    } else {
      if (reused) {
        ++gMissedChanges;
        Log::Error("draw: a change of drawing order was not noted");
      }
      memory->valid_ = false;
    }
    // The kept frame serves while the same fades run over the same scene.
    const bool sameUnder = memory->underValid_ && memory->underDigest_ == under.digest && memory->valid_ &&
                           memory->width_ == screen.x1 && memory->height_ == screen.y1;
    if (col.fades.empty() || !rc.pixels) {
      memory->under_.reset();
      memory->underValid_ = false;
    } else if (!sameUnder) {
      memory->underValid_ = false;
    }
    memory->underDigest_ = under.digest;
    memory->entries_ = std::move(entries);
    memory->order_ = std::move(order);
    if (reused) {
      // What the kept drawing goes through is what draws something, in order.
      std::vector<const Renderable*> keptShown, gathered;
      for (int slot : kept->shown) keptShown.push_back(kept->items[static_cast<size_t>(slot)].r);
      for (size_t i = 0; i < col.items.size(); ++i)
        if (!Empty(gatheredBounds[i])) gathered.push_back(col.items[i].r);
      if (keptShown != gathered) {
        ++gMissedChanges;
        Log::Error("draw: the kept drawing lost track of what draws");
      }
    }
    // Kept for the next frames while nothing but noted changes come, unless
    // a fade runs (it changes every frame and is gathered with the rest).
    if (col.fades.empty()) {
      auto k = std::make_shared<FrameMemory::Kept>();
      k->world = world.id();
      k->round = world.drawRound();
      k->camera = cam;
      k->view = rc.view;
      k->background = bg;
      k->items = col.items;
      k->bounds = gatheredBounds;
      k->seq.resize(col.items.size());
      k->slotOf.reserve(col.items.size());
      for (size_t i = 0; i < col.items.size(); ++i) {
        k->seq[i] = static_cast<int>(i);
        if (!Empty(gatheredBounds[i])) k->shown.push_back(static_cast<int>(i));
        k->slotOf[col.items[i].r] = static_cast<int>(i);
        k->indices.insert(k->indices.end(), col.items[i].index);
      }
      k->clips = col.clips;
      k->clipSources = col.clipSources;
      for (const ClipSource& c : col.clipSources) {
        k->clipAreas.insert(c.area);
        if (c.index >= 0) k->clipOf[c.area] = c.index;
      }
      memory->kept_ = std::move(k);
    } else {
      memory->kept_.reset();
    }
  }
  if (memory) {
    if (memory->valid_ && memory->width_ == screen.x1 && memory->height_ == screen.y1) {
      changed = Merge(std::move(changed));
      long long total = 0;
      for (const auto& a : changed) total += AreaOf(a);
      // Most of the screen changed: one whole frame is cheaper than pieces.
      if (memory->wholeFrames_) {
        if (changed.empty()) damage.clear();
      } else if (total * 10 < AreaOf(screen) * 6) {
        damage = std::move(changed);
        full = false;
      }
    }
    memory->width_ = screen.x1;
    memory->height_ = screen.y1;
    memory->valid_ = true;
    memory->full_ = full;
    memory->damage_ = damage;
    memory->fadeFromMemory_ = false;
    if (damage.empty()) {
      world.CountDrawn(visited);
      return stats;
    }
  }
  // A gathering made this frame replaced the kept one; a kept one is drawn in its sequence.
  const std::vector<Item>& items = gather ? col.items : kept->items;
  // What draws nothing is passed over by the kept drawing without a look.
  const std::vector<int>* seq = gather ? nullptr : &kept->shown;
  const size_t drawn = gather ? col.items.size() : kept->shown.size();
  const std::vector<Rect>& clips = gather ? col.clips : kept->clips;
  const std::vector<Area>& bounds = gather ? gatheredBounds : kept->bounds;
  const std::vector<const ScreenTransition*>& fades = col.fades;
  stats.drew = true;

  for (const Area& d : damage) {
    const bool whole = d == screen;
    // A fade step over a scene that has not changed: the frame under the
    // fade is blended from the kept copy; only what lies above it is drawn.
    const bool fromUnder = whole && memory && rc.pixels && !fades.empty() && memory->underValid_;
    // A whole frame drawn by a rasteriser that shades every pixel it is
    // given: what a later opaque quad covers is not drawn under it.
    const auto index = [&](size_t k) { return seq ? static_cast<size_t>((*seq)[k]) : k; };
    std::vector<Area> covers;
    if (whole && !rc.pixels && !fromUnder && memory && Settings::Get().GetBool("render.skipCovered", true))
      covers = OpaqueCovers(items, bounds, clips, drawn, index, rc);
    // Under a picture that fills the screen there is nothing to clear.
    bool hidden = false;
    if (!covers.empty())
      if (auto open = Uncovered(d, covers, 0)) hidden = open->empty();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, ch(bg.r), ch(bg.g), ch(bg.b), 255);
    if (fromUnder || hidden) {
      SDL_RenderSetClipRect(renderer, nullptr);
    } else if (whole) {
      SDL_RenderSetClipRect(renderer, nullptr);
      SDL_RenderClear(renderer);
    } else {
      const SDL_Rect r{d.x0, d.y0, d.width(), d.height()};
      SDL_RenderSetClipRect(renderer, &r);
      SDL_RenderFillRect(renderer, &r);
    }
    bool fadeDrawn = false;
    int clip = -2;
    auto setClip = [&](int want) {
      if (want == clip) return;
      clip = want;
      Area a = d;
      if (clip >= 0) a = Intersect(a, ToArea(clips[clip]));
      if (whole && clip < 0) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
      }
      const SDL_Rect sr{a.x0, a.y0, std::max(0, a.width()), std::max(0, a.height())};
      SDL_RenderSetClipRect(renderer, &sr);
    };
    auto drawFades = [&] {
      size_t first = 0;
      if (fromUnder) {
        Color c = fades[0]->color;
        c.a = std::clamp(c.a * fades[0]->alpha(), 0.0f, 1.0f);
        PixelBlend{ch(c.r), ch(c.g), ch(c.b), ch(c.a)}.Apply(memory->under_.get(), rc.pixels,
                                                             SDL_Rect{0, 0, rc.pixels->w, rc.pixels->h});
        ++rc.drawCalls;
        stats.fadeFromMemory = true;
        first = 1;
      } else if (!fades.empty() && whole && memory && rc.pixels) {
        // Keep the frame under the fade for the next step (with no fade,
        // nothing: a copy of the screen would stay for nothing).
        SDL_RenderFlush(renderer);
        SDL_Surface* p = rc.pixels;
        if (!memory->under_ || memory->under_->w != p->w || memory->under_->h != p->h ||
            memory->under_->format->format != p->format->format) {
          SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, p->w, p->h, 32, p->format->format);
          memory->under_.reset(copy, SDL_FreeSurface);
        }
        if (memory->under_) {
          for (int y = 0; y < p->h; ++y)
            std::memcpy(static_cast<uint8_t*>(memory->under_->pixels) + y * memory->under_->pitch,
                        static_cast<const uint8_t*>(p->pixels) + y * p->pitch, static_cast<size_t>(p->w) * 4);
          memory->underValid_ = true;
        }
      }
      for (size_t k = first; k < fades.size(); ++k) {
        const auto* t = fades[k];
        Color c = t->color;
        c.a *= t->alpha();
        rc.FillScreen(c);
      }
      fadeDrawn = true;
    };
    for (size_t k = 0; k < drawn; ++k) {
      const size_t i = index(k);
      const Item& it = items[i];
      if (fromUnder && it.layer == 0) continue;
      if (it.layer == 1 && !fadeDrawn) {
        setClip(-1);
        drawFades();
      }
      if (it.clip >= 0 && (clips[it.clip].width <= 0 || clips[it.clip].height <= 0)) continue;
      // Nothing of it falls in this rectangle.
      if (memory && Empty(Intersect(bounds[i], d))) continue;
      ++visited;
      if (!covers.empty() && it.clip < 0 && AreaOf(bounds[i]) >= kLeastAreaToCut) {
        if (auto pieces = Uncovered(Intersect(bounds[i], d), covers, k + 1)) {
          for (const Area& a : *pieces) {
            const SDL_Rect r{a.x0, a.y0, a.width(), a.height()};
            SDL_RenderSetClipRect(renderer, &r);
            it.r->Draw(rc);
          }
          clip = -2;  // the next item sets its own
          ++gCutDraws;
          continue;
        }
      }
      setClip(it.clip);
      it.r->Draw(rc);
    }
    setClip(-1);
    if (!fadeDrawn) drawFades();
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  world.CountDrawn(visited);
  stats.drawCalls = rc.drawCalls;
  if (memory) memory->fadeFromMemory_ = stats.fadeFromMemory;
  return stats;
}

}  // namespace engine
