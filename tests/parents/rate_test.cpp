// The rate button: hidden below for the first visits, sliding in later, its
// gated review link with the grown-up voice, and the market link.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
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

// Adds a small scene with two RateUsButton objects to the parents fixture. A tap on Rate calls
// ForParentsClick, the way that puts up a gate, and a tap on Market calls Click, the way that does
// not. Holder stands at (1,1) and Rate at (2,1) inside it, so Rate's place in the world is (3,2).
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
  // The position relative to Holder, in which the slide's start and end are checked. The result of
  // Find is used unchecked, so Rate has to be in the running scene.
  static engine::Vec3 Local(engine::Simulation& sim) { return sim.Find("Rate")->transform().localPosition(); }
  // Counts by adding the result of the comparison, 1 for the help voice and 0 for other sounds.
  // The log keeps what was played before, so a test compares running totals: 1 after the first
  // voice, 2 after the next.
  static int Voices() {
    int n = 0;
    for (const auto& e : engine::SoundLog::Entries()) n += e.path == "Sounds/NeedToHelp";
    return n;
  }
};

// With 0, 5 and 10 stored, Rate's own visit is number 1, 6 and 11, so 10 is the last stored value
// that keeps it hidden.
TEST_F(RateTest, TheFirstElevenVisitsKeepTheButtonSixUnitsDown) {
  for (int stored : {0, 5, 10}) {
    SCOPED_TRACE(stored);
    auto sim = Sim();
    // Stored before Start, because the buttons read and raise the count as the scene comes up.
    engine::PrefsStore::Get().SetInt("RateMeCount", stored);
    ASSERT_TRUE(sim->Start("RateScene"));
    sim->Step(1);
    // Both rate buttons of the scene count their visit.
    EXPECT_EQ(game::GameManager::Instance().GetRateMeCount(), stored + 2);
    // The first of the two counts is the one logged here: with 10 stored the line is "RateMe: 11",
    // while the saved count goes on to 12.
    EXPECT_TRUE(sim->log().Contains("RateMe: " + std::to_string(stored + 1)));
    // Longer than the wait and the slide together, so a button that was going to move would have
    // arrived by now.
    sim->RunFor(2);
    // World height: Holder's 1 plus Rate's 1 is 2, and six lower is -4. The x stays at 3, so a
    // hidden button is only shifted down, unlike a sliding one, which starts from local x 0.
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
  // SetUp already gave the assets a scene of this name. Clearing the loader's cache makes Start
  // read the replacement.
  engine::SceneLoader::ClearCache();
  // The visit raises 11 to 12, the first count at which the button slides in.
  engine::PrefsStore::Get().SetInt("RateMeCount", 11);
  ASSERT_TRUE(sim->Start("RateScene"));
  sim->Step(1);
  EXPECT_EQ(game::GameManager::Instance().GetRateMeCount(), 12);
  // The slide starts at local (0,-6), not at six below the button's place, and ends at the scene's
  // own (2,1).
  EXPECT_NEAR(Local(*sim).y, -6, 1e-4);
  EXPECT_NEAR(Local(*sim).x, 0, 1e-4);
  sim->RunFor(0.9);
  EXPECT_NEAR(Local(*sim).y, -6, 1e-4) << "still waiting";
  // About 1.25 seconds in: the one-second wait is over and the button is on its way, strictly
  // between -6 and 1.
  sim->RunFor(0.35);
  EXPECT_GT(Local(*sim).y, -6);
  EXPECT_LT(Local(*sim).y, 1);
  // The second count has not come yet while the button moves. It is there once the button has
  // arrived, so this single visit takes the stored 11 to 12 and then to 13.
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
  // Takes the first gate away, so that the pending count of 1 after the next tap can only be the
  // second gate.
  ASSERT_TRUE(sim->AnswerNextDialog(""));
  ASSERT_TRUE(sim->TapObject("Rate"));
  EXPECT_EQ(engine::Dialogs::PendingCount(), 1) << "the second gate is shown all the same";
  // The first voice is still playing at this point, so the second gate opens without starting
  // another.
  EXPECT_EQ(Voices(), 1);
  // Once the voice has ended, the next gate speaks again.
  const auto length =
      engine::AudioSystem::Get().ClipLength(engine::AudioClip::FromResource("Sounds/NeedToHelp"));
  // The length is dereferenced below, so a clip that can't be measured has to end the test here.
  ASSERT_TRUE(length.has_value());
  ASSERT_TRUE(sim->AnswerNextDialog(""));
  // Waits for the clip's own length and a little more, which keeps the test right if the recording
  // is replaced by a longer one.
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
    // The wrong answer goes first, then the right one, each in a fresh simulation.
    for (const bool right : {false, true}) {
      // The address log and the dialogs outlive a simulation. Without clearing them, an address
      // opened in one pass would be counted in the next.
      engine::Platform::ClearURLLog();
      engine::Dialogs::Clear();
      auto sim = Sim(1024, 768, {{"app.identifier", "org.example.kids"}});
      // Channel and Apple id are set before Start, since the button decides while the scene comes
      // up whether it has a store to show.
      GA::appChannel = c.channel;
      GV::AppleAppId = c.appleId;
      // Well past the eleven hidden visits, so a missing button can only be due to the channel.
      engine::PrefsStore::Get().SetInt("RateMeCount", 20);
      ASSERT_TRUE(sim->Start("RateScene"));
      sim->Step(1);
      if (!*c.url) {
        // Accepts either form of hiding: the object can't be found, or it is found but not active
        // in the tree.
        EXPECT_FALSE(sim->Find("Rate") && sim->Find("Rate")->activeInTree()) << "hidden";
        EXPECT_FALSE(sim->TapObject("Rate"));
        EXPECT_EQ(game::RateUsButton::RateAddress(), "");
        // Without a button there is no gate to answer, so the pass with the right answer is left
        // out.
        break;
      }
      // Lets the wait and the slide finish, so that the tap meets the button at rest.
      sim->RunFor(1.6);
      EXPECT_EQ(game::RateUsButton::RateAddress(), c.url);
      ASSERT_TRUE(sim->TapObject("Rate"));
      // Asked for after the tap, when the gate it belongs to is up.
      const std::string answer = RightAnswer();
      // The wrong answer is the right one with a 0 added at its end: 12 would be sent as 120.
      ASSERT_TRUE(
          sim->AnswerNextDialog(game::GameUtility::LocalizedString("Submit"), right ? answer : answer + "0"));
      sim->Step(2);
      if (right) {
        // Comparing the whole list also catches an address that is opened twice.
        EXPECT_EQ(engine::Platform::OpenedURLs(), std::vector<std::string>{c.url});
      } else {
        EXPECT_TRUE(engine::Platform::OpenedURLs().empty());
      }
    }
  }
  // Both are static and would carry the last case's App Store channel into later tests.
  GA::appChannel = GA::AppChannel::Huawei;
  GV::AppleAppId = "";
}

// No channel is set here, so the test relies on the current one leading to the market address.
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
  // Turns one channel from 0..255 into linear light. Very dark values follow a straight line, the
  // others a power curve: 128 is 0.502 and comes out near 0.216, far below half.
  const auto lin = [](Uint8 c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  // The weights add up to 1, so black gives 0 and white gives 1.
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
// The lighter value always goes on top, so the order of the arguments doesn't matter. Results run
// from 1 for equal colours to 1.05 / 0.05 = 21 for white on black.
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The labels as drawn on the phone layout's buttons, in both scripts: the
// writing against each button's face reads at 4.5 : 1 at least.
TEST_F(RateTest, EveryButtonsLabelReadsOnItsFace) {
  // The writing's part of each sprite, clear of the star, the shine and the
  // outline, as fractions of the sprite (labels are centred at 57 of 120).
  const struct {
    const char* name;
    float x0, x1;
  } buttons[] = {{"pzRate", 100.0f / 380, 340.0f / 380},
                 {"pzPrivacy", 0.2f, 0.8f},
                 {"pzKidsPrivacy", 0.2f, 0.8f},
                 {"pzContact", 0.2f, 0.8f},
                 {"pzReport", 0.2f, 0.8f},
                 {"pzDelete", 0.15f, 0.85f}};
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
    std::filesystem::create_directories(TS_ARTIFACT_DIR);
    const std::string shot = std::string(TS_ARTIFACT_DIR) + "/parents_labels_" + script + ".png";
    ASSERT_TRUE(sim.Screenshot(shot).ok());
    SDL_Surface* raw = IMG_Load(shot.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    // Gives 32-bit pixels with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, whatever
    // layout the PNG was loaded in. The reads and shifts below depend on it.
    SDL_Surface* px = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(px, nullptr);
    for (const auto& button : buttons) {
      SCOPED_TRACE(button.name);
      engine::SceneObject* o = sim.Find(button.name);
      ASSERT_NE(o, nullptr);
      auto* sprite = o->Get<engine::AtlasSprite>();
      ASSERT_NE(sprite, nullptr);
      const engine::Rect r = sprite->LocalRect();
      const engine::Vec3 p = o->transform().position(), s = o->transform().worldScale();
      // Maps a fraction of the sprite to a screen point. fy counts down from the top while the
      // sprite's rectangle counts up, hence 1 - fy. Rotation is not considered, so the buttons
      // have to stand upright.
      const auto at = [&](float fx, float fy) {
        return engine::Harness::WorldToScreen(
            {p.x + (r.x + fx * r.width) * s.x, p.y + (r.y + (1 - fy) * r.height) * s.y, 0});
      };
      // The band from 34 to 80 of 120 has its middle at 57, where the labels are centred. a is the
      // upper left corner and b the lower right, as the loops need.
      const engine::Vec3 a = at(button.x0, 34.0f / 120), b = at(button.x1, 80.0f / 120);
      std::map<Uint32, int> counts;
      for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
          ASSERT_TRUE(x >= 0 && y >= 0 && x < px->w && y < px->h) << "the button is off the screen";
          // The pitch is the length of a row in bytes and may exceed the width times four, so the
          // row is found in bytes before the cast.
          const Uint32 v =
              reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(px->pixels) + y * px->pitch)[x];
          // Drops the unused top byte, so that equal colours share one count.
          ++counts[v & 0xFFFFFF];
        }
      ASSERT_GT((b.x - a.x) * (b.y - a.y), 1000.0f);
      // The face and the writing are the two commonest colours that stand
      // apart (which of them covers more depends on the words); its shading
      // and the writing's soft edges lie between them.
      const auto lumOf = [](Uint32 v) { return Luminance((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); };
      // Finds the colour with the highest count among those keep accepts. Starting from -1 lets
      // the first accepted one in, a tie keeps the lower colour value, and 0 comes back if none is
      // accepted.
      const auto commonest = [&](auto keep) {
        Uint32 best = 0;
        int most = -1;
        for (const auto& [colour, n] : counts)
          if (n > most && keep(colour)) best = colour, most = n;
        return best;
      };
      const Uint32 first = commonest([](Uint32) { return true; });
      // Plain counting could pick a second shade of the face. Asking for a contrast above 1.8 to
      // the commonest colour passes over such near shades.
      const Uint32 second = commonest([&](Uint32 v) { return Contrast(lumOf(v), lumOf(first)) > 1.8; });
      const double ink = Contrast(lumOf(first), lumOf(second));
      EXPECT_GE(ink, 4.5) << "the label reads at " << ink << " : 1 on its face (" << std::hex << first
                          << " and " << second << ")";
    }
    SDL_FreeSurface(px);
  }
}

}  // namespace
}  // namespace parents_test
