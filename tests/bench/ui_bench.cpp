/*
 * Measures text layout and list scrolling in the UI, with a plain SDL frame as the yardstick for
 * the drawn list. The two list benchmarks share a set-up that loads a demo package, fills a list
 * and scrolls through it before timing starts. Each timed frame then queues a wheel event and
 * steps the world, so the scrolling passes through the input path; one variant stops there and the
 * other also renders.
 */
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/simulation.h"
#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/html_layout.h"
#include "engine/ui/ui_package.h"
#include "engine/ui/ui_widgets.h"
#include "tests/ui/ui_fixture.h"

namespace {

// About two screens of a policy page in both scripts, at 880 px wide.
std::string PolicyPage() {
  std::string p =
      "<html><body><h1>隐私政策 / 隱私政策</h1><p>我们重视孩子的隐私。我們重視孩子的隱私。</p><ul>";
  for (int i = 0; i < 60; ++i)
    p += "<li>第" + std::to_string(i + 1) + "条：本游戏不收集个人资料。本遊戲不收集個人資料。</li>";
  return p + "</ul><p>更多内容请看 <a href=\"https://example.org/\">网站</a>。</p></body></html>";
}

void BM_PolicyPageLayoutAndFirstDraw(benchmark::State& state) {
  rendertest::TempAssets assets;
  engine::Simulation sim;  // a renderer for the textures
  const std::string page = PolicyPage();
  int height = 0;
  for (auto _ : state) {
    // A fresh layout on each pass, so nothing laid out earlier is reused.
    engine::HtmlLayout layout;
    (void)layout.Load(page, "", engine::HtmlLayout::Style{});
    // The height has to be known first, because Paint is asked for the whole page from 0 to
    // height.
    height = layout.Layout(880);
    auto tex = layout.Paint(0, height, engine::Color{1, 1, 1, 1});
    benchmark::DoNotOptimize(tex->Get());
  }
  state.counters["pageHeightPx"] = height;
}
BENCHMARK(BM_PolicyPageLayoutAndFirstDraw)->Unit(benchmark::kMillisecond);

// Owns the scene that a list benchmark runs in. The list pointer belongs to that scene and is
// usable only after Start has returned true and while sim lives; sim is declared after assets, so
// it is destroyed before them.
struct ListRun {
  rendertest::TempAssets assets;
  std::unique_ptr<engine::Simulation> sim;
  engine::UIList* list = nullptr;
  bool Start() {
    assets.Resource("UI/Demo.uipkg.json", uitest::kDemoPackage);
    assets.Scene("Empty", R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}]})");
    sim = std::make_unique<engine::Simulation>();
    if (!sim->Start("Empty") || !engine::UIPackages::AddPackageFromResource("UI/Demo").ok()) return false;
    engine::SceneObject* m = engine::UIPackages::CreateObject("Demo", "Main");
    list = m->FindChild("apps_list")->Get<engine::UIList>();
    list->SetItemRenderer([](int i, engine::SceneObject* o) {
      o->FindChild("label")->Get<engine::UIRichText>()->SetText("第" + std::to_string(i) + "项");
    });
    list->SetItemCount(100);
    // Every item once, so the timed frames find their text built, as a scrolled list mostly does.
    for (int k = 0; k < 120; ++k) {
      engine::Input::QueueWheel(700, 300, 60);
      sim->Step();
    }
    list->SetScrollPosition(0);
    return true;
  }
};

// One frame's CPU work of a list scrolled by a few pixels (input, refill, layout), without drawing.
void BM_ScrolledListFrameUpdate(benchmark::State& state) {
  ListRun run;
  if (!run.Start()) return state.SkipWithError("no list");
  float dir = 7;
  for (auto _ : state) {
    // The margin of 8 is larger than the step of 7, so one turn is enough. If a wheel of 7 moves
    // the list by 7 and the maximum is 100, it goes 91, 98, turns, and is back at 91, below the
    // limit of 92. At the top the test for a negative dir keeps the first frame, at position 0,
    // from turning.
    if (run.list->scrollPosition() >= run.list->maxScroll() - 8 ||
        (run.list->scrollPosition() <= 0 && dir < 0))
      dir = -dir;
    engine::Input::QueueWheel(700, 300, dir);
    // Stepping the world directly leaves the drawing out of the figure.
    run.sim->world().Step(1.0 / 60);
  }
}
BENCHMARK(BM_ScrolledListFrameUpdate)->Unit(benchmark::kMicrosecond);

// The same frame drawn whole with the software renderer.
void BM_ScrolledListFrameDrawn(benchmark::State& state) {
  ListRun run;
  if (!run.Start()) return state.SkipWithError("no list");
  SDL_Renderer* r = engine::Graphics::renderer();
  float dir = 7;
  int renderables = 0;
  for (auto _ : state) {
    if (run.list->scrollPosition() >= run.list->maxScroll() - 8 ||
        (run.list->scrollPosition() <= 0 && dir < 0))
      dir = -dir;
    engine::Input::QueueWheel(700, 300, dir);
    run.sim->world().Step(1.0 / 60);
    renderables = engine::SpriteRenderer::RenderWorld(run.sim->world(), r).renderables;
  }
  state.counters["renderables"] = renderables;
}
BENCHMARK(BM_ScrolledListFrameDrawn)->Unit(benchmark::kMicrosecond);

// A bare SDL2 frame of the same size copying as many small textures as the list frame draws.
void BM_BareSdlFrameSameQuads(benchmark::State& state) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  // The alpha of 0x80 makes the picture half transparent, so every copy has to blend.
  SDL_FillRect(pic, nullptr, 0x80FFDD00u);
  SDL_Texture* tex = SDL_CreateTextureFromSurface(r, pic);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  const int quads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (int i = 0; i < quads; ++i) {
      // The remainders keep each 60-pixel square inside the 960 x 640 target: i = 24 lands at 888,
      // 112.
      const SDL_Rect dst{(i * 37) % 900, (i * 53) % 580, 60, 60};
      SDL_RenderCopy(r, tex, nullptr, &dst);
    }
    // SDL may batch render commands, so the flush makes the pixel work fall inside the pass that
    // asked for it.
    SDL_RenderFlush(r);
  }
  // The texture belongs to the renderer and goes before it; the target is what the renderer draws
  // into and goes last.
  SDL_DestroyTexture(tex);
  SDL_FreeSurface(pic);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}
// The 25 is fixed by hand, so it has to follow the renderables counter of the drawn list for the
// two times to stay comparable.
BENCHMARK(BM_BareSdlFrameSameQuads)->Arg(25)->Unit(benchmark::kMicrosecond);

}  // namespace
