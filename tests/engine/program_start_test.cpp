// A run started at any scene hears what the child chose in the settings, as
// a run through the splash does.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/prefs_store.h"

namespace {

namespace fs = std::filesystem;

TEST(ProgramStart, AStartAtALevelReadsTheStoredMusicAndVoiceSwitches) {
  const fs::path dir = fs::path(TS_TEST_WORK_DIR) / "program-start";
  fs::remove_all(dir);
  fs::create_directories(dir / "d");
  {
    engine::PrefsStore store;
    ASSERT_TRUE(store.Open((dir / "d" / "prefs.sqlite").string()).ok());
    store.SetInt("canSound", 0);
    store.SetInt("canSpeaker", 0);
    store.Close();
  }
  // The level's music stays off and its start prompt comes from a disabled voice.
  std::ofstream(dir / "script.txt") << "at 2.5 expect-log sound switches: music 0, voice 0\n"
                                       "at 2.5 expect-log SceneBgMusicControl: the music is off\n"
                                       "at 2.5 expect-log source on \"GameControl\" silent (disabled)\n"
                                       "at 2.6 quit\n";
  const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(TS_PROGRAM) +
                          "' --headless --fixed-step 0.05 --scene levelA_1 --script '" +
                          (dir / "script.txt").string() + "' --data-dir '" + (dir / "d").string() +
                          "' --cache-dir '" + (dir / "c").string() + "' >'" + (dir / "out.txt").string() +
                          "' 2>&1";
  const int status = std::system(cmd.c_str());
  std::ifstream out(dir / "out.txt");
  const std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << text;
  fs::remove_all(dir);
}

}  // namespace
