/*
 * Checks which music plays, and when, on small scenes written for these tests instead of the app's
 * own. Each scene pairs audio sources with the components that govern them, and the tests compare
 * the state right after Start with the state a few frames later. The results come from the shared
 * SoundManager and AudioSystem and from the sources themselves. Playing and audible are kept apart
 * throughout, since a muted source goes on playing.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_manager.h"
#include "engine/core/platform_info.h"
#include "engine/prefs/prefs_store.h"
#include "tests/screens/screens_fixture.h"

namespace screens_test {
namespace {

using GV = game::GlobalVariable;

class MusicTest : public ScreensTest {
 protected:
  // The scenes have to be written here, before a test starts one of them by name.
  void SetUp() override {
    ScreensTest::SetUp();
    assets.Scene("Tunes", R"({"objects":[
      {"name":"Playlist","components":[{"type":"SceneBgMusicControl","audioList":["Music/map"],"volumeMusic":0.7,
        "crossDuration":0.25}]},
      {"name":"Source","components":[{"type":"AudioSource","clip":"Music/home","loop":true},{"type":"BgSoundControl"}]},
      {"name":"Setting","components":[{"type":"AudioSource","clip":"Music/settings","loop":true},
                                      {"type":"SettingBgMusicControl"}]},
      {"name":"Quit","components":[{"type":"QuitAppControl_Android"}]}]})");
    assets.Scene("SettingOnly", R"({"objects":[
      {"name":"Setting","components":[{"type":"AudioSource","clip":"Music/settings","loop":true},
                                      {"type":"SettingBgMusicControl"}]}]})");
    assets.Scene(
        "Empty",
        R"({"objects":[{"name":"E","components":[{"type":"SceneBgMusicControl","crossDuration":2}]}]})");
    LinkBuiltIn();
  }
  // There is no null test, so the name must belong to an object of the scene that is running.
  static engine::AudioSource* Source(engine::Simulation& sim, const char* name) {
    return sim.Find(name)->Get<engine::AudioSource>();
  }
};

TEST_F(MusicTest, MusicOnPlaysEverything) {
  auto sim = MakeSim();
  ASSERT_TRUE(sim->Start("Tunes"));
  auto& sm = engine::SoundManager::Get();
  // The playlist starts as the scene wakes; the settings music takes over once it starts.
  EXPECT_TRUE(sm.HasPlaylist("Tunes"));
  EXPECT_EQ(sm.currentPlaylist(), "Tunes");
  EXPECT_TRUE(sm.IsMusicAudible());
  EXPECT_FLOAT_EQ(sm.crossDuration(), 0.25f);
  EXPECT_FLOAT_EQ(sm.playlistLevel(), 0.7f);
  // Nothing has stepped before this, so the checks above see the wake alone. The two frames let
  // the settings music start and stop the playlist.
  sim->Step(2);
  EXPECT_FALSE(sm.IsMusicPlaying());
  EXPECT_TRUE(Source(*sim, "Source")->isAudible());
  EXPECT_FLOAT_EQ(Source(*sim, "Source")->volume, 0.4f);
  EXPECT_TRUE(Source(*sim, "Setting")->isAudible());
}

TEST_F(MusicTest, MusicOffRegistersButPlaysNothing) {
  auto sim = MakeSim();
  // Starting at Tunes bypasses the splash, so the stored switch and the one in memory are both set
  // by hand.
  engine::PrefsStore::Get().SetInt("canSound", 0);
  GV::canSound = 0;
  ASSERT_TRUE(sim->Start("Tunes"));
  sim->Step(2);
  auto& sm = engine::SoundManager::Get();
  EXPECT_TRUE(sm.HasPlaylist("Tunes"));
  EXPECT_FALSE(sm.IsMusicAudible());
  EXPECT_TRUE(sm.musicMuted());
  EXPECT_FALSE(Source(*sim, "Source")->playing());
  // The settings music plays muted, so switching it on is heard at once.
  EXPECT_TRUE(Source(*sim, "Setting")->playing());
  EXPECT_FALSE(Source(*sim, "Setting")->isAudible());
}

// With the music off the settings screen's muted music keeps time without
// the sound device, which closes as on any quiet screen; switched on, the
// music is heard at once, from where it has got to.
TEST_F(MusicTest, SettingsWithMusicOffKeepNoSoundDeviceOpen) {
  auto sim = MakeSim();
  engine::PrefsStore::Get().SetInt("canSound", 0);
  ASSERT_TRUE(sim->Start("SettingOnly"));
  auto& audio = engine::AudioSystem::Get();
  // One second past the limit, so the device has had time to close.
  sim->RunFor(engine::AudioSystem::kQuietSeconds + 1);
  auto* music = Source(*sim, "Setting");
  EXPECT_TRUE(music->playing());
  EXPECT_TRUE(audio.suspended()) << "no sound device while nothing can be heard";
  // Comparing the count catches a device that woke and closed again between the two looks, which
  // suspended() alone would miss.
  const auto closes = audio.suspendCount();
  sim->RunFor(2);
  EXPECT_TRUE(audio.suspended());
  EXPECT_EQ(audio.suspendCount(), closes) << "and it does not wake in between";
  music->mute = false;
  sim->Step();
  EXPECT_FALSE(audio.suspended()) << "unmuted, the music opens the device";
  EXPECT_TRUE(music->isAudible());
  sim->RunFor(engine::AudioSystem::kQuietSeconds + 1);
  EXPECT_FALSE(audio.suspended()) << "and keeps it while it plays";
}

TEST_F(MusicTest, EmptyPlaylistOnlySetsTheCrossFade) {
  auto sim = MakeSim();
  // A level that differs from the scene's values shows that an empty playlist leaves it untouched,
  // while the cross-fade of 2 s is still taken over.
  engine::SoundManager::Get().SetPlaylistLevel(0.3f);
  ASSERT_TRUE(sim->Start("Empty"));
  EXPECT_FLOAT_EQ(engine::SoundManager::Get().crossDuration(), 2);
  EXPECT_FLOAT_EQ(engine::SoundManager::Get().playlistLevel(), 0.3f);
  EXPECT_FALSE(engine::SoundManager::Get().HasPlaylist("Empty"));
}

TEST_F(MusicTest, BackKeyQuitsOnlyOnAndroid) {
  for (bool android : {false, true}) {
    engine::PlatformInfo::OverrideAndroid(android);
    auto sim = MakeSim();
    ASSERT_TRUE(sim->Start("Tunes"));
    sim->Step(1);
    sim->PressBack();
    // The same scene and key are used in both rounds, so the platform alone decides.
    EXPECT_EQ(sim->runtime().quitRequested(), android);
  }
  // The override is shared by the whole process; without this reset the last value would carry
  // over into later tests.
  engine::PlatformInfo::OverrideAndroid(std::nullopt);
}

}  // namespace
}  // namespace screens_test
