/*
 * Checks the command line in two stages. ParseCommandLine turns arguments into options, or leaves
 * them empty and gives an exit code and a message; RunApp then takes parsed options and refuses
 * unusable local files before the game starts. Both stages answer bad input with exit code 2, so
 * the tests also show which stage catches which mistake.
 */
#include "engine/app/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/app/app.h"
#include "tests/support/test_assets.h"

namespace {

// Puts the program name in front, as argv has it, and passes "Start" as the scene to use when
// --scene is absent.
engine::ParseOutcome Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "twinspot");
  return engine::ParseCommandLine(static_cast<int>(args.size()), args.data(), "Start");
}

TEST(OptionsTest, GoodCommandLinesParse) {
  auto o = Parse({"--headless", "--scene", "Home", "--fixed-step", "0.0166", "--run-for", "2", "--setting",
                  "server.config=http://x/", "--window", "1024x768", "--screenshot", "a.png", "--at", "1.5",
                  "--report", "--report-at", "26"});
  ASSERT_TRUE(o.options);
  EXPECT_TRUE(o.options->headless);
  EXPECT_EQ(o.options->scene, "Home");
  EXPECT_DOUBLE_EQ(*o.options->fixedStep, 0.0166);
  EXPECT_DOUBLE_EQ(*o.options->runFor, 2);
  ASSERT_EQ(o.options->settingOverrides.size(), 1u);
  EXPECT_EQ(o.options->settingOverrides[0].second, "http://x/");
  EXPECT_EQ(o.options->windowWidth, 1024);
  ASSERT_EQ(o.options->screenshots.size(), 1u);
  EXPECT_DOUBLE_EQ(o.options->screenshots[0].second, 1.5);
  EXPECT_TRUE(o.options->report);
  EXPECT_DOUBLE_EQ(*o.options->reportAt, 26);
  EXPECT_EQ(Parse({}).options->scene, "Start");
}

TEST(OptionsTest, HelpAndVersionExitZero) {
  // Empty options mean that the program should end, which is no error by itself; the exit code
  // tells help from bad input.
  EXPECT_EQ(Parse({"--help"}).exitCode, 0);
  EXPECT_FALSE(Parse({"--help"}).options);
  EXPECT_NE(Parse({"--version"}).message.find("twinspot"), std::string::npos);
}

TEST(OptionsTest, BadInputGivesOneLineAndExitCodeTwo) {
  // --screenshot and --at need each other, so either one alone is refused.
  const std::vector<std::vector<const char*>> bad = {
      {"--bogus"},
      {"--scene"},
      {"--fixed-step", "abc"},
      {"--fixed-step", "-1"},
      {"--run-for", "x1"},
      {"--report-at", "-3"},
      {"--setting", "noeq"},
      {"--log-level", "loud"},
      {"--window", "10by10"},
      {"--screenshot", "a.png"},
      {"--at", "1"},
      {"--data-dir"},
      // A step too small ever to move the clock would run forever.
      {"--fixed-step", "1e-320"},
      {"--fixed-step", "0"}};
  for (const auto& args : bad) {
    auto o = Parse(args);
    EXPECT_FALSE(o.options) << args[0];
    EXPECT_EQ(o.exitCode, 2) << args[0];
    // Even a newline at the end of the message would fail here.
    EXPECT_EQ(o.message.find('\n'), std::string::npos) << o.message;
  }
}

// Local files named on the command line are checked before anything starts;
// a bad one is a bad value (exit 2), never an empty script or a half-started run.
TEST(OptionsTest, BadLocalFilesExitTwoBeforeTheGameStarts) {
  const std::string dir = testing_support::MakeTempDir("options");
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir + "/" + name, std::ios::binary) << text;
    return dir + "/" + name;
  };
  // The parser accepts these options, since it does not look into the files. An array is valid
  // JSON but no settings object, and a folder exists but cannot be read as a file.
  const std::vector<std::pair<const char*, std::string>> bad = {
      {"--settings", write("not-json.json", "{ nope")},
      {"--settings", write("array.json", "[1, 2]")},
      {"--settings", write("empty.json", "")},
      {"--settings", dir + "/missing.json"},
      {"--settings", dir},
      {"--script", dir},
      {"--script", dir + "/missing.txt"}};
  for (const auto& [option, file] : bad) {
    // Were the file taken, the run would end by itself after a second of game time.
    auto parsed = Parse({"--headless", "--fixed-step", "0.1", "--run-for", "1", "--data-dir", dir.c_str(),
                         "--cache-dir", dir.c_str(), "--scene", "EngineSmoke", option, file.c_str()});
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(engine::RunApp(*parsed.options), 2) << option << " " << file;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
