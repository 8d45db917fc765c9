/*
 * Starts an authoring scene whose component exports a layout, once for each file name in a table,
 * and then checks which files appeared. An accepted name must give exactly one file, directly
 * inside the export folder; a refused one must leave no file and a line in the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/simulation.h"
#include "game/authoring/editor_read_data_save_file.h"
#include "game/register_game.h"
#include "tests/support/test_assets.h"

namespace {

namespace fs = std::filesystem;

// The label becomes part of the test's name, so gtest allows only letters and digits in it here.
struct FileNameCase {
  const char* label;
  const char* field;  // the scene's "dataFileName", or none for the field's default
  bool written;
};

class ExportFileName : public ::testing::TestWithParam<FileNameCase> {};

// The export writes its layout only under a plain name inside its own folder.
TEST_P(ExportFileName, OnlyPlainNamesAreWritten) {
  const FileNameCase& c = GetParam();
  game::RegisterGameTypes();
  testing_support::TempAssets assets;
  // A null field leaves the member out, which tests the default, while an empty text is written as
  // an empty name and must be refused.
  const std::string field = c.field ? std::string(R"(, "dataFileName": ")") + c.field + "\"" : "";
  assets.Scene("Level_Editor", R"({"objects": [
      {"name": "quan1", "children": [{"name": "quan1L"}, {"name": "quan1R"}]},
      {"name": "E", "components": [{"type": "EditorReadDataSaveFile")" +
                                   field + "}]}]}");
  engine::Simulation sim(testing_support::Headless());
  ASSERT_TRUE(sim.Start("Level_Editor"));
  sim.Step(2);
  // The component's own default name is "a.json".
  const std::string name = c.field ? c.field : "a.json";
  const fs::path folder = fs::path(sim.dataDir()) / "GameApp/CreateNetDataConfigs";
  std::error_code ec;
  size_t files = 0;
  // Walks the whole data folder, so a file written outside the export folder but below this one is
  // counted too. The prefs database is left out. The error code keeps a missing folder from
  // throwing; the count then stays 0.
  for (const auto& e : fs::recursive_directory_iterator(sim.dataDir(), ec))
    files += e.is_regular_file() && e.path().filename().string().rfind("prefs.sqlite", 0) != 0;
  if (c.written) {
    EXPECT_TRUE(fs::is_regular_file(game::EditorReadDataSaveFile::LayoutPath(name)));
    // The file's parent must be the export folder itself, not some folder below it.
    EXPECT_EQ(fs::path(game::EditorReadDataSaveFile::LayoutPath(name)).parent_path(), folder);
    EXPECT_EQ(files, 1u);
    EXPECT_FALSE(sim.log().ContainsSubstring("refused data file name"));
  } else {
    EXPECT_EQ(files, 0u);
    // (The scene text escapes the back separator, so only the line's start is compared.)
    EXPECT_TRUE(
        sim.log().ContainsSubstring(name.empty() ? "the Data File Name is empty" : "refused data file name"));
  }
}

// A name may have one ".json" ending or none, in small letters, with something before it. The four
// backslashes become two in the scene text and one once the JSON is read.
INSTANTIATE_TEST_SUITE_P(
    Names, ExportFileName,
    ::testing::Values(
        FileNameCase{"TheFieldsDefault", nullptr, true}, FileNameCase{"LevelName", "levelB_1", true},
        FileNameCase{"DashAndDigits", "Lv-2_x9", true}, FileNameCase{"OneJsonEnding", "levelB_1.json", true},
        FileNameCase{"Empty", "", false}, FileNameCase{"Climbing", "../x", false},
        FileNameCase{"ClimbingWithEnding", "../x.json", false}, FileNameCase{"Dots", "..", false},
        FileNameCase{"Separator", "a/b", false}, FileNameCase{"BackSeparator", "a\\\\b", false},
        FileNameCase{"Absolute", "/tmp/x", false}, FileNameCase{"TwoEndings", "a.json.json", false},
        FileNameCase{"EndingAlone", ".json", false}, FileNameCase{"OtherEnding", "a.txt", false},
        FileNameCase{"EndingInCapitals", "a.JSON", false}, FileNameCase{"DoubleDot", "a..json", false},
        FileNameCase{"Space", "a b.json", false}, FileNameCase{"NotAscii", "\xC3\xA4.json", false}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
