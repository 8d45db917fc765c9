// Re-verifies every level as it was written to disk, the files the game ships.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tools/levelgen/level.h"

namespace {

class BuiltLevelsTest : public testing::TestWithParam<const char*> {};

TEST_P(BuiltLevelsTest, EveryLevelPassesTheVerifier) {
  const std::string group = GetParam();
  const auto rules = levelgen::RulesForGroup(group);
  ASSERT_TRUE(rules);
  const std::string levels = std::string(TS_TEST_GENERATED_DIR) + "/levels";
  for (int i = 1; i <= TS_TEST_LEVELS_PER_GROUP; ++i) {
    const std::string dir = levelgen::LevelDir(levels, group, i);
    std::string why;
    const auto level = levelgen::ReadLevel(dir, &why);
    ASSERT_TRUE(level) << why;
    EXPECT_EQ(level->group, group);
    EXPECT_EQ(level->index, i);
    EXPECT_EQ(level->widthPx, 832);
    EXPECT_EQ(level->heightPx, 672);
    EXPECT_EQ(static_cast<int>(level->boxes.size()), rules->differences) << dir;
    const levelgen::VerifyResult verdict =
        levelgen::VerifyPair(level->left, level->right, level->boxes, rules->verify);
    EXPECT_TRUE(verdict.ok) << dir << ": " << verdict.error;

    // boxWorld is the same box in world units around the picture's centre, y up.
    std::ifstream in(dir + "/differences.json");
    const auto doc = nlohmann::json::parse(in);
    for (const auto& d : doc["differences"]) {
      const auto& px = d["boxPx"];
      const auto& w = d["boxWorld"];
      const double cx = (px[0].get<double>() + px[2].get<double>() / 2 - 416) / 128;
      const double cy = (336 - (px[1].get<double>() + px[3].get<double>() / 2)) / 128;
      EXPECT_NEAR(w[0].get<double>(), cx, 1e-3);
      EXPECT_NEAR(w[1].get<double>(), cy, 1e-3);
      EXPECT_NEAR(w[2].get<double>(), px[2].get<double>() / 128, 1e-3);
      EXPECT_NEAR(w[3].get<double>(), px[3].get<double>() / 128, 1e-3);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, BuiltLevelsTest, testing::Values("Lv1", "Lv2", "Lv3"));

TEST(ContactSheetTest, IsWritten) {
  const auto sheet = art::Surface::LoadPng(std::string(TS_TEST_GENERATED_DIR) + "/levels/contact_sheet.png");
  ASSERT_TRUE(sheet);
  EXPECT_GT(sheet->Width(), 1000);
}

}  // namespace
