// The rate button: hidden below for the first visits, sliding in later, its
// gated review link with the grown-up voice, and the market link.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_log.h"
#include "engine/os/platform.h"
#include "engine/prefs/prefs_store.h"
#include "game/core/game_manager.h"
#include "game/core/global_variable_android.h"
#include "game/parents/rate_us_button.h"
#include "game/services/game_utility.h"
#include "tests/parents/parents_fixture.h"

namespace parents_test {
namespace {

using GV = game::GlobalVariable;

class RateTest : public ParentsTest {
 protected:
  void SetUp() override {
    ParentsTest::SetUp();
    // Placed inside a moved parent, so local and world positions differ.
    assets.Scene("RateScene", R"({"objects":[
      {"name":"AtlasCamera","position":[0,0,-10],"components":[{"type":"Camera","isMain":true}]},
      {"name":"Holder","position":[1,1,0],"children":[
        {"name":"Rate","position":[2,1,0],"components":[
          {"type":"AtlasSprite","atlas":"parents","spriteName":"pzRate-sc"},{"type":"RateUsButton"},
          {"type":"BoxCollider","size":[2.9,0.9,0]},{"type":"TapItem","onDown":"","onClick":"ForParentsClick"}]}]},
      {"name":"Market","position":[-4,3,0],"components":[{"type":"RateUsButton"},
        {"type":"BoxCollider","size":[1,1,0]},{"type":"TapItem","onDown":"","onClick":"Click"}]}]})");
  }
  static engine::Vec3 Local(engine::Simulation& sim) { return sim.Find("Rate")->transform().localPosition(); }
  static int Voices() {
    int n = 0;
    for (const auto& e : engine::SoundLog::Entries()) n += e.path == "Sounds/NeedToHelp";
    return n;
  }
};

TEST_F(RateTest, TheFirstElevenVisitsKeepTheButtonSixUnitsDown) {
  for (int stored : {0, 5, 10}) {
    SCOPED_TRACE(stored);
    auto sim = Sim();
    engine::PrefsStore::Get().SetInt("RateMeCount", stored);
    ASSERT_TRUE(sim->Start("RateScene"));
    sim->Step(1);
    // Both rate buttons of the scene count their visit.
    EXPECT_EQ(game::GameManager::Instance().GetRateMeCount(), stored + 2);
    EXPECT_TRUE(sim->log().Contains("RateMe: " + std::to_string(stored + 1)));
    sim->RunFor(2);
    EXPECT_NEAR(sim->Find("Rate")->transform().position().y, 2 - 6, 1e-4);
    EXPECT_NEAR(sim->Find("Rate")->transform().position().x, 3, 1e-4);
  }
}

TEST_F(RateTest, FromTheTwelfthVisitItSlidesInAfterASecondAndCountsOnceMore) {
  auto sim = Sim();
  // The market button stands on its own: one rate button counts here.
  assets.Scene("RateScene", R"({"objects":[
      {"name":"AtlasCamera","position":[0,0,-10],"components":[{"type":"Camera","isMain":true}]},
      {"name":"Holder","position":[1,1,0],"children":[
        {"name":"Rate","position":[2,1,0],"components":[{"type":"RateUsButton"}]}]}]})");
  engine::SceneLoader::ClearCache();
  engine::PrefsStore::Get().SetInt("RateMeCount", 11);
  ASSERT_TRUE(sim->Start("RateScene"));
  sim->Step(1);
  EXPECT_EQ(game::GameManager::Instance().GetRateMeCount(), 12);
  EXPECT_NEAR(Local(*sim).y, -6, 1e-4);
  EXPECT_NEAR(Local(*sim).x, 0, 1e-4);
  sim->RunFor(0.9);
  EXPECT_NEAR(Local(*sim).y, -6, 1e-4) << "still waiting";
  sim->RunFor(0.35);
  EXPECT_GT(Local(*sim).y, -6);
  EXPECT_LT(Local(*sim).y, 1);
  EXPECT_EQ(game::GameManager::Instance().GetRateMeCount(), 12);
  sim->RunFor(0.4);
  EXPECT_NEAR(Local(*sim).x, 2, 1e-4);
  EXPECT_NEAR(Local(*sim).y, 1, 1e-4);
  EXPECT_EQ(game::GameManager::Instance().GetRateMeCount(), 13);
}

TEST_F(RateTest, TwoQuickGatesPlayTheVoiceOnce) {
  auto sim = Sim();
  ASSERT_TRUE(sim->Start("RateScene"));
  sim->Step(1);
  ASSERT_TRUE(sim->TapObject("Rate"));
  EXPECT_EQ(engine::Dialogs::PendingCount(), 1);
  EXPECT_EQ(Voices(), 1);
  ASSERT_TRUE(sim->AnswerNextDialog(""));
  ASSERT_TRUE(sim->TapObject("Rate"));
  EXPECT_EQ(engine::Dialogs::PendingCount(), 1) << "the second gate is shown all the same";
  EXPECT_EQ(Voices(), 1);
  // Once the voice has ended, the next gate speaks again.
  const auto length =
      engine::AudioSystem::Get().ClipLength(engine::AudioClip::FromResource("Sounds/NeedToHelp"));
  ASSERT_TRUE(length.has_value());
  ASSERT_TRUE(sim->AnswerNextDialog(""));
  sim->RunFor(*length + 0.2);
  ASSERT_TRUE(sim->TapObject("Rate"));
  EXPECT_EQ(Voices(), 2);
  EXPECT_TRUE(engine::Platform::OpenedURLs().empty());
}

// The gated tap opens the store page of the channel the build is for; a
// wrong answer opens nothing; a build with no store hides the button.
TEST_F(RateTest, ARightAnswerOpensTheStorePageOfTheChannel) {
  using GA = game::GlobalVariable_Android;
  struct Case {
    GA::AppChannel channel;
    const char* appleId;
    const char* url;  // "" : the button is hidden
  } cases[] = {
      {GA::AppChannel::Huawei, "", "market://details?id=org.example.kids"},
      {GA::AppChannel::XiaoMi, "", "market://details?id=org.example.kids"},
      {GA::AppChannel::GooglePlay, "", "market://details?id=org.example.kids"},
      {GA::AppChannel::Baidu, "", "market://details?id=org.example.kids"},
      {GA::AppChannel::AppStore, "1234567",
       "https://apps.apple.com/app/itunes-u/id1234567?action=write-review"},
      {GA::AppChannel::AppStore, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    for (const bool right : {false, true}) {
      engine::Platform::ClearURLLog();
      engine::Dialogs::Clear();
      auto sim = Sim(1024, 768, {{"app.identifier", "org.example.kids"}});
      GA::appChannel = c.channel;
      GV::AppleAppId = c.appleId;
      engine::PrefsStore::Get().SetInt("RateMeCount", 20);
      ASSERT_TRUE(sim->Start("RateScene"));
      sim->Step(1);
      if (!*c.url) {
        EXPECT_FALSE(sim->Find("Rate") && sim->Find("Rate")->activeInTree()) << "hidden";
        EXPECT_FALSE(sim->TapObject("Rate"));
        EXPECT_EQ(game::RateUsButton::RateAddress(), "");
        break;
      }
      sim->RunFor(1.6);
      EXPECT_EQ(game::RateUsButton::RateAddress(), c.url);
      ASSERT_TRUE(sim->TapObject("Rate"));
      const std::string answer = RightAnswer();
      ASSERT_TRUE(
          sim->AnswerNextDialog(game::GameUtility::LocalizedString("Submit"), right ? answer : answer + "0"));
      sim->Step(2);
      if (right) {
        EXPECT_EQ(engine::Platform::OpenedURLs(), std::vector<std::string>{c.url});
      } else {
        EXPECT_TRUE(engine::Platform::OpenedURLs().empty());
      }
    }
  }
  GA::appChannel = GA::AppChannel::Huawei;
  GV::AppleAppId = "";
}

TEST_F(RateTest, TheOtherTapOpensTheMarketPageWithoutAGate) {
  auto sim = Sim(1024, 768, {{"app.identifier", "org.example.kids"}});
  ASSERT_TRUE(sim->Start("RateScene"));
  sim->Step(1);
  ASSERT_TRUE(sim->TapObject("Market"));
  EXPECT_EQ(engine::Dialogs::PendingCount(), 0);
  EXPECT_EQ(engine::Platform::OpenedURLs(), std::vector<std::string>{"market://details?id=org.example.kids"});
  EXPECT_EQ(Voices(), 0);
}

}  // namespace
}  // namespace parents_test
