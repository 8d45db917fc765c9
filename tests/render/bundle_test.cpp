/*
 * Feeds the engine a bundle held in memory and checks what reaches the screen, then checks that
 * faulty assets on disk leave a scene running. The first test encodes solid-colour PNGs, files
 * them with JSON templates under name and kind, loads and clones a template through the bundle,
 * steps once and samples a screenshot. The second starts a scene whose sprites have bad references
 * and reads the log instead.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/app/simulation.h"
#include "engine/core/resources.h"
#include "engine/render/atlas_sprite.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/template.h"
#include "tests/render/render_fixture.h"

namespace {

// A downloaded bundle as the loader sees it: assets by bare name and kind.
class MemoryBundle : public engine::AssetSource {
 public:
  // The kind is part of the key, so one name can hold several assets: "marks" is both a texture
  // and an atlas below.
  std::map<std::pair<std::string, engine::AssetKind>, std::string> files;
  std::optional<std::string> ReadText(std::string_view name, engine::AssetKind kind) override {
    auto it = files.find({std::string(name), kind});
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  // Binary files share the string map: std::string keeps its length, so zero bytes inside a PNG
  // survive the copy.
  std::optional<std::vector<uint8_t>> ReadBytes(std::string_view name, engine::AssetKind kind) override {
    auto t = ReadText(name, kind);
    if (!t) return std::nullopt;
    return std::vector<uint8_t>(t->begin(), t->end());
  }
  std::string Describe() const override { return "bundle level_x"; }
  bool IsDownloaded() const override { return true; }
};

// Returns the encoded PNG bytes, not raw pixels, by saving to the given path and reading the file
// back. The path must be writable, since the read result is dereferenced unchecked.
std::string SolidPng(const std::string& file, int w, int h, Uint32 argb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, argb);
  IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  return *engine::ReadWholeFile(file);
}

TEST(Bundle, TemplateDrawsTheBundlesOwnTexturesAndAtlas) {
  rendertest::TempAssets assets;
  assets.Scene("Level", R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}]})");
  auto bundle = std::make_shared<MemoryBundle>();
  using K = engine::AssetKind;
  // 128 x 128 px at the camera's 64 px per unit: a 2 x 2 unit picture.
  bundle->files[{"picL", K::Texture}] = SolidPng(assets.Path("picL.png"), 128, 128, 0xFF3366CCu);
  bundle->files[{"marks", K::Texture}] = SolidPng(assets.Path("marks.png"), 32, 32, 0xFFFFCC00u);
  // At 32 pixels per unit the 32 px ring is 1 unit wide, so it covers 64 px on screen.
  bundle->files[{"marks", K::Atlas}] =
      R"({"image": "marks.png", "pixelsPerUnit": 32, "sprites": [{"name": "ring", "x": 0, "y": 0, "w": 32, "h": 32}]})";
  bundle->files[{"Net_Pics", K::Template}] = R"({"name": "Net_Pics", "children": [
      {"name": "Left", "position": [-3, 0, 0], "components": [{"type": "AtlasSprite", "texture": "picL"}]},
      {"name": "quan1L", "position": [3, 0, -1], "components": [
        {"type": "AtlasSprite", "atlas": "marks", "spriteName": "ring", "drawOrder": 2},
        {"type": "BoxCollider"}, {"type": "TapItem"}]}]})";
  bundle->files[{"Sparkle", K::Template}] =
      R"({"name": "Sparkle", "components": [{"type": "ParticleBurst", "atlas": "marks"}]})";

  engine::Simulation sim;
  ASSERT_TRUE(sim.Start("Level"));
  auto t = engine::SceneLoader::LoadTemplate("Net_Pics", bundle);
  ASSERT_TRUE(t.ok()) << t.error();
  engine::SceneObject* pics = engine::Clone(*t, {0, 0, 0}, {0, 0, 0});
  ASSERT_NE(pics, nullptr);
  sim.Step();
  auto* left = pics->FindChild("Left")->Get<engine::AtlasSprite>();
  EXPECT_EQ(left->pixelWidth(), 128);
  EXPECT_FLOAT_EQ(left->size.x, 2.0f);
  ASSERT_TRUE(sim.Screenshot(assets.Path("level.png")).ok());
  rendertest::Image img(assets.Path("level.png"));
  ASSERT_TRUE(img.ok());
  // The world origin is at pixel (480, 320), so x -3 lands at 480 - 192 = 288, the middle of the
  // left picture.
  const auto pic = img.At(480 - 3 * 64, 320);
  EXPECT_EQ(pic.r, 0x33);
  EXPECT_EQ(pic.b, 0xCC);
  const auto mark = img.At(480 + 3 * 64, 320);
  EXPECT_EQ(mark.r, 0xFF);
  EXPECT_EQ(mark.g, 0xCC);

  // Particles are not for downloaded content.
  auto sparkle = engine::SceneLoader::LoadTemplate("Sparkle", bundle);
  EXPECT_FALSE(sparkle.ok());
  // Matching the message tells a refusal from other failures, such as a name the bundle lacks.
  EXPECT_NE(sparkle.error().find("not allowed"), std::string::npos) << sparkle.error();
}

TEST(Bundle, BrokenAtlasAndMissingTextureAreLoggedNotFatal) {
  rendertest::TempAssets assets;
  // The sprite name is a number where a string belongs, though the JSON itself is well formed.
  rendertest::WriteFile(assets.root() / "atlases" / "bad.json",
                        R"({"image": "bad.png", "sprites": [{"name": 3}]})");
  assets.Scene("Bad", R"({"objects": [
    {"name": "A", "components": [{"type": "AtlasSprite", "atlas": "bad"}]},
    {"name": "B", "components": [{"type": "AtlasSprite", "texture": "Pictures/none"}]},
    {"name": "C", "components": [{"type": "AtlasSprite", "atlas": "test", "spriteName": "nope"}]}]})");
  engine::Simulation sim;
  ASSERT_TRUE(sim.Start("Bad"));
  sim.Step();
  EXPECT_TRUE(sim.log().ContainsSubstring("sprite \"A\""));
  EXPECT_TRUE(sim.log().ContainsSubstring("sprite \"B\": texture \"Pictures/none\""));
  // An unknown sprite name leaves the id at 0.
  EXPECT_EQ(sim.Find("C")->Get<engine::AtlasSprite>()->spriteId(), 0);
  EXPECT_TRUE(sim.Screenshot(assets.Path("bad.png")).ok());
}

}  // namespace
