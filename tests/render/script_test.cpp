/*
 * Runs whole scripts through the command line parser and RunApp, and tests ParseScript by itself.
 * The exit code tells the outcomes apart: 0 when the steps pass, 1 when a step fails and 2 when
 * the script can't be parsed. Log lines then show which steps ran and which line was blamed.
 */
#include "engine/app/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/options.h"
#include "tests/render/render_fixture.h"

namespace {

// Each test gets a fresh scene with one button that logs its taps. log_ collects over the whole
// test, so a second Run adds to the lines of the first.
class ScriptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    assets_.Scene("Start", R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera"}]},
      {"name": "Btn", "position": [2, 1, 0], "components": [
        {"type": "AtlasSprite", "atlas": "test", "spriteName": "red"},
        {"type": "BoxCollider"}, {"type": "TapItem"}, {"type": "TapRecorder"}]}]})");
  }
  // Returns the exit code of RunApp, or -1, which no test expects, if the arguments don't parse.
  // The capture still sees log lines with the log level off.
  int Run(const std::string& script) {
    const std::string file = assets_.Path("steps.txt");
    rendertest::WriteFile(file, script);
    // Named strings, because argv keeps only their c_str() pointers and they must live until the
    // parse is done.
    const std::string data = assets_.Path("data"), cache = assets_.Path("cache");
    const char* argv[] = {"twinspot",   "--headless", "--fixed-step", "0.02",
                          "--run-for",  "3",          "--scene",      "Start",
                          "--data-dir", data.c_str(), "--cache-dir",  cache.c_str(),
                          "--script",   file.c_str(), "--log-level",  "off"};
    auto parsed = engine::ParseCommandLine(static_cast<int>(std::size(argv)), argv, "Start");
    EXPECT_TRUE(parsed.options.has_value()) << parsed.message;
    if (!parsed.options) return -1;
    return engine::RunApp(*parsed.options);
  }
  rendertest::TempAssets assets_;
  engine::LogCapture log_;
};

TEST_F(ScriptRun, PassingScriptExitsZero) {
  const std::string shot = assets_.Path("shot.png");
  EXPECT_EQ(Run("# a tap on the button\n"
                "at 0.1 tap Btn\n"
                "at 0.1 expect-log click Btn\n"  // runs once the tap's release is handled
                "\n"
                "at 0.3 expect-log click Btn\n"
                "at 0.3 expect-scene Start\n"
                "at 0.3 tapworld -2.5 1\n"
                "at 0.4 back\n"
                "at 0.4 screenshot " +
                shot +
                "\n"
                "at 0.5 quit\n"),
            0);
  EXPECT_TRUE(log_.Contains("down Btn"));
  EXPECT_TRUE(log_.Contains("click Btn"));
  rendertest::Image img(shot);
  ASSERT_TRUE(img.ok());
  // The button sits at world (2, 1): 1280 x 854 frame, 85.4 px per unit.
  const auto p = img.At(640 + 171, 427 - 85);
  EXPECT_GT(p.r, 200);
  EXPECT_LT(p.g, 50);
}

TEST_F(ScriptRun, FailingExpectationExitsOneNamingTheLine) {
  EXPECT_EQ(Run("at 0.1 tap Btn\n"
                "at 0.2 expect-scene Level_Map\n"
                "at 0.5 quit\n"),
            1);
  EXPECT_TRUE(log_.ContainsSubstring("script line 2 failed")) << "no failure line";
  EXPECT_FALSE(log_.ContainsSubstring("script line 3"));
}

TEST_F(ScriptRun, MissingLogTextAndMissingObjectFail) {
  EXPECT_EQ(Run("at 0.1 expect-log click Btn\n"), 1);
  EXPECT_TRUE(log_.ContainsSubstring("script line 1 failed"));
  log_.Clear();
  EXPECT_EQ(Run("# nothing here\nat 0 tap Nobody\n"), 1);
  EXPECT_TRUE(log_.ContainsSubstring("script line 2 failed"));
}

TEST(ScriptParse, MalformedLinesNameTheLine) {
  struct Case {
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {"at 1 tap A\nat x tap B\n", "line 2:"},  {"at 1 jump\n", "line 1:"},
      {"# ok\n\nat 1 tapworld 1\n", "line 3:"}, {"tap A\n", "line 1:"},
      {"at 1 quit now\n", "line 1:"},           {"at -1 back\n", "line 1:"},
      {"at 2 expect-scene\n", "line 1:"},       {"at 1 pinch 10 20\n", "line 1:"},
      {"at 1 pinch 10 20 0\n", "line 1:"},      {"at 1 pinch 10 20 big\n", "line 1:"},
      {"at 1 drag 1 2 3\n", "line 1:"},         {"at 1 drag 1 2 3 4 5\n", "line 1:"},
  };
  for (const auto& c : cases) {
    auto parsed = engine::ParseScript(c.text);
    // One bad line rejects the whole script: in the first case the valid "at 1 tap A" is dropped
    // too.
    EXPECT_TRUE(parsed.steps.empty()) << c.text;
    // rfind with position 0 matches only at the start, so the message must begin with the line
    // number. Blank and comment lines count towards it.
    EXPECT_EQ(parsed.error.rfind(c.line, 0), 0u) << c.text << " -> " << parsed.error;
  }
  auto ok = engine::ParseScript("at 2 quit\nat 1 expect-log some text  \n");
  ASSERT_EQ(ok.steps.size(), 2u);
  EXPECT_EQ(ok.steps[0].arg, "some text");  // sorted by time
  EXPECT_EQ(ok.steps[0].line, 2);
}

// A drag that starts and ends on the button is no tap; the steps after a
// gesture run once its last frame is in.
TEST_F(ScriptRun, DragIsNoTapAndGesturesFinishBeforeTheNextStep) {
  // The button: world (2, 1), 85.4 px a unit on the 1280 x 854 frame, x 768..853.
  EXPECT_EQ(Run("at 0.1 drag 785 342 835 342\n"
                "at 0.1 expect-log down Btn\n"
                "at 0.5 pinch 640 600 2\n"
                "at 0.5 tap Btn\n"
                "at 0.5 expect-log click Btn\n"
                "at 0.8 quit\n"),
            0);
  // The drag and the tap give one down each, but only the tap gives a click. The pinch at (640,
  // 600) is off the button and adds neither.
  EXPECT_EQ(log_.Count("down Btn"), 2u);
  EXPECT_EQ(log_.Count("click Btn"), 1u);
}

TEST_F(ScriptRun, MalformedScriptExitsTwo) {
  EXPECT_EQ(Run("at 0.1 tap Btn\nat soon quit\n"), 2);
  EXPECT_FALSE(log_.Contains("down Btn"));  // nothing ran
}

}  // namespace
