#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct AppOptions {
  std::string scene;
  bool headless = false;
  std::optional<double> fixedStep;
  std::optional<double> runFor;
  std::string dataDir;
  std::string cacheDir;
  std::vector<std::string> settingsFiles;
  std::vector<std::pair<std::string, std::string>> settingOverrides;
  std::string logLevel = "info";
  int windowWidth = 1280;
  int windowHeight = 854;
  bool fullscreen = false;
  std::vector<std::pair<std::string, double>> screenshots;  // file, game time
  std::string scriptFile;
  bool quitAfterFirstFrame = false;
  // Frames presented, loop turns, pictures decoded and CPU printed at exit,
  // for measuring from outside; with reportAt also at that game time, so one
  // run gives what a window of it cost.
  bool report = false;
  std::optional<double> reportAt;
  // The program ends the process at the end of the run instead of tearing
  // down; never set from the command line, and not for runs inside a test.
  bool exitWithoutTeardown = false;
};

struct ParseOutcome {
  std::optional<AppOptions> options;  // empty: exit with exitCode after printing message
  int exitCode = 0;
  std::string message;
};

// Unknown options and bad values give a one-line error and exit code 2.
ParseOutcome ParseCommandLine(int argc, const char* const* argv, const std::string& defaultScene);
std::string UsageText();

}  // namespace engine
