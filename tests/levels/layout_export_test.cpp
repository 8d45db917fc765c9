/*
 * Checks the text that authoring scenes export as a level layout. ExportScene turns a few fields
 * into scene JSON, and the fixture's Export runs that scene in a headless simulation and hands
 * back what was written under the simulation's data folder, or nothing. The tests compare that
 * text, its member order and the log for good, incomplete and refused input. One simulation serves
 * a whole fixture test, so its data folder and log carry over from one Export to the next. Two
 * further tests start authoring scenes by name and compare their export with the layout in a level
 * bundle.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "engine/app/simulation.h"
#include "engine/bundle/bundle.h"
#include "game/authoring/editor_read_data_save_file.h"
#include "game/content/create_scene_data_control.h"
#include "game/content/json_text.h"
#include "game/register_game.h"
#include "tests/levels/layout_fixture.h"
#include "tests/support/test_assets.h"

namespace {

// Opened in binary so that line ends reach the byte-for-byte comparisons unchanged. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The local argument is pasted in as JSON text, so it must be a complete array such as "[5.5,
// 0.25, 0]". Without a collider the components array is still there, but empty.
std::string Mark(const std::string& name, const std::string& local, bool collider) {
  return R"({"name": ")" + name + R"(", "position": )" + local + R"(, "components": [)" +
         (collider ? R"({"type": "BoxCollider", "size": [1.2, 1.2, 0.2]})" : "") + "]}";
}

// The defaults describe the scene whose export must equal kSample. needFindCount is set apart from
// the differences present, so a test can make the two disagree.
struct ExportScene {
  std::string levelName = "levelT_1";
  int needFindCount = 2;
  std::string mode = "Write";
  std::string quan1Children =
      Mark("quan1L", "[-1.5, 0.25, 0]", true) + "," + Mark("quan1R", "[5.5, 0.25, 0]", true);
  bool withQuan2 = true;

  // Pastes the fields into raw JSON without escaping, so a quote or backslash in levelName or mode
  // would break the scene text. quan2 carries its own leading comma, so leaving it out still gives
  // a valid object list.
  std::string Json() const {
    std::string quan2 = R"(,{"name": "quan2", "position": [0.5, -2, 0], "children": [
        {"name": "quan2L", "position": [-4.25, 0, 0], "components": [{"type": "BoxCollider", "size": [0.8, 0.8, 0.2]}]},
        {"name": "quan2R", "position": [2.75, 0, 0], "components": [{"type": "BoxCollider", "size": [0.8, 0.8, 0.2]}]}]})";
    return R"({"objects": [
      {"name": "quan1", "position": [-2.5, 1.25, 0], "children": [)" +
           quan1Children + "]}" + (withQuan2 ? quan2 : "") + R"(,
      {"name": "EditorReadData", "active": false, "components": [{"type": "EditorReadDataSaveFile"}]},
      {"name": "SceneData", "components": [{"type": "CreateSceneDataControl"}]},
      {"name": "Switch", "components": [{"type": "EditorReadOrWrite", "editorReadData": "@EditorReadData",
        "createSceneDataControl": "@SceneData", "levelName": ")" +
           levelName + R"(", "needFindCount": )" + std::to_string(needFindCount) +
           R"(, "needReadOrWrite": ")" + mode + R"("}]}]})";
  }
};

class LayoutExportTest : public ::testing::Test {
 protected:
  // The scene JSON names its components by type, so the types are registered before a scene is
  // started.
  void SetUp() override { game::RegisterGameTypes(); }

  // Runs the authoring scene until the export had its chance; the file text, or none.
  std::optional<std::string> Export(const ExportScene& scene) {
    assets.Scene("Level_Editor", scene.Json());
    EXPECT_TRUE(sim.Start("Level_Editor"));
    sim.RunFor(1.0);
    const auto folder = std::filesystem::path(sim.dataDir()) / "GameApp/CreateNetDataConfigs";
    // No folder means that nothing was written. An existing but empty folder gives the same
    // result, because text is then still unset.
    if (!std::filesystem::exists(folder)) return std::nullopt;
    std::optional<std::string> text;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      // The name is checked for each file found, so a second file beside the expected one fails
      // the test.
      EXPECT_EQ(e.path().filename(), scene.levelName + ".json");
      text = ReadAll(e.path());
    }
    return text;
  }

  // Declared before sim, so the assets exist when the simulation is built and are still there
  // while it is destroyed.
  testing_support::TempAssets assets;
  engine::Simulation sim{testing_support::Headless()};
};

TEST_F(LayoutExportTest, TwoDifferencesGiveTheSampleByteForByte) {
  auto text = Export({});
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, leveltest::kSample);
  EXPECT_TRUE(sim.log().Contains(leveltest::kSample));
  // In write mode the builder object can no longer be found once the export has run; read mode
  // expects the opposite.
  EXPECT_FALSE(sim.Find("SceneData"));
}

TEST_F(LayoutExportTest, MissingDifferenceIsSkippedAndTheCountStays) {
  ExportScene scene;
  scene.needFindCount = 3;
  auto text = Export(scene);
  ASSERT_TRUE(text.has_value());
  std::string expected = leveltest::kSample;
  // Three characters, quotes included, give way to three. The scene still holds two differences,
  // so the rest of the sample must not change.
  expected.replace(expected.find("\"2\""), 3, "\"3\"");
  EXPECT_EQ(*text, expected);
  // A skipped difference must not leave behind the comma that would have led to it.
  EXPECT_EQ(text->find(",\n]"), std::string::npos);
  EXPECT_EQ(text->find(",\n}"), std::string::npos);
}

struct ShapeCase {
  const char* what;
  std::string quan1Children;
  bool withQuan2;
  // Expected keys of quan1 in the order written: Pos, then each child, followed by its Box_ entry
  // when the child has a collider.
  std::vector<std::string> quan1Members;
};

TEST_F(LayoutExportTest, ChildrenShapeTheMembersAndTheTextStaysJson) {
  // The second and fourth cases drop quan2, which makes quan1 the last part, so a comma left after
  // it would show up as a parse failure.
  const std::vector<ShapeCase> cases = {
      {"child without collider",
       Mark("quan1L", "[-1.5, 0.25, 0]", false) + "," + Mark("quan1R", "[5.5, 0.25, 0]", true),
       true,
       {"Pos", "quan1L", "quan1R", "Box_quan1R"}},
      {"last child without collider",
       Mark("quan1L", "[-1.5, 0.25, 0]", true) + "," + Mark("quan1R", "[5.5, 0.25, 0]", false),
       false,
       {"Pos", "quan1L", "Box_quan1L", "quan1R"}},
      {"third child",
       Mark("quan1L", "[-1.5, 0.25, 0]", true) + "," + Mark("quan1R", "[5.5, 0.25, 0]", true) + "," +
           Mark("star", "[0, 0, 0]", false),
       true,
       {"Pos", "quan1L", "Box_quan1L", "quan1R", "Box_quan1R", "star"}},
      {"no children", "", false, {"Pos"}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The simulation and its data folder outlive the round, so the earlier export is deleted;
    // otherwise a round that wrote nothing would read the previous text.
    std::filesystem::remove_all(std::filesystem::path(sim.dataDir()) / "GameApp");
    ExportScene scene;
    scene.quan1Children = c.quan1Children;
    scene.withQuan2 = c.withQuan2;
    auto text = Export(scene);
    ASSERT_TRUE(text.has_value());
    // With exceptions turned off, bad text gives a discarded value, and the next check can print
    // that text.
    auto json = game::OrderedJson::parse(*text, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << *text;
    std::vector<std::string> members;
    // OrderedJson keeps keys in text order, so comparing the vectors checks the order as well as
    // the names.
    for (auto it = json["parts1"]["quan1"].begin(); it != json["parts1"]["quan1"].end(); ++it)
      members.push_back(it.key());
    EXPECT_EQ(members, c.quan1Members);
  }
}

TEST_F(LayoutExportTest, ReadModeWritesNothingAndActivatesTheBuilder) {
  ExportScene scene;
  scene.mode = "Read";
  EXPECT_FALSE(Export(scene).has_value());
  EXPECT_FALSE(sim.Find("EditorReadData"));
  // The scene JSON gives SceneData no level name, so the name checked below must have come from
  // the switch.
  ASSERT_TRUE(sim.Find("SceneData"));
  EXPECT_EQ(sim.Find("SceneData")->Get<game::CreateSceneDataControl>()->levelName, "levelT_1");
}

TEST_F(LayoutExportTest, UnsafeOrEmptyLevelNamesWriteNothing) {
  for (const char* name : {"../escape", "a/b", "..", "level.1", "x y", ""}) {
    SCOPED_TRACE(name);
    ExportScene scene;
    scene.levelName = name;
    EXPECT_FALSE(Export(scene).has_value());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(sim.dataDir()) / "escape.json"));
  }
  // Asked after six starts, so this counts on the log keeping the line from the first round.
  EXPECT_TRUE(sim.log().ContainsSubstring("refused level name \"../escape\""));
}

TEST_F(LayoutExportTest, UnsafeDataFileNameIsRefused) {
  // No switch is needed: the save component sits on an active object and refuses its own
  // dataFileName within two frames, without a GameApp folder being made.
  assets.Scene("Level_Editor", R"({"objects": [{"name": "E", "components": [
      {"type": "EditorReadDataSaveFile", "dataFileName": "../../x"}]}]})");
  ASSERT_TRUE(sim.Start("Level_Editor"));
  sim.Step(2);
  EXPECT_TRUE(sim.log().ContainsSubstring("refused data file name \"../../x\""));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(sim.dataDir()) / "GameApp"));
}

}  // namespace

namespace {

// The shipped authoring scenes export exactly the layout their level's bundle carries.
TEST(AuthoringScenes, WriteModeScenesExportTheirLevelsLayout) {
  game::RegisterGameTypes();
  const std::tuple<const char*, const char*, const char*> scenes[] = {
      {"Level_Editor", "levelB_1", "levelb_1.1"},
      {"Level_Editor_1", "levelB_2", "levelb_2.1"},
      {"Level_Editor_2", "levelC_1", "levelc_1.1"}};
  for (const auto& [scene, level, file] : scenes) {
    SCOPED_TRACE(scene);
    // Each scene gets its own simulation, so the log and objects of one cannot affect the next.
    engine::Simulation sim(testing_support::Headless());
    ASSERT_TRUE(sim.Start(scene));
    sim.RunFor(1.0);
    const std::string written = ReadAll(std::filesystem::path(sim.dataDir()) /
                                        "GameApp/CreateNetDataConfigs" / (std::string(level) + ".json"));
    auto bundle =
        engine::Bundle::OpenFile(std::string(TS_TEST_ASSET_DIR) + "/../content-tree/levels/" + file);
    ASSERT_TRUE(bundle.ok());
    // A missing export reads as an empty string and a missing bundle text as "none", so the two
    // cannot match when both are absent.
    EXPECT_EQ(written, (*bundle)->LoadText(level).value_or("none"));
  }
}

TEST(AuthoringScenes, ReadModeSceneLeavesTheBuilderActiveAndWritesNothing) {
  game::RegisterGameTypes();
  engine::Simulation sim(testing_support::Headless());
  ASSERT_TRUE(sim.Start("Level_Editor_3"));
  sim.RunFor(1.0);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(sim.dataDir()) / "GameApp"));
  ASSERT_NE(sim.Find("SceneData"), nullptr);
  EXPECT_EQ(sim.Find("SceneData")->Get<game::CreateSceneDataControl>()->levelName, "levelD_1");
}

}  // namespace
