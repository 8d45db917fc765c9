#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {

class Runtime;

// A --script file: one timed step per line, "at SECONDS COMMAND ARGS"; "#"
// starts a comment. See docs/script.md.
struct ScriptStep {
  enum class Kind {
    Tap,
    TapWorld,
    Back,
    Screenshot,
    Answer,
    Type,
    ExpectScene,
    ExpectLog,
    ExpectUrl,
    Quit,
    TapLink,
    Scroll,
    Pinch,
    Drag
  };
  double at = 0;
  Kind kind = Kind::Quit;
  std::string arg;
  std::optional<std::string> typed;  // answer: the text typed before the button
  float x = 0, y = 0;
  float x2 = 0, y2 = 0;  // drag: the end point; pinch: x2 is the factor
  int line = 0;
  std::string text;  // the line as written, for messages
};

struct ScriptParse {
  std::vector<ScriptStep> steps;  // in time order; equal times keep file order
  std::string error;              // "line N: ..." when the script is malformed
};

ScriptParse ParseScript(const std::string& text);

// Runs the steps of a script against a running program, after each frame.
class ScriptRunner {
 public:
  explicit ScriptRunner(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

  // Runs the steps due by the world's time. Returns an exit code when the
  // run must end: 0 for a quit step, 1 for a failed step (logged with its line).
  std::optional<int> AfterFrame(Runtime& runtime, const LogCapture& log);
  // World time of the next step (at once while a finger is on its way);
  // empty when none is left.
  std::optional<double> nextDue() const {
    if (!pending_.empty()) return 0.0;
    if (next_ < steps_.size()) return steps_[next_].at;
    return std::nullopt;
  }
  bool finished() const { return next_ >= steps_.size() && pending_.empty(); }
  // Whether a step checks the log, so the log must be kept for it.
  bool readsLog() const;
  const std::string& failure() const { return failure_; }

 private:
  std::optional<int> Run(const ScriptStep& s, Runtime& runtime, const LogCapture& log);
  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  // Events of the frames to come: a tap's release, a gesture's moves.
  std::deque<std::vector<Input::Event>> pending_;
  std::string failure_;
};

}  // namespace engine
