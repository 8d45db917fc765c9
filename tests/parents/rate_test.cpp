// The rate button: hidden below for the first visits, sliding in later, its
// gated review link with the grown-up voice, and the market link.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/app/harness.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_log.h"
#include "engine/os/platform.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/atlas_sprite.h"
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

// WCAG relative luminance of an sRGB colour, and the contrast of two.
double Luminance(Uint8 r, Uint8 g, Uint8 b) {
  const auto lin = [](Uint8 c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The label as drawn on the phone layout's button, in both scripts: its
// writing against the button's face reads at 4.5 : 1 at least.
TEST_F(RateTest, TheLabelReadsOnItsFace) {
  for (const char* script : {"SimplifiedChinese", "TraditionalChinese"}) {
    SCOPED_TRACE(script);
    engine::Simulation::Config c;
    c.width = 2340;
    c.height = 1080;
    c.dataDir = data.Path();
    engine::Simulation sim(c);
    engine::PrefsStore::Get().SetInt("RateMeCount", 20);
    engine::PrefsStore::Get().SetString("OSLanguage", script);
    ASSERT_TRUE(sim.Start("ParentsZone-Phone"));
    sim.RunFor(2);  // slid in
    engine::SceneObject* rate = sim.Find("pzRate");
    ASSERT_NE(rate, nullptr);
    const std::string shot = std::string(TS_ARTIFACT_DIR) + "/rate_label_" + script + ".png";
    ASSERT_TRUE(sim.Screenshot(shot).ok());
    SDL_Surface* raw = IMG_Load(shot.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* px = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(px, nullptr);

    // The writing's part of the button, clear of the star and the outline
    // (the sprite is 380 x 120, its words centred at 216, 57).
    auto* sprite = rate->Get<engine::AtlasSprite>();
    const engine::Rect r = sprite->LocalRect();
    const engine::Vec3 p = rate->transform().position(), s = rate->transform().worldScale();
    const auto at = [&](float fx, float fy) {
      return engine::Harness::WorldToScreen(
          {p.x + (r.x + fx * r.width) * s.x, p.y + (r.y + (1 - fy) * r.height) * s.y, 0});
    };
    const engine::Vec3 a = at(100.0f / 380, 34.0f / 120), b = at(340.0f / 380, 80.0f / 120);
    std::map<Uint32, int> counts;
    std::vector<double> lum;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
        ASSERT_TRUE(x >= 0 && y >= 0 && x < px->w && y < px->h) << "the button is off the screen";
        const Uint32 v =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(px->pixels) + y * px->pitch)[x];
        ++counts[v & 0xFFFFFF];
        lum.push_back(Luminance((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
      }
    SDL_FreeSurface(px);
    ASSERT_GT(lum.size(), 1000u);
    // The face is the commonest colour; the writing is what stands off it most,
    // taken where its strokes are solid (the top twentieth of the area).
    const Uint32 face = std::max_element(counts.begin(), counts.end(), [](const auto& l, const auto& m) {
                          return l.second < m.second;
                        })->first;
    const double faceLum = Luminance((face >> 16) & 0xFF, (face >> 8) & 0xFF, face & 0xFF);
    std::vector<double> contrast;
    for (double l : lum) contrast.push_back(Contrast(l, faceLum));
    std::sort(contrast.begin(), contrast.end());
    const double ink = contrast[contrast.size() * 95 / 100];
    EXPECT_GE(ink, 4.5) << "the label reads at " << ink << " : 1 on its face";
    EXPECT_GT(faceLum, 0.4) << "the face is the button's yellow";
  }
}

}  // namespace
}  // namespace parents_test
