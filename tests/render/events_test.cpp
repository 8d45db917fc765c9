#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/app/simulation.h"
#include "engine/input/input.h"
#include "tests/render/render_fixture.h"

namespace {

void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

// OS events reach the game through the back end: the first finger taps, a
// second finger is ignored, Escape is the back key.
TEST(BackendEvents, FirstFingerTapsAndEscapeIsBack) {
  rendertest::TempAssets assets;
  assets.Scene("Touch", R"({"objects": [
    {"name": "Left", "position": [-3, 0, 0], "components": [
      {"type": "BoxCollider", "size": [2, 2, 0]}, {"type": "TapItem"}, {"type": "TapRecorder"}]},
    {"name": "Right", "position": [3, 0, 0], "components": [
      {"type": "BoxCollider", "size": [2, 2, 0]}, {"type": "TapItem"}, {"type": "TapRecorder"}]}]})");
  engine::Simulation sim;
  ASSERT_TRUE(sim.Start("Touch"));
  sim.Step();
  // 960 x 640: world x -3 is 288 px = 0.3 of the width, x 3 is 0.7.
  PushFinger(SDL_FINGERDOWN, 7, 0.3f, 0.5f);
  PushFinger(SDL_FINGERDOWN, 8, 0.7f, 0.5f);
  sim.Step();
  EXPECT_TRUE(sim.log().Contains("down Left"));
  EXPECT_FALSE(sim.log().Contains("down Right"));
  EXPECT_NEAR(engine::Input::mousePosition().x, 288, 0.5);
  PushFinger(SDL_FINGERUP, 8, 0.7f, 0.5f);
  PushFinger(SDL_FINGERUP, 7, 0.3f, 0.5f);
  sim.Step();
  EXPECT_TRUE(sim.log().Contains("click Left"));
  EXPECT_FALSE(sim.log().Contains("click Right"));

  EXPECT_FALSE(engine::Input::GetBackKeyDown());
  PushKey(SDLK_ESCAPE);
  sim.Step();
  EXPECT_TRUE(engine::Input::GetBackKeyDown());
}

}  // namespace
