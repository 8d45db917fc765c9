#pragma once

#include "engine/app/options.h"

namespace engine {

// The program: parses the command line, starts the runtime at a scene and runs
// the frame loop until the window closes or the run time is over.
int RunApp(int argc, const char* const* argv, const std::string& defaultScene);
int RunApp(const AppOptions& options);

}  // namespace engine
