#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "tests/support/test_assets.h"

namespace {

class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { path = dir + "/prefs.sqlite"; }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string dir = testing_support::MakeTempDir("prefs");
  std::string path;
};

TEST_F(PrefsStoreTest, TypedValuesWithDefaultsAndWrongTypeReadsGiveTheDefault) {
  engine::PrefsStore s;
  ASSERT_FALSE(s.Open(path));
  EXPECT_EQ(s.GetInt("n", 7), 7);
  EXPECT_EQ(s.GetString("t", "dflt"), "dflt");
  s.SetInt("n", 42);
  s.SetFloat("f", 12.5f);
  s.SetString("t", "kite|bell|");
  s.SetString("empty", "");
  EXPECT_EQ(s.GetInt("n", 0), 42);
  EXPECT_FLOAT_EQ(s.GetFloat("f", 0), 12.5f);
  EXPECT_EQ(s.GetString("t"), "kite|bell|");
  EXPECT_EQ(s.GetString("empty", "x"), "");
  // Read with another type than written: the default.
  EXPECT_EQ(s.GetString("n", "d"), "d");
  EXPECT_EQ(s.GetInt("f", -1), -1);
  EXPECT_FLOAT_EQ(s.GetFloat("t", 3), 3);
  // Overwriting with another type replaces the value.
  s.SetString("n", "now text");
  EXPECT_EQ(s.GetInt("n", -5), -5);
  EXPECT_EQ(s.GetString("n"), "now text");
  // Keys are case-sensitive and may hold any text.
  s.SetInt("Key'; DROP TABLE prefs;--", 1);
  EXPECT_EQ(s.GetInt("key'; drop table prefs;--", 0), 0);
  EXPECT_EQ(s.GetInt("Key'; DROP TABLE prefs;--", 0), 1);
  EXPECT_EQ(s.GetInt("n", 0), 0);
}

TEST_F(PrefsStoreTest, AWriteThatReturnedSurvivesTheProcessBeingKilled) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::PrefsStore s;
    if (s.Open(path)) _exit(3);
    s.SetInt("level_begin_Lv1_2", 1);
    s.SetString("OSLanguage", "TraditionalChinese");
    // Tell the parent the writes returned, then wait to be killed.
    std::ofstream(dir + "/written") << "1";
    for (;;) pause();
  }
  for (int i = 0; i < 500 && !std::filesystem::exists(dir + "/written"); ++i) usleep(10000);
  ASSERT_TRUE(std::filesystem::exists(dir + "/written"));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  engine::PrefsStore s;
  ASSERT_FALSE(s.Open(path));
  EXPECT_EQ(s.GetInt("level_begin_Lv1_2", 0), 1);
  EXPECT_EQ(s.GetString("OSLanguage"), "TraditionalChinese");
}

TEST_F(PrefsStoreTest, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
  {
    std::ofstream out(path, std::ios::binary);
    out << "SQLite format 3" << std::string(1, '\0') << std::string(4096, '\x5a');
  }
  engine::LogCapture log;
  engine::PrefsStore s;
  EXPECT_FALSE(s.Open(path));
  EXPECT_TRUE(log.ContainsSubstring("is damaged"));
  bool aside = false;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    aside = aside || e.path().filename().string().find("prefs.sqlite.damaged-") == 0;
  EXPECT_TRUE(aside);
  EXPECT_EQ(s.GetInt("anything", 9), 9);
  s.SetInt("anything", 1);
  s.Close();
  engine::PrefsStore again;
  ASSERT_FALSE(again.Open(path));
  EXPECT_EQ(again.GetInt("anything", 0), 1);
}

}  // namespace
