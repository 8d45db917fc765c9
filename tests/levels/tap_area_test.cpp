// Small differences get a finger-sized tap area; where two such areas overlap,
// the tap goes to the difference whose box centre is nearer. Driven with real
// taps on a downloaded level built from its shipped bundle.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_packer.h"
#include "engine/input/box_collider.h"
#include "engine/render/atlas_sprite.h"
#include "game/play/bic_button_for_net.h"
#include "game/play/level_net1_game_control.h"
#include "tests/levels/net_level_fixture.h"

namespace {

using engine::SceneObject;
using game::GlobalVariable;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::string Entry(int k, float lx, float rx, float y, float box) {
  const std::string d = "quan" + std::to_string(k), b = std::to_string(box), ys = std::to_string(y);
  return "\"" + d + "\":{\"Pos\":[\"0\",\"" + ys + "\",\"0\"],\"" + d + "L\":[\"" + std::to_string(lx) +
         "\",\"" + ys + "\",\"0\"],\"Box_" + d + "L\":[\"" + b + "\",\"" + b + "\",\"0.2\"],\"" + d +
         "R\":[\"" + std::to_string(rx) + "\",\"" + ys + "\",\"0\"],\"Box_" + d + "R\":[\"" + b + "\",\"" +
         b + "\",\"0.2\"]}";
}

// Two small differences 0.6 units apart (their 1.0 tap areas overlap) and a
// normal one well away from both.
std::string CloseLayout() {
  return "{\"group1_count\":\"3\",\"group1\":[\"quan1\",\"quan2\",\"quan3\"],\"parts1\":{" +
         Entry(1, -4.5f, 2.3f, 1, 0.4f) + "," + Entry(2, -3.9f, 2.9f, 1, 0.4f) + "," +
         Entry(3, -3.0f, 3.8f, -1.5f, 1.0f) + "}}";
}

struct TapCase {
  const char* name;
  int findFirst;      // a group found by a tap on its centre first; 0 for none
  const char* mark;   // the mark the tap is aimed from
  float dx, dy;       // offset from that mark's centre, in the level's design units
  int expectedGroup;  // the group the tap finds; 0 for a wrong tap
};

class TapArea : public ::testing::TestWithParam<TapCase> {
 protected:
  void SetUp() override {
    game::RegisterGameTypes();
    GlobalVariable::gameLevel = GlobalVariable::GameLevel::Lv1;
    GlobalVariable::current_levelId = 2;
    GlobalVariable::current_levelName = "levelT_1";
    auto real = engine::Bundle::OpenFile(leveltest::NetLevelAssets::Tree() + "levelb_9.1");
    ASSERT_TRUE(real.ok());
    auto text = [&](const char* name) { return *(*real)->LoadText(name, engine::AssetKind::Template); };
    auto packed =
        engine::BundlePacker::Pack({{"Net_Pics.template.json", Bytes(text("Net_Pics"))},
                                    {"errorIcon.template.json", Bytes(text("errorIcon"))},
                                    {"left.webp", *(*real)->LoadBytes("left", engine::AssetKind::Texture)},
                                    {"right.webp", *(*real)->LoadBytes("right", engine::AssetKind::Texture)},
                                    {"CreateNetDataConfigs/levelT_1.json", Bytes(CloseLayout())}});
    ASSERT_TRUE(packed.ok());
    {
      std::ofstream out(assets.Streaming() + "/levelt_1.1", std::ios::binary);
      out.write(reinterpret_cast<const char*>(packed->bytes.data()),
                static_cast<std::streamsize>(packed->bytes.size()));
    }
    engine::Simulation::Config c;
    c.useBackend = false;
    c.width = 2340;
    c.height = 1080;
    sim = std::make_unique<engine::Simulation>(c);
    leveltest::MakeConfig(
        leveltest::ListFor("http://127.0.0.1:9/", "Lv1", "levelT_1",
                           {{"url", "x"}, {"Ver", "1"}, {"CRC", std::to_string(packed->crc)}}));
    ASSERT_TRUE(sim->Start("level_Net1"));
    ASSERT_TRUE(sim->RunUntil([&] { return sim->Find("NetLoading") == nullptr; }, 2))
        << "the level did not load";
    sim->Step(2);
  }

  bool Found(int group) const {
    SceneObject* o = sim->Find("quan" + std::to_string(group) + "L");
    auto* m = o ? o->Get<game::BicButtonForNet>() : nullptr;
    return m && m->isClick;
  }

  // A point at (dx, dy) design units from the mark's centre, as the scaled pair shows it.
  engine::Vec3 Near(const std::string& mark, float dx, float dy) const {
    SceneObject* o = sim->Find(mark);
    EXPECT_NE(o, nullptr) << mark;
    if (!o) return {};
    const engine::Vec3 p = o->transform().position(), s = o->transform().worldScale();
    return {p.x + dx * s.x, p.y + dy * s.y, 0};
  }

  leveltest::NetLevelAssets assets;
  std::unique_ptr<engine::Simulation> sim;
};

TEST_P(TapArea, TapGoesToTheNearestDifference) {
  const TapCase& c = GetParam();
  auto* control = SceneObject::FindInScene<game::LevelNet1_GameControl>();
  ASSERT_NE(control, nullptr);
  ASSERT_EQ(control->needCount, 3);
  // Every mark's tap area reaches a finger's size; the ring follows the box.
  for (const char* name : {"quan1L", "quan2R"}) {
    auto* box = sim->Find(name)->Get<engine::BoxCollider>();
    EXPECT_FLOAT_EQ(box->size.x, 1.0f) << name;
    EXPECT_FLOAT_EQ(box->size.y, 1.0f) << name;
    EXPECT_FLOAT_EQ(sim->Find(name)->Get<engine::AtlasSprite>()->size.x, 1.0f) << name;
  }
  EXPECT_FLOAT_EQ(sim->Find("quan3L")->Get<engine::AtlasSprite>()->size.x, 1.25f);

  if (c.findFirst) {
    ASSERT_TRUE(sim->TapObject("quan" + std::to_string(c.findFirst) + "L"));
    sim->Step(2);
    ASSERT_TRUE(Found(c.findFirst));
  }
  const int before = control->count;
  const size_t wrongBefore = sim->AudibleSounds().size();
  sim->TapWorld(Near(c.mark, c.dx, c.dy));
  sim->Step(2);
  for (int g = 1; g <= 3; ++g) EXPECT_EQ(Found(g), g == c.expectedGroup || g == c.findFirst) << "group " << g;
  EXPECT_EQ(control->count, before + (c.expectedGroup ? 1 : 0));
  if (!c.expectedGroup) {
    const auto sounds = sim->AudibleSounds();
    ASSERT_GT(sounds.size(), wrongBefore);
    EXPECT_EQ(sounds.back(), "Sounds/wrong");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TapArea,
    ::testing::Values(
        // 0.4 x 0.4 box: a tap 0.42 above its centre is outside the box but inside the finger's area.
        TapCase{"EnlargedAreaOfSmallDifference", 0, "quan1L", 0, 0.42f, 1},
        TapCase{"EnlargedAreaOnTheOtherPicture", 0, "quan2R", 0, -0.45f, 2},
        TapCase{"BetweenTwoNearerTheFirst", 0, "quan1L", 0.25f, 0, 1},
        TapCase{"BetweenTwoNearerTheSecond", 0, "quan1L", 0.35f, 0, 2},
        TapCase{"BetweenTwoOnTheRightPicture", 0, "quan2R", -0.25f, 0, 2},
        // The found mark is drawn above the other: the nearer one still takes the tap.
        TapCase{"NearerWinsOverAFoundOneDrawnAbove", 2, "quan1L", 0.25f, 0, 1},
        TapCase{"BeyondTheEnlargedArea", 0, "quan1L", -0.6f, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
