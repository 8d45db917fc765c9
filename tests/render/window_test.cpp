#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/app/runtime.h"
#include "engine/backend/sdl_backend.h"
#include "engine/core/settings.h"
#include "engine/render/atlas_sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_switcher.h"
#include "tests/render/render_fixture.h"
#include "tests/support/real_window.h"
#include "tests/support/shown_window.h"
#include "tests/support/xvfb.h"

namespace {

using testing_support::Xvfb;

// The square test sprites say they are opaque, as the art tool writes it; the dot does not.
void MarkSquaresOpaque(const rendertest::TempAssets& assets) {
  std::ofstream(assets.root() / "atlases" / "test.json") <<
      R"({"image": "test.png", "pixelsPerUnit": 16, "sprites": [
      {"name": "red", "x": 0, "y": 0, "w": 16, "h": 16, "opaque": true},
      {"name": "green", "x": 16, "y": 0, "w": 16, "h": 16, "opaque": true},
      {"name": "blue", "x": 32, "y": 0, "w": 16, "h": 16, "opaque": true},
      {"name": "white", "x": 48, "y": 0, "w": 16, "h": 16, "opaque": true},
      {"name": "dot", "x": 64, "y": 0, "w": 16, "h": 16}]})";
}

// A scene's camera and a tinted background over the whole window.
const std::string kBackdrop = R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera", "backgroundColor": [0, 0, 0.5, 1]}]},
    {"name": "Bg", "components": [{"type": "AtlasSprite", "atlas": "test", "spriteName": "white",
      "size": [30, 24], "color": [0.6, 0.8, 1, 1]}]},)";

TEST(Window, RealWindowDrawsAFrame) {
  Xvfb x(XVFB_PATH);
  if (x.display().empty()) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing)";
  testing_support::UseDisplay(x);
  rendertest::TempAssets assets;
  assets.Scene("Win", R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera", "backgroundColor": [0, 0, 0.5, 1]}]},
    {"name": "S", "components": [{"type": "AtlasSprite", "atlas": "test", "spriteName": "red", "size": [2, 2]}]}]})");
  engine::Runtime runtime(testing_support::Runtime640x480(assets.Path("data"), assets.Path("cache")));
  auto err = runtime.Init();
  ASSERT_TRUE(err.ok()) << err.error();
  // The screenshot and headless calls below are made on this concrete backend, so another kind
  // must stop the test here.
  auto* backend = dynamic_cast<engine::SdlBackend*>(runtime.backend());
  ASSERT_NE(backend, nullptr);
  EXPECT_FALSE(backend->headless());
  ASSERT_TRUE(runtime.world().LoadSceneNow("Win"));
  for (int i = 0; i < 3; ++i) runtime.Frame(1.0 / 60);
  const std::string shot = assets.Path("win.png");
  ASSERT_TRUE(backend->SaveScreenshot(shot).ok());
  rendertest::Image img(shot);
  ASSERT_TRUE(img.ok());
  EXPECT_EQ(img.width(), backend->width());
  const auto centre = img.At(img.width() / 2, img.height() / 2);
  const auto corner = img.At(5, 5);
  // Loose bounds tell red from blue without pinning exact channel values.
  EXPECT_GT(centre.r, 200) << "sprite missing";
  EXPECT_LT(centre.b, 60);
  EXPECT_GT(corner.b, 100) << "background missing";
}

// The software window draws on the window's own surface; what it shows is
// the headless frame, pixel for pixel, a fade over it included.
TEST(Window, SoftwareWindowShowsTheHeadlessFrame) {
  Xvfb x(XVFB_PATH);
  if (x.display().empty()) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing)";
  testing_support::UseDisplay(x);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  rendertest::TempAssets assets;
  assets.Scene("Win", R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera", "backgroundColor": [0, 0.3, 0.5, 1]}]},
    {"name": "S", "components": [{"type": "AtlasSprite", "atlas": "test", "spriteName": "red", "size": [2, 2]}]},
    {"name": "D", "position": [1.5, 0.5, 0], "components": [{"type": "AtlasSprite", "atlas": "test",
      "spriteName": "dot", "size": [3, 3], "color": [1, 1, 1, 0.6]}]},
    {"name": "Fade", "components": [{"type": "ScreenTransition", "fadeOutTime": 100, "color": [0.9, 0.8, 0.1, 1]}]}]})");
  auto frame = [&](bool headless, const std::string& shot) {
    engine::Runtime runtime(
        testing_support::Runtime640x480(assets.Path("data"), assets.Path("cache"), headless));
    auto err = runtime.Init();
    ASSERT_TRUE(err.ok()) << err.error();
    auto* backend = dynamic_cast<engine::SdlBackend*>(runtime.backend());
    ASSERT_NE(backend, nullptr);
    ASSERT_EQ(backend->headless(), headless);
    EXPECT_FALSE(backend->accelerated());
    ASSERT_TRUE(runtime.world().LoadSceneNow("Win"));
    runtime.world().MakeCurrent();
    engine::SceneObject::FindActive("Fade")->Get<engine::ScreenTransition>()->Begin("Win");
    // Thirty steps into a long fade: a little under a third of the way.
    for (int i = 0; i < 30; ++i) runtime.Frame(1.0);
    ASSERT_TRUE(backend->SaveScreenshot(shot).ok());
  };
  const std::string windowed = assets.Path("window.png"), headless = assets.Path("headless.png");
  frame(false, windowed);
  frame(true, headless);
  unsetenv("SDL_RENDER_DRIVER");
  rendertest::ExpectSamePictures(windowed, headless, "software window");
  // The fade shows: the background is no longer its own colour.
  EXPECT_GT(rendertest::Image(windowed).At(5, 5).r, 40);
}

// The OpenGL window draws what a later opaque quad covers in pieces around
// it: the frame is the one drawn whole, pixel for pixel.
TEST(Window, CoveredQuadsAreCutWithoutChangingThePixels) {
  Xvfb x(XVFB_PATH);
  if (x.display().empty()) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing)";
  testing_support::UseDisplay(x);
  rendertest::TempAssets assets;
  // A tinted background under two opaque cards, one of them off-centre, a
  // half-clear disc over a card's edge, a turned square over the other, and
  // over that card a larger square clipped to less than it (a zoomed picture
  // in its frame): it hides only what its clip lets through.
  assets.Scene("Win", kBackdrop + R"(
    {"name": "Under", "position": [-2.3, 0.7, 0], "components": [{"type": "AtlasSprite", "atlas": "test",
      "spriteName": "blue", "size": [4.1, 3.3], "drawOrder": 1}]},
    {"name": "CardA", "position": [-2.05, 0.3, 0], "components": [{"type": "AtlasSprite", "atlas": "test",
      "spriteName": "green", "size": [3.7, 4.3], "drawOrder": 2}]},
    {"name": "CardB", "position": [2.55, -0.4, 0], "components": [{"type": "AtlasSprite", "atlas": "test",
      "spriteName": "red", "size": [3.3, 3.1], "drawOrder": 2}]},
    {"name": "Disc", "position": [-0.3, 1.2, 0], "components": [{"type": "AtlasSprite", "atlas": "test",
      "spriteName": "dot", "size": [2, 2], "color": [1, 1, 1, 0.6], "drawOrder": 3}]},
    {"name": "Turned", "position": [3.9, 0.9, 0], "rotation": [0, 0, 30], "components": [{"type": "AtlasSprite",
      "atlas": "test", "spriteName": "white", "size": [1.5, 1.5], "drawOrder": 3}]},
    {"name": "Zoomed", "position": [2.9, -0.4, 0], "components": [
      {"type": "ClipRect", "center": [2.9, -0.4, 0], "size": [3.2, 3, 0]},
      {"type": "AtlasSprite", "atlas": "test", "spriteName": "blue", "size": [4.5, 4.5], "drawOrder": 4}]}]})");
  MarkSquaresOpaque(assets);
  auto frame = [&](bool skip, const std::string& shot) {
    engine::Runtime runtime(testing_support::Runtime640x480(assets.Path("data"), assets.Path("cache")));
    auto err = runtime.Init();
    ASSERT_TRUE(err.ok()) << err.error();
    engine::Settings::Get().Set("render.skipCovered", skip ? "true" : "false");
    auto* backend = dynamic_cast<engine::SdlBackend*>(runtime.backend());
    ASSERT_NE(backend, nullptr);
    if (!backend->accelerated()) GTEST_SKIP() << "no accelerated renderer on this X server";
    ASSERT_TRUE(runtime.world().LoadSceneNow("Win"));
    for (int i = 0; i < 3; ++i) runtime.Frame(1.0 / 60);
    ASSERT_TRUE(backend->SaveScreenshot(shot).ok());
  };
  const auto cutBefore = engine::SpriteRenderer::CutDraws();
  const std::string cut = assets.Path("cut.png"), whole = assets.Path("whole.png");
  frame(true, cut);
  if (IsSkipped()) return;
  const auto cutDraws = engine::SpriteRenderer::CutDraws() - cutBefore;
  frame(false, whole);
  engine::Settings::Get().Set("render.skipCovered", "true");
  EXPECT_GT(cutDraws, 0u) << "nothing was drawn in pieces";
  EXPECT_EQ(engine::SpriteRenderer::CutDraws() - cutBefore, cutDraws) << "pieces drawn with the setting off";
  rendertest::ExpectSamePictures(cut, whole, "cut against whole");
  const rendertest::Image a(cut);
  // The cards show over the background, the clipped square inside its clip
  // and the card around it.
  EXPECT_GT(a.At(a.width() / 2 + 139, a.height() / 2 + 19).b, 200);
  EXPECT_GT(a.At(a.width() / 2 + 50, a.height() / 2 + 19).r, 200);
}

// Where the rasteriser runs on the processor, the OpenGL window keeps its
// back buffer and shows only what changed: after frames of a sprite moving
// over a card and a fading disc, the window shows what a whole frame draws.
TEST(Window, PartialPresentsShowTheWholeFrame) {
  Xvfb x(XVFB_PATH);
  if (x.display().empty()) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing)";
  testing_support::UseDisplay(x);
  rendertest::TempAssets assets;
  assets.Scene("Win", kBackdrop + R"(
    {"name": "Card", "position": [-2.05, 0.3, 0], "components": [{"type": "AtlasSprite", "atlas": "test",
      "spriteName": "green", "size": [3.7, 4.3], "drawOrder": 2}]},
    {"name": "Mover", "position": [-3, -1, 0], "components": [{"type": "AtlasSprite", "atlas": "test",
      "spriteName": "red", "size": [1.2, 1.2], "drawOrder": 3}]},
    {"name": "Disc", "position": [2.5, 1.2, 0], "components": [{"type": "AtlasSprite", "atlas": "test",
      "spriteName": "dot", "size": [2, 2], "color": [1, 1, 1, 0.6], "drawOrder": 3}]}]})");
  MarkSquaresOpaque(assets);
  engine::Runtime runtime(testing_support::Runtime640x480(assets.Path("data"), assets.Path("cache")));
  auto err = runtime.Init();
  ASSERT_TRUE(err.ok()) << err.error();
  auto* backend = dynamic_cast<engine::SdlBackend*>(runtime.backend());
  ASSERT_NE(backend, nullptr);
  if (!backend->accelerated()) GTEST_SKIP() << "no accelerated renderer on this X server";
  ASSERT_TRUE(runtime.world().LoadSceneNow("Win"));
  for (int i = 0; i < 3; ++i) runtime.Frame(1.0 / 60);
  if (!backend->presentsParts()) GTEST_SKIP() << "this rasteriser or window system swaps whole frames";
  // Paced by the frame loop: a partial present does not wait for the screen.
  EXPECT_FALSE(backend->vsync());
  auto* mover = engine::SceneObject::FindActive("Mover");
  auto* disc = engine::SceneObject::FindActive("Disc")->Get<engine::AtlasSprite>();
  ASSERT_TRUE(mover && disc);
  // Frames in part, then what the window shows against a whole frame.
  auto playAndCompare = [&](const std::string& tag) {
    int partial = 0;
    for (int i = 1; i <= 12; ++i) {
      // Across the card's edge and back over the background.
      const float t = static_cast<float>(i);
      mover->transform().SetPosition({-3.0f + 0.35f * t, -1.0f + 0.2f * t, 0});
      disc->color.a = 0.6f - 0.04f * t;
      disc->Changed();
      runtime.Frame(1.0 / 60);
      const auto& memory = backend->frameMemory();
      if (!memory.lastWasFull()) {
        ++partial;
        long long area = 0;
        for (const auto& d : memory.damage()) area += static_cast<long long>(d.width()) * d.height();
        EXPECT_LT(area, backend->width() * backend->height() / 4) << tag << " frame " << i << " redrew most";
      }
    }
    EXPECT_GE(partial, 10) << tag << ": the frames were drawn whole";
    const std::string shown = assets.Path(tag + "-shown.png"), whole = assets.Path(tag + "-whole.png");
    EXPECT_TRUE(testing_support::SaveShownWindow(shown));
    EXPECT_TRUE(backend->SaveScreenshot(whole).ok());
    rendertest::ExpectSamePictures(shown, whole, tag);
    const rendertest::Image a(shown);
    return a.width() == 640 ? std::optional<rendertest::Rgb>{a.At(a.width() / 2 + 58, a.height() / 2 - 67)}
                            : std::nullopt;
  };
  const auto at = playAndCompare("640x480");
  // The sprite shows where it went (48 pixels a unit).
  ASSERT_TRUE(at);
  EXPECT_GT(at->r, 200);
  EXPECT_LT(at->b, 60);
  // A new size: the back buffer is made again, so the frames after start whole.
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 800, 520);
  for (int i = 0; i < 3; ++i) runtime.Frame(1.0 / 60);
  ASSERT_EQ(backend->width(), 800);
  playAndCompare("800x520");
}

// Swapped whole frames, paced by the screen, where partial presents are
// turned off; turned on again, the next frame is drawn whole first.
TEST(Window, PartialPresentsCanBeTurnedOff) {
  Xvfb x(XVFB_PATH);
  if (x.display().empty()) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing)";
  testing_support::UseDisplay(x);
  rendertest::TempAssets assets;
  assets.Scene("Win", R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera", "backgroundColor": [0, 0, 0.5, 1]}]},
    {"name": "Mover", "components": [{"type": "AtlasSprite", "atlas": "test", "spriteName": "red"}]}]})");
  engine::Runtime runtime(testing_support::Runtime640x480(assets.Path("data"), assets.Path("cache")));
  auto err = runtime.Init();
  ASSERT_TRUE(err.ok()) << err.error();
  auto* backend = dynamic_cast<engine::SdlBackend*>(runtime.backend());
  ASSERT_NE(backend, nullptr);
  if (!backend->accelerated()) GTEST_SKIP() << "no accelerated renderer on this X server";
  ASSERT_TRUE(runtime.world().LoadSceneNow("Win"));
  runtime.Frame(1.0 / 60);
  if (!backend->presentsParts()) GTEST_SKIP() << "this rasteriser or window system swaps whole frames";
  auto* mover = engine::SceneObject::FindActive("Mover");
  engine::Settings::Get().Set("render.partialPresent", "false");
  mover->transform().SetPosition({0.5f, 0, 0});
  runtime.Frame(1.0 / 60);
  EXPECT_FALSE(backend->presentsParts());
  EXPECT_TRUE(backend->vsync());
  EXPECT_TRUE(backend->frameMemory().lastWasFull());
  engine::Settings::Get().Set("render.partialPresent", "true");
  mover->transform().SetPosition({1, 0, 0});
  runtime.Frame(1.0 / 60);
  EXPECT_TRUE(backend->presentsParts());
  EXPECT_TRUE(backend->frameMemory().lastWasFull()) << "drawn in part over a swapped back buffer";
  mover->transform().SetPosition({1.5f, 0, 0});
  runtime.Frame(1.0 / 60);
  EXPECT_FALSE(backend->frameMemory().lastWasFull());
}

}  // namespace
