// Re-verifies every level as it was written to disk, the files the game ships.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "tools/levelgen/level.h"

namespace {

std::vector<uint32_t> Pixels(const art::Surface& s) {
  cairo_surface_flush(s.Raw());
  std::vector<uint32_t> out;
  const unsigned char* data = cairo_image_surface_get_data(s.Raw());
  for (int y = 0; y < s.Height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s.Raw()));
    out.insert(out.end(), row, row + s.Width());
  }
  return out;
}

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

    // The bundles carry the WebP files: exactly the verified pixels, within the pair's budget.
    size_t pairBytes = 0;
    for (const auto& [name, verified] : {std::pair{"left", &level->left}, {"right", &level->right}}) {
      const std::string path = dir + "/" + name + ".webp";
      pairBytes += std::filesystem::file_size(path);
      const auto carried = art::Surface::LoadWebp(path);
      ASSERT_TRUE(carried) << path;
      EXPECT_EQ(Pixels(*carried), Pixels(*verified)) << path;
    }
    EXPECT_LE(pairBytes, levelgen::kMaxPairBytes) << dir;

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

// Each view on its own, so a failure says which children would miss the difference.
TEST_P(BuiltLevelsTest, EveryDifferenceIsSeenInEveryView) {
  const std::string group = GetParam();
  const std::string levels = std::string(TS_TEST_GENERATED_DIR) + "/levels";
  for (int i = 1; i <= TS_TEST_LEVELS_PER_GROUP; ++i) {
    const std::string dir = levelgen::LevelDir(levels, group, i);
    const auto level = levelgen::ReadLevel(dir);
    ASSERT_TRUE(level) << dir;
    levelgen::PairViews views(level->left, level->right);
    for (levelgen::View view : levelgen::kViews) {
      for (size_t k = 0; k < level->boxes.size(); ++k) {
        const levelgen::SeenChange seen = views.See(level->boxes[k], view);
        EXPECT_TRUE(seen.Passes()) << dir << " " << level->kinds[k] << " difference " << k + 1 << " in "
                                   << levelgen::ViewName(view) << " view: clear " << seen.clearShare
                                   << ", outline " << seen.outlineShare;
      }
    }
  }
}

// The stage of both pictures as composed, from the scene each level stored.
TEST_P(BuiltLevelsTest, EveryStagePassesTheCompositionCheck) {
  const std::string group = GetParam();
  const std::string levels = std::string(TS_TEST_GENERATED_DIR) + "/levels";
  for (int i = 1; i <= TS_TEST_LEVELS_PER_GROUP; ++i) {
    const std::string dir = levelgen::LevelDir(levels, group, i);
    const auto level = levelgen::ReadLevel(dir);
    ASSERT_TRUE(level) << dir;
    for (const levelgen::Scene* scene : {&level->leftScene, &level->rightScene}) {
      const levelgen::CompositionResult stage = levelgen::CheckComposition(*scene);
      EXPECT_TRUE(stage.ok) << dir << (scene == &level->leftScene ? " left: " : " right: ") << stage.error;
    }
    // The stored scene is the one the picture was drawn from.
    const art::Surface drawn = levelgen::RenderScene(level->leftScene);
    EXPECT_EQ(levelgen::DiffBounds(drawn, level->left).w, 0) << dir;
  }
}

// Lv1 changes whole things only, Lv2 some parts, Lv3 mostly parts; every
// group meets every theme, and no kind of thing stands in over a third of a group.
TEST_P(BuiltLevelsTest, GroupsUseDetailsByAgeAndVaryTheirThings) {
  const std::string group = GetParam();
  const std::string levels = std::string(TS_TEST_GENERATED_DIR) + "/levels";
  std::map<std::string, int> levelsWithKind;
  std::set<std::string> themes;
  int details = 0, all = 0;
  for (int i = 1; i <= TS_TEST_LEVELS_PER_GROUP; ++i) {
    const auto level = levelgen::ReadLevel(levelgen::LevelDir(levels, group, i));
    ASSERT_TRUE(level);
    themes.insert(level->theme);
    for (const std::string& kind : level->kinds) {
      details += levelgen::IsDetailKindName(kind);
      ++all;
    }
    std::set<std::string> kinds;
    for (const levelgen::Scene* scene : {&level->leftScene, &level->rightScene})
      for (const levelgen::Item& item : scene->items)
        if (!item.hidden) kinds.insert(levelgen::ObjectKinds()[item.kind].name);
    for (const std::string& kind : kinds) ++levelsWithKind[kind];
  }
  if (group == "Lv1") {
    EXPECT_EQ(details, 0);
  } else if (group == "Lv2") {
    EXPECT_GT(details, 0);
    EXPECT_LT(2 * details, all);
  } else {
    EXPECT_GT(2 * details, all);
  }
  if (TS_TEST_LEVELS_PER_GROUP >= static_cast<int>(levelgen::Themes().size())) {
    EXPECT_EQ(themes.size(), levelgen::Themes().size());
  }
  for (const auto& [kind, n] : levelsWithKind)
    EXPECT_LE(3 * n, TS_TEST_LEVELS_PER_GROUP) << kind << " in " << n;
}

INSTANTIATE_TEST_SUITE_P(Groups, BuiltLevelsTest, testing::Values("Lv1", "Lv2", "Lv3"));

TEST(ContactSheetTest, OneSheetPerTheme) {
  for (const levelgen::Theme& theme : levelgen::Themes()) {
    const auto sheet =
        art::Surface::LoadPng(std::string(TS_TEST_GENERATED_DIR) + "/levels/themes/" + theme.name + ".png");
    EXPECT_TRUE(sheet) << theme.name;
  }
}

art::Surface Crop(const art::Surface& s, int x, int y, int w, int h) {
  art::Surface out(w, h);
  cairo_set_source_surface(out.Cr(), s.Raw(), -x, -y);
  cairo_paint(out.Cr());
  cairo_surface_flush(out.Raw());
  return out;
}

// How far the picture is from what a deuteranope sees of it: near nothing for
// a picture already simulated, as the simulation flattens colours onto a plane.
double MeanChangeUnderDeuteranopia(const art::Surface& picture) {
  const art::Surface seen = levelgen::SeeAs(picture, levelgen::View::kDeuteranopia);
  cairo_surface_flush(seen.Raw());
  long total = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    const auto* a = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(picture.Raw()) +
                                                      y * cairo_image_surface_get_stride(picture.Raw()));
    const auto* b = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(seen.Raw()) +
                                                      y * cairo_image_surface_get_stride(seen.Raw()));
    for (int x = 0; x < picture.Width(); ++x)
      for (int shift : {0, 8, 16})
        total +=
            std::abs(static_cast<int>((a[x] >> shift) & 0xff) - static_cast<int>((b[x] >> shift) & 0xff));
  }
  return static_cast<double>(total) / (3.0 * picture.Width() * picture.Height());
}

TEST(ContactSheetTest, EndsWithARowAsADeuteranopeSeesIt) {
  const auto sheet = art::Surface::LoadPng(std::string(TS_TEST_GENERATED_DIR) + "/levels/contact_sheet.png");
  ASSERT_TRUE(sheet);
  EXPECT_GT(sheet->Width(), 1000);
  // Cells are 198 px tall, 8 px apart, a 22 px label over 208 x 168 thumbnails;
  // the middle of the first thumbnail of the first and of the last row.
  constexpr int kCellH = 198, kGap = 8, kLabel = 22;
  const art::Surface first = Crop(*sheet, kGap + 54, kGap + kLabel + 34, 100, 100);
  const art::Surface last = Crop(*sheet, kGap + 54, sheet->Height() - kGap - kCellH + kLabel + 34, 100, 100);
  // The boxes' red strokes are not simulated, so "near nothing" is a few levels.
  const double normal = MeanChangeUnderDeuteranopia(first), simulated = MeanChangeUnderDeuteranopia(last);
  EXPECT_GT(normal, 8);
  EXPECT_LT(simulated * 3, normal);
}

}  // namespace
