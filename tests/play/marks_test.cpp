/*
 * Checks the rules that built-in and downloaded levels share, by running the same tests against
 * both controllers. Played starts a scene of the wanted family, builds the differences when it is
 * a downloaded one, and hides which controller is behind the counts, slots and stars. The tests
 * then tap marks by name and read ring alpha, drawing order, star positions and recorded sounds.
 * Two further tests use built-in levels alone: one calls the end check directly, the other looks
 * at the rings within a press, before a frame has run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/input/box_collider.h"
#include "engine/render/camera.h"
#include "game/core/global_variable.h"
#include "game/play/bic_button.h"
#include "game/play/game_control.h"
#include "tests/play/play_fixture.h"

namespace {

using engine::SceneObject;
using playtest::Level;

// The two level families, each in its own scene.
struct Family {
  // Also the suffix of the test's name, so it may hold only letters, digits and underscores, and
  // must differ between families.
  const char* name;
  bool downloaded;
};
void PrintTo(const Family& f, std::ostream* os) { *os << f.name; }

// A started level of either family. One of the two controller pointers is set, by the family, and
// the accessors choose by whether net is null.
struct Played {
  Level level;
  game::GameControl* builtIn = nullptr;
  game::LevelNet1_GameControl* net = nullptr;

  explicit Played(const Family& f, const char* scene = nullptr) {
    const std::string name = scene ? scene : (f.downloaded ? "level_Net1" : "levelA_1");
    // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(level.sim.Start(name));
    level.sim.Step();
    if (f.downloaded) {
      net = playtest::BuildNetLevel(level, playtest::kThreeDifferences);
    } else {
      builtIn = level.Obj("GameControl")->Get<game::GameControl>();
    }
    level.sim.RunFor(0.1);
  }
  int count() const { return net ? net->count : builtIn->count; }
  bool ended() const { return net ? net->isGameEnd : builtIn->isGameEnd; }
  // k counts finds from 0, in the order they were made, and must stay below the number of
  // differences.
  SceneObject* slot(int k) const { return (net ? net->starsPos : builtIn->starsPos)[k].get(); }
  // The star belongs to the mark that was tapped, and each family has its own button type holding
  // it. The mark must exist, since it is used unchecked.
  SceneObject* star(const std::string& mark) const {
    SceneObject* m = level.Obj(mark);
    if (net) return m->Get<game::BicButtonForNet>()->starObj.get();
    return m->Get<game::BicButton>()->starObj.get();
  }
};

class BothFamilies : public testing::TestWithParam<Family> {};

TEST_P(BothFamilies, EitherMarkFindsTheGroupOnceAndShowsBothRings) {
  for (const char* first : {"L", "R"}) {
    // A fresh level for each first side: a group counts once, so a single level could not try
    // both.
    Played p(GetParam());
    const std::string other = std::string(first) == "L" ? "R" : "L";
    EXPECT_FLOAT_EQ(p.level.Alpha("quan2L"), 0);
    ASSERT_TRUE(p.level.sim.TapObject(std::string("quan2") + first));
    EXPECT_EQ(p.count(), 1) << first;
    for (const char* side : {"L", "R"}) {
      EXPECT_FLOAT_EQ(p.level.Alpha(std::string("quan2") + side), 1) << first << " then " << side;
      EXPECT_EQ(p.level.Order(std::string("quan2") + side), 10) << first << " then " << side;
    }
    ASSERT_TRUE(p.level.sim.TapObject("quan2" + other));
    EXPECT_EQ(p.count(), 1) << "the other side of a found group counts nothing";
    EXPECT_EQ(Level::Sounds("Sounds/found").size(), 1u);
    EXPECT_TRUE(Level::Sounds("Sounds/wrong").empty()) << "a mark takes the press before its picture";
    ASSERT_TRUE(p.level.sim.TapObject("quan1R"));
    // The first find drew at 10 and the second draws at 11. The right mark was tapped and the left
    // one is read, so both rings of a pair must rise.
    EXPECT_EQ(p.level.Order("quan1L"), 11) << "drawn above the earlier finds";
  }
}

TEST_P(BothFamilies, TheKthFindsStarFliesToSlotKWhateverItsGroup) {
  Played p(GetParam());
  // Group order differs from find order on purpose: quan3L is found first and its star must go to
  // slot 0, not slot 2.
  const char* order[] = {"quan3L", "quan1R", "quan2L"};
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(p.level.sim.TapObject(order[k]));
    SceneObject* star = p.star(order[k]);
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(star->active());
    p.level.sim.RunFor(0.25);
    const engine::Vec3 mid = star->transform().position();
    // 0.25 + 0.35 = 0.6 s after the tap the star has landed; the earlier reading catches it on its
    // way.
    p.level.sim.RunFor(0.35);
    const engine::Vec3 at = star->transform().position(), slot = p.slot(k)->transform().position();
    EXPECT_NEAR(at.x, slot.x, 1e-3) << order[k];
    EXPECT_NEAR(at.y, slot.y, 1e-3) << order[k];
    EXPECT_GT(std::abs(mid.x - slot.x) + std::abs(mid.y - slot.y), 0.05)
        << "the star flies, it does not jump";
    EXPECT_NEAR(star->transform().localScale().x, 0.8, 1e-4);
    EXPECT_EQ(p.level.Order(order[k]), 10 + k);
  }
  EXPECT_TRUE(p.ended());
}

TEST_P(BothFamilies, WrongTapsStopAtTheLastFind) {
  Played p(GetParam());
  for (const char* m : {"quan1L", "quan2L", "quan3L"}) ASSERT_TRUE(p.level.sim.TapObject(m));
  ASSERT_TRUE(p.ended());
  p.level.sim.TapWorld({-3.4f, -2.9f, 0});
  EXPECT_TRUE(Level::Sounds("Sounds/wrong").empty());
}

// A place on the left picture near its foot that no mark covers, whatever the level.
engine::Vec3 AMiss(const Played& p) {
  // Tries 20 places, lowest row first and the middle of each row before its sides: (-3.4, -2.9),
  // then (-4.6, -2.9), then (-2.2, -2.9).
  for (float dy : {0.0f, 0.8f, 1.6f, 2.4f})
    for (float dx : {0.0f, -1.2f, 1.2f, -2.4f, 2.4f}) {
      const engine::Vec3 at{-3.4f + dx, -2.9f + dy, 0};
      bool covered = false;
      // Twelve is an upper limit, and groups the level lacks are skipped. Marks of a scene with
      // more groups would go unseen here.
      for (int g = 1; g <= 12; ++g)
        for (const char* side : {"L", "R"})
          if (SceneObject* m = p.level.sim.Find("quan" + std::to_string(g) + side))
            if (auto* box = m->Get<engine::BoxCollider>()) covered = covered || box->ContainsWorldPoint(at);
      if (!covered) return at;
    }
  ADD_FAILURE() << "every place tried is under a mark";
  return {-3.4f, -2.9f, 0};
}

TEST_P(BothFamilies, VoiceOffSilencesPromptAndPraiseButNotEffects) {
  // Set before the level starts, so that the start prompt comes under it too.
  game::GlobalVariable::canSpeaker = 0;
  Played p(GetParam());
  // Runs past the start prompt, due 1.5 s after the level starts.
  p.level.sim.RunFor(1.6);
  p.level.sim.TapWorld(AMiss(p));
  // The hint must come before the finds, as a finished level gives none.
  ASSERT_TRUE(p.level.sim.TapObject("BtnHint"));
  for (const char* m : {"quan1L", "quan2L", "quan3L"}) ASSERT_TRUE(p.level.sim.TapObject(m));
  p.level.sim.RunFor(2);
  for (const char* effect : {"Sounds/wrong", "Sounds/star", "Sounds/found", "Sounds/award"}) {
    auto e = Level::Sounds(effect);
    ASSERT_FALSE(e.empty()) << effect;
    EXPECT_TRUE(e[0].audible) << effect;
  }
  auto voices = Level::SoundsStarting("Sounds/MA/");
  // A silenced voice is still recorded, with the reason for its silence, so both entries are
  // expected though neither is heard.
  ASSERT_EQ(voices.size(), 2u) << "start prompt and praise";
  for (const auto& v : voices) {
    EXPECT_FALSE(v.audible) << v.path;
    EXPECT_EQ(v.silence, engine::SoundSilence::Disabled) << v.path;
  }
}

INSTANTIATE_TEST_SUITE_P(Families, BothFamilies,
                         testing::Values(Family{"BuiltIn", false}, Family{"Downloaded", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BuiltInLevel, CheckGameEndIsTrueOnTheThirdFindOnly) {
  Played p({"BuiltIn", false});
  // No mark is tapped here: the calls themselves are counted, and the third reaches the level's
  // three differences.
  EXPECT_FALSE(p.builtIn->CheckGameEnd());
  EXPECT_FALSE(p.builtIn->CheckGameEnd());
  EXPECT_FALSE(p.builtIn->HasPendingCall("ShowAwardObject"));
  EXPECT_TRUE(p.builtIn->CheckGameEnd());
  EXPECT_TRUE(p.builtIn->isGameEnd);
  EXPECT_TRUE(p.builtIn->HasPendingCall("ShowAwardObject"));
  EXPECT_FALSE(p.builtIn->HasPendingCall("TimeCountAdd")) << "the built-in controller stops the idle ticks";
}

}  // namespace

namespace {

// The child sees the rings in the very frame the finger lands, not a frame later.
TEST(TapToCircle, RingsAreOpaqueInTheFrameOfThePress) {
  Level level(true);
  ASSERT_TRUE(level.sim.Start("levelA_1"));
  level.sim.RunFor(0.1);
  const engine::Vec3 at = level.Obj("quan2R")->Get<engine::BoxCollider>()->worldCenter();
  const engine::Vec3 screen = engine::Camera::Main()->WorldToScreen(at);
  // Press takes screen coordinates, hence the conversion above. No Step follows before the alphas
  // are read, so the press itself must have shown both rings.
  level.sim.Press(screen.x, screen.y);
  EXPECT_FLOAT_EQ(level.Alpha("quan2L"), 1);
  EXPECT_FLOAT_EQ(level.Alpha("quan2R"), 1);
  level.sim.Release(screen.x, screen.y);
}

}  // namespace
