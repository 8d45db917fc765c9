// The program ends its process without tearing down; what a child changed just
// before the end is in the prefs store all the same.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/prefs_store.h"

namespace {

namespace fs = std::filesystem;

int RunProgram(const std::string& args) {
  const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(TS_PROGRAM) + "' " +
                          args + " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProgramExit, ASettingChangedJustBeforeTheEndIsSaved) {
  const fs::path dir = fs::path(TS_TEST_WORK_DIR) / "program-exit";
  fs::remove_all(dir);
  fs::create_directories(dir);
  struct Case {
    const char* how;
    const char* script;
    int code;
  };
  // The last tap comes in the frame before the end: a script's quit, or its failure.
  for (const Case& c : {Case{"quit", "at 0.5 tap Toggle4\nat 0.6 quit\n", 0},
                        Case{"failed expectation", "at 0.5 tap Toggle4\nat 0.6 expect-scene Home\n", 1}}) {
    SCOPED_TRACE(c.how);
    fs::remove_all(dir / "d");
    std::ofstream(dir / "script.txt") << c.script;
    const int code =
        RunProgram("--headless --fixed-step 0.05 --scene Setting --script '" + (dir / "script.txt").string() +
                   "' --data-dir '" + (dir / "d").string() + "' --cache-dir '" + (dir / "c").string() + "'");
    EXPECT_EQ(code, c.code);
    engine::PrefsStore store;
    ASSERT_TRUE(store.Open((dir / "d" / "prefs.sqlite").string()).ok());
    EXPECT_TRUE(store.HasKey("canSound"));
    EXPECT_EQ(store.GetInt("canSound", -1), 0);
    store.Close();
  }
  fs::remove_all(dir);
}

}  // namespace
