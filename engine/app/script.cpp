/*
 * Turns the text of a timed script into steps and plays them against a running program.
 * ParseScript checks the whole text before anything runs and hands back either sorted steps or one
 * error. AfterFrame then expects a call after each frame: it compares the world's clock with the
 * next step and passes due ones to Run, which queues input or checks state. Taps and gestures last
 * several frames, so their later events wait in pending_, and no further step starts until that
 * queue is empty.
 */
#include "engine/app/script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/app/harness.h"
#include "engine/app/runtime.h"
#include "engine/input/input.h"
#include "engine/os/platform.h"
#include "engine/ui/ui_harness.h"

namespace engine {
namespace {

// The whole text must be a number: "1.5" passes, "1.5s" leaves end on the "s" and is refused. The
// finite check also turns away "inf", "nan" and overflow such as "1e999".
std::optional<double> Number(const std::string& s) {
  // strtod reads empty text as 0 with end on the terminator, which would pass the test below.
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (!end || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Dropping "\r" as well lets a script with Windows line ends parse the same way.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// One argument word: up to the next blank, or "a quoted text" kept as
// written (blanks included). pos moves past it; false on an open quote.
bool NextWord(const std::string& s, size_t& pos, std::string& out) {
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
  out.clear();
  if (pos < s.size() && s[pos] == '"') {
    const size_t end = s.find('"', pos + 1);
    if (end == std::string::npos) return false;
    out = s.substr(pos + 1, end - pos - 1);
    pos = end + 1;
    return true;
  }
  // At the end of the text this gives an empty word and still returns true, so a caller that needs
  // a word has to test for emptiness itself.
  const size_t end = s.find_first_of(" \t", pos);
  out = s.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
  pos = end == std::string::npos ? s.size() : end;
  return true;
}

// A text argument: the rest of the line, or one quoted text.
bool TextArgument(const std::string& rest, std::string& out) {
  // Unquoted text is kept whole, inner quotes included. A leading quote switches to strict
  // reading: "hi" in quotes gives hi, but anything after the closing quote makes the result false.
  if (rest.empty() || rest[0] != '"') {
    out = rest;
    return true;
  }
  size_t pos = 0;
  if (!NextWord(rest, pos, out)) return false;
  return Trim(rest.substr(pos)).empty();
}

}  // namespace

ScriptParse ParseScript(const std::string& text) {
  ScriptParse out;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    // Clearing the steps makes parsing all or nothing: one bad line means no step of the script
    // can run.
    auto fail = [&](const std::string& why) {
      out.steps.clear();
      out.error = "line " + std::to_string(lineNo) + ": " + why + ": " + line;
      return out;
    };
    std::istringstream words(line);
    std::string at, seconds, cmd;
    // Words that are absent leave their strings empty, so "at" alone is reported as a bad time and
    // "at 2" falls through to "no command".
    words >> at >> seconds >> cmd;
    if (at != "at") return fail("a step starts with \"at SECONDS\"");
    auto t = Number(seconds);
    if (!t || *t < 0) return fail("bad time \"" + seconds + "\"");
    std::string rest;
    std::getline(words, rest);
    rest = Trim(rest);
    ScriptStep s;
    s.at = *t;
    s.line = lineNo;
    s.text = line;
    if (cmd == "tap-link") {
      if (rest.empty()) return fail("\"tap-link\" needs the link's text");
      s.kind = ScriptStep::Kind::TapLink;
      s.arg = rest;
    } else if (cmd == "scroll") {
      // Splitting at the last space lets NAME contain spaces without quotes: "Level List -120"
      // gives the name "Level List" and y = -120. As rest is trimmed, the name cannot be empty.
      const size_t space = rest.find_last_of(' ');
      auto dy = space == std::string::npos ? std::nullopt : Number(rest.substr(space + 1));
      if (!dy) return fail("\"scroll\" needs NAME DY");
      s.kind = ScriptStep::Kind::Scroll;
      s.arg = Trim(rest.substr(0, space));
      s.y = static_cast<float>(*dy);
    } else if (cmd == "tap" || cmd == "screenshot" || cmd == "expect-scene" || cmd == "expect-log") {
      if (rest.empty()) return fail("\"" + cmd + "\" needs an argument");
      s.arg = rest;
      s.kind = cmd == "tap"            ? ScriptStep::Kind::Tap
               : cmd == "screenshot"   ? ScriptStep::Kind::Screenshot
               : cmd == "expect-scene" ? ScriptStep::Kind::ExpectScene
                                       : ScriptStep::Kind::ExpectLog;
    } else if (cmd == "answer") {
      size_t pos = 0;
      if (rest.empty() || !NextWord(rest, pos, s.arg)) return fail("\"answer\" needs LABEL [TEXT]");
      std::string text;
      const std::string after = Trim(rest.substr(pos));
      // typed stays unset when no TEXT follows the label, which differs from a quoted empty text:
      // that sets typed to an empty string.
      if (!after.empty()) {
        if (!TextArgument(after, text)) return fail("\"answer\": TEXT has an open quote");
        s.typed = text;
      }
      s.kind = ScriptStep::Kind::Answer;
    } else if (cmd == "type" || cmd == "expect-url") {
      if (rest.empty() || !TextArgument(rest, s.arg)) return fail("\"" + cmd + "\" needs one text");
      s.kind = cmd == "type" ? ScriptStep::Kind::Type : ScriptStep::Kind::ExpectUrl;
    } else if (cmd == "tapworld") {
      std::istringstream xy(rest);
      std::string xs, ys, extra;
      // extra exists to catch a third word, so "tapworld 1 2 3" is refused instead of losing the
      // 3.
      xy >> xs >> ys >> extra;
      auto x = Number(xs), y = Number(ys);
      if (!x || !y || !extra.empty()) return fail("\"tapworld\" needs X Y");
      s.kind = ScriptStep::Kind::TapWorld;
      s.x = static_cast<float>(*x);
      s.y = static_cast<float>(*y);
    } else if (cmd == "pinch" || cmd == "drag") {
      std::istringstream args(rest);
      std::vector<double> v;
      std::string w;
      while (args >> w) {
        auto n = Number(w);
        if (!n) return fail("\"" + cmd + "\": \"" + w + "\" is no number");
        v.push_back(*n);
      }
      // The count is checked in both branches before v[0] and v[1] are read below them. "pinch 480
      // 320 0.5" gives x = 480, y = 320 and the factor 0.5 in x2.
      if (cmd == "pinch") {
        if (v.size() != 3 || !(v[2] > 0)) return fail("\"pinch\" needs X Y FACTOR, FACTOR above 0");
        s.kind = ScriptStep::Kind::Pinch;
        s.x2 = static_cast<float>(v[2]);
      } else {
        if (v.size() != 4) return fail("\"drag\" needs X1 Y1 X2 Y2");
        s.kind = ScriptStep::Kind::Drag;
        s.x2 = static_cast<float>(v[2]);
        s.y2 = static_cast<float>(v[3]);
      }
      s.x = static_cast<float>(v[0]);
      s.y = static_cast<float>(v[1]);
    } else if (cmd == "back" || cmd == "quit") {
      if (!rest.empty()) return fail("\"" + cmd + "\" takes no argument");
      s.kind = cmd == "back" ? ScriptStep::Kind::Back : ScriptStep::Kind::Quit;
    } else {
      return fail(cmd.empty() ? std::string("no command") : "unknown command \"" + cmd + "\"");
    }
    out.steps.push_back(std::move(s));
  }
  // AfterFrame looks only at the step at next_, so an early step placed behind a late one would be
  // held up. A stable sort keeps a check written after a tap for the same second behind that tap.
  std::stable_sort(out.steps.begin(), out.steps.end(),
                   [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
  return out;
}

bool ScriptRunner::readsLog() const {
  for (const auto& s : steps_)
    if (s.kind == ScriptStep::Kind::ExpectLog) return true;
  return false;
}

// Each call either sends one waiting batch or runs due steps, never both. An empty result means
// the run goes on.
std::optional<int> ScriptRunner::AfterFrame(Runtime& runtime, const LogCapture& log) {
  // The harness calls in Run are given no world, so the runtime's own has to be the current one
  // first.
  runtime.world().MakeCurrent();
  // A tap's release comes one frame after its press, as a finger's would.
  if (!pending_.empty()) {
    // With a tap and a screenshot both at 2, the first call queues the press, the second the
    // release, and the third, after the frame that handled the release, takes the picture.
    for (const Input::Event& e : pending_.front()) Input::Queue(e);
    pending_.pop_front();
    return std::nullopt;
  }
  const double now = runtime.world().time();
  // The small slack absorbs rounding in the clock: a step at 0.5 still runs when the time reads
  // 0.4999999999.
  while (next_ < steps_.size() && steps_[next_].at <= now + 1e-9) {
    // next_ moves on before the step runs, so a failed step is not tried again by a later call.
    const ScriptStep& s = steps_[next_++];
    if (auto code = Run(s, runtime, log)) return code;
    if (!pending_.empty()) break;
  }
  return std::nullopt;
}

// Targets are looked up when the step runs, not at parsing, so an object or link need only exist
// by then. A failure is kept for failure() as well as logged.
std::optional<int> ScriptRunner::Run(const ScriptStep& s, Runtime& runtime, const LogCapture& log) {
  auto failStep = [&](const std::string& why) -> std::optional<int> {
    failure_ = "script line " + std::to_string(s.line) + " failed: " + why + " (" + s.text + ")";
    Log::Error(failure_);
    return 1;
  };
  switch (s.kind) {
    case ScriptStep::Kind::Tap: {
      auto p = Harness::ScreenPointOf(s.arg);
      if (!p) return failStep("no active object \"" + s.arg + "\"");
      Input::QueuePress(p->x, p->y);
      // The release reuses the point found for the press, so a target that moves in between does
      // not shift it.
      pending_.push_back({{Input::EventKind::Release, p->x, p->y, {}}});
      return std::nullopt;
    }
    case ScriptStep::Kind::TapWorld: {
      const Vec3 p = Harness::WorldToScreen({s.x, s.y, 0});
      Input::QueuePress(p.x, p.y);
      pending_.push_back({{Input::EventKind::Release, p.x, p.y, {}}});
      return std::nullopt;
    }
    case ScriptStep::Kind::Back:
      Input::QueueBack();
      return std::nullopt;
    case ScriptStep::Kind::Screenshot: {
      auto* backend = runtime.backend();
      // Without a back end the step fails, so a script cannot pass with its picture silently left
      // out.
      Status err = backend ? backend->SaveScreenshot(s.arg) : Status::Error("no renderer");
      if (!err.ok()) return failStep("screenshot: " + err.error());
      return std::nullopt;
    }
    case ScriptStep::Kind::Answer: {
      const Harness::DialogAnswer a = Harness::QueueDialogAnswer(s.arg, s.typed);
      if (!a.ok()) return failStep("no dialog took the answer \"" + s.arg + "\": " + a.error());
      // Success has two forms: with a point, a press there still needs its release in the next
      // frame; without one, nothing is left to send.
      if (const std::optional<Vec3>& releaseAt = *a)
        pending_.push_back({{Input::EventKind::Release, releaseAt->x, releaseAt->y, {}}});
      return std::nullopt;
    }
    case ScriptStep::Kind::Type:
      if (Status err = Harness::QueueTyping(s.arg); !err.ok()) return failStep(err.error());
      return std::nullopt;
    case ScriptStep::Kind::ExpectUrl: {
      // The search covers the whole list, so an address opened well before this step also
      // satisfies it.
      for (const auto& u : Platform::OpenedURLs())
        if (u.find(s.arg) != std::string::npos) return std::nullopt;
      return failStep("no opened address contains \"" + s.arg + "\"");
    }
    case ScriptStep::Kind::ExpectScene:
      if (runtime.world().currentScene() != s.arg)
        return failStep("scene is \"" + runtime.world().currentScene() + "\", expected \"" + s.arg + "\"");
      return std::nullopt;
    case ScriptStep::Kind::ExpectLog:
      if (!log.ContainsSubstring(s.arg)) return failStep("no log line contains \"" + s.arg + "\"");
      return std::nullopt;
    case ScriptStep::Kind::TapLink: {
      auto p = UIHarness::LinkPoint(s.arg);
      if (!p) return failStep("no link \"" + s.arg + "\"");
      Input::QueuePress(p->x, p->y);
      pending_.push_back({{Input::EventKind::Release, p->x, p->y, {}}});
      return std::nullopt;
    }
    case ScriptStep::Kind::Scroll: {
      auto p = UIHarness::ScrollablePoint(s.arg);
      if (!p) return failStep("no list or web view \"" + s.arg + "\"");
      Input::QueueWheel(p->x, p->y, s.y);
      return std::nullopt;
    }
    case ScriptStep::Kind::Pinch:
    case ScriptStep::Kind::Drag: {
      Harness::Frames frames = s.kind == ScriptStep::Kind::Pinch ? Harness::PinchFrames(s.x, s.y, s.x2)
                                                                 : Harness::DragFrames(s.x, s.y, s.x2, s.y2);
      // front() needs at least one batch from the harness. The first goes out now and the rest one
      // per later call, so a gesture of 14 batches holds back further steps for the next 13 calls.
      for (const Input::Event& e : frames.front()) Input::Queue(e);
      for (size_t i = 1; i < frames.size(); ++i) pending_.push_back(std::move(frames[i]));
      return std::nullopt;
    }
    case ScriptStep::Kind::Quit:
      // AfterFrame tests whether the optional holds a value, not the value itself, so 0 ends the
      // run just as 1 does.
      return 0;
  }
  return std::nullopt;
}

}  // namespace engine
