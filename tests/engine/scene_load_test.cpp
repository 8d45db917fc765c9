/*
 * Checks how scene and template JSON becomes live objects, and what happens when it can't. Tests
 * write files through the assets fixture, start a headless Simulation on a good scene, then
 * inspect objects found by name, or the log. Good input is checked field by field on a Probe,
 * including references, which must point into the loaded scene or into the clone that holds them.
 * Bad input must leave the running scene as it was and give an error that names the item.
 */
#include <gtest/gtest.h>

#include "engine/app/simulation.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_object.h"
#include "tests/engine/probe.h"
#include "tests/support/test_assets.h"

using engine::SceneObject;
using engine::Simulation;
using enginetest::Probe;

namespace {

using testing_support::Headless;

class SceneLoadTest : public ::testing::Test {
 protected:
  // Scenes name this type by string, so it has to be registered before a load; otherwise "Probe"
  // would fail as an unknown component type.
  void SetUp() override { Probe::Register(); }
  testing_support::TempAssets assets;
};

TEST_F(SceneLoadTest, FieldsOfEveryKindAndReferencesByPathAreApplied) {
  assets.Template("T/star", R"({"name":"Star","components":[{"type":"Probe","tag":"star"}]})");
  // Main refers to objects declared after it, so its references can only be resolved once those
  // exist. A path starts at the top of the scene, and "#Probe" picks a component on the object it
  // reaches.
  assets.Scene("S", R"({"objects":[
    {"name":"Main","position":[1,2,3],"rotation":[0,0,45],"scale":[2,2,1],
     "components":[{"type":"Probe","tag":"main","number":7,"speed":1.5,"flag":true,"vec":[1,2,3],
                    "color":[0.5,0.25,1],"mode":"Busy","other":"@Pics/Left","peer":"@Pics/Left#Probe",
                    "tmpl":"T/star","sound":"Sounds/star","list":["@Pics","@Pics/Left",null,""]}]},
    {"name":"Pics","children":[{"name":"Left","components":[{"type":"Probe","tag":"left"}]}]}]})");
  Simulation sim(Headless());
  ASSERT_TRUE(sim.Start("S"));
  SceneObject* main = sim.Find("Main");
  ASSERT_NE(main, nullptr);
  auto* p = main->Get<Probe>();
  EXPECT_EQ(p->number, 7);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->vec, (engine::Vec3{1, 2, 3}));
  // The file gives three numbers; alpha is filled in as 1.
  EXPECT_EQ(p->color, (engine::Color{0.5f, 0.25f, 1, 1}));
  EXPECT_EQ(p->mode, enginetest::Mode::Busy);
  SceneObject* left = sim.Find("Left");
  EXPECT_EQ(p->other.get(), left);
  EXPECT_EQ(p->peer.get(), left->Get<Probe>());
  ASSERT_TRUE(p->tmpl);
  EXPECT_EQ(p->tmpl->root->name(), "Star");
  EXPECT_EQ(p->sound->path, "Sounds/star");
  // null and "" each become an empty reference that keeps its slot, so four entries in the file
  // stay four here and none shift.
  ASSERT_EQ(p->list.size(), 4u);
  EXPECT_FALSE(p->list[3]);
  EXPECT_EQ(p->list[0].get(), sim.Find("Pics"));
  EXPECT_EQ(p->list[1].get(), left);
  EXPECT_FALSE(p->list[2]);
  EXPECT_EQ(main->transform().localRotation().z, 45);
}

TEST_F(SceneLoadTest, ACloneHasItsReferencesRemappedIntoTheCopy) {
  // Paths in a template start at its root, not at the object holding the field: "@Right" is the
  // root's child, and "@." written on Right means the root. "peer" names no component, yet
  // resolves to the Probe on Right to suit the field's type.
  assets.Template("T/pair",
                  R"({"name":"Pair","components":[{"type":"Probe","other":"@Right","peer":"@Right"}],
    "children":[{"name":"Right","components":[{"type":"Probe","other":"@."}]}]})");
  assets.Scene("S", R"({"objects":[{"name":"Holder","components":[{"type":"Probe","tmpl":"T/pair"}]}]})");
  Simulation sim(Headless());
  ASSERT_TRUE(sim.Start("S"));
  auto tmpl = sim.Find("Holder")->Get<Probe>()->tmpl;
  SceneObject* a = engine::Clone(tmpl, {0, 0, 0}, {});
  SceneObject* b = engine::Clone(tmpl, {5, 0, 0}, {});
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "Pair copy");
  auto* pa = a->Get<Probe>();
  EXPECT_EQ(pa->other.get(), a->GetChild(0));
  EXPECT_EQ(pa->peer.get(), a->GetChild(0)->Get<Probe>());
  EXPECT_EQ(a->GetChild(0)->Get<Probe>()->other.get(), a);
  EXPECT_EQ(b->Get<Probe>()->other.get(), b->GetChild(0));
  // Right has no position of its own, so its world x is the 5 given to the root.
  EXPECT_EQ(b->GetChild(0)->transform().position().x, 5);
}

// One bad file. The label becomes the test's name suffix, so it must be unique and free of spaces
// and punctuation; expectInLog is a substring of the error line.
struct BadScene {
  const char* label;
  const char* json;
  const char* expectInLog;
};

// gtest finds this by argument type and prints the label; without it a failure would dump the
// struct's bytes.
void PrintTo(const BadScene& b, std::ostream* os) { *os << b.label; }

class BadSceneTest : public SceneLoadTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, FailsWithOneLineNamingTheFileAndItemAndKeepsTheCurrentScene) {
  assets.Scene("Good", R"({"objects":[{"name":"Stay"}]})");
  assets.Template("T/ok", R"({"name":"Ok"})");
  assets.Scene("Bad", GetParam().json);
  Simulation sim(Headless());
  ASSERT_TRUE(sim.Start("Good"));
  const size_t before = sim.log().Lines().size();
  EXPECT_FALSE(sim.world().LoadSceneNow("Bad"));
  const auto lines = sim.log().Lines();
  ASSERT_EQ(lines.size(), before + 1);
  EXPECT_EQ(lines.back().level, engine::LogLevel::Error);
  EXPECT_NE(lines.back().text.find("Bad.json"), std::string::npos) << lines.back().text;
  EXPECT_NE(lines.back().text.find(GetParam().expectInLog), std::string::npos) << lines.back().text;
  EXPECT_EQ(sim.currentScene(), "Good");
  // Stay still exists, so a bad file has to be rejected before the old objects are removed.
  EXPECT_NE(sim.Find("Stay"), nullptr);
}

// The object at fault is named by its path, such as "B/C". The three tap cases differ in where the
// method is looked up: on A, which has a Probe but no Pong; on B, which has no components although
// its child C has Ping; and on C itself when no target is given, although A has Ping.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSceneTest,
    ::testing::Values(
        BadScene{"NotJson", R"({"objects":[ {"name": )", "not valid JSON"},
        BadScene{"NoObjects", R"({"things":[]})", "\"objects\""},
        BadScene{"UnknownType", R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
                 "object \"A\" component \"Nope\": unknown component type"},
        BadScene{"UnknownField", R"({"objects":[{"name":"A","components":[{"type":"Probe","bogus":1}]}]})",
                 "unknown field \"bogus\""},
        BadScene{"WrongType",
                 R"({"objects":[{"name":"A","components":[{"type":"Probe","number":"seven"}]}]})",
                 "field \"number\": expected an integer"},
        BadScene{"WrongEnum", R"({"objects":[{"name":"A","components":[{"type":"Probe","mode":"Sleepy"}]}]})",
                 "unknown value \"Sleepy\""},
        BadScene{"BadVector", R"({"objects":[{"name":"A","position":[1,2]}]})", "\"position\""},
        BadScene{"DanglingReference",
                 R"({"objects":[{"name":"A","components":[{"type":"Probe","other":"@Nowhere/Else"}]}]})",
                 "no object at @Nowhere/Else"},
        BadScene{"MissingTemplate",
                 R"({"objects":[{"name":"A","components":[{"type":"Probe","tmpl":"T/none"}]}]})", "T/none"},
        BadScene{"EscapingTemplatePath",
                 R"({"objects":[{"name":"A","components":[{"type":"Probe","tmpl":"../../etc/passwd"}]}]})",
                 "not a valid resource path"},
        BadScene{"UnknownObjectKey", R"({"objects":[{"name":"A","colour":[1,1,1]}]})",
                 "unknown key \"colour\""},
        BadScene{
            "TapMethodNoOneHas",
            R"({"objects":[{"name":"A","components":[{"type":"Probe"},{"type":"TapItem","onClick":"Pong"}]}]})",
            "object \"A\" component \"TapItem\": field \"onClick\": no component of \"A\" has a method "
            "\"Pong\""},
        BadScene{"TapMethodNotOnTheTarget",
                 R"({"objects":[{"name":"A","components":[{"type":"Probe"}]},
                    {"name":"B","children":[{"name":"C","components":[{"type":"Probe"},{"type":"TapItem","target":"@B","onDown":"Ping"}]}]}]})",
                 "object \"B/C\" component \"TapItem\": field \"onDown\": no component of \"B\" has a method "
                 "\"Ping\""},
        BadScene{"TapMethodOnAnotherObject",
                 R"({"objects":[{"name":"A","components":[{"type":"Probe"}]},
                    {"name":"B","children":[{"name":"C","components":[{"type":"TapItem","onDown":"Ping"}]}]}]})",
                 "object \"B/C\" component \"TapItem\": field \"onDown\": no component of \"C\" has a method "
                 "\"Ping\""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SceneLoadTest, TapMethodsThatTheTargetHasOrTheDefaultNamesLoad) {
  // An empty method name means nothing to look up. C holds only a TapItem, yet "OnClick" and
  // "OnDown" load without another component to match them.
  assets.Scene("Taps", R"({"objects":[
    {"name":"A","components":[{"type":"Probe"}]},
    {"name":"B","components":[{"type":"TapItem","target":"@A","onClick":"Ping","onDown":""}]},
    {"name":"C","components":[{"type":"TapItem","onClick":"OnClick","onDown":"OnDown"}]}]})");
  Simulation sim(Headless());
  EXPECT_TRUE(sim.Start("Taps"));
}

TEST_F(SceneLoadTest, MissingSceneKeepsTheCurrentOne) {
  assets.Scene("Good", R"({"objects":[{"name":"Stay"}]})");
  Simulation sim(Headless());
  ASSERT_TRUE(sim.Start("Good"));
  // A request is carried out during the next Step, so its failure is looked for in the log after
  // that; LoadSceneNow below reports by its return value.
  sim.world().RequestSceneLoad("NoSuchScene");
  sim.Step();
  EXPECT_EQ(sim.currentScene(), "Good");
  EXPECT_TRUE(sim.log().ContainsSubstring("NoSuchScene"));
  EXPECT_FALSE(sim.world().LoadSceneNow("../Good"));
}

TEST_F(SceneLoadTest, ABadTemplateFailsWithItsFileNamed) {
  // Parsed straight from text, so "T/broken" only serves as the name in the error. A bool is not
  // converted to a number for the float field.
  auto t = engine::SceneLoader::ParseTemplate(R"({"name":"X","components":[{"type":"Probe","speed":true}]})",
                                              "T/broken", nullptr);
  EXPECT_FALSE(t.ok());
  const std::string& error = t.error();
  EXPECT_NE(error.find("template T/broken"), std::string::npos) << error;
  EXPECT_NE(error.find("field \"speed\""), std::string::npos) << error;
}

}  // namespace
