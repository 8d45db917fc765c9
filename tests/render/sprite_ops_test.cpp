/*
 * Tests the GameUtility helpers that change sprites and text, then the camera's conversions, clip
 * playback and type registration. The helpers take a scene object and find the component on it
 * themselves, so the tests call them on named objects and read the result straight from the
 * component. Most need no further frame for the change to show.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/app/simulation.h"
#include "engine/render/atlas_sprite.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_animator.h"
#include "engine/render/text_mesh.h"
#include "game/services/game_utility.h"
#include "tests/render/render_fixture.h"

namespace {

using engine::AtlasSprite;
using engine::Color;
using game::GameUtility;

// sprite_ points into the running scene, so it must not be used after another Start. assets_
// stands before sim_ so that the files outlive the simulation.
class SpriteOps : public ::testing::Test {
 protected:
  void SetUp() override {
    assets_.Scene("Ops", R"({"objects": [
      {"name": "S", "components": [{"type": "AtlasSprite", "atlas": "test", "spriteName": "green",
                                    "color": [0.2, 0.4, 0.6, 0.5], "drawOrder": 4}]},
      {"name": "T", "components": [{"type": "TextMesh", "text": "old"}]},
      {"name": "Plain"}]})");
    ASSERT_TRUE(sim_.Start("Ops"));
    sim_.Step();
    sprite_ = sim_.Find("S")->Get<AtlasSprite>();
    ASSERT_NE(sprite_, nullptr);
  }
  rendertest::TempAssets assets_;
  engine::Simulation sim_;
  AtlasSprite* sprite_ = nullptr;
};

struct ColourCase {
  const char* label;
  std::function<void(engine::SceneObject*)> op;
  Color expected;
};

TEST_F(SpriteOps, ColourOperations) {
  // Alpha comes in as 0 to 255 and is stored as 0 to 1: 51 / 255 = 0.2. The colour helper ignores
  // the alpha it is given, so the 1 passed below leaves the sprite at 0.5.
  const ColourCase cases[] = {
      {"alpha 255",
       [](auto* o) { GameUtility::changeAtlasSpriteAlphaColor(o, 255); },
       {0.2f, 0.4f, 0.6f, 1.0f}},
      {"alpha 0", [](auto* o) { GameUtility::changeAtlasSpriteAlphaColor(o, 0); }, {0.2f, 0.4f, 0.6f, 0.0f}},
      {"alpha 51",
       [](auto* o) { GameUtility::changeAtlasSpriteAlphaColor(o, 51); },
       {0.2f, 0.4f, 0.6f, 0.2f}},
      {"colour keeps alpha",
       [](auto* o) {
         GameUtility::changeAtlasSpriteColor(o, {1, 0, 0.5f, 1});
       },
       {1, 0, 0.5f, 0.5f}},
  };
  for (const auto& c : cases) {
    // The cases share one sprite. Without this reset the last one would find the alpha of 0.2 left
    // by "alpha 51" and not 0.5.
    sprite_->color = {0.2f, 0.4f, 0.6f, 0.5f};
    c.op(sim_.Find("S"));
    EXPECT_FLOAT_EQ(sprite_->color.r, c.expected.r) << c.label;
    EXPECT_FLOAT_EQ(sprite_->color.g, c.expected.g) << c.label;
    EXPECT_FLOAT_EQ(sprite_->color.b, c.expected.b) << c.label;
    EXPECT_FLOAT_EQ(sprite_->color.a, c.expected.a) << c.label;
  }
}

TEST_F(SpriteOps, ImageByNameAndPixelPerfect) {
  // 16 px at 16 px per unit: one world unit.
  sprite_->size = {5, 5};
  GameUtility::changeAtlasSpriteImage(sim_.Find("S"), "blue");
  // Ids are positions in the atlas's sprite list: red 0, green 1, blue 2. The change also replaces
  // the 5 x 5 size with the image's own.
  EXPECT_EQ(sprite_->spriteId(), 2);
  EXPECT_FLOAT_EQ(sprite_->size.x, 1.0f);
  EXPECT_FLOAT_EQ(sprite_->size.y, 1.0f);
  // An unknown name falls back to id 0, the first sprite, and not to the previous image.
  GameUtility::changeAtlasSpriteImage(sim_.Find("S"), "no-such-sprite");
  EXPECT_EQ(sprite_->spriteId(), 0);
}

TEST_F(SpriteOps, SpriteMadeInCodeLoadsItsAtlasWhenNamed) {
  engine::SceneObject* obj = engine::SceneObject::Create("Made");
  auto* s = obj->Add<AtlasSprite>();
  EXPECT_EQ(s->atlasRef(), nullptr);
  // Set before SetSprite, which loads the atlas named here; until then atlasRef() is null.
  s->atlas = "test";
  s->SetSprite("blue");
  ASSERT_NE(s->atlasRef(), nullptr);
  EXPECT_EQ(s->spriteId(), 2);
  EXPECT_FLOAT_EQ(s->size.x, 1.0f);
  // A failed load drops the old atlas instead of keeping it, and logs the name.
  s->SetAtlas("missing");
  EXPECT_EQ(s->atlasRef(), nullptr);
  EXPECT_TRUE(sim_.log().ContainsSubstring("atlas \"missing\" not found"));
  sim_.Step();  // drawing a sprite without an atlas is harmless
}

TEST_F(SpriteOps, SortingOrderAndText) {
  GameUtility::SetAtlasSpriteSortingOrder(sim_.Find("S"), 17);
  EXPECT_EQ(sprite_->drawOrder, 17);
  // No sprite, or no object: nothing happens, and no other sprite is touched.
  GameUtility::SetAtlasSpriteSortingOrder(sim_.Find("Plain"), 3);
  GameUtility::SetAtlasSpriteSortingOrder(nullptr, 3);
  EXPECT_EQ(sprite_->drawOrder, 17);

  auto* text = sim_.Find("T")->Get<engine::TextMesh>();
  // No Step follows, so the helper itself must commit the text as well as store it.
  GameUtility::changeAtlasText(sim_.Find("T"), "第3关");
  EXPECT_EQ(text->text, "第3关");
  EXPECT_EQ(text->committedText(), "第3关");
}

TEST(VectorOps, AddY) {
  const engine::Vec3 v = GameUtility::VT_AddY({1, 2, 3}, 0.5f);
  EXPECT_EQ(v, (engine::Vec3{1, 2.5f, 3}));
  EXPECT_EQ(GameUtility::VT_AddY({-1, 0, 0}, -2), (engine::Vec3{-1, -2, 0}));
}

TEST(Camera, WorldAndScreenRoundTrip) {
  rendertest::TempAssets assets;
  assets.Scene(
      "Cam", R"({"objects": [{"name": "C", "position": [2, 1, -10], "components": [{"type": "Camera"}]}]})");
  engine::Simulation::Config cfg;
  cfg.width = 1280;  // wider than 3:2: more width shows, height stays 10 units
  cfg.height = 640;
  engine::Simulation sim(cfg);
  ASSERT_TRUE(sim.Start("Cam"));
  engine::Camera* cam = engine::Camera::Main();
  ASSERT_NE(cam, nullptr);
  // 640 px for 10 units is 64 px a unit, and 1280 / 64 = 20 units of width. The camera at (2, 1)
  // maps to the centre (640, 320), so y 6, 5 units higher, is the top edge, and the bottom-left
  // pixel is (2 - 10, 1 - 5) = (-8, -4).
  EXPECT_FLOAT_EQ(cam->view().worldWidth(), 20.0f);
  EXPECT_FLOAT_EQ(cam->pixelsPerUnit(), 64.0f);
  const engine::Vec3 s = cam->WorldToScreen({2, 1, 0});
  EXPECT_FLOAT_EQ(s.x, 640);
  EXPECT_FLOAT_EQ(s.y, 320);
  const engine::Vec3 top = cam->WorldToScreen({2, 6, 0});
  EXPECT_FLOAT_EQ(top.y, 0);
  const engine::Vec3 w = cam->ScreenToWorld({0, 640, 0});
  EXPECT_FLOAT_EQ(w.x, -8);
  EXPECT_FLOAT_EQ(w.y, -4);
}

TEST(SpriteAnimator, PlaysClipFramesInGameTime) {
  rendertest::TempAssets assets;
  assets.Scene("Anim", R"({"objects": [{"name": "A", "components": [
      {"type": "AtlasSprite", "atlas": "test", "spriteName": "white"},
      {"type": "SpriteAnimator", "clipName": "Blink", "wrap": "Once"}]}]})");
  engine::Simulation sim;
  ASSERT_TRUE(sim.Start("Anim"));
  auto* s = sim.Find("A")->Get<AtlasSprite>();
  sim.Step();
  EXPECT_EQ(s->spriteName, "red");
  // At 10 fps a frame lasts 0.1 s, so 0.15 s leads from red to green. The clip itself is marked as
  // looping, but the animator's "Once" wins: looping, it would be back on red after the further
  // 0.5 s.
  sim.RunFor(0.15);
  EXPECT_EQ(s->spriteName, "green");
  sim.RunFor(0.5);  // played once: stays on the last frame
  EXPECT_EQ(s->spriteName, "green");
  EXPECT_FALSE(sim.Find("A")->Get<engine::SpriteAnimator>()->playing());
}

}  // namespace

namespace {

TEST(TypeRegistry, StartingTwoRunsKeepsOneEntryPerField) {
  rendertest::TempAssets assets;
  size_t first = 0;
  {
    engine::Simulation sim;
    // Taken after one start and compared with the count after a second, so a registration that
    // appended again would show. New fields don't break this, but the method count below is fixed
    // and must follow AtlasSprite.
    first = engine::TypeOf<engine::AtlasClippedSprite>().fields.size();
  }
  engine::Simulation again;
  EXPECT_EQ(engine::TypeOf<engine::AtlasClippedSprite>().fields.size(), first);
  EXPECT_EQ(engine::TypeOf<engine::AtlasSprite>().methods.size(), 2u);
}

}  // namespace
