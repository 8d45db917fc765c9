// A level left alone on the real clock: its decorative loops rest after a
// while without input, so no frames are shown; the idle hint still comes when
// due, and a touch wakes the loops where they stopped.
#include "engine/core/rest.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/app/frame_loop.h"
#include "engine/input/box_collider.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "tests/play/play_fixture.h"

namespace {

using engine::FrameLoop;
using engine::SceneObject;
using engine::Vec3;
using playtest::Level;

// A screen point no tappable thing covers, so a touch there only wakes.
std::optional<Vec3> EmptyScreenPoint(engine::Simulation& sim) {
  engine::Camera* cam = engine::Camera::Main();
  if (!cam) return std::nullopt;
  std::vector<engine::BoxCollider*> colliders;
  for (const auto& root : sim.world().roots())
    for (auto* c : root->GetAllInChildren<engine::BoxCollider>()) colliders.push_back(c);
  for (float y = 10; y < 640; y += 20)
    for (float x = 10; x < 960; x += 20) {
      const Vec3 world = cam->ScreenToWorld({x, y, 0});
      bool covered = false;
      for (auto* c : colliders) covered = covered || c->ContainsWorldPoint(world);
      if (!covered) return Vec3{x, y, 0};
    }
  return std::nullopt;
}

void PushTap(const Vec3& at) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(at.x);
  e.button.y = static_cast<int>(at.y);
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
}

struct Span {
  unsigned long long frames = 0;
  unsigned long long turns = 0;
};

// Turns the loop on the real clock until the game time reaches `until`.
Span RunTo(FrameLoop& loop, engine::Simulation& sim, double until) {
  const auto frames = sim.runtime().framesPresented();
  const auto turns = loop.wakeups();
  while (sim.time() < until) loop.Turn(until);
  return {sim.runtime().framesPresented() - frames, loop.wakeups() - turns};
}

TEST(Rest, ALevelLeftAloneRestsShowsItsHintAndWakesAtATouch) {
  ASSERT_DOUBLE_EQ(engine::Rest::after(), 15) << "the shipped setting changed";
  Level level(true);
  ASSERT_TRUE(level.sim.Start("levelA_1"));
  engine::World& world = level.sim.world();
  FrameLoop loop(level.sim.runtime(), {});
  const double start = level.sim.time();
  SceneObject* xiaohu = level.Obj("Xiaohu");
  ASSERT_NE(xiaohu, nullptr);

  // Before the rest the loops run at the display's pace.
  const Span playing = RunTo(loop, level.sim, start + 2);
  EXPECT_GT(playing.frames, 30u);

  // Hints come at 10, 11 and 12 s; the rest begins at 15 s.
  RunTo(loop, level.sim, start + 15.5);
  const Vec3 restingScale = xiaohu->transform().localScale();
  const Span resting = RunTo(loop, level.sim, start + 22.5);
  EXPECT_EQ(resting.frames, 0u) << "a level left alone kept drawing";
  // The idle hint's once-a-second tick is all that wakes it.
  EXPECT_LE(resting.turns, 2u * 7u + 2u);
  EXPECT_EQ(xiaohu->transform().localScale(), restingScale);

  // The hint falls due again at 23 s, rest or not, and shows.
  const Span hint = RunTo(loop, level.sim, start + 23.6);
  EXPECT_GT(hint.frames, 5u) << "the idle hint did not show while the level rested";
  EXPECT_TRUE(engine::Rest::resting(world.time()));

  // Past the sparkle the level is still again; a touch wakes the loops.
  RunTo(loop, level.sim, start + 26.5);
  const auto point = EmptyScreenPoint(level.sim);
  ASSERT_TRUE(point);
  PushTap(*point);
  const Span woken = RunTo(loop, level.sim, level.sim.time() + 1);
  EXPECT_GT(woken.frames, 30u) << "a touch did not wake the loops";
  EXPECT_NE(xiaohu->transform().localScale(), restingScale);
  EXPECT_EQ(level.sim.currentScene(), "levelA_1") << "the touch did more than wake";
}

}  // namespace
