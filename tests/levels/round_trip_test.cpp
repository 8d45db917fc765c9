/*
 * Checks the published level bundles against the data they were generated from. For each level in
 * the summary it opens the bundle, hands its layout text to the scene builder and compares the
 * resulting marks with the boxes in that level's differences.json. The expected positions are
 * worked out apart from the builder, from the picture offsets in the Net_Pics template and the
 * CenterPoint of the level_Net1 scene. One simulation serves all levels, and its Builder scene is
 * started anew for each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/app/simulation.h"
#include "engine/bundle/bundle.h"
#include "engine/core/resources.h"
#include "engine/input/box_collider.h"
#include "engine/scene/scene_object.h"
#include "game/content/create_scene_data_control.h"
#include "game/content/json_text.h"
#include "game/register_game.h"
#include "tests/levels/layout_fixture.h"
#include "tests/support/test_assets.h"

namespace {

using game::OrderedJson;

// Gives nullopt for a file that can't be read and for malformed JSON alike: with the last argument
// false, parse returns a discarded value instead of throwing.
std::optional<OrderedJson> ReadJson(const std::string& path) {
  auto text = engine::ReadWholeFile(path);
  if (!text) return std::nullopt;
  auto j = OrderedJson::parse(*text, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

// Every published level bundle's layout, read back by the builder, puts each
// mark on its generated box: the left picture's box and the right picture's.
TEST(LevelRoundTrip, EveryBundleLayoutPutsTheMarksOnTheGeneratedBoxes) {
  const std::string generated = TS_TEST_GENERATED_DIR;
  auto summary = ReadJson(generated + "/levelbundles/summary.json");
  ASSERT_TRUE(summary.has_value()) << "the level bundles are built with the assets";
  auto netPics = ReadJson(std::string(TS_SOURCE_DIR) + "/tools/levelbundles/Net_Pics.template.json");
  ASSERT_TRUE(netPics.has_value());
  const float leftX = (*netPics)["children"][0]["position"][0].get<float>();
  const float rightX = (*netPics)["children"][1]["position"][0].get<float>();
  auto levelScene = ReadJson(std::string(TS_SOURCE_DIR) + "/assets/scenes/level_Net1.json");
  ASSERT_TRUE(levelScene.has_value());
  float centreX = 0, centreY = 0;
  // The centre stands under the picture pair: its design position adds up the way down.
  const std::function<void(const OrderedJson&, float, float)> find = [&](const OrderedJson& list, float px,
                                                                         float py) {
    // Adds each object's own offset to its parent's sum; an object without a position adds 0. With
    // a parent at (1, 2) and a child at (0.5, -1) the child lands on (1.5, 1). Scales are not
    // applied, so the sums stay in design units.
    for (const auto& o : list) {
      const float x = px + (o.contains("position") ? o["position"][0].get<float>() : 0);
      const float y = py + (o.contains("position") ? o["position"][1].get<float>() : 0);
      if (o["name"] == "CenterPoint") {
        centreX = x;
        centreY = y;
      }
      if (o.contains("children")) find(o["children"], x, y);
    }
  };
  find((*levelScene)["objects"], 0, 0);
  const std::string tree = std::string(TS_TEST_ASSET_DIR) + "/../content-tree/levels/";

  game::RegisterGameTypes();
  testing_support::TempAssets assets;
  assets.Template("Templates/test_quan", leveltest::kMarkTemplate);
  assets.Scene("Builder", leveltest::BuilderScene());
  engine::Simulation sim(testing_support::Headless());

  int checked = 0;
  for (auto it = (*summary)["levels"].begin(); it != (*summary)["levels"].end(); ++it) {
    const std::string name = it.key();
    SCOPED_TRACE(name);
    const OrderedJson& info = it.value();
    auto opened = engine::Bundle::OpenFile(tree + info["file"].get<std::string>());
    ASSERT_TRUE(opened.ok()) << opened.error();
    auto layout = (*opened)->LoadText(name);
    ASSERT_TRUE(layout.has_value());
    ASSERT_TRUE((*opened)->Has("Net_Pics", engine::AssetKind::Template));
    auto diffs = ReadJson(generated + "/levels/" + info["group"].get<std::string>() + "/" +
                          info["generated"].get<std::string>() + "/differences.json");
    ASSERT_TRUE(diffs.has_value());

    ASSERT_TRUE(sim.Start("Builder"));
    auto* builder = sim.Find("Builder")->Get<game::CreateSceneDataControl>();
    ASSERT_EQ(builder->InitSceneFromNetData(*layout), std::nullopt);
    const auto& boxes = (*diffs)["differences"];
    // The count is one child per difference, not one per mark, although each difference has an L
    // and an R mark.
    ASSERT_EQ(sim.Find("MiddleCenter")->childCount(), static_cast<int>(boxes.size()));
    for (size_t k = 0; k < boxes.size(); ++k) {
      // b holds the box centre in 0 and 1, relative to its picture, and the width and height in 2
      // and 3. With centreX 0, picX -3 and b[0] 0.5 the mark must stand at x = -2.5.
      const auto& b = boxes[k]["boxWorld"];
      for (const auto& [side, picX] : {std::pair{"L", leftX}, std::pair{"R", rightX}}) {
        engine::SceneObject* mark = sim.Find("quan" + std::to_string(k + 1) + side);
        ASSERT_NE(mark, nullptr);
        const engine::Vec3 p = mark->transform().position();
        EXPECT_NEAR(p.x, centreX + picX + b[0].get<float>(), 1e-5f);
        EXPECT_NEAR(p.y, centreY + b[1].get<float>(), 1e-5f);
        const engine::Vec3 s = mark->Get<engine::BoxCollider>()->size;
        // The tap area is the generated box, grown to a finger's size where it is smaller.
        EXPECT_NEAR(s.x, std::max(1.0f, b[2].get<float>()), 1e-5f);
        EXPECT_NEAR(s.y, std::max(1.0f, b[3].get<float>()), 1e-5f);
      }
    }
    ++checked;
  }
  // Without this an empty level list would skip the loop and pass.
  EXPECT_GT(checked, 0);
}

}  // namespace
