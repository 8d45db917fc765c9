/*
 * Checks the consent dialog of the first start: when it is shown, what each answer stores, and
 * where its links lead. The stored consent and the chosen script live in the preferences, which
 * the tests write after making a simulation and before starting the scene. From there the run goes
 * to the splash and home, to a policy page and back, or to a request to quit. Two globals go with
 * it: the policy to show and the page the player came from, which decides whether a link out of a
 * policy page needs a grown-up's answer.
 */
#include <optional>

#include "engine/app/runtime.h"
#include "engine/audio/sound_log.h"
#include "engine/backend/dialogs.h"
#include "engine/os/platform.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/web_view.h"
#include "game/core/global_variable.h"
#include "game/core/global_variable_android.h"
#include "game/services/game_utility.h"
#include "tests/pages/pages_fixture.h"

namespace {

using parentstest::ParentsTest;
using parentstest::ServedTree;
using GA = game::GlobalVariable_Android;

class Consent : public ParentsTest {
 protected:
  static bool DialogShown(engine::Simulation& sim) {
    // The scene name alone is not enough, since the scene can be current without its dialog built.
    // The panel must be active and the yes button must exist.
    engine::SceneObject* w = sim.Find("panel");
    return sim.currentScene() == "PrivateTip" && w && w->activeInTree() && sim.Find("btnYes");
  }
  static engine::WebView* Page(engine::Simulation& sim) {
    engine::SceneObject* p = sim.Find("page");
    // Null when there is no page object, so PageLoaded can be asked again and again while the
    // scene is still changing.
    return p ? p->Get<engine::WebView>() : nullptr;
  }
  static bool PageLoaded(engine::Simulation& sim) {
    engine::WebView* v = Page(sim);
    // Says that loading has ended, not that it went well. The test of the links therefore looks at
    // the status too.
    return v && v->visible() && !v->loading();
  }
  static size_t Clicks() {
    size_t n = 0;
    // Counts the whole log, so tests take the number before a tap and expect one more after it.
    for (const auto& e : engine::SoundLog::Entries()) n += e.path == "EffectSounds/btnClick";
    return n;
  }
};

// What is stored under the consent key decides whether the dialog is passed;
// only the integer 1 counts.
TEST_F(Consent, OnlyAStoredOnePassesTheSceneBeforeAnyDialog) {
  struct Case {
    const char* what;
    // No value means the key is left out of the preferences altogether, which is not the same as a
    // stored 0.
    std::optional<int> value;
    // Stores the number as a string, so the case "the text 1" checks that the type counts and not
    // just the digits.
    bool asText;
    bool passes;
  } cases[] = {{"agreed", 1, false, true},      {"never asked", std::nullopt, false, false},
               {"zero", 0, false, false},       {"two", 2, false, false},
               {"minus one", -1, false, false}, {"the text 1", 1, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::ResetGameState();
    // A package left from an earlier case would still be found below, and the check that the
    // dialog was not built would fail for the wrong reason.
    engine::UIPackages::RemoveAllPackages();
    auto sim = MakeSim("");
    if (c.value) {
      if (c.asText) {
        engine::PrefsStore::Get().SetString("AgreeUserPrivate", std::to_string(*c.value));
      } else {
        engine::PrefsStore::Get().SetInt("AgreeUserPrivate", *c.value);
      }
    }
    ASSERT_TRUE(sim->Start("PrivateTip"));
    sim->Step();
    if (c.passes) {
      EXPECT_EQ(sim->currentScene(), "SplashScreen");
      EXPECT_EQ(engine::UIPackages::Find("PrivateTip"), nullptr) << "nothing of the dialog was built";
      EXPECT_EQ(sim->Find("btnYes"), nullptr);
      // Passing the dialog does not touch this value. It is still FisrtStart at the splash and
      // turns to Home on arrival at the home screen.
      EXPECT_EQ(GA::viewPolicyFromPage, GA::ViewPolicyFromPage::FisrtStart);
      ASSERT_TRUE(Arrived(*sim, "Home", 15));
      EXPECT_EQ(GA::viewPolicyFromPage, GA::ViewPolicyFromPage::Home);
    } else {
      EXPECT_TRUE(DialogShown(*sim));
      sim->RunFor(1);
      // Looked at again after a second, so a dialog that goes on by itself would be caught.
      EXPECT_TRUE(DialogShown(*sim)) << "the dialog waits for an answer";
      EXPECT_EQ(GA::viewPolicyFromPage, GA::ViewPolicyFromPage::FisrtStart);
    }
  }
}

// Each link opens its page in either script; closing it brings the dialog back,
// still unanswered.
TEST_F(Consent, ALinkOpensItsPolicyAndClosingReturnsToTheUnansweredDialog) {
  ServedTree tree;
  if (!servetest::HaveNginx()) GTEST_SKIP() << "nginx is not installed; scripts/setup installs it";
  ASSERT_TRUE(tree.Ok());
  struct Case {
    const char* script;
    const char* link;
    GA::PolicyType type;
    const char* page;
    const char* heading;
  } cases[] = {
      {"SimplifiedChinese", "《儿童隐私保护政策》", GA::PolicyType::Children,
       "children_fd_policy1_android_hw.html", "儿童隐私保护政策"},
      {"SimplifiedChinese", "《用户协议与隐私政策》", GA::PolicyType::User, "fd_policy1_android_hw.html",
       "用户协议与隐私政策"},
      {"TraditionalChinese", "《兒童私隱保護政策》", GA::PolicyType::Children,
       "children_fd_policy1_android_hw.html", "兒童私隱保護政策"},
      {"TraditionalChinese", "《用戶協議與隱私政策》", GA::PolicyType::User, "fd_policy1_android_hw.html",
       "用戶協議與隱私政策"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " " + c.link);
    game::ResetGameState();
    // Asked for the other policy last time: the link decides.
    GA::policyType = c.type == GA::PolicyType::User ? GA::PolicyType::Children : GA::PolicyType::User;
    auto sim = MakeSim(tree.Base());
    // The script is chosen through the stored setting here, not through the global variable, and
    // it has to be there before the scene starts.
    engine::PrefsStore::Get().SetString("OSLanguage", c.script);
    ASSERT_TRUE(sim->Start("PrivateTip"));
    sim->Step();
    const size_t before = Clicks();
    ASSERT_TRUE(sim->TapLink(c.link));
    EXPECT_EQ(Clicks(), before + 1);
    EXPECT_EQ(GA::policyType, c.type);
    ASSERT_TRUE(Arrived(*sim, "PrivatePage"));
    ASSERT_TRUE(sim->RunUntil([&] { return PageLoaded(*sim); }, 5));
    // Both scripts open the same file for a policy. The heading in the page title is what differs
    // between them, and it is checked below.
    EXPECT_EQ(Page(*sim)->address(), tree.Base() + "policy/" + c.page);
    EXPECT_EQ(Page(*sim)->status(), 200);
    EXPECT_NE(Page(*sim)->pageTitle().find(c.heading), std::string::npos) << Page(*sim)->pageTitle();
    ASSERT_TRUE(sim->TapObject("btnClose"));
    ASSERT_TRUE(Arrived(*sim, "PrivateTip"));
    sim->Step();
    EXPECT_TRUE(DialogShown(*sim));
    // The key must be absent and not merely different from 1: reading a policy is no answer.
    EXPECT_FALSE(engine::PrefsStore::Get().HasKey("AgreeUserPrivate"));
  }
}

TEST_F(Consent, RefusingQuitsWithoutStoringAndTheNextStartAsksAgain) {
  // Outlives both simulations, so the second start reads the preferences the first one left.
  nettest::TempDir data;
  {
    auto sim = MakeSim("", data.Path());
    ASSERT_TRUE(sim->Start("PrivateTip"));
    sim->Step();
    ASSERT_TRUE(sim->TapObject("btnNo"));
    ASSERT_TRUE(sim->RunUntil([&] { return sim->runtime().quitRequested(); }, 1));
    // A refusal is not remembered as a 0 or in any other form, and that is why the next start asks
    // again.
    EXPECT_FALSE(engine::PrefsStore::Get().HasKey("AgreeUserPrivate"));
    EXPECT_EQ(sim->currentScene(), "PrivateTip");
  }
  // Stands in for a new start of the program: the globals are reset and only the data folder
  // carries over.
  game::ResetGameState();
  auto again = MakeSim("", data.Path());
  ASSERT_TRUE(again->Start("PrivateTip"));
  again->Step();
  EXPECT_TRUE(DialogShown(*again));
  EXPECT_FALSE(again->runtime().quitRequested());
}

// The press animation: the button shrinks, and its action comes as the scale-back starts.
TEST_F(Consent, AgreeingStoresConsentOnThePressAndLeadsThroughTheSplashHome) {
  nettest::TempDir data;
  {
    auto sim = MakeSim("", data.Path());
    ASSERT_TRUE(sim->Start("PrivateTip"));
    sim->Step();
    // Found before the tap, so its scale can be read while the press is running.
    engine::SceneObject* yes = sim->Find("btnYes");
    ASSERT_TRUE(sim->TapObject("btnYes"));
    // Two steps in, the button is already smaller but nothing is stored yet: the consent belongs
    // to the end of the press.
    sim->Step(2);
    EXPECT_LT(yes->transform().localScale().x, 1.0f);
    EXPECT_FALSE(engine::PrefsStore::Get().HasKey("AgreeUserPrivate")) << "not before the press has ended";
    ASSERT_TRUE(
        sim->RunUntil([] { return engine::PrefsStore::Get().GetInt("AgreeUserPrivate", 0) == 1; }, 0.3));
    // Here the value is Home before the splash is reached. A start that passes on stored consent
    // gets it only at the home screen.
    EXPECT_EQ(GA::viewPolicyFromPage, GA::ViewPolicyFromPage::Home);
    sim->Step();
    EXPECT_EQ(sim->currentScene(), "SplashScreen");
    ASSERT_TRUE(Arrived(*sim, "Home", 15));
  }
  game::ResetGameState();
  auto again = MakeSim("", data.Path());
  ASSERT_TRUE(again->Start("PrivateTip"));
  again->Step();
  // A single step is enough: the stored 1 takes the scene on before a dialog is built.
  EXPECT_EQ(again->currentScene(), "SplashScreen");
}

// A link whose target is not "OnClick" sounds and chooses the policy, but opens nothing.
TEST_F(Consent, ALinkWithAnotherTargetOpensNothing) {
  auto sim = MakeSim("");
  ASSERT_TRUE(sim->Start("PrivateTip"));
  sim->Step();
  auto* t4 = sim->Find("T4")->Get<engine::UIRichText>();
  // Replaces the shipped link with one whose target is a different word, while the text object and
  // what listens to it stay as they were.
  t4->SetHtml("<a href=\"Elsewhere\">别处</a>");
  sim->Step();
  const size_t before = Clicks();
  ASSERT_TRUE(sim->TapLink("别处"));
  // Gives a scene change time to happen, so that staying on the dialog means something.
  sim->RunFor(0.5);
  EXPECT_EQ(Clicks(), before + 1);
  EXPECT_EQ(GA::policyType, GA::PolicyType::Children);
  EXPECT_EQ(sim->currentScene(), "PrivateTip");
}

// A link inside a policy page leaves the app past the grown-ups' question when
// the page came from the first start's dialog, which a child may be holding;
// from the parents' area, whose question was answered, it opens at once.
TEST_F(Consent, ALinkInAPageFromTheDialogAsksAGrownUpFirst) {
  if (!servetest::HaveNginx()) GTEST_SKIP() << "nginx is not installed; scripts/setup installs it";
  ServedTree tree;
  ASSERT_TRUE(tree.Ok());
  const std::string outside = "https://example.org/kids";
  // Takes the place of the served policy page. The link leads outside the site, so following it
  // means leaving the app.
  tree.Write("policy/children_fd_policy1_android_hw.html",
             "<html><head><title>儿童隐私保护政策</title></head><body><p>更多说明见<a href=\"" + outside +
                 "\">我们的网站</a>。</p></body></html>");
  // Shared by both ways into the page. The loading must be over before a link in the page can be
  // tapped.
  const auto openPage = [&](engine::Simulation& sim) {
    ASSERT_TRUE(Arrived(sim, "PrivatePage"));
    ASSERT_TRUE(sim.RunUntil([&] { return PageLoaded(sim); }, 5));
  };
  {
    SCOPED_TRACE("from the consent dialog");
    game::ResetGameState();
    auto sim = MakeSim(tree.Base());
    ASSERT_TRUE(sim->Start("PrivateTip"));
    sim->Step();
    ASSERT_TRUE(sim->TapLink("《儿童隐私保护政策》"));
    openPage(*sim);
    const std::string submit = game::GameUtility::LocalizedString("Submit");
    ASSERT_TRUE(sim->TapLink("我们的网站"));
    sim->Step(2);
    ASSERT_EQ(engine::Dialogs::PendingCount(), 1) << "no grown-ups' question";
    ASSERT_TRUE(sim->AnswerNextDialog(submit, "1"));
    sim->Step(2);
    EXPECT_TRUE(engine::Platform::OpenedURLs().empty()) << "a wrong answer opened the link";
    // The wrong answer closed the question, so the link is tapped again to get a new one.
    ASSERT_TRUE(sim->TapLink("我们的网站"));
    sim->Step(2);
    ASSERT_TRUE(sim->AnswerNextDialog(submit, GateAnswer()));
    sim->Step(2);
    // Comparing the whole list shows that the link was opened once and that the refused attempt
    // added nothing.
    EXPECT_EQ(engine::Platform::OpenedURLs(), std::vector<std::string>{outside});
  }
  {
    SCOPED_TRACE("from the parents' area");
    game::ResetGameState();
    auto sim = MakeSim(tree.Base());
    // Consent is already stored, as it would be for anyone who has reached the parents' area.
    engine::PrefsStore::Get().SetInt("AgreeUserPrivate", 1);
    GA::viewPolicyFromPage = GA::ViewPolicyFromPage::Home;  // as the home screen leaves it
    ASSERT_TRUE(sim->Start("ParentsZone-Phone"));
    sim->Step(2);
    ASSERT_TRUE(sim->TapObject("pzKidsPrivacy"));
    openPage(*sim);
    ASSERT_TRUE(sim->TapLink("我们的网站"));
    sim->Step(2);
    // No question may be waiting, and the address must be open within the same two steps after the
    // tap.
    EXPECT_EQ(engine::Dialogs::PendingCount(), 0);
    EXPECT_EQ(engine::Platform::OpenedURLs(), std::vector<std::string>{outside});
  }
}

TEST_F(Consent, TheDialogInBothScripts) {
  for (const char* script : {"SimplifiedChinese", "TraditionalChinese"}) {
    SCOPED_TRACE(script);
    game::ResetGameState();
    auto sim = MakeSim("", {}, 1280, 800);
    engine::PrefsStore::Get().SetString("OSLanguage", script);
    ASSERT_TRUE(sim->Start("PrivateTip"));
    sim->RunFor(0.2);
    // Chooses between the expected texts below; the simulation itself takes the script from the
    // stored setting.
    const bool sc = std::string(script) == "SimplifiedChinese";
    EXPECT_NE(sim->Find("T3")->Get<engine::UIRichText>()->html().find(sc ? "请阅读" : "請閱讀"),
              std::string::npos);
    EXPECT_TRUE(sim->Screenshot(Artifact(std::string("consent") + (sc ? "-sc" : "-tc") + ".png")).ok());
    // The page it opens says it is loading in the same writing.
    ASSERT_TRUE(sim->TapLink(sc ? "《儿童隐私保护政策》" : "《兒童私隱保護政策》"));
    // Stops as soon as the scene has changed, to read the loading text while it is still there.
    ASSERT_TRUE(sim->RunUntil([&] { return sim->currentScene() == "PrivatePage"; }, 1));
    engine::SceneObject* loading = sim->Find("loading");
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->Get<engine::UIRichText>()->html(), sc ? "正在打开……" : "正在打開……");
  }
}

}  // namespace
