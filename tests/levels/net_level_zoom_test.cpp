#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/box_collider.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/clip_area.h"
#include "engine/scene/type_builder.h"
#include "game/play/bic_button_for_net.h"
#include "game/play/error_control_for_net.h"
#include "game/play/level_net1_game_control.h"
#include "game/play/picture_zoom_control.h"
#include "tests/levels/net_level_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using game::GlobalVariable;

engine::Rect ClipOf(SceneObject* pic) { return *pic->Get<engine::ClipRect>()->ScreenClipRect(); }
Vec3 ScreenOf(SceneObject* mark) {
  return engine::Camera::Main()->WorldToScreen(mark->Get<engine::BoxCollider>()->worldCenter());
}
void Wheel(engine::Simulation& sim, const Vec3& at, float factor) {
  engine::Input::QueueWheel(at.x, at.y, -48.0f * std::log(factor) / std::log(1.15f));
  sim.Step();
  sim.RunFor(0.5);
}

// A downloaded level builds its marks apart from the pictures; zoomed, they
// still sit on their picture points, and the level is finished by taps made
// while zoomed. A seven-difference level on a wide phone.
TEST(NetLevelZoom, ALevelOfTheThirdGroupIsFinishedByTapsWhileZoomed) {
  game::RegisterGameTypes();
  leveltest::NetLevelAssets assets;
  assets.Ship("leveld_1.1");
  nettest::TempDir data, cache;
  engine::Simulation::Config c;
  c.useBackend = false;
  c.width = 2340;
  c.height = 1080;
  c.dataDir = data.Path();
  c.cacheDir = cache.Path();
  c.settings = {
      {"server.probe", "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/probe.html"}};
  engine::Simulation sim(c);
  GlobalVariable::gameLevel = GlobalVariable::GameLevel::Lv3;
  GlobalVariable::current_levelId = 1;
  GlobalVariable::current_levelName = "levelD_1";
  leveltest::MakeConfig(leveltest::ListFor("http://127.0.0.1:1/"));
  ASSERT_TRUE(sim.Start("level_Net1"));
  game::PictureZoomControl::SetEnabled(true);
  sim.RunFor(0.3);
  auto* control = SceneObject::FindInScene<game::LevelNet1_GameControl>();
  auto* zoom = SceneObject::FindInScene<game::PictureZoomControl>();
  ASSERT_TRUE(control && zoom);
  ASSERT_TRUE(zoom->ready());
  ASSERT_EQ(control->needCount, 7);
  SceneObject* pics = sim.Find("Net_Pics");
  ASSERT_NE(pics, nullptr);
  SceneObject *left = pics->GetChild(0), *right = pics->GetChild(1);

  for (int g = 1; g <= control->needCount; ++g) {
    SceneObject* r = sim.Find("quan" + std::to_string(g) + "R");
    SceneObject* l = sim.Find("quan" + std::to_string(g) + "L");
    ASSERT_TRUE(r && l);
    // Zoom in about the difference as seen at 1x: it stays under the pointer
    // unless an edge holds the view, so aim at where it is once zoomed.
    Wheel(sim, ScreenOf(r), 2.5f);
    ASSERT_NEAR(zoom->zoom(), 2.5f, 1e-3) << g;
    EXPECT_EQ(r->parent(), right) << "marks ride on their picture";
    EXPECT_EQ(l->parent(), left);
    const Vec3 at = ScreenOf(r);
    ASSERT_TRUE(ClipOf(right).Contains(at.x, at.y)) << g;
    // The same picture point on both sides.
    EXPECT_NEAR(ScreenOf(l).x - ClipOf(left).x, at.x - ClipOf(right).x, 1) << g;
    EXPECT_NEAR(ScreenOf(l).y - ClipOf(left).y, at.y - ClipOf(right).y, 1) << g;
    sim.TapScreen(at.x, at.y);
    EXPECT_EQ(control->count, g);
    sim.RunFor(0.6);
    // The star has left the picture for its slot in the tally.
    SceneObject* star = r->Get<game::BicButtonForNet>()->starObj.get();
    ASSERT_NE(star, nullptr);
    ASSERT_LT(g - 1, static_cast<int>(control->starsPos.size()));
    {
      EXPECT_EQ(star->parent(), pics) << g;
      const Vec3 slot = control->starsPos[g - 1]->transform().position();
      EXPECT_NEAR(star->transform().position().x, slot.x, 1e-3) << g;
      EXPECT_NEAR(star->transform().position().y, slot.y, 1e-3) << g;
    }
    Wheel(sim, at, 0.1f);
    ASSERT_NEAR(zoom->zoom(), 1, 1e-6);
  }
  EXPECT_TRUE(control->isGameEnd);
}

}  // namespace
