#include "engine/render/sprite_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/camera.h"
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
};

struct Collector {
  std::vector<Item> items;
  std::vector<const ScreenTransition*> fades;
  int next = 0;

  void Visit(GameObject& o, int layer) {
    if (!o.activeSelf()) return;
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      if (auto* t = dynamic_cast<ScreenTransition*>(c.get())) {
        fades.push_back(t);
        layer = 1;
      }
    }
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      if (auto* r = dynamic_cast<Renderable*>(c.get()))
        items.push_back({r, layer, r->sortingOrder, o.transform().position().z, next++});
    }
    for (const auto& ch : o.children()) Visit(*ch, layer);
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
  for (const auto& root : world.roots()) col.Visit(*root, 0);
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
  for (const auto& it : col.items) {
    if (it.layer == 1 && !fadeDrawn) drawFades();
    it.r->Draw(rc);
  }
  if (!fadeDrawn) drawFades();
  stats.renderables = static_cast<int>(col.items.size());
  stats.drawCalls = rc.drawCalls;
  return stats;
}

}  // namespace engine
