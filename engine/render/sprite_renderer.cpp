#include "engine/render/sprite_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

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
  int index;
  int clip;  // index into Collector::clips, -1 for none
};

struct Collector {
  std::vector<Item> items;
  std::vector<const ScreenTransition*> fades;
  std::vector<Rect> clips;
  int next = 0;

  void Visit(SceneObject& o, int layer, int clip) {
    if (!o.active()) return;
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      if (auto* t = dynamic_cast<ScreenTransition*>(c.get())) {
        fades.push_back(t);
        layer = 1;
      }
      if (auto* a = dynamic_cast<ClipArea*>(c.get())) {
        if (auto r = a->ScreenClipRect()) {
          // A clip inside a clip shows only where both do.
          Rect n = *r;
          if (clip >= 0) {
            const Rect& p = clips[clip];
            const float x0 = std::max(n.x, p.x), y0 = std::max(n.y, p.y);
            const float x1 = std::min(n.x + n.width, p.x + p.width),
                        y1 = std::min(n.y + n.height, p.y + p.height);
            n = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
          }
          clips.push_back(n);
          clip = static_cast<int>(clips.size()) - 1;
        }
      }
    }
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      if (auto* r = dynamic_cast<Renderable*>(c.get()))
        items.push_back({r, layer, r->drawOrder, o.transform().position().z, next++, clip});
    }
    for (const auto& ch : o.children()) Visit(*ch, layer, clip);
  }
};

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

long long AreaOf(const Area& a) { return Empty(a) ? 0 : static_cast<long long>(a.width()) * a.height(); }

Area ToArea(const Rect& r) {
  const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  return {x0, y0, x0 + std::max(0, static_cast<int>(std::lround(r.width))),
          y0 + std::max(0, static_cast<int>(std::lround(r.height)))};
}

// Overlapping or touching rectangles become one; too many become their bound.
std::vector<Area> Merge(std::vector<Area> in) {
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < in.size() && !merged; ++i)
      for (size_t j = i + 1; j < in.size(); ++j) {
        const Area& a = in[i];
        const Area& b = in[j];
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

void SpriteRenderer::ReleaseUnused(World& world) { Texture::UnloadAllBut(WorldTextures(world)); }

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

  Collector col;
  for (const auto& root : world.roots()) col.Visit(*root, 0, -1);
  std::stable_sort(col.items.begin(), col.items.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.index < b.index;
  });
  stats.renderables = static_cast<int>(col.items.size());

  // Where each renderable draws and how, for the changed rectangles.
  std::vector<Area> bounds(col.items.size());
  std::vector<Area> damage{screen};
  bool full = true;
  if (memory) {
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
      DrawMeasure m;
      rc.measure = &m;
      it.r->Draw(rc);
      rc.measure = nullptr;
      Area b{m.x0, m.y0, m.x1, m.y1};
      if (it.clip >= 0) {
        const Area c = ToArea(col.clips[it.clip]);
        b = Intersect(b, c);
        m.Mix(static_cast<uint64_t>(c.x0) << 32 | static_cast<uint32_t>(c.y0));
        m.Mix(static_cast<uint64_t>(c.x1) << 32 | static_cast<uint32_t>(c.y1));
      }
      b = Intersect(b, screen);
      bounds[i] = b;
      entries[it.r] = {m.digest, b};
      if (it.layer == 0) {
        under.Mix(reinterpret_cast<uintptr_t>(it.r));
        under.Mix(m.digest);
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
    if (memory->valid_ && memory->width_ == screen.x1 && memory->height_ == screen.y1 &&
        common(memory->order_, entries) == common(order, memory->entries_)) {
      std::vector<Area> changed;
      for (const auto& [key, now] : entries) {
        auto was = memory->entries_.find(key);
        if (was == memory->entries_.end()) {
          if (!Empty(now.bounds)) changed.push_back(now.bounds);
        } else if (was->second.digest != now.digest || !(was->second.bounds == now.bounds)) {
          if (!Empty(was->second.bounds)) changed.push_back(was->second.bounds);
          if (!Empty(now.bounds)) changed.push_back(now.bounds);
        }
      }
      for (const auto& [key, was] : memory->entries_)
        if (!entries.count(key) && !Empty(was.bounds)) changed.push_back(was.bounds);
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
    memory->width_ = screen.x1;
    memory->height_ = screen.y1;
    memory->valid_ = true;
    memory->full_ = full;
    memory->damage_ = damage;
    memory->fadeFromMemory_ = false;
    if (damage.empty()) return stats;
  }
  stats.drew = true;

  for (const Area& d : damage) {
    const bool whole = d == screen;
    // A fade step over a scene that has not changed: the frame under the
    // fade is blended from the kept copy; only what lies above it is drawn.
    const bool fromUnder = whole && memory && rc.pixels && !col.fades.empty() && memory->underValid_;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, ch(bg.r), ch(bg.g), ch(bg.b), 255);
    if (fromUnder) {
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
      if (clip >= 0) a = Intersect(a, ToArea(col.clips[clip]));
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
        Color c = col.fades[0]->color;
        c.a = std::clamp(c.a * col.fades[0]->alpha(), 0.0f, 1.0f);
        PixelBlend{ch(c.r), ch(c.g), ch(c.b), ch(c.a)}.Apply(memory->under_.get(), rc.pixels,
                                                             SDL_Rect{0, 0, rc.pixels->w, rc.pixels->h});
        ++rc.drawCalls;
        stats.fadeFromMemory = true;
        first = 1;
      } else if (whole && memory && rc.pixels) {
        // Keep the frame under the fade for the next step.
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
      for (size_t k = first; k < col.fades.size(); ++k) {
        const auto* t = col.fades[k];
        Color c = t->color;
        c.a *= t->alpha();
        rc.FillScreen(c);
      }
      fadeDrawn = true;
    };
    for (size_t i = 0; i < col.items.size(); ++i) {
      const Item& it = col.items[i];
      if (fromUnder && it.layer == 0) continue;
      if (it.layer == 1 && !fadeDrawn) {
        setClip(-1);
        drawFades();
      }
      if (it.clip >= 0 && (col.clips[it.clip].width <= 0 || col.clips[it.clip].height <= 0)) continue;
      // Nothing of it falls in this rectangle.
      if (memory && Empty(Intersect(bounds[i], d))) continue;
      setClip(it.clip);
      it.r->Draw(rc);
    }
    setClip(-1);
    if (!fadeDrawn) drawFades();
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  stats.drawCalls = rc.drawCalls;
  if (memory) memory->fadeFromMemory_ = stats.fadeFromMemory;
  return stats;
}

}  // namespace engine
