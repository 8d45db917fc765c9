#include <SDL.h>
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "engine/app/simulation.h"
#include "engine/render/atlas_sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "tests/bench/bench_support.h"
#include "tests/render/render_fixture.h"

namespace {

// 500 atlas sprites and 20 Chinese text meshes on a 1920 x 1080 frame, drawn
// with the software renderer. Modes: 0 opaque squares; 1 discs with
// transparent corners (blended); 2 opaque squares, every tenth turned 30
// degrees; 3 opaque squares at 90 % alpha; 4 the same fading, a new alpha
// every frame.
std::string BenchScene(int mode) {
  std::minstd_rand rng(7);
  std::uniform_real_distribution<float> x(-9, 9), y(-5, 5), s(0.3f, 1.2f);
  const char* names[] = {"red", "green", "blue", "white"};
  std::string j = R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]})";
  for (int i = 0; i < 500; ++i) {
    const float size = s(rng);
    const std::string sprite = mode == 1 ? "dot" : names[i % 4];
    const int turn = mode == 2 && i % 10 == 0 ? 30 : 0;
    const char* alpha = mode >= 3 ? "0.9" : "1";
    j += R"(, {"name": "S)" + std::to_string(i) + R"(", "position": [)" + std::to_string(x(rng)) + ", " +
         std::to_string(y(rng)) + ", 0], \"rotation\": [0, 0, " + std::to_string(turn) +
         R"(], "components": [{"type": "AtlasSprite", "atlas": "test", "spriteName": ")" + sprite +
         R"(", "size": [)" + std::to_string(size) + ", " + std::to_string(size) +
         R"(], "color": [1, 1, 1, )" + alpha + R"(], "drawOrder": )" + std::to_string(i % 7) + "}]}";
  }
  for (int i = 0; i < 20; ++i) {
    j += R"(, {"name": "T)" + std::to_string(i) + R"(", "position": [)" + std::to_string(x(rng)) + ", " +
         std::to_string(y(rng)) + R"(, 0], "components": [{"type": "TextMesh", "text": "第)" +
         std::to_string(i + 1) + R"(关 找不同", "size": 0.5, "drawOrder": 9}]})";
  }
  return j + "]}";
}

void BM_RenderFrame500Sprites20Texts(benchmark::State& state) {
  rendertest::TempAssets assets;
  assets.Scene("Bench", BenchScene(static_cast<int>(state.range(0))));
  engine::Simulation sim(benchsupport::FullHd());
  if (!benchsupport::StartOrSkip(state, sim, "Bench")) return;
  sim.Step();  // text textures are built on the first frame
  SDL_Renderer* r = engine::Graphics::renderer();
  std::vector<engine::AtlasSprite*> sprites;
  for (int i = 0; i < 500; ++i)
    sprites.push_back(sim.Find("S" + std::to_string(i))->Get<engine::AtlasSprite>());
  int drawCalls = 0;
  int frame = 0;
  for (auto _ : state) {
    if (state.range(0) == 4)
      for (auto* s : sprites) s->color.a = 0.3f + 0.6f * static_cast<float>(frame % 60) / 60.0f;
    ++frame;
    drawCalls = engine::SpriteRenderer::RenderWorld(sim.world(), r).drawCalls;
    SDL_RenderFlush(r);
  }
  state.counters["drawCalls"] = drawCalls;
}
BENCHMARK(BM_RenderFrame500Sprites20Texts)->ArgName("mode")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The big UI atlas from its file to a drawable texture: arg 0 without a
// renderer (its own pixel buffer), 1 with the software renderer up (decoded
// straight into the renderer's texture).
void BM_LoadUiAtlasTexture(benchmark::State& state) {
  const std::string path = std::string(TS_BUILD_ASSET_DIR) + "/atlases/ui.webp";
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = state.range(0) ? SDL_CreateSoftwareRenderer(target) : nullptr;
  if (r) engine::Graphics::SetRenderer(r, 960, 640);
  for (auto _ : state) {
    auto t = engine::Texture::FromFile(path);
    if (!t.ok()) {
      state.SkipWithError(t.error().c_str());
      break;
    }
    benchmark::DoNotOptimize((*t)->Get());
  }
  if (r) {
    engine::Graphics::ClearRenderer();
    SDL_DestroyRenderer(r);
  }
  SDL_FreeSurface(target);
}
BENCHMARK(BM_LoadUiAtlasTexture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
