#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_log.h"
#include "engine/audio/sound_manager.h"
#include "engine/prefs/prefs_store.h"
#include "game/core/global_variable.h"
#include "game/presentation/atlas_camera_multi_platform_control.h"
#include "game/presentation/game_utility_ui.h"
#include "game/presentation/screen_fit.h"
#include "game/presentation/ui_fit_for_screen.h"
#include "game/settings/language_btn_control.h"
#include "game/settings/ln_control.h"
#include "game/settings/settings_screen.h"
#include "tests/screens/screens_fixture.h"

namespace screens_test {
namespace {

using GV = game::GlobalVariable;

class SettingsTest : public ScreensTest {
 protected:
  void OpenSettings(engine::Simulation& sim) {
    BootToHome(sim);
    game::GameUtility::GoToSceneName("Setting");
    ASSERT_TRUE(Arrived(sim, "Setting"));
  }
  static engine::AudioSource* Music(engine::Simulation& sim) {
    return sim.Find("BgMusicObjectForSetting")->Get<engine::AudioSource>();
  }
};

// One stored value and the sprites expected for it. On these toggles "d" is the chosen look and
// "a" the other. The stored value also becomes the test's name suffix, so it must be unique and
// made of letters, digits or underscores.
struct VoiceCase {
  const char* stored;
  const char* toggle7;
  const char* toggle8;
};

class SettingsVoice : public SettingsTest, public ::testing::WithParamInterface<VoiceCase> {};

TEST_P(SettingsVoice, StoredVoiceLanguageShowsOnItsToggle) {
  UseBuiltInLevelList();
  auto sim = MakeSim();
  engine::PrefsStore::Get().SetString("ReadLanguageMode", GetParam().stored);
  OpenSettings(*sim);
  EXPECT_EQ(SpriteOf(*sim, "Toggle7"), GetParam().toggle7);
  EXPECT_EQ(SpriteOf(*sim, "Toggle8"), GetParam().toggle8);
}

// "en" expects the same picture as "cn": Toggle7 chosen and Toggle8 not. Only "ca" turns the pair
// round.
INSTANTIATE_TEST_SUITE_P(Stored, SettingsVoice,
                         ::testing::Values(VoiceCase{"ca", "a", "d"}, VoiceCase{"en", "d", "a"},
                                           VoiceCase{"cn", "d", "a"}),
                         [](const auto& info) { return std::string(info.param.stored); });

// Sprite names carry two facts: the ending gives the script, and "Gray" marks the choice not
// taken. One tap changes both, so "fantiGray-sc" becomes "fanti-tc" and "jianti-sc" becomes
// "jiantiGray-tc".
TEST_F(SettingsTest, TraditionalScriptSwitchesEveryCaption) {
  UseBuiltInLevelList();
  auto sim = MakeSim();
  OpenSettings(*sim);
  EXPECT_EQ(SpriteOf(*sim, "jianti"), "jianti-sc");
  EXPECT_EQ(SpriteOf(*sim, "fanti"), "fantiGray-sc");
  EXPECT_EQ(SpriteOf(*sim, "settingsTitle"), "settingsTitle-sc");
  ASSERT_TRUE(sim->TapObject("Toggle2"));
  EXPECT_EQ(GV::osLanguage, GV::OSLanguage::TraditionalChinese);
  EXPECT_EQ(engine::PrefsStore::Get().GetString("OSLanguage"), "TraditionalChinese");
  EXPECT_EQ(SpriteOf(*sim, "settingsTitle"), "settingsTitle-tc");
  EXPECT_EQ(SpriteOf(*sim, "fanti"), "fanti-tc");
  EXPECT_EQ(SpriteOf(*sim, "Toggle2"), "d");
  EXPECT_EQ(SpriteOf(*sim, "jianti"), "jiantiGray-tc");
  EXPECT_EQ(SpriteOf(*sim, "Toggle1"), "a");
  for (const char* cap : {"musicOn", "musicOff", "voiceOn", "voiceOff", "mandarin", "cantonese"}) {
    const std::string s = SpriteOf(*sim, cap);
    EXPECT_EQ(s.substr(s.size() - 3), "-tc") << cap;
  }
  // Tapping the current value again changes nothing.
  ASSERT_TRUE(sim->TapObject("Toggle2"));
  EXPECT_EQ(SpriteOf(*sim, "fanti"), "fanti-tc");
  bool click = false;
  for (const auto& e : engine::SoundLog::Entries()) click = click || e.path == "EffectSounds/btnClick";
  EXPECT_TRUE(click);
}

TEST_F(SettingsTest, MusicSwitchMutesTheScreenAndTheNextScene) {
  UseBuiltInLevelList();
  auto sim = MakeSim();
  OpenSettings(*sim);
  ASSERT_TRUE(Music(*sim)->playing());
  EXPECT_TRUE(Music(*sim)->isAudible());
  EXPECT_FALSE(engine::SoundManager::Get().IsMusicPlaying());
  ASSERT_TRUE(sim->TapObject("Toggle4"));
  EXPECT_TRUE(sim->log().Contains("SetBgSoundOff"));
  EXPECT_EQ(engine::PrefsStore::Get().GetInt("canSound", 1), 0);
  EXPECT_FALSE(Music(*sim)->isAudible());
  EXPECT_EQ(SpriteOf(*sim, "Toggle4"), "d");
  EXPECT_EQ(SpriteOf(*sim, "musicOn"), "musicOnGray-sc");
  ASSERT_TRUE(sim->TapObject("Toggle3"));
  EXPECT_TRUE(Music(*sim)->isAudible());
  ASSERT_TRUE(sim->TapObject("Toggle4"));

  engine::SoundLog::Clear();
  ASSERT_TRUE(sim->TapObject("btnBack"));
  ASSERT_TRUE(Arrived(*sim, "Level_Map"));
  for (const auto& e : engine::SoundLog::Entries()) EXPECT_FALSE(e.path == "Music/map" && e.audible);
}

// Follows two independent settings: Toggle6 turns speech off, and Toggle8 picks the language. Each
// must reach both the global and the preferences, and speech being off does not stop the language
// from changing.
TEST_F(SettingsTest, VoiceTogglesStore) {
  UseBuiltInLevelList();
  auto sim = MakeSim();
  OpenSettings(*sim);
  ASSERT_TRUE(sim->TapObject("Toggle6"));
  EXPECT_EQ(GV::canSpeaker, 0);
  EXPECT_EQ(engine::PrefsStore::Get().GetInt("canSpeaker", 1), 0);
  ASSERT_TRUE(sim->TapObject("Toggle8"));
  EXPECT_EQ(GV::readLanguageMode, GV::ReadLanguageMode::ca);
  EXPECT_EQ(engine::PrefsStore::Get().GetString("ReadLanguageMode"), "ca");
  EXPECT_EQ(SpriteOf(*sim, "Toggle7"), "a");
  EXPECT_EQ(SpriteOf(*sim, "cantonese"), "cantonese-sc");
}

TEST_F(SettingsTest, HuaweiLiftsTheStoreLinesAway) {
  UseBuiltInLevelList();
  auto sim = MakeSim();
  OpenSettings(*sim);
  engine::SceneObject* lines = sim->Find("Lines");
  ASSERT_NE(lines, nullptr);
  EXPECT_FALSE(lines->GetChild(0)->active());
  EXPECT_FLOAT_EQ(lines->transform().position().y, -3.7f + 50.5f);
}

// The two alternative voice selectors, in a small scene of their own.
class SelectorTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    auto sprite = [](const std::string& name, const std::string& sp, const std::string& colour) {
      return R"({"name":")" + name + R"(","components":[{"type":"AtlasSprite","atlas":"ui","spriteName":")" +
             sp + R"(","color":)" + colour + "}]}";
    };
    assets.Scene("Selectors", R"({"objects":[)" + sprite("ma", "a", "[1,1,1,0.5]") + "," +
                                  sprite("ca", "a", "[1,1,1,0.5]") + "," +
                                  sprite("maText", "mandarin-sc", "[0.2,0.8,0.3,1]") + "," +
                                  sprite("caText", "cantonese-sc", "[0.5,0.5,0.5,1]") + "," +
                                  sprite("cn", "CN", "[1,1,1,1]") + "," + sprite("en", "UN", "[1,1,1,1]") +
                                  R"(,
      {"name":"LN","components":[{"type":"LN_Control","lnMaBtn":"@ma","lnCaBtn":"@ca","lnMaText":"@maText","lnCaText":"@caText"}]},
      {"name":"LB","components":[{"type":"LanguageBtnControl","cnBtn":"@cn","enBtn":"@en"}]}]})");
    LinkBuiltIn();
  }
  static engine::Color ColorOf(engine::Simulation& sim, const std::string& name) {
    return sim.Find(name)->Get<engine::AtlasSprite>()->color;
  }
};

TEST_F(SelectorTest, MandarinCantoneseSelector) {
  auto sim = MakeSim();
  engine::PrefsStore::Get().SetString("ReadLanguageMode", "ca");
  ASSERT_TRUE(sim->Start("Selectors"));
  sim->Step(1);
  EXPECT_FLOAT_EQ(ColorOf(*sim, "ca").a, 1);
  EXPECT_FLOAT_EQ(ColorOf(*sim, "ma").a, 0);
  EXPECT_FLOAT_EQ(ColorOf(*sim, "caText").g, 0.8f);  // the scene's green
  EXPECT_FLOAT_EQ(ColorOf(*sim, "maText").r, 1);
  sim->Find("LN")->Get<game::LN_Control>()->Click_MA_Btn();
  EXPECT_EQ(engine::PrefsStore::Get().GetString("ReadLanguageMode"), "cn");
  EXPECT_FLOAT_EQ(ColorOf(*sim, "ma").a, 1);
  EXPECT_FLOAT_EQ(ColorOf(*sim, "ca").a, 0);
  EXPECT_FLOAT_EQ(ColorOf(*sim, "maText").r, 0.2f);
}

TEST_F(SelectorTest, OtherStoredValueLeavesTheSceneLook) {
  auto sim = MakeSim();
  engine::PrefsStore::Get().SetString("ReadLanguageMode", "en");
  ASSERT_TRUE(sim->Start("Selectors"));
  sim->Step(1);
  EXPECT_FLOAT_EQ(ColorOf(*sim, "ma").a, 0.5f);
  EXPECT_FLOAT_EQ(ColorOf(*sim, "caText").r, 0.5f);
  // The Chinese / English selector reads "en" as English.
  EXPECT_EQ(SpriteOf(*sim, "cn"), "CN-b");
  EXPECT_EQ(SpriteOf(*sim, "en"), "UN");
  sim->Find("LB")->Get<game::LanguageBtnControl>()->CN_Click();
  EXPECT_EQ(SpriteOf(*sim, "cn"), "CN");
  EXPECT_EQ(SpriteOf(*sim, "en"), "UN-b");
  EXPECT_EQ(engine::PrefsStore::Get().GetString("ReadLanguageMode"), "cn");
}

struct AspectCase {
  int width, height;
  game::AspectRatio cls;
};

// Needs no assets or simulation, because the class follows from width and height alone.
class AspectTable : public ::testing::TestWithParam<AspectCase> {};

TEST_P(AspectTable, Classifies) {
  EXPECT_EQ(game::ScreenClass::Of(GetParam().width, GetParam().height), GetParam().cls);
}

// The rows include sizes where the bare ratio is not enough: 800 x 480 and 1200 x 720 are both
// exactly 5:3 yet get different classes, and 2340 x 1080, about 2.17, still counts as 16:9.
INSTANTIATE_TEST_SUITE_P(Screens, AspectTable,
                         ::testing::Values(AspectCase{1024, 768, game::AspectRatio::Aspect4by3},
                                           AspectCase{1920, 1080, game::AspectRatio::Aspect16by9},
                                           AspectCase{1280, 800, game::AspectRatio::Aspect16by10},
                                           AspectCase{2340, 1080, game::AspectRatio::Aspect16by9},
                                           AspectCase{800, 480, game::AspectRatio::AspectCustom800x480},
                                           AspectCase{1024, 600, game::AspectRatio::AspectCustom1024x600},
                                           AspectCase{960, 640, game::AspectRatio::Aspect3by2},
                                           AspectCase{1280, 1024, game::AspectRatio::Aspect5by4},
                                           AspectCase{1200, 720, game::AspectRatio::Aspect5by3}),
                         [](const auto& info) {
                           // Both numbers are needed in the name, as 1024 and 1280 each occur with
                           // two heights.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

class FitTest : public ScreensTest {
 protected:
  // The camera starts with a native size of 1 x 1, so the 960 x 640 expected later must have been
  // set by the control beside it. "Plain" gives no fit values and serves as the object that must
  // stay put.
  void SetUp() override {
    ScreensTest::SetUp();
    assets.Scene("Fit", R"({"objects":[
      {"name":"Cam","components":[{"type":"Camera","isMain":true,"nativeWidth":1,"nativeHeight":1},
                                  {"type":"AtlasCameraMultiPlatformControl"}]},
      {"name":"Wide","position":[1,2,0],"components":[{"type":"UI_FitForScreen","aspectRatio":169,
        "scaleSize":[2,2,1],"offset":[-2,0,0]}]},
      {"name":"Five","position":[1,2,0],"components":[{"type":"UI_FitForScreen","aspectRatio":53,
        "scaleSize":[3,3,1],"offset":[0,1,0]}]},
      {"name":"Plain","position":[1,2,0],"components":[{"type":"UI_FitForScreen"}]}]})");
  }
};

TEST_F(FitTest, AdjustsOnlyOnItsClass) {
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{800, 480}}) {
    auto sim = MakeSim(w, h);
    ASSERT_TRUE(sim->Start("Fit"));
    const bool wide = w == 1920;
    EXPECT_FLOAT_EQ(sim->Find("Wide")->transform().position().x, wide ? -1.0f : 1.0f);
    EXPECT_FLOAT_EQ(sim->Find("Wide")->transform().localScale().x, wide ? 2.0f : 1.0f);
    // 800 x 480 is its own class, not 5:3.
    EXPECT_FLOAT_EQ(sim->Find("Five")->transform().position().y, 2.0f);
    EXPECT_FLOAT_EQ(sim->Find("Plain")->transform().position().x, 1.0f);
    EXPECT_FLOAT_EQ(sim->Find("Plain")->transform().localScale().x, 1.0f);
    auto* cam = sim->Find("Cam")->Get<engine::Camera>();
    EXPECT_EQ(cam->nativeWidth, 960);
    EXPECT_EQ(cam->nativeHeight, 640);
  }
}

TEST_F(FitTest, UiPositionRoundTrip) {
  auto sim = MakeSim(1920, 1080);
  ASSERT_TRUE(sim->Start("Fit"));
  for (engine::Vec3 p :
       {engine::Vec3{0, 0, 0}, engine::Vec3{3.5f, -2.25f, 4}, engine::Vec3{-8.8f, 4.9f, 0}}) {
    const engine::Vec2 ui = game::GameUtility_UI::ConvertToUIPosition(p);
    const engine::Vec3 back = game::GameUtility_UI::ConvertToWorldPosition(ui);
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
    EXPECT_FLOAT_EQ(back.z, 0);
  }
  // The UI's y points up: the top of the screen is the largest y.
  EXPECT_NEAR(game::GameUtility_UI::ConvertToUIPosition({0, 5, 0}).y, 1080, 1e-3);
  EXPECT_NEAR(game::GameUtility_UI::ConvertToUIPosition({0, -5, 0}).y, 0, 1e-3);
  const engine::Vec3 v{1, 2, 3};
  EXPECT_EQ(game::GameUtility_UI::Offset_iPhoneX(v, 5).x, 1);
}

}  // namespace
}  // namespace screens_test
