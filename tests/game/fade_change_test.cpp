/*
 * Checks how two controls, one for sprites and one for texts, change alpha over time. Each case
 * builds the same small object tree from JSON, steps a Simulation to the listed times and compares
 * the alpha of the root and of its grandchild; a case may call a method on the root between two
 * checks. The red, green and blue parts must stay as they were, and a component of the other kind
 * must not change. A last test covers a child added in mid-fade and the tweens left after a scene
 * change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/simulation.h"
#include "engine/render/atlas_sprite.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "game/presentation/fade_change_control.h"
#include "game/presentation/fade_change_text_control.h"
#include "game/register_game.h"
#include "tests/support/test_assets.h"

namespace {

using engine::Color;
using engine::SceneObject;

// Must equal the numbers written in FadeScene, because the test compares the colours exactly. The
// two colours differ so that a fade copying the root's whole colour to its descendants would be
// noticed.
constexpr Color kRootColor{0.2f, 0.4f, 0.6f, 1};
constexpr Color kGrandColor{0.9f, 0.5f, 0.1f, 1};

// Root (faded kind + control) / Child (nothing) / Grand (faded kind), and a
// sibling "Other" carrying the kind the control does not fade.
std::string FadeScene(bool text, const std::string& controlFields) {
  // These strings are the inside of a JSON object without its braces, so more members can be
  // appended after a comma.
  const std::string kind = text ? R"("type": "TextMesh", "text": "hi")" : R"("type": "AtlasSprite")";
  const std::string other = text ? R"("type": "AtlasSprite")" : R"("type": "TextMesh", "text": "hi")";
  const std::string control = text ? "FadeChangeTextControl" : "FadeChangeControl";
  // The comma before controlFields is added only when there are fields, since a trailing one would
  // break the JSON. Child has no component, so Grand fades only if the walk goes on below an
  // object with nothing to fade.
  return R"({ "objects": [ { "name": "Root", "components": [ { )" + kind +
         R"(, "color": [0.2, 0.4, 0.6, 1] }, { "type": ")" + control + "\"" +
         (controlFields.empty() ? "" : ", " + controlFields) + R"( } ],
    "children": [
      { "name": "Child", "children": [
        { "name": "Grand", "components": [ { )" +
         kind + R"(, "color": [0.9, 0.5, 0.1, 1] } ] } ] },
      { "name": "Other", "components": [ { )" +
         other + R"(, "color": [1, 1, 1, 1] } ] } ] } ] })";
}

// One moment to look at, in simulation seconds. Two checks may share a time: the second then sees
// what the first one's "then" did, with no step in between.
struct Check {
  double time;
  float root;   // alpha of the root's faded component
  float grand;  // alpha of the grandchild's
  // Runs after the check.
  std::function<void(SceneObject* root)> then = nullptr;
};

// The checks must be sorted by time, because the test can only step forward. "fields" is JSON text
// for the control, and empty leaves the control at its defaults.
struct FadeCase {
  const char* name;
  bool text;
  std::string fields;
  std::vector<Check> checks;
};

// gtest finds this overload by the argument's type and prints the name in messages instead of the
// raw bytes of the struct.
void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

// The object must carry the component that belongs to the flag, because the pointer is used
// without a check. OtherColor asks for the opposite kind.
Color ColorOf(SceneObject* o, bool text) {
  if (text) return o->Get<engine::TextMesh>()->color;
  return o->Get<engine::AtlasSprite>()->color;
}

Color OtherColor(SceneObject* o, bool text) {
  if (text) return o->Get<engine::AtlasSprite>()->color;
  return o->Get<engine::TextMesh>()->color;
}

class FadeControl : public testing::TestWithParam<FadeCase> {};

TEST_P(FadeControl, AlphaOverTime) {
  const FadeCase& c = GetParam();
  testing_support::TempAssets assets;
  assets.Scene("Fade", FadeScene(c.text, c.fields));
  engine::Simulation::Config config;
  // An eighth of a second is exact in binary, and the times in the table are multiples of it, so
  // each check falls on a step.
  config.step = 0.125;
  config.useBackend = false;
  engine::Simulation sim(config);
  game::RegisterGameTypes();
  ASSERT_TRUE(sim.Start("Fade"));
  SceneObject* root = sim.Find("Root");
  SceneObject* grand = root->FindChild("Child/Grand");
  SceneObject* other = root->FindChild("Other");
  ASSERT_TRUE(grand && other);
  // The small margin in the loop below keeps a sum that is a hair too low from causing one step
  // too many. A check at time 0 takes no step and sees the scene just as Start left it.
  for (const Check& k : c.checks) {
    while (sim.time() + 1e-9 < k.time) sim.Step();
    const Color r = ColorOf(root, c.text);
    const Color g = ColorOf(grand, c.text);
    EXPECT_NEAR(r.a, k.root, 1e-4) << "root at t=" << k.time;
    EXPECT_NEAR(g.a, k.grand, 1e-4) << "grandchild at t=" << k.time;
    // Alpha is replaced by 1 on both sides, so this compares the other three parts alone.
    EXPECT_EQ((Color{r.r, r.g, r.b, 1}), kRootColor) << "t=" << k.time;
    EXPECT_EQ((Color{g.r, g.g, g.b, 1}), kGrandColor) << "t=" << k.time;
    EXPECT_EQ(OtherColor(other, c.text), (Color{1, 1, 1, 1})) << "t=" << k.time;
    // Runs after the comparisons, so its effect is first seen by the next check.
    if (k.then) k.then(root);
  }
}

void Send(SceneObject* root, const char* method) { root->CallOnObject(method, {}, true); }

INSTANTIATE_TEST_SUITE_P(
    Cases, FadeControl,
    testing::Values(
        // Hidden from creation; the first step of the fade starts at 0.
        FadeCase{"BothFlagsFadeInOnceWithoutPulse",
                 false,
                 R"("BeginChangeFaceIn": true, "CanFadeInOut": true, "fadeInTime": 0.5)",
                 {{0, 0, 1}, {0.125, 0, 0}, {0.375, 0.5f, 0.5f}, {0.625, 1, 1}, {1.5, 1, 1}, {3, 1, 1}}},
        FadeCase{"NeitherFlagStaysHiddenUntilTold",
                 false,
                 "",
                 {{0, 0, 1}, {2, 0, 1, [](SceneObject* r) { Send(r, "SetNotAlphaZero"); }}, {2, 1, 1}}},
        FadeCase{"FadeOutOnTransparentStartsFromFullAlphaAfterTheDelay",
                 false,
                 R"("delayOutTime": 0.25, "fadeOutTime": 0.5)",
                 {{0.25, 0, 1, [](SceneObject* r) { Send(r, "FadeOut"); }},
                  {0.375, 0, 1},
                  {0.5, 1, 1},
                  {0.75, 0.5f, 0.5f},
                  {1.0, 0, 0},
                  {2.0, 0, 0}}},
        FadeCase{"FixedAlphaActsOnTheOwnSpriteOnly",
                 false,
                 "",
                 {{0.25, 0, 1, [](SceneObject* r) { Send(r, "setAlphaHalf"); }},
                  {0.25, 0.8f, 1, [](SceneObject* r) { Send(r, "SetAlphaZero"); }},
                  {0.375, 0, 1}}},
        // Each leg, the first included, waits delayInTime.
        FadeCase{"PulseWaitsBeforeEveryLeg",
                 false,
                 R"("CanFadeInOut": true, "delayInTime": 0.25, "fadeInTime": 0.5)",
                 {{0.25, 0, 1},
                  {0.375, 0, 0},
                  {0.625, 0.5f, 0.5f},
                  {0.875, 1, 1},
                  {1.0, 1, 1},
                  {1.125, 1, 1},
                  {1.375, 0.5f, 0.5f},
                  {1.625, 0, 0},
                  {1.875, 0, 0},
                  {2.125, 0.5f, 0.5f},
                  {10.125, 1, 1}}},
        // The text variant hides its own text when the scene starts, not at creation.
        FadeCase{"TextBothFlagsFadeInOnce",
                 true,
                 R"("BeginChangeFaceIn": true, "CanFadeInOut": true, "fadeInTime": 0.5)",
                 {{0, 1, 1}, {0.125, 0, 0}, {0.375, 0.5f, 0.5f}, {0.625, 1, 1}, {3, 1, 1}}},
        FadeCase{"TextNeitherFlagStaysHidden",
                 true,
                 "",
                 {{0, 1, 1},
                  {0.125, 0, 1},
                  {2, 0, 1, [](SceneObject* r) { Send(r, "setAlphaHalf"); }},
                  {2, 0.8f, 1}}}),
    [](const testing::TestParamInfo<FadeCase>& info) { return std::string(info.param.name); });

TEST(FadeControlWalk, ChildrenAddedDuringAFadeJoinAtTheNextStepAndThePulseEndsWithTheScene) {
  testing_support::TempAssets assets;
  assets.Scene("Fade", FadeScene(false, R"("CanFadeInOut": true, "fadeInTime": 0.5)"));
  assets.Scene("Next", R"({ "objects": [ { "name": "Empty" } ] })");
  engine::Simulation::Config config;
  config.step = 0.125;
  config.useBackend = false;
  engine::Simulation sim(config);
  game::RegisterGameTypes();
  ASSERT_TRUE(sim.Start("Fade"));
  sim.Step(2);
  SceneObject* root = sim.Find("Root");
  // Late hangs under Child, which has no sprite itself. It can join only if the fade looks up the
  // children again at each step instead of keeping a list from its start.
  SceneObject* late = SceneObject::Create("Late");
  auto* sprite = late->Add<engine::AtlasSprite>();
  late->SetParent(root->FindChild("Child"));
  EXPECT_FLOAT_EQ(sprite->color.a, 1);
  sim.Step(1);
  // The third step reaches 0.375, a quarter second into the half-second rise, so the newcomer
  // takes the running value and does not begin at 0.
  EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);
  EXPECT_FLOAT_EQ(root->Get<engine::AtlasSprite>()->color.a, 0.5f);

  // The pulse has no end of its own, so a tween that outlived its scene would still be counted
  // here.
  ASSERT_TRUE(sim.Start("Next"));
  sim.Step(1);
  EXPECT_EQ(engine::TweenManager::Get().Count(), 0u);
}

}  // namespace
