#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/runtime.h"
#include "engine/backend/sdl_backend.h"
#include "tests/render/render_fixture.h"
#include "tests/support/real_window.h"
#include "tests/support/xvfb.h"

namespace {

using testing_support::Xvfb;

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
  EXPECT_GT(centre.r, 200) << "sprite missing";
  EXPECT_LT(centre.b, 60);
  EXPECT_GT(corner.b, 100) << "background missing";
}

}  // namespace
