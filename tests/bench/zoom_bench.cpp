/*
 * Measures how long one frame of a real level takes, with and without a two-finger pinch and with
 * and without drawing. OpenLv3 sets the global level choice, loads the level data and starts the
 * scene; PinchFrame then finds the right picture, puts the fingers on it and times single
 * simulation steps. The four benchmarks at the end differ only in the two flags they pass. All
 * set-up stays outside the timed loop, and each call builds its own simulation.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/simulation.h"
#include "engine/core/resources.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/clip_area.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "game/content/load_app_config.h"
#include "game/core/global_variable.h"
#include "game/play/level_net1_game_control.h"
#include "game/play/picture_zoom_control.h"
#include "game/register_game.h"

namespace {

using game::GlobalVariable;

// A shipped seven-difference level (the third group) on a 2340 x 1080 phone,
// built and settled; null when the assets are not there.
game::PictureZoomControl* OpenLv3(engine::Simulation& sim) {
  game::RegisterGameTypes();
  GlobalVariable::gameLevel = GlobalVariable::GameLevel::Lv3;
  GlobalVariable::current_levelId = 1;
  GlobalVariable::current_levelName = "levelD_1";
  auto list = engine::ReadWholeFile(std::string(TS_BUILD_ASSET_DIR) + "/resources/levelsInitData_3.json");
  if (!list) return nullptr;
  engine::SceneObject* item = engine::SceneObject::Create("AppConfigDataItem");
  item->Add<game::LoadAppConfig>()->levelsInitData = *list;
  engine::SceneObject::KeepAcrossScenes(item);
  if (!sim.Start("level_Net1")) return nullptr;
  game::PictureZoomControl::SetEnabled(true);
  sim.RunFor(0.3);
  auto* zoom = engine::SceneObject::FindInScene<game::PictureZoomControl>();
  auto* control = engine::SceneObject::FindInScene<game::LevelNet1_GameControl>();
  // The 0.3 s run above comes before these checks; a level with nothing to find counts as not
  // opened, so an empty scene is never timed.
  return zoom && zoom->ready() && control && control->needCount > 0 ? zoom : nullptr;
}

engine::Simulation::Config Phone(bool draw) {
  engine::Simulation::Config c;
  c.useBackend = draw;
  c.width = 2340;
  c.height = 1080;
  c.settings = {{"server.probe", "http://127.0.0.1:9/probe.html"}};
  return c;
}

// One frame while two fingers pinch over the right picture, back and forth
// between 1x and 3x. Without drawing it is the frame's CPU beyond drawing:
// input, the zoom, every Update, tweens. Idle is the same level, no fingers.
void PinchFrame(benchmark::State& state, bool pinch, bool draw) {
  engine::Simulation sim(Phone(draw));
  game::PictureZoomControl* zoom = OpenLv3(sim);
  if (!zoom) {
    state.SkipWithError("no shipped levelD_1; build the assets first");
    return;
  }
  engine::SceneObject* right = nullptr;
  if (auto* pics = sim.Find("Net_Pics")) right = pics->GetChild(1);
  const engine::Rect clip = *right->Get<engine::ClipRect>()->ScreenClipRect();
  const float cx = clip.x + clip.width / 2, cy = clip.y + clip.height / 2;
  constexpr long long kA = 41, kB = 42;
  // The presses get a step of their own before timing starts, so the first timed frame already
  // moves two fingers that are down.
  if (pinch) {
    engine::Input::QueuePress(cx - 60, cy, kA);
    engine::Input::QueuePress(cx + 60, cy, kB);
    sim.Step();
  }
  float spread = 60, step = 4;
  for (auto _ : state) {
    if (pinch) {
      // The direction turns one frame after a limit is passed: 60, 64 and so on to 172, then 168
      // down to 56, then up again. The fingers start 120 px apart and reach 344 px, about 2.9
      // times as far.
      if (spread > 170 || spread < 60) step = -step;
      spread += step;
      engine::Input::QueueMove(cx - spread, cy, kA);
      engine::Input::QueueMove(cx + spread, cy, kB);
    }
    sim.Step();
  }
  // This is the zoom after the last frame, so it depends on how many iterations ran.
  state.counters["zoom"] = zoom->zoom();
}

void BM_Lv3FramePinchingNoDraw(benchmark::State& s) { PinchFrame(s, true, false); }
void BM_Lv3FrameIdleNoDraw(benchmark::State& s) { PinchFrame(s, false, false); }
void BM_Lv3FramePinchingDrawn(benchmark::State& s) { PinchFrame(s, true, true); }
void BM_Lv3FrameIdleDrawn(benchmark::State& s) { PinchFrame(s, false, true); }
BENCHMARK(BM_Lv3FramePinchingNoDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lv3FrameIdleNoDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lv3FramePinchingDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lv3FrameIdleDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
