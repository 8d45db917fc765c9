#include "engine/render/sprite_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/clip_area.h"
#include "engine/render/renderable.h"
#include "engine/scene/game_object.h"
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

  void Visit(GameObject& o, int layer, int clip) {
    if (!o.activeSelf()) return;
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
            const float x1 = std::min(n.x + n.width, p.x + p.width), y1 = std::min(n.y + n.height, p.y + p.height);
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
        items.push_back({r, layer, r->sortingOrder, o.transform().position().z, next++, clip});
    }
    for (const auto& ch : o.children()) Visit(*ch, layer, clip);
  }
};

}  // namespace

SpriteRenderer::Stats SpriteRenderer::RenderWorld(World& world, SDL_Renderer* renderer) {
  Stats stats;
  if (!renderer) return stats;
  world.MakeCurrent();
  Camera* cam = Camera::main();
  RenderContext rc;
  rc.renderer = renderer;
  rc.view = Camera::CurrentView();
  const Color bg = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, ch(bg.r), ch(bg.g), ch(bg.b), 255);
  SDL_RenderClear(renderer);

  Collector col;
  for (const auto& root : world.roots()) col.Visit(*root, 0, -1);
  std::stable_sort(col.items.begin(), col.items.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.index < b.index;
  });
  bool fadeDrawn = false;
  auto drawFades = [&] {
    for (const auto* t : col.fades) {
      Color c = t->color;
      c.a *= t->alpha();
      rc.FillScreen(c);
    }
    fadeDrawn = true;
  };
  int clip = -1;
  auto setClip = [&](int want) {
    if (want == clip) return;
    clip = want;
    if (clip < 0) {
      SDL_RenderSetClipRect(renderer, nullptr);
      return;
    }
    const Rect& r = col.clips[clip];
    const SDL_Rect sr{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                      std::max(0, static_cast<int>(std::lround(r.width))),
                      std::max(0, static_cast<int>(std::lround(r.height)))};
    SDL_RenderSetClipRect(renderer, &sr);
  };
  for (const auto& it : col.items) {
    if (it.layer == 1 && !fadeDrawn) {
      setClip(-1);
      drawFades();
    }
    setClip(it.clip);
    if (it.clip >= 0 && (col.clips[it.clip].width <= 0 || col.clips[it.clip].height <= 0)) continue;
    it.r->Draw(rc);
  }
  setClip(-1);
  if (!fadeDrawn) drawFades();
  stats.renderables = static_cast<int>(col.items.size());
  stats.drawCalls = rc.drawCalls;
  return stats;
}

}  // namespace engine
