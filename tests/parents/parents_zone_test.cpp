// The parents' area: the two volume sliders, each group's progress, and the
// downloaded levels with their delete button.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/harness.h"
#include "engine/audio/sound_log.h"
#include "engine/backend/dialog_overlay.h"
#include "engine/bundle/bundle_cache.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/type_builder.h"
#include "game/parents/downloaded_levels.h"
#include "game/parents/volume_slider.h"
#include "game/play/level_steps.h"
#include "game/reset_game_state.h"
#include "game/services/game_utility.h"
#include "tests/levels/net_level_fixture.h"
#include "tests/net/fault_server.h"
#include "tests/parents/parents_fixture.h"

namespace parents_test {
namespace {

using GV = game::GlobalVariable;

// A missing object or one without a text gives a marker holding its name, so a failed comparison
// says what was not found instead of crashing.
std::string TextOf(engine::Simulation& sim, const std::string& name) {
  engine::SceneObject* o = sim.Find(name);
  auto* t = o ? o->Get<engine::TextMesh>() : nullptr;
  return t ? t->committedText() : "<none:" + name + ">";
}

// The screen point of a slider's track at value v (0..1).
engine::Vec3 SliderPoint(engine::Simulation& sim, const std::string& name, float v) {
  engine::SceneObject* o = sim.Find(name);
  // Neither the object nor its slider is checked for null, so the parents' scene must be loaded
  // before this is called.
  const auto* s = o->Get<game::VolumeSlider>();
  const engine::Vec3 p = o->transform().position();
  // The track runs from -halfWidth to +halfWidth around the object, scaled to world size. With
  // halfWidth 2, scale 1 and the object at x 0, v = 0 gives -2, v = 0.25 gives -1 and v = 1 gives
  // 2.
  const float x = p.x + (-s->halfWidth + 2 * s->halfWidth * v) * o->transform().worldScale().x;
  return engine::Harness::WorldToScreen({x, p.y, 0});
}

// Callers pass the slider's present value as the start, so the drag begins at its current
// position. The extra step lets the new value reach the text and the sound before they are read.
void Slide(engine::Simulation& sim, const std::string& name, float from, float to) {
  const engine::Vec3 a = SliderPoint(sim, name, from), b = SliderPoint(sim, name, to);
  sim.Drag(a.x, a.y, b.x, b.y, 8);
  sim.Step(1);
}

// Later entries overwrite earlier ones, so the latest play of the path wins. A sound that never
// played gives -1, which is near no volume.
float LastEffectVolume(const std::string& path) {
  float v = -1;
  for (const auto& e : engine::SoundLog::Entries())
    if (e.path == path) v = e.volume;
  return v;
}

class VolumeTest : public ParentsTest {};

TEST_F(VolumeTest, TheSlidersSetMusicAndEffectsApartAndSurviveARestart) {
  {
    // The inner block ends this simulation before the second is built. The two share the fixture's
    // data directory, so the volumes can only come back through the store.
    auto sim = Sim();
    ASSERT_TRUE(sim->Start("ParentsZone"));
    sim->RunFor(0.6);
    ASSERT_NEAR(engine::SoundLog::LevelAt("Music/parents", sim->time()).value_or(-1), 1, 1e-3);
    EXPECT_EQ(TextOf(*sim, "musicValue"), "100%");
    Slide(*sim, "sliderMusic", 1, 0.25f);
    EXPECT_NEAR(engine::SoundLog::LevelAt("Music/parents", sim->time()).value_or(-1), 0.25, 0.02);
    EXPECT_EQ(TextOf(*sim, "musicValue"), "25%");
    // A tap on the track sets the volume where it lands.
    const engine::Vec3 p = SliderPoint(*sim, "sliderEffects", 0.6f);
    sim->TapScreen(p.x, p.y);
    sim->Step(1);
    EXPECT_EQ(TextOf(*sim, "effectsValue"), "60%");
    EXPECT_NEAR(engine::SoundLog::LevelAt("Music/parents", sim->time()).value_or(-1), 0.25, 0.02)
        << "the effects slider leaves the music alone";
    // The button is tapped for its click sound, which must play at the new effects volume. The
    // question it opens is then dismissed with the back key.
    ASSERT_TRUE(sim->TapObject("pzDelete"));
    EXPECT_NEAR(LastEffectVolume("EffectSounds/btnClick"), 0.6, 0.02);
    ASSERT_TRUE(sim->AnswerNextDialog(""));
    // A default of -1 makes a key that was never written fail the check.
    EXPECT_NEAR(engine::PrefsStore::Get().GetFloat("musicVolume", -1), 0.25, 0.02);
    EXPECT_NEAR(engine::PrefsStore::Get().GetFloat("effectsVolume", -1), 0.6, 0.02);
  }
  // A new start reads both from the store before the first sound.
  auto sim = Sim();
  ASSERT_TRUE(sim->Start("SplashScreen"));
  ASSERT_TRUE(Settled(*sim, "Home", 8));
  sim->RunFor(0.6);
  EXPECT_NEAR(engine::SoundLog::LevelAt("Music/home", sim->time()).value_or(-1), 0.25, 0.02);
  ASSERT_TRUE(sim->TapObject("btnPlay"));
  EXPECT_NEAR(LastEffectVolume("EffectSounds/btnClick"), 0.6, 0.02);
}

TEST_F(VolumeTest, TheMusicSwitchStillSilencesWhateverTheVolume) {
  auto sim = Sim();
  // The switch is turned off both in the store and in the game's variable, so neither can leave
  // the music on.
  engine::PrefsStore::Get().SetInt("canSound", 0);
  engine::PrefsStore::Get().SetFloat("musicVolume", 0.8f);
  GV::canSound = 0;
  ASSERT_TRUE(sim->Start("ParentsZone"));
  sim->RunFor(0.6);
  EXPECT_FALSE(engine::SoundManager::Get().IsMusicAudible());
  EXPECT_EQ(TextOf(*sim, "musicValue"), "80%");
  // Moving the volume to full must neither bring the music back nor rewrite the switch in the
  // store.
  Slide(*sim, "sliderMusic", 0.8f, 1);
  EXPECT_FALSE(engine::SoundManager::Get().IsMusicAudible());
  EXPECT_EQ(engine::PrefsStore::Get().GetInt("canSound", 1), 0);
}

TEST_F(VolumeTest, AStoredVolumeOutOfRangeIsHeldToIt) {
  for (const auto& [stored, shown] :
       std::vector<std::pair<float, std::string>>{{-3.0f, "0%"}, {7.0f, "100%"}, {0.5f, "50%"}}) {
    auto sim = Sim();
    // Written before the scene starts, so the slider meets the stored value when it loads. -3 must
    // show as 0%, 7 as 100%, and 0.5 passes unchanged.
    engine::PrefsStore::Get().SetFloat("effectsVolume", stored);
    ASSERT_TRUE(sim->Start("ParentsZone"));
    sim->Step(2);
    EXPECT_EQ(TextOf(*sim, "effectsValue"), shown) << stored;
  }
}

// Progress is the levels played to their end, each marked as the game marks
// it when a level ends; a begun level that was never finished does not count.
TEST_F(ParentsTest, EachGroupShowsTheLevelsFinishedOfAll) {
  struct Case {
    const char* what;
    std::vector<int> finishedLv1;  // level numbers played to the end, in order
    const char* lv1;
    double bar;
  } cases[] = {{"none", {}, "0 / 24", 0},
               {"one", {1}, "1 / 24", 1.0 / 24},
               {"two", {1, 2}, "2 / 24", 2.0 / 24},
               {"the last of the group", {24}, "1 / 24", 1.0 / 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto sim = Sim();
    ASSERT_TRUE(sim->Start("Home"));
    sim->Step(2);
    // The store lasts across the rounds of this test. Without the wipe, the marks of levels 1 and
    // 2 would still be there in the last round, which would show 3 / 24 instead of 1 / 24.
    engine::PrefsStore::Get().DeleteAll();
    // Level 1 is only begun here, so the first round must still show 0 / 24.
    engine::PrefsStore::Get().SetInt("level_begin_Lv1_1", 1);
    for (int n : c.finishedLv1) {
      // OpenNextLevel takes no level as an argument, so the group and number are set in the game's
      // variables first. Level 24 has no successor in its group, yet finishing it must count.
      GV::gameLevel = GV::GameLevel::Lv1;
      GV::current_levelId = n;
      game::play::OpenNextLevel(false);
    }
    // Lv2: begun, never finished.
    engine::PrefsStore::Get().SetInt("level_begin_Lv2_1", 1);
    ASSERT_TRUE(sim->TapObject("btnParents"));
    ASSERT_TRUE(sim->AnswerNextDialog(game::GameUtility::LocalizedString("Submit"), RightAnswer()));
    ASSERT_TRUE(Settled(*sim, "ParentsZone"));
    sim->Step(1);
    EXPECT_EQ(TextOf(*sim, "progressLv1"), c.lv1);
    EXPECT_EQ(TextOf(*sim, "progressLv2"), "0 / 24");
    EXPECT_EQ(TextOf(*sim, "progressLv3"), "0 / 24");
    // The bar's x scale is the finished share: two levels of 24 give about 0.083.
    EXPECT_NEAR(sim->Find("barLv1")->transform().localScale().x, c.bar, 1e-5);
    // Run at the end of the round so that the group and level set above do not carry over into the
    // next one.
    game::ResetGameState();
  }
}

// The delete question comes in the writing the child's settings chose.
TEST_F(ParentsTest, TheDeleteQuestionFollowsTheChosenScript) {
  struct Case {
    const char* stored;
    const char* question;
    const char* yes;
  } cases[] = {{"SimplifiedChinese", "删除已下载的关卡吗？再玩时会重新下载。", "删除"},
               {"TraditionalChinese", "刪除已下載的關卡嗎？再玩時會重新下載。", "刪除"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    auto sim = Sim();
    engine::PrefsStore::Get().SetString("OSLanguage", c.stored);
    ASSERT_TRUE(sim->Start("ParentsZone"));
    sim->Step(2);
    ASSERT_TRUE(sim->TapObject("pzDelete"));
    ASSERT_EQ(engine::Dialogs::PendingCount(), 1);
    EXPECT_EQ(*engine::DialogOverlay::Get().topMessage(), c.question);
    // The dialog is answered by the button's caption, so a button in the other script would not be
    // found.
    EXPECT_TRUE(sim->AnswerNextDialog(c.yes)) << "the button reads " << c.yes;
    game::ResetGameState();
  }
}

// A downloaded level played once, so its bundle sits in the cache; one more
// level ships inside the app.
class DownloadsTest : public ::testing::Test {
 protected:
  // This fixture does not build on ParentsTest, so it registers the game types and clears the
  // dialogs itself.
  void SetUp() override {
    game::RegisterGameTypes();
    engine::Dialogs::Clear();
    server.Add("/probe.html", {nettest::FaultServer::Mode::Reply, 200, "ok", ""});
    for (const char* file : {"levelb_1.1", "levelb_2.1"}) {
      auto bytes = engine::ReadWholeFile(leveltest::NetLevelAssets::Tree() + file);
      server.Add(std::string("/levels/") + file, {nettest::FaultServer::Mode::Reply, 200, *bytes, ""});
    }
    // Bundles of other screens, cached beside the levels.
    auto other = engine::ReadWholeFile(leveltest::NetLevelAssets::Tree() + "levelb_1.1");
    // Both addresses serve the bytes of a level bundle. The tests only need something that can be
    // cached under an address that is not a level's.
    for (const char* path : {"/lists/levelsInitData_5", "/HW/AppsList/appslist.5"})
      server.Add(path, {nettest::FaultServer::Mode::Reply, 200, *other, ""});
    // Level 1 ships inside the app while level 2 does not, so only level 2 has to be fetched from
    // the server.
    assets.Ship("levelb_1.1");
    list = leveltest::ListFor(server.Url("/"));
  }
  void TearDown() override { engine::Dialogs::Clear(); }

  std::unique_ptr<engine::Simulation> Sim() {
    auto c = leveltest::NetLevelConfig(data.Path(), cache.Path(), server.Url("/probe.html"));
    c.width = 1024;
    c.height = 768;
    return std::make_unique<engine::Simulation>(c);
  }
  // The level scene learns what to build from these variables, so they are set before it loads.
  // When NetLoading is gone, the level has been built. A failed ASSERT in here leaves only this
  // helper, and the calling test goes on.
  void Play(engine::Simulation& sim, const std::string& level) {
    GV::gameLevel = GV::GameLevel::Lv1;
    GV::current_levelName = level;
    game::GameUtility::GoToSceneName_NotAddSuffix("level_Net1", false);
    sim.RunFor(1.5);
    ASSERT_EQ(sim.currentScene(), "level_Net1");
    EXPECT_EQ(sim.Find("NetLoading"), nullptr) << level << " was built";
  }
  std::vector<std::string> Bundles() const {
    std::vector<std::string> out;
    // Keeps the names ending in the seven characters ".bundle". The length check comes first
    // because size() - 7 is unsigned and would wrap around on a shorter name.
    for (const auto& f : nettest::FilesIn(cache / "bundles"))
      if (f.size() > 7 && f.compare(f.size() - 7, 7, ".bundle") == 0) out.push_back(f);
    return out;
  }
  // Loads the scene directly, without the gate, since these tests are about what the page shows.
  void OpenParentsZone(engine::Simulation& sim) {
    game::GameUtility::GoToSceneName_NotAddSuffix("ParentsZone", false);
    sim.Step(2);
    ASSERT_EQ(sim.currentScene(), "ParentsZone");
  }

  leveltest::NetLevelAssets assets;
  // The store and the bundle cache get separate directories. Both outlive the simulation, which is
  // local to the test body.
  nettest::TempDir data, cache;
  nettest::FaultServer server;
  std::string list;
};

// Fetches a bundle into the cache as another screen would (the level list, the more-apps list).
bool CacheOther(engine::Simulation& sim, const std::string& address) {
  // The result is read before the fetch is released. Success needs both a good status and the
  // bundle present in the cache under version 5, the version it was fetched with.
  auto fetch = engine::BundleCache::Get().Fetch(address, 5, 0);
  sim.RunUntil([&] { return fetch->IsDone(); }, 5);
  const bool ok = fetch->status().ok();
  fetch->Release();
  return ok && engine::BundleCache::Get().IsCached(address, 5);
}

TEST_F(DownloadsTest, TheSpaceIsShownPerGroupAndDeletingRemovesTheLevelsOnly) {
  auto sim = Sim();
  ASSERT_TRUE(sim->Start("EngineSmoke"));
  leveltest::MakeConfig(list);
  Play(*sim, "levelB_2");
  // With only the level in the cache, the single file's size is exactly what its group must show.
  // The other two bundles are therefore fetched after it is measured.
  ASSERT_EQ(Bundles().size(), 1u);
  const uint64_t size =
      std::filesystem::file_size(std::filesystem::path(cache.Path()) / "bundles" / Bundles()[0]);
  const std::string levelList = server.Url("/lists/levelsInitData_5"),
                    moreApps = server.Url("/HW/AppsList/appslist.5");
  ASSERT_TRUE(CacheOther(*sim, levelList));
  ASSERT_TRUE(CacheOther(*sim, moreApps));
  const uint64_t others = engine::BundleCache::Get().CachedBytes(levelList, 5) +
                          engine::BundleCache::Get().CachedBytes(moreApps, 5);
  OpenParentsZone(*sim);
  EXPECT_EQ(TextOf(*sim, "cacheLv1"), game::DownloadedLevels::FormatBytes(size));
  // Rules out a match where both sides read zero.
  EXPECT_NE(TextOf(*sim, "cacheLv1"), "0 KB");
  EXPECT_EQ(TextOf(*sim, "cacheLv2"), "0 KB");
  // The total covers the whole cache, so it also holds the level list and the more-apps bundle,
  // which belong to no group.
  EXPECT_EQ(TextOf(*sim, "cacheTotal"), game::DownloadedLevels::FormatBytes(size + others));

  // Cancel and the back key keep everything.
  for (const char* answer : {"取消", ""}) {
    ASSERT_TRUE(sim->TapObject("pzDelete"));
    ASSERT_TRUE(sim->AnswerNextDialog(answer));
    // Still three bundles: the level, the level list and the more-apps one.
    EXPECT_EQ(Bundles().size(), 3u) << answer;
  }
  ASSERT_TRUE(sim->TapObject("pzDelete"));
  ASSERT_TRUE(sim->AnswerNextDialog("删除"));
  EXPECT_EQ(Bundles().size(), 2u);
  EXPECT_TRUE(engine::BundleCache::Get().IsCached(levelList, 5)) << "the level list stays";
  EXPECT_TRUE(engine::BundleCache::Get().IsCached(moreApps, 5)) << "the more-apps bundle stays";
  EXPECT_EQ(TextOf(*sim, "cacheLv1"), "0 KB");
  // After deleting, the total's line reports what was removed. That is the level's size alone, as
  // the other two bundles stay.
  EXPECT_EQ(TextOf(*sim, "cacheTotal"), "已删除 " + game::DownloadedLevels::FormatBytes(size));
  EXPECT_TRUE(std::filesystem::exists(assets.Streaming() + "/levelb_1.1")) << "shipped copies stay";

  // The shipped level plays from its copy; the other downloads again.
  sim->log();
  Play(*sim, "levelB_1");
  EXPECT_TRUE(sim->log().ContainsSubstring("load local bundle1"));
  EXPECT_EQ(server.Requests("/levels/levelb_1.1"), 0);
  // One request so far, from the first play. The count must reach 2 after the replay, which proves
  // that the bundle really had left the cache.
  ASSERT_EQ(server.Requests("/levels/levelb_2.1"), 1);
  Play(*sim, "levelB_2");
  EXPECT_EQ(server.Requests("/levels/levelb_2.1"), 2);
  // Two kept bundles and the level fetched again make three; the shipped level added none.
  EXPECT_EQ(Bundles().size(), 3u);
}

TEST_F(DownloadsTest, ACachedBundleNotInTheListCountsInTheTotalOnly) {
  auto sim = Sim();
  ASSERT_TRUE(sim->Start("EngineSmoke"));
  leveltest::MakeConfig(list);
  Play(*sim, "levelB_2");
  // The same level under a list whose version moved on: no longer this group's.
  auto j = game::OrderedJson::parse(list);
  // The bundle was cached under version 1, while the list now asks for version 2. The group looks
  // for a version that is not there and shows 0 KB, but the old file still takes up space and
  // counts in the total.
  j["Lv1"]["levelB_2"]["Ver"] = 2;
  if (auto* config = engine::SceneObject::FindInScene<game::LoadAppConfig>())
    config->levelsInitData = j.dump();
  // Opened only after the list has changed, so the page measures against the new version.
  OpenParentsZone(*sim);
  EXPECT_EQ(TextOf(*sim, "cacheLv1"), "0 KB");
  EXPECT_NE(TextOf(*sim, "cacheTotal"), "0 KB");
}

// Kilobytes round up, so a single byte shows as 1 KB and 1025 bytes as 2 KB. Megabytes begin at
// exactly 1048576 bytes, so one byte less still reads 1024 KB. They carry one decimal: 13107200 /
// 1048576 is 12.5.
TEST(DownloadedLevelsFormat, BytesReadAsKilobytesOrMegabytes) {
  for (const auto& [bytes, text] : std::vector<std::pair<uint64_t, std::string>>{{0, "0 KB"},
                                                                                 {1, "1 KB"},
                                                                                 {1024, "1 KB"},
                                                                                 {1025, "2 KB"},
                                                                                 {1048575, "1024 KB"},
                                                                                 {1048576, "1.0 MB"},
                                                                                 {13107200, "12.5 MB"}}) {
    EXPECT_EQ(game::DownloadedLevels::FormatBytes(bytes), text) << bytes;
  }
}

}  // namespace
}  // namespace parents_test
