// Documents made to exhaust the stack or memory, and numbers beyond their field:
// each is refused with one line and nothing crashes.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/runtime.h"
#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_asset_source.h"
#include "engine/bundle/bundle_packer.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_object.h"
#include "tests/engine/probe.h"
#include "tests/support/test_assets.h"

namespace {

using engine::Json;

// Builds depth copies of open, then inner, then as many copies of close. For example, depth 2 with
// square brackets around 1 gives [[1]]. It loops instead of recursing, so a depth of 100000 costs
// text length and no stack here.
std::string Nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  text += inner;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

// A template whose root holds its children depth levels deep.
std::string DeepTemplate(int depth) {
  // One template level adds two JSON levels, the object and its children array, so depth 20 gives
  // 41 levels with the leaf and stays within the bound of 64.
  return Nested(depth, R"({"name":"n","children":[)", R"({"name":"leaf"})", "]}");
}

// Packs one template into an in-memory bundle and opens it as an asset source, so that the loader
// treats the text as downloaded content. A pack or open failure gives a null source.
std::shared_ptr<engine::AssetSource> Downloaded(const std::string& name, const std::string& text) {
  auto packed =
      engine::BundlePacker::Pack({{name + ".template.json", std::vector<uint8_t>(text.begin(), text.end())}});
  if (!packed.ok()) return nullptr;
  auto opened = engine::Bundle::OpenMemory(std::move(packed->bytes), "hostile");
  return opened.ok() ? std::make_shared<engine::BundleAssetSource>(*opened) : nullptr;
}

// Shared set-up for the tests below: it registers the types the documents name and captures the
// log, since some tests count or match the refusal lines.
class HostileData : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    enginetest::Probe::Register();
  }
  // The settings object is shared by the whole process and the loader's cache is reached through a
  // static call, so a changed limit or a loaded template could otherwise reach the next test.
  void TearDown() override {
    engine::Settings::Get().Set("json.maxDepth", "64");
    engine::Settings::Get().Set("bundle.maxTemplateObjects", "2048");
    engine::SceneLoader::ClearCache();
  }
  engine::LogCapture log;
};

TEST_F(HostileData, JsonDeeperThanTheBoundIsRefusedWithOneLine) {
  struct Case {
    int depth;
    const char* open;
    const char* close;
    bool accepted;
  };
  // The pairs at 64 and 65 fix the bound exactly, for arrays and for objects; 100000 is deep
  // enough to strain a parser that recurses once per level.
  for (const Case& c : std::vector<Case>{{64, "[", "]", true},
                                         {64, "{\"a\":", "}", true},
                                         {65, "[", "]", false},
                                         {65, "{\"a\":", "}", false},
                                         {100000, "[", "]", false},
                                         {100000, "{\"a\":", "}", false}}) {
    SCOPED_TRACE(std::to_string(c.depth) + c.open);
    log.Clear();
    const Json j = engine::ReadJson<Json>(Nested(c.depth, c.open, "1", c.close), "test text");
    EXPECT_EQ(!j.is_discarded(), c.accepted);
    EXPECT_EQ(log.Count("test text: JSON nested deeper than 64 levels; refused"), c.accepted ? 0u : 1u);
  }
  // A changed setting takes hold at the next read: with 3, three brackets pass and four are
  // refused.
  engine::Settings::Get().Set("json.maxDepth", "3");
  EXPECT_FALSE(engine::ReadJson<Json>("[[[1]]]", "t").is_discarded());
  EXPECT_TRUE(engine::ReadJson<Json>("[[[[1]]]]", "t").is_discarded());
}

TEST_F(HostileData, TheBoundedReaderReadsWhatTheLibraryReads) {
  std::string big = "{";
  // With i % 250 the keys k0 to k49 come a second time for i from 250 to 299, so the big text
  // covers repeated keys among many; the small text repeats b.
  for (int i = 0; i < 300; ++i)
    big += "\"k" + std::to_string(i % 250) + "\":[" + std::to_string(i) + ",\"x\",null],";
  big += "\"z\":{\"b\":true,\"a\":1.5e3}}";
  for (const std::string& text : {big, std::string(R"({"b":1,"a":2,"b":3})"), std::string("[]"),
                                  std::string("\"s\""), std::string("{\"a\":")}) {
    SCOPED_TRACE(text.substr(0, 40));
    const Json ours = engine::ReadJson<Json>(text, "t");
    const Json theirs = Json::parse(text, nullptr, false);
    EXPECT_EQ(ours.is_discarded(), theirs.is_discarded());
    // Broken text ends here: the last parse call below has exceptions on and would throw for it.
    if (theirs.is_discarded()) continue;
    EXPECT_EQ(ours.dump(), theirs.dump());
    EXPECT_EQ(engine::ReadJson<nlohmann::json>(text, "t"), nlohmann::json::parse(text));
  }
}

TEST_F(HostileData, DeepScenesAndTemplatesFailTheirLoad) {
  const std::string scene = R"({"objects":[)" + DeepTemplate(30000) + "]}";
  auto deepScene = engine::SceneLoader::ParseScene(scene, "Deep", nullptr);
  EXPECT_FALSE(deepScene.ok());
  EXPECT_EQ(deepScene.error(), "scene Deep: JSON nested deeper than 64 levels; refused");
  auto deepTemplate = engine::SceneLoader::LoadTemplate("Deep", Downloaded("Deep", DeepTemplate(12000)));
  EXPECT_FALSE(deepTemplate.ok());
  EXPECT_EQ(deepTemplate.error(), "template Deep: JSON nested deeper than 64 levels; refused");
  // Within the bound the same shape loads.
  auto shallow = engine::SceneLoader::LoadTemplate("Deep", Downloaded("Deep", DeepTemplate(20)));
  EXPECT_TRUE(shallow.ok()) << shallow.error();
}

TEST_F(HostileData, ADownloadedTemplateMayHoldOnlySoManyObjects) {
  auto flat = [](int n) {
    std::string t = R"({"name":"root","children":[)";
    for (int i = 0; i < n; ++i) t += std::string(i ? "," : "") + R"({"name":"c"})";
    return t + "]}";
  };
  // The root counts as well: 2047 children make 2048 objects, which is just allowed, and one more
  // child makes 2049.
  auto within = engine::SceneLoader::LoadTemplate("Flat", Downloaded("Flat", flat(2047)));
  EXPECT_TRUE(within.ok()) << within.error();
  auto beyond = engine::SceneLoader::LoadTemplate("Flat", Downloaded("Flat", flat(2048)));
  EXPECT_FALSE(beyond.ok());
  EXPECT_NE(beyond.error().find("more than 2048 objects in downloaded content"), std::string::npos)
      << beyond.error();
  // Nested templates count with what they bring.
  engine::Settings::Get().Set("bundle.maxTemplateObjects", "10");
  testing_support::TempAssets assets;
  EXPECT_TRUE(engine::SceneLoader::ParseTemplate(flat(50), "BuiltIn", nullptr).ok()) << "built-in: no bound";
  auto packed = engine::BundlePacker::Pack(
      {{"Inner.template.json",
        [&] {
          auto s = flat(6);
          return std::vector<uint8_t>(s.begin(), s.end());
        }()},
       {"Outer.template.json", [] {
          std::string s = R"({"name":"o","children":[{"template":"Inner"},{"template":"Inner"}]})";
          return std::vector<uint8_t>(s.begin(), s.end());
        }()}});
  ASSERT_TRUE(packed.ok());
  auto opened = engine::Bundle::OpenMemory(std::move(packed->bytes), "nested");
  ASSERT_TRUE(opened.ok());
  auto source = std::make_shared<engine::BundleAssetSource>(*opened);
  // Inner holds 7 objects and passes a limit of 10. Outer brings 1 + 7 + 7 = 15, so the refusal
  // depends on counting what both nested templates add.
  auto inner = engine::SceneLoader::LoadTemplate("Inner", source);
  EXPECT_TRUE(inner.ok()) << inner.error();
  auto outer = engine::SceneLoader::LoadTemplate("Outer", source);
  EXPECT_FALSE(outer.ok());
  EXPECT_NE(outer.error().find("more than 10 objects"), std::string::npos) << outer.error();
}

TEST_F(HostileData, NumbersBeyondTheirFieldAreRefused) {
  struct Case {
    const char* component;
    const char* fault;
  };
  // Each number is valid JSON but too large for its field. 18446744073709551615 is 2^64 - 1, which
  // a plain cut to a signed integer would turn into a harmless-looking -1; 1e39 fits a double but
  // not a float, whose largest value is about 3.4e38. Faulty vectors and colours are reported by
  // the shape they should have.
  for (const Case& c :
       std::vector<Case>{{R"({"type":"AtlasSprite","drawOrder":1e30})", "out of range: 1e+30"},
                         {R"({"type":"AtlasSprite","drawOrder":-3000000000})", "out of range"},
                         {R"({"type":"AtlasSprite","drawOrder":18446744073709551615})", "out of range"},
                         {R"({"type":"Probe","speed":1e300})", "out of range"},
                         {R"({"type":"Probe","vec":[0,1e39,0]})", "expected [x, y, z]"},
                         {R"({"type":"Probe","color":[1,1,1,-1e40]})", "expected [r, g, b]"}}) {
    SCOPED_TRACE(c.component);
    const std::string text = std::string(R"({"name":"X","components":[)") + c.component + "]}";
    // The sprite as downloaded content brings it; the probe is no downloadable type.
    const bool sprite = std::string(c.component).find("AtlasSprite") != std::string::npos;
    const engine::Status loaded =
        sprite ? engine::SceneLoader::LoadTemplate("Big", Downloaded("Big", text)).status()
               : engine::SceneLoader::ParseTemplate(text, "Big", nullptr).status();
    EXPECT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().find(c.fault), std::string::npos) << loaded.error();
  }
  auto t = engine::SceneLoader::ParseTemplate(
      R"({"name":"X","components":[{"type":"Probe","number":-2147483648}]})", "T", nullptr);
  ASSERT_TRUE(t.ok()) << t.error();
  // The smallest int must be accepted. It is written as a subtraction because 2147483648 itself
  // does not fit an int.
  EXPECT_EQ((*t)->root->Get<enginetest::Probe>()->number, -2147483647 - 1);
}

TEST_F(HostileData, ASettingTooLargeForItsFieldFallsBackWithOneLine) {
  testing_support::TempAssets assets;
  const std::string file = assets.root() + "/hostile-settings.json";
  std::ofstream(file)
      << R"({"test.huge": 1e19, "test.negative": -1e300, "test.unsigned": 18446744073709551615,
                            "test.fine": 3e9})";
  ASSERT_TRUE(engine::Settings::Get().LoadFile(file).ok());
  for (const char* key : {"test.huge", "test.negative", "test.unsigned"}) {
    SCOPED_TRACE(key);
    // Cleared for each key, so the count of one line belongs to this read alone.
    log.Clear();
    EXPECT_EQ(engine::Settings::Get().GetInt(key, 7), 7);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.ContainsSubstring(std::string("setting ") + key + ": ")) << log.Texts().front();
  }
  // 3e9 is past 32 bits yet within the signed 64-bit range, and it is accepted although written
  // with an exponent; the three refused values lie outside that range.
  EXPECT_EQ(engine::Settings::Get().GetInt("test.fine", 7), 3000000000LL);

  std::ofstream(file) << R"({"a":)" + Nested(5000, "[", "1", "]") + "}";
  EXPECT_EQ(engine::Settings::Get().LoadFile(file).error(),
            "settings file " + file + ": JSON nested deeper than 64 levels; refused");
}

}  // namespace
