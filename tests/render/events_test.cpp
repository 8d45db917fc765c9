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

void PushWheel(float y, bool ctrl) {
  SDL_SetModState(ctrl ? KMOD_LCTRL : KMOD_NONE);
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseY = y;
  e.wheel.y = static_cast<Sint32>(y);
  SDL_PushEvent(&e);
}

// OS events reach the game through the back end: the first finger taps, a
// second finger makes a gesture instead of a tap, Escape is the back key.
TEST(BackendEvents, FirstFingerTapsTwoFingersPinchAndEscapeIsBack) {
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
  sim.Step();
  PushFinger(SDL_FINGERUP, 7, 0.3f, 0.5f);
  sim.Step();
  EXPECT_TRUE(sim.log().Contains("click Left"));

  PushFinger(SDL_FINGERDOWN, 7, 0.3f, 0.5f);
  PushFinger(SDL_FINGERDOWN, 8, 0.7f, 0.5f);
  sim.Step();
  EXPECT_EQ(sim.log().Count("down Left"), 1u) << "fingers landing together press nothing";
  EXPECT_EQ(sim.log().Count("down Right"), 0u);
  EXPECT_NEAR(engine::Input::mousePosition().x, 288, 0.5);
  ASSERT_EQ(engine::Input::touches().size(), 2u);
  // The fingers spread from 384 px apart to 576: half as far again.
  PushFinger(SDL_FINGERMOTION, 7, 0.2f, 0.5f);
  PushFinger(SDL_FINGERMOTION, 8, 0.8f, 0.5f);
  sim.Step();
  EXPECT_TRUE(engine::Input::pinch().active);
  EXPECT_NEAR(engine::Input::pinch().scale, 1.5f, 1e-3);
  EXPECT_NEAR(engine::Input::pinch().center.x, 480, 0.5);
  PushFinger(SDL_FINGERUP, 8, 0.8f, 0.5f);
  PushFinger(SDL_FINGERUP, 7, 0.2f, 0.5f);
  sim.Step();
  EXPECT_EQ(sim.log().Count("click Left"), 1u) << "a pinch is no tap";
  EXPECT_EQ(sim.log().Count("click Right"), 0u);
  // A second finger a frame later still turns the first one's tap into a gesture.
  PushFinger(SDL_FINGERDOWN, 7, 0.3f, 0.5f);
  sim.Step();
  EXPECT_EQ(sim.log().Count("down Left"), 2u);
  PushFinger(SDL_FINGERDOWN, 8, 0.7f, 0.5f);
  sim.Step();
  PushFinger(SDL_FINGERUP, 7, 0.3f, 0.5f);
  PushFinger(SDL_FINGERUP, 8, 0.7f, 0.5f);
  sim.Step();
  EXPECT_EQ(sim.log().Count("click Left"), 1u);
  EXPECT_EQ(sim.log().Count("down Right"), 0u);
  EXPECT_TRUE(engine::Input::touches().empty());

  // A trackpad's pinch comes as ctrl+wheel; a plain wheel scrolls.
  PushWheel(2, true);
  sim.Step();
  EXPECT_NEAR(engine::Input::zoomFactor(), 1.21f, 1e-3);
  EXPECT_EQ(engine::Input::wheelDelta(), 0);
  PushWheel(-1, false);
  sim.Step();
  EXPECT_EQ(engine::Input::zoomFactor(), 1);
  EXPECT_NEAR(engine::Input::wheelDelta(), 48, 1e-3);

  EXPECT_FALSE(engine::Input::GetBackKeyDown());
  PushKey(SDLK_ESCAPE);
  sim.Step();
  EXPECT_TRUE(engine::Input::GetBackKeyDown());
}

}  // namespace
