// The same seed makes the same bytes; another seed makes another picture.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/art/atlas.h"
#include "tools/levelgen/level.h"

namespace {

std::string Bytes(const art::Surface& s) {
  // Cairo may still hold drawing back, so the surface is flushed before its pixels are read
  // directly.
  cairo_surface_flush(s.Raw());
  const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(s.Raw()));
  // A row takes stride bytes, which can be more than its pixels need, so the size comes from the
  // stride and not the width.
  return std::string(data, static_cast<size_t>(cairo_image_surface_get_stride(s.Raw()) * s.Height()));
}

// A folder of this test process alone, so parallel runs never share files.
std::filesystem::path ScratchDir(const std::string& name) {
  return std::filesystem::path(testing::TempDir()) / (name + "_" + std::to_string(getpid()));
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class LevelSeedTest : public testing::TestWithParam<const char*> {};

TEST_P(LevelSeedTest, SameSeedSameBytesOtherSeedOtherPicture) {
  const auto rules = levelgen::RulesForGroup(GetParam());
  ASSERT_TRUE(rules);
  const uint64_t seed = levelgen::LevelSeed(77, GetParam(), 3);
  const auto a = levelgen::GenerateLevel(*rules, 3, seed);
  const auto b = levelgen::GenerateLevel(*rules, 3, seed);
  // Same group and same level number, so the seed is the one input that changes.
  const auto c = levelgen::GenerateLevel(*rules, 3, seed + 500);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->seed, b->seed);
  EXPECT_EQ(Bytes(a->left), Bytes(b->left));
  EXPECT_EQ(Bytes(a->right), Bytes(b->right));
  // Stops here on a mismatch, because the loop below indexes both lists with one counter.
  ASSERT_EQ(a->differences.size(), b->differences.size());
  for (size_t i = 0; i < a->differences.size(); ++i) EXPECT_EQ(a->differences[i].box, b->differences[i].box);
  EXPECT_NE(Bytes(a->left), Bytes(c->left));
  EXPECT_EQ(static_cast<int>(a->differences.size()), rules->differences);
}

INSTANTIATE_TEST_SUITE_P(Groups, LevelSeedTest, testing::Values("Lv1", "Lv2", "Lv3"));

TEST(LevelFilesTest, WritingTwiceGivesIdenticalFiles) {
  const auto rules = levelgen::RulesForGroup("Lv2");
  // The level is generated once and written twice, so this test is about the writers alone, not
  // the drawing.
  const auto level = levelgen::GenerateLevel(*rules, 5, 4242);
  ASSERT_TRUE(level);
  const auto root = ScratchDir("levels_twice");
  // WriteLevel's result is true when something went wrong, so false means the files were written.
  ASSERT_FALSE(levelgen::WriteLevel((root / "a").string(), *level));
  ASSERT_FALSE(levelgen::WriteLevel((root / "b").string(), *level));
  for (const char* file : {"left.png", "right.png", "left.webp", "right.webp", "differences.json"}) {
    const std::string a = ReadFile(root / "a" / "Lv2" / "05" / file);
    // ReadFile gives an empty string for a missing file, and two missing files would compare equal
    // without this check.
    EXPECT_FALSE(a.empty()) << file;
    EXPECT_EQ(a, ReadFile(root / "b" / "Lv2" / "05" / file)) << file;
  }
  std::filesystem::remove_all(root);
}

TEST(AtlasDeterminismTest, PlayAtlasIsTheSameEveryTime) {
  const auto root = ScratchDir("atlas_twice");
  for (const char* sub : {"a", "b"}) {
    // The atlas is built afresh in each pass, so both the drawing and the encoding have to repeat.
    for (const art::AtlasContent& atlas : art::BuildPlayAtlas()) {
      ASSERT_FALSE(art::WriteAtlas((root / sub).string(), atlas));
    }
  }
  EXPECT_EQ(ReadFile(root / "a" / "play.webp"), ReadFile(root / "b" / "play.webp"));
  EXPECT_EQ(ReadFile(root / "a" / "play.json"), ReadFile(root / "b" / "play.json"));
  std::filesystem::remove_all(root);
}

}  // namespace
