/*
 * Checks the state the game keeps in static fields, the values GameManager puts into the prefs
 * store, the choice between the Chinese scripts and the ways to switch scenes. The static fields
 * outlive a single test, so a change made in one test reaches the next in the same process unless
 * something sets or resets them. Tests that need the store or a scene build a Simulation first. A
 * phone is imitated through the overrides of PlatformInfo, which are process-wide too and are
 * taken back at the end of the tests that set them.
 */
#include <gtest/gtest.h>

#include "engine/app/simulation.h"
#include "engine/core/platform_info.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_switcher.h"
#include "game/content/android_app_config.h"
#include "game/content/app_config_data_control.h"
#include "game/content/load_app_config.h"
#include "game/core/game_manager.h"
#include "game/core/global_variable.h"
#include "game/core/global_variable_android.h"
#include "game/register_game.h"
#include "game/reset_game_state.h"
#include "game/services/game_utility.h"
#include "tests/support/test_assets.h"

using game::GameManager;
using game::GlobalVariable;

namespace {

using testing_support::Headless;

// Reads the fields with no reset before it, so it holds only while nothing in the process has
// changed them. It stands first because gtest runs a suite in file order unless told to shuffle.
TEST(CoreStateTest, StartValues) {
  EXPECT_EQ(GlobalVariable::canSound, 1);
  EXPECT_EQ(GlobalVariable::canSpeaker, 1);
  EXPECT_FALSE(GlobalVariable::mapOfButtonHasClick);
  EXPECT_EQ(GlobalVariable::levelMap_current_page, 1);
  EXPECT_EQ(GlobalVariable::gameLevel, GlobalVariable::GameLevel::Lv1);
  EXPECT_EQ(GlobalVariable::readLanguageMode, GlobalVariable::ReadLanguageMode::cn);
  EXPECT_EQ(GlobalVariable::levelNames.size(), 16u);
  EXPECT_EQ(GlobalVariable::levelNames[0], "level101");
  EXPECT_EQ(GlobalVariable::levelNames[15], "level404");
  EXPECT_EQ(game::GlobalVariable_Android::appChannel, game::GlobalVariable_Android::AppChannel::Huawei);
  EXPECT_EQ(game::GlobalVariable_Android::saveNewAppVersion_flag, "AndroidNewVersion");
  // Before the splash has run the script is English, whose suffix is "-tc".
  EXPECT_EQ(GlobalVariable::osLanguage, GlobalVariable::OSLanguage::English);
  EXPECT_EQ(GlobalVariable::GetOSLanguageSuffix(), "-tc");
  // The key joins the level's name and the number with an underscore, the same form that
  // SaveLevelBeign is given further down.
  EXPECT_EQ(GlobalVariable::LevelKey(GlobalVariable::GameLevel::Lv2, 7), "Lv2_7");
}

// What one run leaves behind is gone for the next: every global field, the
// once-per-run flags and the switch configuration come back as at start.
TEST(CoreStateTest, ResetBringsBackTheStartOfARun) {
  using GV = GlobalVariable;
  using GA = game::GlobalVariable_Android;
  // Each value set from here on differs from the start value, so a field that ResetGameState
  // missed would fail its check in the first round.
  GV::canSound = GV::canMusic = GV::canSpeaker = 0;
  GV::mapOfButtonHasClick = true;
  GV::levelMap_current_page = GV::levelMap_page_count = 4;
  GV::gameLevel = GV::GameLevel::Lv3;
  GV::current_levelId = 9;
  GV::current_levelName = "levelB_9";
  GV::Lv1_Count = GV::Lv2_Count = GV::Lv3_Count = 20;
  GV::readLanguageMode = GV::ReadLanguageMode::ca;
  GV::osLanguage = GV::OSLanguage::TraditionalChinese;
  GV::AppleAppId = "123";
  GV::shareFlag = "s";
  GA::appChannel = GA::AppChannel::XiaoMi;
  GA::policyType = GA::PolicyType::Children;
  GA::viewPolicyFromPage = GA::ViewPolicyFromPage::Home;
  GA::iAppVersion = 5;
  GA::skipUpdateVersion = true;
  GA::saveNewAppVersion_flag = "x";
  game::RegisterGameTypes();
  testing_support::TempAssets assets;
  // Both controls of the Boot object use this one template; what they make is told apart below by
  // the names AppConfigDataItem and AndroidAppConfigDataItem.
  assets.Template("Config/Item", R"({"name":"Item","components":[{"type":"LoadAppConfig"}]})");
  assets.Scene("Boot", R"({"objects":[{"name":"Boot","components":[
    {"type":"AppConfigDataControl","appConfigItemTemplate":"Config/Item"},
    {"type":"AndroidAppConfig","appConfigItemTemplate":"Config/Item"}]}]})");
  // The first round clears the values set above, the second clears what the first round's
  // Simulation left. A once-per-run flag that survived would show in round 1 as a null result of
  // Find.
  for (int run = 0; run < 2; ++run) {
    game::ResetGameState();
    EXPECT_EQ(GV::canSound, 1);
    EXPECT_EQ(GV::canMusic, 1);
    EXPECT_EQ(GV::canSpeaker, 1);
    EXPECT_FALSE(GV::mapOfButtonHasClick);
    EXPECT_EQ(GV::levelMap_current_page, 1);
    EXPECT_EQ(GV::levelMap_page_count, 1);
    EXPECT_EQ(GV::gameLevel, GV::GameLevel::Lv1);
    EXPECT_EQ(GV::current_levelId, 1);
    EXPECT_EQ(GV::current_levelName, "");
    // The counts were 20 each, so a single one left over would already make the sum 20.
    EXPECT_EQ(GV::Lv1_Count + GV::Lv2_Count + GV::Lv3_Count, 0);
    EXPECT_EQ(GV::readLanguageMode, GV::ReadLanguageMode::cn);
    EXPECT_EQ(GV::osLanguage, GV::OSLanguage::English);
    EXPECT_EQ(GV::AppleAppId + GV::shareFlag, "");
    EXPECT_EQ(GA::appChannel, GA::AppChannel::Huawei);
    EXPECT_EQ(GA::policyType, GA::PolicyType::User);
    EXPECT_EQ(GA::viewPolicyFromPage, GA::ViewPolicyFromPage::FisrtStart);
    EXPECT_EQ(GA::iAppVersion, 1);
    EXPECT_FALSE(GA::skipUpdateVersion);
    EXPECT_EQ(GA::saveNewAppVersion_flag, "AndroidNewVersion");
    // Each run makes its configuration objects anew.
    engine::Simulation sim(Headless());
    ASSERT_TRUE(sim.Start("Boot"));
    sim.Step(2);
    EXPECT_NE(sim.Find("AppConfigDataItem"), nullptr) << "run " << run;
    EXPECT_NE(sim.Find("AndroidAppConfigDataItem"), nullptr) << "run " << run;
  }
}

// Needs an empty store at the start, because the first reads have to yield defaults. The steps
// share one store, so their order matters.
TEST(CoreStateTest, PrefsFacadeFollowsItsRules) {
  engine::Simulation sim(Headless());
  GameManager& gm = GameManager::Instance();
  auto& store = engine::PrefsStore::Get();

  EXPECT_EQ(gm.GetReadLanguage(), "cn");
  EXPECT_EQ(gm.GetLevelBeign("Lv1_3"), 0);
  EXPECT_EQ(gm.GetSoundOnOff(), 1);
  EXPECT_FALSE(store.HasKey("canSound"));  // a read writes nothing
  GlobalVariable::canSound = 0;
  EXPECT_EQ(gm.GetSoundOnOff(), 0);  // the default is the current switch
  gm.SaveSoundOnOff();
  // The field goes back to 1 so that the next read can tell the two sources apart: the 0 it
  // returns can only be the saved one.
  GlobalVariable::canSound = 1;
  EXPECT_EQ(gm.GetSoundOnOff(), 0);

  // Gifts are kept as one text per list, each name followed by a bar. Saving a name twice adds it
  // once, and new names go to the end.
  gm.SaveGift("kite", "A");
  gm.SaveGift("kite", "A");
  EXPECT_EQ(gm.GetGifts("A"), "kite|");
  gm.SaveGift("bell", "A");
  EXPECT_EQ(gm.GetGifts("A"), "kite|bell|");
  gm.ClearGift("A");
  EXPECT_EQ(gm.GetGifts("A"), "");

  // Pairs of a score to save and the best expected afterwards. The lower score wins: 20 leaves
  // 12.5 in place and 9 replaces it. The first 12.5 must be taken although nothing is stored, so a
  // missing score must not count as 0.
  const std::vector<std::pair<float, float>> scores = {{12.5f, 12.5f}, {20, 12.5f}, {9, 9}};
  for (auto [put, expect] : scores) {
    gm.SaveBestScoreLevel(3, put);
    EXPECT_FLOAT_EQ(gm.GetBestScoreLevel(3), expect) << put;
  }
  // With stars the higher number wins, so saving 1 after 2 changes nothing. The level number is
  // appended to the key, which gives BestStarLevel12.
  gm.SaveBestStarLevel(12, 2);
  gm.SaveBestStarLevel(12, 1);
  EXPECT_EQ(gm.GetBestStarLevel(12), 2);
  EXPECT_EQ(store.GetInt("BestStarLevel12", 0), 2);

  for (int i = 0; i < 3; ++i) gm.SaveRateMeCount();
  EXPECT_EQ(gm.GetRateMeCount(), 3);

  // Unlike the sound switch, this getter writes: after the first read the key exists and holds 0.
  // The default of -1 below tells a stored 0 from a missing key.
  EXPECT_FALSE(gm.GetParentsZoneNewMsgHasRead());
  EXPECT_TRUE(store.HasKey("ParentsZoneNewMsgFlag1"));
  EXPECT_EQ(store.GetInt("ParentsZoneNewMsgFlag1", -1), 0);
  gm.SaveParentsZoneNewMsgFlag();
  EXPECT_TRUE(gm.GetParentsZoneNewMsgHasRead());

  gm.SaveLevelBeign("Lv2_7", 1);
  EXPECT_EQ(store.GetInt("level_begin_Lv2_7", 0), 1);
  // The save calls without an argument take the current static field, so the field has to be set
  // first.
  GlobalVariable::osLanguage = GlobalVariable::OSLanguage::TraditionalChinese;
  gm.SaveOsLanguage();
  EXPECT_EQ(store.GetString("OSLanguage"), "TraditionalChinese");
  GlobalVariable::readLanguageMode = GlobalVariable::ReadLanguageMode::ca;
  gm.SaveReadLanguage();
  EXPECT_EQ(gm.GetReadLanguage(), "ca");
}

TEST(CoreStateTest, TextScriptFollowsTheStoredChoice) {
  engine::Simulation sim(Headless());
  // No choice has been stored in this test, and the pair of calls then ends at SimplifiedChinese
  // instead of the English start value.
  GlobalVariable::CheckUserOSLanguage();
  GlobalVariable::GetUserSavedLanguage();
  EXPECT_EQ(GlobalVariable::osLanguage, GlobalVariable::OSLanguage::SimplifiedChinese);
  // Only the exact text "SimplifiedChinese" selects the simplified script. Other values, including
  // "English" and a spelling in small letters, end at the traditional one.
  const std::vector<std::pair<std::string, GlobalVariable::OSLanguage>> stored = {
      {"TraditionalChinese", GlobalVariable::OSLanguage::TraditionalChinese},
      {"SimplifiedChinese", GlobalVariable::OSLanguage::SimplifiedChinese},
      {"English", GlobalVariable::OSLanguage::TraditionalChinese},
      {"simplifiedchinese", GlobalVariable::OSLanguage::TraditionalChinese}};
  for (const auto& [text, expect] : stored) {
    engine::PrefsStore::Get().SetString("OSLanguage", text);
    GlobalVariable::CheckUserOSLanguage();
    GlobalVariable::GetUserSavedLanguage();
    EXPECT_EQ(GlobalVariable::osLanguage, expect) << text;
  }
  EXPECT_EQ(GlobalVariable::GetOSLanguageSuffix(), "-tc");
}

TEST(CoreStateTest, DeviceLanguageComesFromTheLocaleOnlyOnAndroid) {
  EXPECT_EQ(GlobalVariable::GetDeviceOSLanguage(), "sc");  // off Android
  engine::PlatformInfo::OverrideAndroid(true);
  // Only the exact locale "zh_TW" gives "tc". A script tag behind it, another region or an
  // unreadable locale falls back to "sc", so comparing just the beginning of the text would break
  // these cases.
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
      {"zh_CN", "sc"},       {"zh_TW", "tc"},       {"zh_HK", "sc"},     {"en_US", "sc"},
      {"zh_TW_#Hant", "sc"}, {"zh_CN_#Hans", "sc"}, {std::nullopt, "sc"}};
  for (const auto& [locale, expect] : cases) {
    // The lambda holds its own copy of the locale; a structured binding cannot be captured by its
    // plain name in C++17.
    engine::PlatformInfo::OverrideLocaleBridge([l = locale] { return l; });
    EXPECT_EQ(GlobalVariable::GetDeviceOSLanguage(), expect) << locale.value_or("(unreadable)");
  }
  // Without these two lines later tests in the process would still run as Android with the last
  // locale.
  engine::PlatformInfo::OverrideAndroid(std::nullopt);
  engine::PlatformInfo::OverrideLocaleBridge(nullptr);
}

TEST(CoreStateTest, LocalizedStringPicksThePartOfTheChosenScript) {
  testing_support::TempAssets assets;
  // An entry holds its variants divided by bars. The simplified script reads the second part, the
  // other two script values read the third.
  assets.Write("resources/languageText.json", R"({"K":"a|b|c","Short":"only|one","NotText":5})");
  engine::Simulation sim(Headless());
  // A traditional-Chinese device with simplified writing chosen still reads simplified.
  engine::PlatformInfo::OverrideAndroid(true);
  engine::PlatformInfo::OverrideLocaleBridge([] { return std::optional<std::string>("zh_TW"); });
  GlobalVariable::osLanguage = GlobalVariable::OSLanguage::SimplifiedChinese;
  EXPECT_EQ(game::GameUtility::LocalizedString("K"), "b");
  EXPECT_EQ(game::GameUtility::LocalizedString("Missing"), "");
  for (auto script : {GlobalVariable::OSLanguage::TraditionalChinese, GlobalVariable::OSLanguage::English}) {
    GlobalVariable::osLanguage = script;
    // "Short" has two parts and so no third one, and "NotText" is a number; both give an empty
    // text, just as a missing key does.
    EXPECT_EQ(game::GameUtility::LocalizedString("K"), "c");
    EXPECT_EQ(game::GameUtility::LocalizedString("Short"), "");
    EXPECT_EQ(game::GameUtility::LocalizedString("NotText"), "");
  }
  engine::PlatformInfo::OverrideAndroid(std::nullopt);
  engine::PlatformInfo::OverrideLocaleBridge(nullptr);
  game::ResetGameState();
}

// The parameter selects one of the four calls in the switch below.
class SceneSwitchNames : public ::testing::TestWithParam<int> {};

TEST_P(SceneSwitchNames, AllThreeOperationsReachTheScene) {
  testing_support::TempAssets assets;
  assets.Scene("A", R"({"objects":[{"name":"InA"}]})");
  assets.Scene("B", R"({"objects":[{"name":"InB"}]})");
  game::RegisterGameTypes();
  engine::Simulation sim(Headless());
  ASSERT_TRUE(sim.Start("A"));
  switch (GetParam()) {
    case 0:
      game::GameUtility::GoToSceneName("B");
      break;
    case 1:
      game::GameUtility::GoToSceneName_NotAddSuffix("B");
      break;
    case 2:
      game::GameUtility::GoToSceneName_NotAddSuffix("B", true);
      break;
    case 3:
      game::GameUtility::GoToSceneName_NotAddSuffix("B", false);
      break;
  }
  // Passing false skips the transition: the switcher is not busy even right after the call, and
  // one step is enough to arrive in B.
  if (GetParam() == 3) {
    EXPECT_FALSE(engine::SceneSwitcher::Get().busy());
    sim.Step();
    EXPECT_EQ(sim.currentScene(), "B");  // no transition: loaded at the end of the frame
    EXPECT_EQ(engine::SceneObject::FindActive("FadeTransition copy"), nullptr);
    return;
  }
  // The other three variants fade. After two steps the transition object exists while A is still
  // the current scene; one more second covers the change to B and the end of the transition.
  EXPECT_TRUE(engine::SceneSwitcher::Get().busy());
  sim.Step(2);
  EXPECT_NE(engine::SceneObject::FindActive("FadeTransition copy"), nullptr);
  EXPECT_EQ(sim.currentScene(), "A");
  sim.RunFor(1.0);
  EXPECT_EQ(sim.currentScene(), "B");
  EXPECT_FALSE(engine::SceneSwitcher::Get().busy());
}

// The values must match the cases of the switch. A 4 would start no scene change, and the busy
// check would fail.
INSTANTIATE_TEST_SUITE_P(Variants, SceneSwitchNames, ::testing::Values(0, 1, 2, 3));

}  // namespace
