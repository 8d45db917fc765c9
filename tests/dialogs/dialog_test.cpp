/*
 * Drives the engine's modal dialogs end to end: a prompt or message box is opened over a small
 * scene, input is queued or tapped as a player would do it, and the callback, the focus and the
 * scene's log are checked afterwards. DialogTest steps a Simulation by hand, DialogScript sends
 * whole command scripts through RunApp, and two tests run a Runtime in a real X window. Dialogs,
 * DialogOverlay, Input and TextEntry are reached through static calls, so a frame has to run
 * between queuing input and checking its effect. The last tests cover which addresses OpenURL
 * accepts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/harness.h"
#include "engine/app/options.h"
#include "engine/app/runtime.h"
#include "engine/app/simulation.h"
#include "engine/backend/dialog_overlay.h"
#include "engine/backend/dialogs.h"
#include "engine/backend/sdl_backend.h"
#include "engine/input/input.h"
#include "engine/input/text_entry.h"
#include "engine/os/platform.h"
#include "engine/render/screen.h"
#include "engine/scene/type_builder.h"
#include "tests/render/render_fixture.h"
#include "tests/support/real_window.h"
#include "tests/support/xvfb.h"

namespace {

using engine::DialogOverlay;
using engine::Dialogs;
using engine::Simulation;

// Counts back keys the scene sees.
class BackCounter : public engine::Component {
  TS_COMPONENT(BackCounter)
 public:
  // The count lives in a function-local static, so it is shared by all instances and outlasts a
  // scene. A test has to zero it before relying on it.
  static int& Count() {
    static int n = 0;
    return n;
  }
  static void Register(engine::TypeRegistry& r) { r.Type<BackCounter>(); }

 protected:
  void Update() override {
    // Counts at most once per update, and only when the scene is allowed to see the key. A back
    // press taken by a dialog leaves the number unchanged.
    if (engine::Input::GetBackKeyDown()) ++Count();
  }
};

// The parents' kind of question, shown when its scene starts; the answer is
// logged, and the right one opens the market page of the app.
class GatePrompter : public engine::Component {
  TS_COMPONENT(GatePrompter)
 public:
  static void Register(engine::TypeRegistry& r) { r.Type<GatePrompter>(); }

 protected:
  void OnBegin() override {
    (void)Dialogs::ShowPrompt(
        "", "请家长帮忙回答：\n100 X 3 =", {"取消", "提交"}, true,
        [](const std::string& label, const std::string& text) {
          // The script tests match this exact layout, brackets included. A dismissed prompt is
          // logged as "answer [] []", so changing the format breaks their expect-log lines.
          engine::Log::Info("answer [" + label + "] [" + text + "]");
          // The comparison is exact: "300 " with a trailing blank is a different string and opens
          // nothing, and neither does the empty text of a dismissed prompt.
          if (text == "300")
            engine::Platform::OpenURL("market://details?id=" + engine::Platform::PackageIdentifier());
        });
  }
};

// Every fixture may call this before each test. The static flag lets the registration run once per
// process, and it has to happen before a scene naming these components is loaded.
void RegisterTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  BackCounter::Register(engine::TypeRegistry::Get());
  GatePrompter::Register(engine::TypeRegistry::Get());
}

// Creating the directory is harmless when it already exists, so each screenshot can call this just
// before writing.
std::string ArtifactDir() {
  const std::string dir = TS_ARTIFACT_DIR;
  std::filesystem::create_directories(dir);
  return dir;
}

// Btn is the probe for leaked taps: tests look for "down Btn" and "click Btn" in the simulation's
// log. Keys does the same for the back key through BackCounter.
const char* kBehind = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera", "backgroundColor": [0.45, 0.75, 0.95, 1]}]},
  {"name": "Keys", "components": [{"type": "BackCounter"}]},
  {"name": "Btn", "position": [5, 3.5, 0], "scale": [2, 2, 1], "components": [
    {"type": "AtlasSprite", "atlas": "test", "spriteName": "red"},
    {"type": "BoxCollider"}, {"type": "TapItem"}, {"type": "TapRecorder"}]}]})";

// The call count is kept apart from the strings because a dismissal also reports an empty label
// and text. Only calls tells that from a callback that has not run yet.
struct Answer {
  int calls = 0;
  std::string label, text;
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTypes();
    // Clears what an earlier test in the same process left behind.
    BackCounter::Count() = 0;
    assets_.Scene("Behind", kBehind);
    Simulation::Config c;
    c.width = 960;
    c.height = 640;
    sim_ = std::make_unique<Simulation>(c);
    // A fatal failure in SetUp makes the test body be skipped, so no test runs against a scene
    // that did not start.
    ASSERT_TRUE(sim_->Start("Behind"));
    // Gives the scene one frame before a test opens a dialog or sends input.
    sim_->Step();
  }
  // Drops the simulation while the temporary assets it was started from still exist.
  void TearDown() override { sim_.reset(); }

  // The returned callback holds a reference, so the Answer must outlive the dialog. Counting calls
  // rather than setting a flag also catches a callback that fires twice.
  Dialogs::PromptCallback Into(Answer& a) {
    return [&a](const std::string& label, const std::string& text) {
      ++a.calls;
      a.label = label;
      a.text = text;
    };
  }
  // Taps the centre: a rectangle at 100,50 sized 40 by 20 is hit at 120,60. When there is no
  // rectangle the assertion leaves only this helper, and the calling test goes on with its own
  // checks.
  void TapRect(const std::optional<engine::Rect>& r) {
    ASSERT_TRUE(r.has_value());
    sim_->TapScreen(r->x + r->width / 2, r->y + r->height / 2);
  }
  void TapKey(const std::string& k) { TapRect(DialogOverlay::Get().KeyRect(k)); }

  rendertest::TempAssets assets_;
  std::unique_ptr<Simulation> sim_;
};

struct PromptCase {
  const char* name;
  std::vector<std::string> steps;  // "t:TEXT" typed, "k:KEY" a digit pad key, "c:TEXT" IME composition
  // Serves both as the button to tap and as the label the callback must report.
  const char* button;
  const char* expectText;
};

class PromptAnswers : public DialogTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptAnswers, ReportTheTappedButtonAndTheTypedText) {
  Answer a;
  ASSERT_TRUE(Dialogs::ShowPrompt("", "100 X 3 =", {"取消", "提交"}, true, Into(a)).ok());
  // Runs a frame with the prompt open and nothing typed, so the next check also covers a callback
  // that would come late without any answer.
  sim_->Step();
  EXPECT_EQ(a.calls, 0) << "a dialog never calls back inside Show";
  for (const std::string& s : GetParam().steps) {
    // Cuts off the kind letter and the colon, so "k:del" gives "del" and "e:" gives an empty
    // argument. Every step needs at least those two characters, since substr throws when it starts
    // past the end.
    const std::string arg = s.substr(2);
    if (s[0] == 't') engine::Input::QueueText(arg);
    if (s[0] == 'c') engine::Input::QueueComposition(arg);
    if (s[0] == 'e') engine::Input::QueueErase();
    // Queued input is taken up by a frame, so each queued step gets its own. This keeps an erase
    // after the text it removes. Pad keys go through a screen tap and need no extra step here.
    if (s[0] == 't' || s[0] == 'c' || s[0] == 'e') sim_->Step();
    if (s[0] == 'k') TapKey(arg);
  }
  // The button is looked up by its label after the typing, then tapped like any other point on the
  // screen.
  TapRect(DialogOverlay::Get().ButtonRect(GetParam().button));
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(a.label, GetParam().button);
  EXPECT_EQ(a.text, GetParam().expectText);
  EXPECT_EQ(Dialogs::PendingCount(), 0);
  EXPECT_FALSE(engine::TextEntry::focused().has_value()) << "the field keeps the focus after closing";
  EXPECT_FALSE(sim_->log().Contains("click Btn")) << "a tap on the dialog reached the scene";
}

// DigitPadDelete goes 8, 89, 8, 80, 800. BackspaceKey cuts 2001 to 200. The two compositions in
// the IME case are only previews, so the result is 你好 once and not ni你你好. Cancelling with a button
// still delivers the typed text, unlike a dismissal. The lambda turns each name into part of the
// test's name, so names must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Table, PromptAnswers,
    ::testing::Values(PromptCase{"TypedThenSubmit", {"t:300"}, "提交", "300"},
                      PromptCase{"TypedThenCancel", {"t:300"}, "取消", "300"},
                      PromptCase{"TrailingBlankKept", {"t:300 "}, "提交", "300 "},
                      PromptCase{"DigitPad", {"k:7", "k:0", "k:0"}, "提交", "700"},
                      PromptCase{"DigitPadDelete", {"k:8", "k:9", "k:del", "k:0", "k:0"}, "提交", "800"},
                      PromptCase{"BackspaceKey", {"t:2001", "e:"}, "提交", "200"},
                      PromptCase{"ChineseThroughAnIme", {"c:ni", "c:你", "t:你好"}, "提交", "你好"},
                      PromptCase{"ControlCharactersDropped", {"t:1\n2\t3"}, "提交", "123"},
                      PromptCase{"NothingTyped", {}, "提交", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, BackDismissesACancellableDialogAndTheSceneDoesNotSeeTheKey) {
  Answer a;
  (void)Dialogs::ShowPrompt("", "100 X 2 =", {"取消", "提交"}, true, Into(a));
  // The text is still queued when back is pressed, so one press meets both. The callback must get
  // an empty text all the same.
  engine::Input::QueueText("200");
  sim_->PressBack();
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(a.label, "");
  EXPECT_EQ(a.text, "") << "a dismissed prompt submits nothing";
  EXPECT_EQ(BackCounter::Count(), 0);
  // The same key is pressed again with the dialog gone, which shows that the zero above came from
  // the dialog taking the key and not from a counter that never moves.
  sim_->PressBack();
  EXPECT_EQ(BackCounter::Count(), 1) << "with no dialog open the scene gets the key again";
}

TEST_F(DialogTest, BackLeavesAnUncancellableBoxOpenAndIsStillTaken) {
  Answer a;
  (void)Dialogs::ShowMessageBox("网络连接失败", "", {"确定"}, false, [&a](const std::string& l) {
    ++a.calls;
    a.label = l;
  });
  sim_->PressBack();
  // Refusing to close and swallowing the key are separate rules: the box stays pending with no
  // callback, and the scene's counter still reads zero.
  EXPECT_EQ(a.calls, 0);
  EXPECT_EQ(Dialogs::PendingCount(), 1);
  EXPECT_EQ(BackCounter::Count(), 0);
  // Taps anywhere, the scene's button included, stay with the dialog.
  ASSERT_TRUE(sim_->TapObject("Btn"));
  sim_->TapScreen(5, 5);
  // Looks for the press and not just the click, because a press that leaked through would already
  // be a failure even if its release were blocked.
  EXPECT_FALSE(sim_->log().Contains("down Btn"));
  EXPECT_EQ(Dialogs::PendingCount(), 1);
  TapRect(DialogOverlay::Get().ButtonRect("确定"));
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(a.label, "确定");
  // The same tap reaches the scene once the box is closed, so the missing log entry above was the
  // dialog's doing.
  ASSERT_TRUE(sim_->TapObject("Btn"));
  EXPECT_TRUE(sim_->log().Contains("click Btn"));
}

TEST_F(DialogTest, APressOnTheSceneThatEndsOverADialogDoesNotClick) {
  // The point is taken once and used for both press and release, so the pointer does not move
  // between them.
  const auto p = engine::Harness::ScreenPointOf("Btn");
  ASSERT_TRUE(p.has_value());
  sim_->Press(p->x, p->y);
  (void)Dialogs::ShowMessageBox("", "稍等", {"确定"}, false, nullptr);
  // The press was logged before the box opened, and the release now belongs to the dialog. The
  // scene therefore keeps a "down" with no matching click.
  sim_->Release(p->x, p->y);
  EXPECT_TRUE(sim_->log().Contains("down Btn"));
  EXPECT_FALSE(sim_->log().Contains("click Btn"));
}

TEST_F(DialogTest, TwoOpenPromptsKeepTheirOwnCallbacks) {
  Answer first, second;
  (void)Dialogs::ShowPrompt("", "100 X 1 =", {"取消", "提交"}, true, Into(first));
  (void)Dialogs::ShowPrompt("", "100 X 4 =", {"取消", "提交"}, true, Into(second));
  // Both prompts stay pending at once. Answers are taken newest first, so the second prompt gets
  // 400 before the first gets 100, and neither callback sees the other's text.
  EXPECT_EQ(Dialogs::PendingCount(), 2);
  // The newer one is on top and takes the typing and the tap.
  ASSERT_TRUE(sim_->AnswerNextDialog("提交", std::string("400")));
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(second.text, "400");
  EXPECT_EQ(first.calls, 0);
  EXPECT_TRUE(engine::TextEntry::focused().has_value()) << "the older prompt's field takes the focus";
  ASSERT_TRUE(sim_->AnswerNextDialog("取消", std::string("100")));
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(first.label, "取消");
  EXPECT_EQ(first.text, "100");
  // Checked again at the end: closing the older prompt must not run the newer one's callback a
  // second time.
  EXPECT_EQ(second.calls, 1);
}

TEST_F(DialogTest, ScriptedAnswersThatNoDialogTakesFail) {
  // With nothing open both helpers return false, so a script step that hits no dialog can be
  // reported as a failure.
  EXPECT_FALSE(sim_->AnswerNextDialog("确定"));
  EXPECT_FALSE(sim_->Type("1"));
  (void)Dialogs::ShowMessageBox("", "好", {"确定"}, false, nullptr);
  EXPECT_FALSE(sim_->AnswerNextDialog("取消"));
  EXPECT_FALSE(sim_->AnswerNextDialog("确定", std::string("1"))) << "a message box has no field";
  EXPECT_FALSE(sim_->AnswerNextDialog("")) << "not cancellable";
  // The three refused answers, a wrong label, a text without a field and a dismissal, leave the
  // box open. A valid answer can still follow.
  EXPECT_EQ(Dialogs::PendingCount(), 1);
  EXPECT_TRUE(sim_->AnswerNextDialog("确定"));
  EXPECT_EQ(Dialogs::PendingCount(), 0);
}

TEST_F(DialogTest, WhatCannotBeShownIsRefusedAndLongInputIsBounded) {
  // A dialog needs a way out: a button or the right to be cancelled. Without buttons the first is
  // refused, while the next one passes because it is cancellable.
  EXPECT_FALSE(Dialogs::ShowMessageBox("", "", {}, false, nullptr).ok()) << "it could never close";
  EXPECT_TRUE(Dialogs::ShowMessageBox("", "", {}, true, nullptr).ok());
  // Empties the stack so that the loop below starts counting from zero open dialogs.
  Dialogs::Clear();
  for (int i = 0; i < DialogOverlay::kMaxOpen; ++i)
    ASSERT_TRUE(Dialogs::ShowPrompt("", "", {"好"}, true, nullptr).ok());
  // The stack is full at kMaxOpen, and one more is refused with an error instead of pushing out an
  // older one.
  EXPECT_FALSE(Dialogs::ShowPrompt("", "", {"好"}, true, nullptr).ok());
  Dialogs::Clear();

  Answer a;
  // A long message, many buttons and a flood of typing stay on the screen and in bounds.
  std::string message;
  // Seven characters repeated 400 times make 2800, far more than a card can show.
  for (int i = 0; i < 400; ++i) message += "很长的说明文字";
  (void)Dialogs::ShowPrompt("标题", message, {"一", "二", "三", "四", "五", "六"}, true, Into(a));
  const auto& o = DialogOverlay::Get();
  // Of the six labels the fifth gets no rectangle, while the first and the fourth do and must lie
  // within the screen's height.
  EXPECT_FALSE(o.ButtonRect("五").has_value());
  for (const char* b : {"一", "四"}) {
    auto r = o.ButtonRect(b);
    ASSERT_TRUE(r.has_value());
    EXPECT_GE(r->y, 0);
    EXPECT_LE(r->y + r->height, engine::Screen::height());
  }
  // The flood has to be longer than kMaxFieldChars for the cut to show. The field then holds
  // exactly that many nines, with nothing left of the two bytes that are not UTF-8.
  engine::Input::QueueText(std::string(1000, '9'));
  engine::Input::QueueText("\xff\xfe");  // not UTF-8
  sim_->Step();
  EXPECT_EQ(o.topText(), std::string(DialogOverlay::kMaxFieldChars, '9'));
  TapRect(o.ButtonRect("四"));
  EXPECT_EQ(a.label, "四");
}

// Pixels of the card's cream and of the scene's sky around it.
void ExpectDialogOnTop(const rendertest::Image& img, const engine::Rect& panel) {
  // Only the left edge and the middle height of the rectangle matter: callers pass a small patch
  // beside a known part, and the pixel 12 to the right of its edge must be bright cream.
  const auto inside = img.At(static_cast<int>(panel.x + 12), static_cast<int>(panel.y + panel.height / 2));
  EXPECT_GT(inside.r, 240);
  EXPECT_GT(inside.g, 235);
  EXPECT_GT(inside.b, 200);
  const auto outside = img.At(4, 4);
  EXPECT_LT(outside.r, 120) << "the scene behind is dimmed";
  // The sky is 0.45 red and 0.95 blue, so blue must stay above red under the dimming.
  EXPECT_GT(outside.b, outside.r);
}

TEST_F(DialogTest, ScreenshotsOfAPromptAndAMessageBox) {
  (void)Dialogs::ShowPrompt("", "为了保护孩子，请家长来回答这个问题。家长请输入下面算式的答案：\n100 X 3 =",
                            {"取消", "提交"}, true, nullptr);
  engine::Input::QueueText("30");
  sim_->Step(2);
  const auto key = DialogOverlay::Get().KeyRect("5");
  ASSERT_TRUE(key);
  sim_->Press(key->x + 5, key->y + 5);  // held: drawn pressed
  const std::string prompt = ArtifactDir() + "/prompt.png";
  ASSERT_TRUE(sim_->Screenshot(prompt).ok());
  // The release comes after the picture is saved, because the key is drawn pressed only while it
  // is held.
  sim_->Release(key->x + 5, key->y + 5);
  rendertest::Image p(prompt);
  ASSERT_TRUE(p.ok());
  const auto field = engine::TextEntry::focused();
  ASSERT_TRUE(field);
  // Puts the sampled pixel 8 left of the field and 5 below its top, on the card and outside the
  // field.
  ExpectDialogOnTop(p, {field->x - 20, field->y, 10, 10});
  // Removes the prompt so that the next picture shows the message box alone.
  Dialogs::Clear();

  (void)Dialogs::ShowMessageBox("网络连接失败", "请检查网络后再试一次。", {"确定"}, false, nullptr);
  sim_->Step(2);
  const std::string box = ArtifactDir() + "/message_box.png";
  ASSERT_TRUE(sim_->Screenshot(box).ok());
  rendertest::Image b(box);
  ASSERT_TRUE(b.ok());
  const auto ok = DialogOverlay::Get().ButtonRect("确定");
  ASSERT_TRUE(ok);
  // Samples 16 pixels inside the button's left edge at half its height. Green must lead red by
  // more than 40, so the cream of the card cannot pass for the button.
  const auto green = b.At(static_cast<int>(ok->x + 16), static_cast<int>(ok->y + ok->height / 2));
  EXPECT_GT(green.g, green.r + 40) << "the going-on button is green";
  ExpectDialogOnTop(b, {ok->x - 30, ok->y - 60, 10, 10});
}

// Builds a new Simulation for each size, destroyed at the end of its turn, so just one exists at a
// time and no dialog has to survive a resize.
TEST(DialogSizes, APromptFitsEveryScreenShapeWithItsPartsApart) {
  rendertest::TempAssets assets;
  assets.Scene("Behind", kBehind);
  RegisterTypes();
  const std::pair<int, int> sizes[] = {{720, 1280}, {1024, 768}, {480, 320}, {2400, 1080}};
  for (const auto& [w, h] : sizes) {
    // Names the screen size in every failure below, which would otherwise look alike for all four.
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Simulation::Config c;
    c.width = w;
    c.height = h;
    Simulation sim(c);
    ASSERT_TRUE(sim.Start("Behind"));
    (void)Dialogs::ShowPrompt("家长验证",
                              "为了保护孩子，请家长来回答这个问题。家长请输入下面算式的答案：\n100 X 6 =",
                              {"取消", "提交"}, true, nullptr);
    sim.Step(2);
    std::vector<engine::Rect> parts;
    for (const char* k : {"1", "3", "0", "del"}) parts.push_back(*DialogOverlay::Get().KeyRect(k));
    for (const char* b : {"取消", "提交"}) parts.push_back(*DialogOverlay::Get().ButtonRect(b));
    // The order gives the numbers in the overlap message: 0 to 3 are pad keys, 4 and 5 the buttons
    // and 6 the text field.
    parts.push_back(*engine::TextEntry::focused());
    for (size_t i = 0; i < parts.size(); ++i) {
      const auto& r = parts[i];
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.x + r.width, w);
      EXPECT_LE(r.y + r.height, h);
      // Starting after i compares each pair once and never a part with itself: seven parts make 21
      // pairs.
      for (size_t j = i + 1; j < parts.size(); ++j) {
        const auto& q = parts[j];
        // Two rectangles are apart when one ends before the other begins on either axis. Touching
        // counts as apart: a part from 0 to 50 and another starting at 50 pass.
        const bool apart =
            r.x + r.width <= q.x || q.x + q.width <= r.x || r.y + r.height <= q.y || q.y + q.height <= r.y;
        EXPECT_TRUE(apart) << i << " overlaps " << j;
      }
    }
    ASSERT_TRUE(
        sim.Screenshot(ArtifactDir() + "/prompt_" + std::to_string(w) + "x" + std::to_string(h) + ".png")
            .ok());
  }
}

// The same message box in a real window (Xvfb) and headless: the same
// callback from the same tap, and the same picture.
std::vector<std::string> RunMessageBox(bool headless, const std::string& shot,
                                       rendertest::TempAssets& assets) {
  // Declared before the runtime so that it is destroyed after it; the dialog's callback keeps a
  // reference to this list.
  std::vector<std::string> calls;
  // Each mode gets its own data and cache directories, so the second run cannot pick up anything
  // the first one saved.
  engine::Runtime runtime(testing_support::Runtime640x480(
      assets.Path(headless ? "data-h" : "data-w"), assets.Path(headless ? "cache-h" : "cache-w"), headless));
  auto err = runtime.Init();
  EXPECT_TRUE(err.ok()) << err.error();
  // The function returns a value, so fatal assertions cannot be used here. Each failed
  // precondition is recorded and followed by an early return, and the caller sees an empty list.
  if (!err.ok()) return calls;
  auto* backend = dynamic_cast<engine::SdlBackend*>(runtime.backend());
  EXPECT_NE(backend, nullptr);
  if (!backend) return calls;
  // Confirms the mode really in use. If both runs ended up headless, the comparison of the
  // pictures would prove nothing.
  EXPECT_EQ(backend->headless(), headless);
  EXPECT_TRUE(runtime.world().LoadSceneNow("Behind"));
  runtime.Frame(1.0 / 60);
  (void)Dialogs::ShowMessageBox("网络连接失败", "请检查网络后再试一次。", {"确定"}, false,
                                [&calls](const std::string& l) { calls.push_back(l); });
  EXPECT_TRUE(calls.empty());
  for (int i = 0; i < 3; ++i) runtime.Frame(1.0 / 60);
  EXPECT_TRUE(backend->SaveScreenshot(shot).ok());
  const auto r = DialogOverlay::Get().ButtonRect("确定");
  EXPECT_TRUE(r);
  if (!r) return calls;
  engine::Input::QueuePress(r->x + r->width / 2, r->y + r->height / 2);
  // Press and release get a frame each, and the list must still be empty in between: the button
  // answers on release.
  runtime.Frame(1.0 / 60);
  EXPECT_TRUE(calls.empty());
  engine::Input::QueueRelease(r->x + r->width / 2, r->y + r->height / 2);
  runtime.Frame(1.0 / 60);
  return calls;
}

TEST_F(DialogTest, AMessageBoxBehavesAndLooksTheSameInAWindowAndHeadless) {
  // Ends the fixture's simulation before a Runtime is created. The temporary assets stay, as both
  // runs load the scene from them.
  sim_.reset();
  testing_support::Xvfb x(XVFB_PATH);
  if (x.display().empty()) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing)";
  const std::string headlessShot = ArtifactDir() + "/message_box_headless.png";
  const std::string windowShot = ArtifactDir() + "/message_box_window.png";
  const auto headlessCalls = RunMessageBox(true, headlessShot, assets_);
  // The headless run comes first, before the process is pointed at the test display.
  testing_support::UseDisplay(x);
  const auto windowCalls = RunMessageBox(false, windowShot, assets_);
  // Comparing whole lists checks the label and also that the callback ran exactly once.
  EXPECT_EQ(headlessCalls, std::vector<std::string>{"确定"});
  EXPECT_EQ(windowCalls, headlessCalls);
  rendertest::Image h(headlessShot), w(windowShot);
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(w.ok());
  // The sizes must match before the loop, which reads both pictures at the coordinates of the
  // headless one.
  ASSERT_EQ(w.width(), h.width());
  ASSERT_EQ(w.height(), h.height());
  // Renderers may round a blend differently by a step or two; a different
  // picture differs by far more.
  long differing = 0;
  int worst = 0;
  for (int y = 0; y < h.height(); ++y)
    for (int xx = 0; xx < h.width(); ++xx) {
      const auto a = h.At(xx, y), b = w.At(xx, y);
      // Takes the largest of the three colour differences. For 200,100,50 against 202,100,45 that
      // is 5, which is above 3 and counts as a differing pixel.
      const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      worst = std::max(worst, d);
      if (d > 3) ++differing;
    }
  RecordProperty("differingPixels", static_cast<int>(differing));
  RecordProperty("worstChannelDifference", worst);
  // The limit is a whole number: at 640 by 480 it is 307200 / 1000 = 307, so 306 differing pixels
  // still pass.
  EXPECT_LT(differing, h.width() * h.height() / 1000) << "worst channel difference " << worst;
}

// Keys typed on a real X keyboard reach the prompt through SDL's text input,
// which runs only while the prompt's field has the focus.
TEST_F(DialogTest, APromptTakesKeysTypedIntoARealWindow) {
  sim_.reset();
  testing_support::Xvfb x(XVFB_PATH);
  if (x.display().empty()) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing)";
  // The shell's lookup returns a non-zero status when the tool is not installed, and the test is
  // then skipped rather than failed.
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool missing";
  testing_support::UseDisplay(x);
  engine::Runtime runtime(testing_support::Runtime640x480(assets_.Path("data-x"), assets_.Path("cache-x")));
  auto err = runtime.Init();
  ASSERT_TRUE(err.ok()) << err.error();
  ASSERT_TRUE(runtime.world().LoadSceneNow("Behind"));
  runtime.Frame(1.0 / 60);
  EXPECT_FALSE(SDL_IsTextInputActive()) << "no field, no text input";
  Answer a;
  (void)Dialogs::ShowPrompt("", "100 X 3 =", {"取消", "提交"}, true, Into(a));
  for (int i = 0; i < 3; ++i) runtime.Frame(1.0 / 60);
  EXPECT_TRUE(SDL_IsTextInputActive());
  const std::string cmd =
      "xdotool search --sync --name '^twinspot$' windowfocus --sync >/dev/null 2>&1"
      " && xdotool type --delay 20 '3009' && xdotool key BackSpace Return";
  // Waits for the command to end, so the keys are sent before the loop below runs its frames.
  // Backspace turns 3009 into 300, and return then submits it.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // Key events arrive in their own time, so frames run until the callback comes. With at least 5
  // ms per round, 200 rounds allow a second or more and still end if nothing arrives.
  for (int i = 0; i < 200 && a.calls == 0; ++i) {
    runtime.Frame(1.0 / 60);
    SDL_Delay(5);
  }
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(a.label, "提交") << "the return key submits";
  EXPECT_EQ(a.text, "300");
  // One more frame after the callback lets the window react to the lost focus before text input is
  // checked.
  runtime.Frame(1.0 / 60);
  EXPECT_FALSE(SDL_IsTextInputActive());
  EXPECT_EQ(BackCounter::Count(), 0);
}

// Scripts answer, type and check opened addresses through the same input path.
class DialogScript : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTypes();
    assets_.Scene("Gate", R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera"}]},
      {"name": "Gate", "components": [{"type": "GatePrompter"}]}]})");
  }
  // Returns the exit code of the whole program run, or -1 when the command line is not accepted, a
  // value that no case in the table expects.
  int Run(const std::string& script) {
    const std::string file = assets_.Path("steps.txt");
    rendertest::WriteFile(file, script);
    // Named strings keep the c_str() pointers in argv valid until parsing is done; temporaries
    // would be gone by then.
    const std::string data = assets_.Path("data"), cache = assets_.Path("cache");
    const char* argv[] = {"twinspot",   "--headless", "--fixed-step", "0.02",
                          "--run-for",  "3",          "--scene",      "Gate",
                          "--data-dir", data.c_str(), "--cache-dir",  cache.c_str(),
                          "--script",   file.c_str(), "--setting",    "app.identifier=org.example.kids"};
    auto parsed = engine::ParseCommandLine(static_cast<int>(std::size(argv)), argv, "Gate");
    EXPECT_TRUE(parsed.options.has_value()) << parsed.message;
    if (!parsed.options) return -1;
    return engine::RunApp(*parsed.options);
  }
  rendertest::TempAssets assets_;
  // Exists before Run is called, so it gathers what the program logs during the script for the
  // check afterwards.
  engine::LogCapture log_;
};

struct ScriptCase {
  const char* name;
  const char* script;
  // In the table 0 means the script passed, 1 that a command or an expectation failed while
  // running, and 2 that the script could not be read.
  int exitCode;
  // Null means that only the exit code is checked.
  const char* expectInLog;
};

class DialogScripts : public DialogScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(DialogScripts, Run) {
  EXPECT_EQ(Run(GetParam().script), GetParam().exitCode);
  if (GetParam().expectInLog) {
    EXPECT_TRUE(log_.ContainsSubstring(GetParam().expectInLog)) << GetParam().expectInLog;
  }
}

// The first case types 30, and the answer adds 0, so the prompt submits 300 and the market page is
// opened. EmptyLabelDismisses also passes 300, but an empty label dismisses, so the log shows no
// text. TypeWithNoDialog fails because its first line has already closed the prompt.
INSTANTIATE_TEST_SUITE_P(
    Table, DialogScripts,
    ::testing::Values(
        ScriptCase{"TypeThenAnswerWithMoreText",
                   "at 0.2 type 30\nat 0.3 answer 提交 0\nat 0.3 expect-log answer [提交] [300]\n"
                   "at 0.3 expect-url market://details?id=org.example.kids\nat 0.4 quit\n",
                   0, "open url (headless, recorded): market://details?id=org.example.kids"},
        ScriptCase{"QuotedTextKeepsItsBlank",
                   "at 0.2 answer 提交 \"300 \"\nat 0.3 expect-log answer [提交] [300 ]\nat 0.4 quit\n", 0,
                   "answer [提交] [300 ]"},
        ScriptCase{"WrongAnswerOpensNothing", "at 0.2 answer 取消 200\nat 0.3 expect-url market://\n", 1,
                   "no opened address contains \"market://\""},
        ScriptCase{"BackDismisses", "at 0.2 back\nat 0.3 expect-log answer [] []\nat 0.4 quit\n", 0,
                   "dismissed"},
        ScriptCase{"EmptyLabelDismisses",
                   "at 0.2 answer \"\" 300\nat 0.3 expect-log answer [] []\nat 0.4 quit\n", 0, "dismissed"},
        ScriptCase{"NoSuchButton", "at 0.2 answer 好的 300\n", 1, "has no button \"好的\""},
        ScriptCase{"TypeWithNoDialog", "at 0.2 answer 取消\nat 0.3 type 1\n", 1,
                   "no text field has the focus"},
        ScriptCase{"OpenQuoteIsMalformed", "at 0.2 answer 提交 \"300\n", 2, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct UrlCase {
  const char* url;
  bool opened;
};

// The scheme is matched without regard to case, as the upper-case mail address passes. An address
// with a blank inside is refused even though its scheme is accepted.
TEST(OpenUrl, OnlyWebStoreAndMailAddressesAreHandedOnAndEveryOneIsRecorded) {
  rendertest::TempAssets assets;
  Simulation sim;
  const UrlCase cases[] = {{"https://apps.example.org/app/id1?action=write-review", true},
                           {"http://127.0.0.1:8089/policy/a.html", true},
                           {"market://details?id=org.twinspot.twinspot", true},
                           {"MAILTO:parents@example.org", true},
                           {"file:///etc/passwd", false},
                           {"--help", false},
                           {"javascript:alert(1)", false},
                           {"https://example.org/a b", false},
                           {"", false}};
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    EXPECT_EQ(engine::Platform::OpenURL(c.url), c.opened) << c.url;
    // The expected list grows from the table in call order, so the comparison catches a refused
    // address that was recorded as well as a missing or reordered one. Accepted addresses are
    // recorded with their spelling unchanged.
    if (c.opened) expected.push_back(c.url);
  }
  EXPECT_EQ(sim.openedUrls(), expected);
  EXPECT_TRUE(sim.log().Contains("open url (headless, recorded): market://details?id=org.twinspot.twinspot"));
}

TEST(OpenUrl, ThePackageIdentifierComesFromSettings) {
  // The asset root is set before the Simulation is constructed, so it starts with these assets in
  // place. The script tests replace the identifier through --setting instead.
  engine::Resources::SetRoot(TS_BUILD_ASSET_DIR);
  Simulation shipped;
  EXPECT_EQ(engine::Platform::PackageIdentifier(), "org.twinspot.twinspot");
}

}  // namespace
