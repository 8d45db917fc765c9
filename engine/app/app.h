#pragma once

#include <functional>

#include "engine/app/options.h"

namespace engine {

// The program: parses the command line, starts the runtime at a scene and runs
// the frame loop until the window closes or the run time is over.
int RunApp(int argc, const char* const* argv, const std::string& defaultScene);
int RunApp(const AppOptions& options);

// Runs in every RunApp once the runtime is up (the prefs store open), before
// the first scene loads, whichever scene that is: what the game's normal first
// scene would have read, a run started at another scene reads too.
void SetStartHook(std::function<void()> hook);

}  // namespace engine
