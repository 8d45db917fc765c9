/*
 * Checks who receives a press: the nearer object, then the higher draw order, then the later
 * object, with an inactive mark or a disabled collider passed over. The picking tests write a JSON
 * scene into a TempAssets root, start it by name in a Simulation, send input and read the log
 * lines that TapRecorder leaves. The last test covers the back key instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/simulation.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "tests/render/render_fixture.h"

namespace {

using engine::Simulation;

// JSON fragments that PickScene pastes in after an existing key, so a non-empty one must begin
// with a comma.
struct SceneFlags {
  std::string markExtra;      // extra keys on the mark object
  std::string colliderExtra;  // extra keys on the mark's collider
  std::string tapExtra;       // extra keys on the mark's tap item
};

// A mark in front (z -1) of a big picture. The picture is later in tree
// and has the higher draw order, so only the depth speaks for the mark.
std::string PickScene(const SceneFlags& f) {
  // Both colliders cover world (1, 1): the mark spans 0.5 to 1.5 on each axis, the picture -4 to 4
  // by -3 to 3. A tap there could reach either one.
  return R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "Mark", "position": [1, 1, -1])" +
         f.markExtra + R"(, "components": [
      {"type": "AtlasSprite", "atlas": "test", "spriteName": "red"},
      {"type": "BoxCollider", "size": [1, 1, 0])" +
         f.colliderExtra + R"(},
      {"type": "TapItem")" +
         f.tapExtra + R"(},
      {"type": "TapRecorder"}]},
    {"name": "Picture", "components": [
      {"type": "AtlasSprite", "atlas": "test", "spriteName": "white", "size": [8, 6], "drawOrder": 3},
      {"type": "BoxCollider", "size": [8, 6, 0]},
      {"type": "TapItem"},
      {"type": "TapRecorder"}]}
  ]})";
}

struct PickCase {
  // Becomes the suffix of the gtest name, so keep it unique and made of letters and digits.
  const char* label;
  SceneFlags flags;
  std::vector<std::string> expected;
  std::vector<std::string> absent;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.label; }

class PickingTest : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickingTest, PressOnMarkGoesToTheRightItem) {
  // Declared before the Simulation so that it is destroyed after it: its destructor resets the
  // resource root and deletes the scene files.
  rendertest::TempAssets assets;
  assets.Scene("Pick", PickScene(GetParam().flags));
  Simulation sim;
  ASSERT_TRUE(sim.Start("Pick"));
  sim.Step();
  sim.TapWorld({1, 1, 0});
  for (const auto& line : GetParam().expected) EXPECT_TRUE(sim.log().Contains(line)) << line;
  for (const auto& line : GetParam().absent) EXPECT_FALSE(sim.log().Contains(line)) << line;
}

// In the two middle cases the mark drops out and the press falls through to the picture.
// TargetElsewhere still presses the mark, but its down event calls OnClick on Picture, so "click
// Picture" is logged with no "down Picture".
INSTANTIATE_TEST_SUITE_P(
    Cases, PickingTest,
    ::testing::Values(
        PickCase{"MarkInFront", {}, {"down Mark", "click Mark"}, {"down Picture", "click Picture"}},
        PickCase{"InactiveMark",
                 {R"(, "active": false)", "", ""},
                 {"down Picture", "click Picture"},
                 {"down Mark"}},
        PickCase{"DisabledCollider",
                 {"", R"(, "enabled": false)", ""},
                 {"down Picture", "click Picture"},
                 {"down Mark"}},
        PickCase{"TargetElsewhere",
                 {"", "", R"(, "target": "@Picture", "onDown": "OnClick", "onClick": "")"},
                 {"click Picture"},
                 {"down Mark", "click Mark", "down Picture"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Picking, ReleaseOutsideTheItemSendsNoClick) {
  rendertest::TempAssets assets;
  assets.Scene("Pick", PickScene({}));
  Simulation sim;
  ASSERT_TRUE(sim.Start("Pick"));
  sim.Step();
  const engine::Vec3 mark = engine::Camera::CurrentView().WorldToScreen({1, 1, 0});
  // The mark is 1 unit, or 64 px, wide, so a release 300 px to the right is well off it.
  sim.Press(mark.x, mark.y);
  EXPECT_TRUE(sim.log().Contains("down Mark"));
  EXPECT_TRUE(engine::Input::GetMouseButton());
  sim.Release(mark.x + 300, mark.y);  // over the picture, not the mark
  EXPECT_FALSE(sim.log().Contains("click Mark"));
  EXPECT_FALSE(sim.log().Contains("click Picture"));
  EXPECT_FALSE(engine::Input::GetMouseButton());
  EXPECT_FLOAT_EQ(engine::Input::mousePosition().x, mark.x + 300);
}

TEST(Picking, EqualDepthGoesToHigherSortingOrderThenLaterObject) {
  rendertest::TempAssets assets;
  auto obj = [](const char* name, int order) {
    return std::string(R"({"name": ")") + name + R"(", "components": [
      {"type": "AtlasSprite", "atlas": "test", "spriteName": "red", "drawOrder": )" +
           std::to_string(order) + R"(},
      {"type": "BoxCollider", "size": [2, 2, 0]}, {"type": "TapItem"}, {"type": "TapRecorder"}]})";
  };
  // High comes first in the tree, so it can win only by its draw order, 2 against 1. In "Same"
  // both have 1 and the tree position decides.
  assets.Scene("Tie", R"({"objects": [)" + obj("High", 2) + "," + obj("Low", 1) + "]}");
  assets.Scene("Same", R"({"objects": [)" + obj("First", 1) + "," + obj("Second", 1) + "]}");
  Simulation sim;
  ASSERT_TRUE(sim.Start("Tie"));
  sim.Step();
  sim.TapWorld({0, 0, 0});
  EXPECT_TRUE(sim.log().Contains("click High"));
  EXPECT_FALSE(sim.log().Contains("down Low"));
  ASSERT_TRUE(sim.Start("Same"));
  sim.Step();
  sim.TapWorld({0, 0, 0});
  EXPECT_TRUE(sim.log().Contains("click Second"));
  EXPECT_FALSE(sim.log().Contains("down First"));
}

TEST(Picking, TapObjectAimsAtTheCollider) {
  rendertest::TempAssets assets;
  // The collider sits off the object's origin: the tap must follow it.
  assets.Scene("Off",
               R"({"objects": [{"name": "Btn", "position": [-2, 0, 0], "scale": [2, 2, 1], "components": [
      {"type": "BoxCollider", "center": [1, 1, 0], "size": [0.5, 0.5, 0]}, {"type": "TapItem"}, {"type": "TapRecorder"}]},
      {"name": "Hidden", "active": false, "components": [{"type": "BoxCollider"}, {"type": "TapItem"}]}]})");
  Simulation sim;
  ASSERT_TRUE(sim.Start("Off"));
  sim.Step();
  // Position -2 plus centre 1 x scale 2 puts the collider's middle at (0, 2), with a width of 1
  // unit. A tap on the object's origin (-2, 0) would miss it.
  EXPECT_TRUE(sim.TapObject("Btn"));
  EXPECT_TRUE(sim.log().Contains("click Btn"));
  EXPECT_FALSE(sim.TapObject("Hidden"));
  EXPECT_FALSE(sim.TapObject("Nobody"));
}

TEST(Input, BackKeyIsSeenForOneFrame) {
  rendertest::TempAssets assets;
  assets.Scene("Empty", R"({"objects": []})");
  Simulation sim;
  ASSERT_TRUE(sim.Start("Empty"));
  EXPECT_FALSE(engine::Input::GetBackKeyDown());
  sim.PressBack();
  EXPECT_TRUE(engine::Input::GetBackKeyDown());
  // PressBack sets the flag at once, without a Step; finishing one frame clears it.
  sim.Step();
  EXPECT_FALSE(engine::Input::GetBackKeyDown());
}

}  // namespace
