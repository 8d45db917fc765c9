#include <gtest/gtest.h>

#include <vector>

#include "engine/app/options.h"

namespace {

engine::ParseOutcome Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "twinspot");
  return engine::ParseCommandLine(static_cast<int>(args.size()), args.data(), "Start");
}

TEST(OptionsTest, GoodCommandLinesParse) {
  auto o = Parse({"--headless", "--scene", "Home", "--fixed-step", "0.0166", "--run-for", "2", "--setting",
                  "server.config=http://x/", "--window", "1024x768", "--screenshot", "a.png", "--at", "1.5"});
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
  EXPECT_EQ(Parse({}).options->scene, "Start");
}

TEST(OptionsTest, HelpAndVersionExitZero) {
  EXPECT_EQ(Parse({"--help"}).exitCode, 0);
  EXPECT_FALSE(Parse({"--help"}).options);
  EXPECT_NE(Parse({"--version"}).message.find("twinspot"), std::string::npos);
}

TEST(OptionsTest, BadInputGivesOneLineAndExitCodeTwo) {
  const std::vector<std::vector<const char*>> bad = {
      {"--bogus"},          {"--scene"},          {"--fixed-step", "abc"}, {"--fixed-step", "-1"},
      {"--run-for", "x1"},  {"--setting", "noeq"}, {"--log-level", "loud"}, {"--window", "10by10"},
      {"--screenshot", "a.png"}, {"--at", "1"},   {"--data-dir"}};
  for (const auto& args : bad) {
    auto o = Parse(args);
    EXPECT_FALSE(o.options) << args[0];
    EXPECT_EQ(o.exitCode, 2) << args[0];
    EXPECT_EQ(o.message.find('\n'), std::string::npos) << o.message;
  }
}

}  // namespace
