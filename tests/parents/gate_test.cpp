// The grown-ups' gate on the home screen: the question, what passes, what
// does not, and where a right answer leads on each shape of screen.
#include <gtest/gtest.h>

#include <set>

#include "engine/prefs/prefs_store.h"
#include "game/core/game_manager.h"
#include "game/parents/parent_gate.h"
#include "game/services/game_utility.h"
#include "tests/parents/parents_fixture.h"

namespace parents_test {
namespace {

using GV = game::GlobalVariable;

// Compares whole sets at the end, so a factor that never turns up fails the test just as a ninth
// one would. The 4000 draws make a missing value practically impossible as long as the eight come
// up about equally often.
TEST_F(ParentsTest, TheSecondFactorIsOneToEightAndTheAnswerItsHundredfold) {
  game::ParentGate::Seed(7);
  std::set<int> factors;
  for (int i = 0; i < 4000; ++i) {
    // Starts at -1 so that a call that left the answer unset would be caught: -1 % 100 is -1 in
    // C++, not 0.
    int answer = -1;
    const std::string q = game::GameUtility::GetParentQuestion(answer);
    ASSERT_EQ(answer % 100, 0) << q;
    const int n = answer / 100;
    ASSERT_EQ(q, "100 X " + std::to_string(n) + " =");
    factors.insert(n);
  }
  EXPECT_EQ(factors, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(ParentsTest, TheMessageAsksAGrownUpThenPutsTheQuestion) {
  auto sim = Sim();
  ASSERT_TRUE(sim->Start("Home"));
  ASSERT_TRUE(sim->TapObject("btnParents"));
  ASSERT_EQ(engine::Dialogs::PendingCount(), 1);
  const std::string message = *engine::DialogOverlay::Get().topMessage();
  const std::string lead =
      game::GameUtility::LocalizedString("ForParents") + game::GameUtility::LocalizedString("ForParentsQT");
  // An empty text would shorten the lead, and an empty lead would match any message in the prefix
  // check below.
  EXPECT_FALSE(game::GameUtility::LocalizedString("ForParents").empty());
  // Searching from position 0 backwards can only match at the very start, so this is a prefix
  // test.
  EXPECT_EQ(message.rfind(lead, 0), 0u) << message;
  ASSERT_TRUE(ShownFactor().has_value()) << message;
  EXPECT_EQ(message.substr(lead.size()), "100 X " + std::to_string(*ShownFactor()) + " =");
  EXPECT_EQ(engine::DialogOverlay::Get().topCaption(), "");
}

// Every product the gate can ask for is taken, through real taps and typing.
TEST_F(ParentsTest, TheAcceptedAnswersAreExactlyOneHundredToEightHundred) {
  game::ParentGate::Seed(3);
  auto sim = Sim();
  ASSERT_TRUE(sim->Start("Home"));
  std::set<std::string> accepted;
  // A product drawn twice adds nothing to the set, so the number of rounds varies. The loop ends
  // at eight different answers or after 80 rounds, and the comparison after it decides.
  for (int i = 0; i < 80 && accepted.size() < 8; ++i) {
    // The previous round ended by loading Home. A tap made while the scene is still changing would
    // ask nothing, so the round waits for the switcher to be idle.
    ASSERT_TRUE(Settled(*sim, "Home"));
    ASSERT_TRUE(sim->TapObject("btnParents"));
    // The answer is worked out from the dialog on top, so it has to be read before the dialog is
    // answered and closed.
    const std::string answer = RightAnswer();
    ASSERT_TRUE(sim->AnswerNextDialog("确定", answer));
    ASSERT_TRUE(Settled(*sim, "ParentsZone")) << answer;
    accepted.insert(answer);
    game::GameUtility::GoToSceneName_NotAddSuffix("Home", false);
  }
  EXPECT_EQ(accepted, (std::set<std::string>{"100", "200", "300", "400", "500", "600", "700", "800"}));
}

// One way of answering the gate. The typed text is a function of the right answer because the
// factor is known only once the question is up: for "300", LeadingZero types "0300".
struct Typed {
  const char* name;
  const char* button;  // "" dismisses with the back key
  std::string (*text)(const std::string& right);
  bool passes;
};

class GateAnswer : public ParentsTest, public ::testing::WithParamInterface<Typed> {};

TEST_P(GateAnswer, OnlyTheExactProductPassesWhicheverButton) {
  auto sim = Sim();
  ASSERT_TRUE(sim->Start("Home"));
  sim->RunFor(0.2);
  ASSERT_TRUE(sim->TapObject("btnParents"));
  const std::string right = RightAnswer();
  const Typed& t = GetParam();
  // An empty button name takes the back-key path, where the row's text function is not called at
  // all.
  if (*t.button) {
    ASSERT_TRUE(sim->AnswerNextDialog(t.button, t.text(right)));
  } else {
    ASSERT_TRUE(sim->AnswerNextDialog(""));
  }
  // Long enough for a right answer to load its scene, and for a wrong one to show that no load
  // follows.
  sim->RunFor(0.5);
  EXPECT_EQ(engine::Dialogs::PendingCount(), 0);
  if (t.passes) {
    EXPECT_EQ(sim->currentScene(), "ParentsZone");
    EXPECT_TRUE(game::GameManager::Instance().GetParentsZoneNewMsgHasRead());
    return;
  }
  // A refused answer must leave no trace: the same scene, the click flag down again and no message
  // flag written to the store.
  EXPECT_EQ(sim->currentScene(), "Home");
  EXPECT_FALSE(GV::mapOfButtonHasClick);
  EXPECT_FALSE(engine::PrefsStore::Get().HasKey("ParentsZoneNewMsgFlag1"));
  // No second try and no message: the next tap asks anew.
  ASSERT_TRUE(sim->TapObject("btnParents"));
  // The count was 0 after the first answer, so this one dialog is a new question and not a
  // leftover.
  EXPECT_EQ(engine::Dialogs::PendingCount(), 1);
  EXPECT_TRUE(ShownFactor().has_value());
  // Read again from the new dialog, since its factor may differ from the first.
  ASSERT_TRUE(sim->AnswerNextDialog("确定", RightAnswer()));
  EXPECT_TRUE(Settled(*sim, "ParentsZone"));
}

std::string Same(const std::string& r) { return r; }
std::string LeadingBlank(const std::string& r) { return " " + r; }
std::string LeadingZero(const std::string& r) { return "0" + r; }
std::string TrailingBlank(const std::string& r) { return r + " "; }
// Gives a product that another question could have: "300" becomes "400". "800" steps down to
// "700", because "900" is never a right answer.
std::string OtherProduct(const std::string& r) {
  return r == "800" ? "700" : std::to_string(std::stoi(r) + 100);
}
std::string Nothing(const std::string&) { return ""; }
// "300.0" equals the product as a number but not as text, so a gate that compared numbers would
// let it through.
std::string Spelled(const std::string& r) { return r + ".0"; }

// RightCancel passes because the typed text decides, not the button. The row names become test
// names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Answers, GateAnswer,
                         ::testing::Values(Typed{"RightSubmit", "确定", Same, true},
                                           Typed{"RightCancel", "取消", Same, true},
                                           Typed{"LeadingBlank", "确定", LeadingBlank, false},
                                           Typed{"LeadingZero", "确定", LeadingZero, false},
                                           Typed{"TrailingBlank", "确定", TrailingBlank, false},
                                           Typed{"OtherProduct", "确定", OtherProduct, false},
                                           Typed{"AsDecimal", "确定", Spelled, false},
                                           Typed{"Empty", "确定", Nothing, false},
                                           Typed{"BackKey", "", Nothing, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Shape {
  int width, height;
  const char* scene;
};

class GateShape : public ParentsTest, public ::testing::WithParamInterface<Shape> {};

// Two steps leave no room for a fade, so the scene must already be current and the switcher idle.
// The message flag is read with a default of 0, so a missing key fails too.
TEST_P(GateShape, ARightAnswerLoadsTheLayoutOfTheScreenAtOnce) {
  auto sim = Sim(GetParam().width, GetParam().height);
  ASSERT_TRUE(sim->Start("Home"));
  ASSERT_TRUE(sim->TapObject("btnParents"));
  ASSERT_TRUE(sim->AnswerNextDialog("确定", RightAnswer()));
  // A direct load: no fade stands between the answer and the scene.
  sim->Step(2);
  EXPECT_EQ(sim->currentScene(), GetParam().scene);
  EXPECT_FALSE(engine::SceneSwitcher::Get().busy());
  EXPECT_EQ(engine::PrefsStore::Get().GetInt("ParentsZoneNewMsgFlag1", 0), 1);
}

// The shape decides, not the size: both 4:3 screens (ratio 1.33) get the plain scene, while
// 800x480 (1.67), smaller than either, gets the phone one. The narrowest phone row is 1280x800 at
// 1.6, so the switch lies between 1.33 and 1.6.
INSTANTIATE_TEST_SUITE_P(Screens, GateShape,
                         ::testing::Values(Shape{1024, 768, "ParentsZone"}, Shape{2048, 1536, "ParentsZone"},
                                           Shape{1920, 1080, "ParentsZone-Phone"},
                                           Shape{2340, 1080, "ParentsZone-Phone"},
                                           Shape{1280, 800, "ParentsZone-Phone"},
                                           Shape{800, 480, "ParentsZone-Phone"}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(ParentsTest, AParentsTapDuringASceneChangeAsksNothing) {
  auto sim = Sim();
  ASSERT_TRUE(sim->Start("Home"));
  ASSERT_TRUE(sim->TapObject("btnPlay"));
  // Nothing runs between the two taps, so this one comes while the change to the level selection
  // is under way. That change must still finish.
  ASSERT_TRUE(sim->TapObject("btnParents"));
  EXPECT_EQ(engine::Dialogs::PendingCount(), 0);
  EXPECT_TRUE(Settled(*sim, "Level_Select"));
}

TEST_F(ParentsTest, TheParentsAreaLeadsBackHome) {
  auto sim = Sim();
  ASSERT_TRUE(sim->Start("Home"));
  ASSERT_TRUE(sim->TapObject("btnParents"));
  ASSERT_TRUE(sim->AnswerNextDialog("确定", RightAnswer()));
  ASSERT_TRUE(Settled(*sim, "ParentsZone"));
  ASSERT_TRUE(sim->TapObject("btnBack"));
  ASSERT_TRUE(sim->TapObject("btnBack"));
  EXPECT_TRUE(Settled(*sim, "Home"));
  // One click for opening the gate and one for the first back tap; the repeated back tap adds
  // none.
  EXPECT_EQ(ButtonClicks(), 2u) << "the second tap found the guard set";
}

struct Link {
  const char* setting;
  const char* value;
  const char* link;
};

class ParentsLinks : public ParentsTest, public ::testing::WithParamInterface<Link> {};

TEST_P(ParentsLinks, TheLinkFallsBackToTheServersBase) {
  auto sim = Sim(1024, 768, {{GetParam().setting, GetParam().value}});
  EXPECT_EQ(GV::GetParentsZoneWebLink(), GetParam().link);
}

// An empty link falls back to the server's base, a set link is used unchanged with its query, and
// a base without a final slash gains one: /pz becomes /pz/. Tests are named by index because
// addresses hold characters a test name may not.
INSTANTIATE_TEST_SUITE_P(
    Settings, ParentsLinks,
    ::testing::Values(Link{"parents.webLink", "", "http://127.0.0.1:8089/parents/"},
                      Link{"parents.webLink", "https://example.org/pz?a=1", "https://example.org/pz?a=1"},
                      Link{"server.parentsZone", "http://127.0.0.1:9/pz", "http://127.0.0.1:9/pz/"}),
    [](const auto& info) { return std::to_string(info.index); });

// The setting is compared as exact text: "01" and " 1" would read as the number 1, yet both leave
// the flag off.
TEST_F(ParentsTest, WeChatOpensOnlyForTheTextOne) {
  for (const auto& [value, on] : std::vector<std::pair<std::string, bool>>{
           {"", false}, {"1", true}, {"true", false}, {"01", false}, {" 1", false}}) {
    auto sim = Sim(1024, 768, {{"parents.openWeChat", value}});
    EXPECT_EQ(GV::GetOpenWeChatFlag(), on) << "\"" << value << "\"";
  }
}

}  // namespace
}  // namespace parents_test
