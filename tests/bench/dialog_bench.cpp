#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/app/simulation.h"
#include "engine/backend/dialog_overlay.h"
#include "engine/backend/dialogs.h"
#include "engine/render/texture.h"
#include "tests/bench/bench_support.h"
#include "tests/render/render_fixture.h"

namespace {

const char* kScene = R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}]})";
const char* kMessage = "为了保护孩子，请家长来回答这个问题。家长请输入下面算式的答案：\n100 X 3 =";

// Drawing an open prompt over a 1920 x 1080 frame with the software renderer:
// arg 0 the steady frame (textures made), arg 1 the first frame of a new
// prompt (layout and every texture made), against the bare clear the same
// frame costs without a dialog (arg 2).
void BM_PromptFrame(benchmark::State& state) {
  rendertest::TempAssets assets;
  assets.Scene("Bench", kScene);
  engine::Simulation sim(benchsupport::FullHd());
  if (!benchsupport::StartOrSkip(state, sim, "Bench")) return;
  SDL_Renderer* r = engine::Graphics::renderer();
  auto& overlay = engine::DialogOverlay::Get();
  const int mode = static_cast<int>(state.range(0));
  if (mode != 2) (void)engine::Dialogs::ShowPrompt("", kMessage, {"取消", "提交"}, true, nullptr);
  overlay.Draw(r, 1920, 1080);
  for (auto _ : state) {
    if (mode == 1) {
      state.PauseTiming();
      engine::Dialogs::Clear();
      (void)engine::Dialogs::ShowPrompt("", kMessage, {"取消", "提交"}, true, nullptr);
      state.ResumeTiming();
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    overlay.Draw(r, 1920, 1080);
    SDL_RenderFlush(r);
  }
  engine::Dialogs::Clear();
}
BENCHMARK(BM_PromptFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
