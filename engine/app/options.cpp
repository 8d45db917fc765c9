/*
 * Turns the command line into AppOptions, or into a message and an exit code. The arguments are
 * read once from left to right, a flag that needs a value taking the next argument, and the first
 * bad one ends the parse. The options are handed over only after the whole line has passed, so an
 * empty result tells the caller to print the message and leave. Files named here are only noted
 * and are opened later.
 */
#include "engine/app/options.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>
#include <string_view>

#include "engine/core/log.h"

namespace engine {
namespace {

// At this floor one second of game time already takes 10,000 frames.
constexpr double kMinFixedStep = 1e-4;

std::optional<double> ParseSeconds(std::string_view s) {
  // strtod reads nothing from an empty string and stops at its terminator, so the check below
  // would take it for a 0.
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  // A string_view need not end in the terminator strtod relies on, hence the copy.
  const std::string copy(s);
  const double v = std::strtod(copy.c_str(), &end);
  // The whole text must be a number: "2.5s" stops at the s and is refused. Writing !(v >= 0) turns
  // away NaN along with negatives, and the upper limit also stops infinity.
  if (!end || *end != '\0' || !(v >= 0) || v > 1e7) return std::nullopt;
  return v;
}

}  // namespace

std::string UsageText() {
  return "usage: twinspot [options]\n"
         "  --scene NAME            start at this scene\n"
         "  --headless              no window, no sound device (dummy drivers)\n"
         "  --fixed-step SECONDS    advance the clock by this much every frame\n"
         "  --run-for SECONDS       quit after this much game time\n"
         "  --data-dir DIR          per-user data folder (prefs store, exports)\n"
         "  --cache-dir DIR         per-user cache folder (downloaded bundles)\n"
         "  --settings FILE         read settings from a JSON file (repeatable)\n"
         "  --setting KEY=VALUE     set one setting (repeatable)\n"
         "  --log-level LEVEL       debug, info, warning, error or off\n"
         "  --window WIDTHxHEIGHT   window size in pixels\n"
         "  --fullscreen            fullscreen window\n"
         "  --screenshot FILE       save the frame at the time of the next --at\n"
         "  --at SECONDS            game time of the preceding --screenshot\n"
         "  --script FILE           run a script of timed steps (see README)\n"
         "  --quit-after-first-frame  quit once the first frame is drawn\n"
         "  --report                print the frames shown, the loop's turns, the pictures\n"
         "                          decoded and the CPU used at exit\n"
         "  --report-at SECONDS     print them at this game time too (with --report)\n"
         "  --help                  this text\n"
         "  --version               the program's version\n";
}

ParseOutcome ParseCommandLine(int argc, const char* const* argv, const std::string& defaultScene) {
  AppOptions o;
  o.scene = defaultScene;
  ParseOutcome out;
  auto fail = [&](const std::string& msg) {
    out.options.reset();
    out.exitCode = 2;
    out.message = "twinspot: " + msg + " (see --help)";
    return out;
  };
  std::optional<std::string> pendingShot;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Steps i past the value, so the loop does not read it as an option. The next argument is
    // taken whatever it looks like: --scene --headless asks for a scene named "--headless".
    auto value = [&](std::string& dst) -> bool {
      if (i + 1 >= argc) return false;
      dst = argv[++i];
      return true;
    };
    std::string v;
    // Help and version end the parse with code 0 and no options; a bad argument before them still
    // wins, and what follows is not looked at.
    if (arg == "--help") {
      out.exitCode = 0;
      out.message = UsageText();
      return out;
    } else if (arg == "--version") {
      out.exitCode = 0;
      out.message = std::string("twinspot ") + TS_VERSION + "\n";
      return out;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--quit-after-first-frame") {
      o.quitAfterFirstFrame = true;
    } else if (arg == "--report") {
      o.report = true;
    } else if (arg == "--report-at") {
      if (!value(v)) return fail("--report-at needs seconds");
      auto s = ParseSeconds(v);
      if (!s) return fail("--report-at: bad value \"" + v + "\"");
      o.reportAt = *s;
    } else if (arg == "--scene") {
      if (!value(v) || v.empty()) return fail("--scene needs a scene name");
      o.scene = v;
    } else if (arg == "--fixed-step") {
      if (!value(v)) return fail("--fixed-step needs seconds");
      auto s = ParseSeconds(v);
      // Below a tenth of a millisecond the clock would hardly move: a run that never ends.
      if (!s || *s < kMinFixedStep || *s > 1)
        return fail("--fixed-step: bad value \"" + v + "\", expected 0.0001 to 1 seconds");
      o.fixedStep = *s;
    } else if (arg == "--run-for") {
      if (!value(v)) return fail("--run-for needs seconds");
      auto s = ParseSeconds(v);
      if (!s) return fail("--run-for: bad value \"" + v + "\"");
      o.runFor = *s;
    } else if (arg == "--data-dir") {
      if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
      o.dataDir = v;
    } else if (arg == "--cache-dir") {
      if (!value(v) || v.empty()) return fail("--cache-dir needs a folder");
      o.cacheDir = v;
    } else if (arg == "--settings") {
      if (!value(v) || v.empty()) return fail("--settings needs a file");
      o.settingsFiles.push_back(v);
    } else if (arg == "--setting") {
      if (!value(v)) return fail("--setting needs KEY=VALUE");
      // Split at the first =, so a=b=c sets a to "b=c" and a= gives it an empty value.
      const size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0)
        return fail("--setting: bad value \"" + v + "\", expected KEY=VALUE");
      o.settingOverrides.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (arg == "--log-level") {
      // RunApp dereferences the parsed level without a check, so an unknown name must stop here.
      if (!value(v) || !Log::ParseLevel(v))
        return fail("--log-level: expected debug, info, warning, error or off");
      o.logLevel = v;
    } else if (arg == "--window") {
      if (!value(v)) return fail("--window needs WIDTHxHEIGHT");
      const size_t x = v.find('x');
      // The zeros matter: from_chars leaves its target alone when it finds no digits or a number
      // too large, and the 0 then fails the minimum of 64. Both numbers must also end exactly
      // where expected, so 1280x854px is refused.
      int w = 0, h = 0;
      if (x == std::string::npos || std::from_chars(v.data(), v.data() + x, w).ptr != v.data() + x ||
          std::from_chars(v.data() + x + 1, v.data() + v.size(), h).ptr != v.data() + v.size() || w < 64 ||
          h < 64 || w > 16384 || h > 16384)
        return fail("--window: bad value \"" + v + "\", expected WIDTHxHEIGHT");
      o.windowWidth = w;
      o.windowHeight = h;
    } else if (arg == "--screenshot") {
      if (!value(v) || v.empty()) return fail("--screenshot needs a file");
      // Only one file name can wait for its --at; a second would overwrite the first.
      if (pendingShot) return fail("--screenshot " + *pendingShot + " needs --at SECONDS");
      pendingShot = v;
    } else if (arg == "--at") {
      if (!value(v)) return fail("--at needs seconds");
      if (!pendingShot) return fail("--at must follow --screenshot FILE");
      auto s = ParseSeconds(v);
      if (!s) return fail("--at: bad value \"" + v + "\"");
      o.screenshots.emplace_back(*pendingShot, *s);
      // Clearing the name makes a second --at fail instead of using the same file again.
      pendingShot.reset();
    } else if (arg == "--script") {
      if (!value(v) || v.empty()) return fail("--script needs a file");
      o.scriptFile = v;
    } else {
      return fail("unknown option \"" + std::string(arg) + "\"");
    }
  }
  if (pendingShot) return fail("--screenshot " + *pendingShot + " needs --at SECONDS");
  out.options = o;
  return out;
}

}  // namespace engine
