#include "engine/core/json_read.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace engine {

int JsonMaxDepth() {
  // A bound above a few thousand would let the recursive steps after reading blow the stack.
  return static_cast<int>(std::clamp(Settings::Get().GetInt("json.maxDepth", 64), 1LL, 1000LL));
}

namespace detail {

std::string TooDeepLine(std::string_view what, int maxDepth) {
  return std::string(what) + ": JSON nested deeper than " + std::to_string(maxDepth) + " levels; refused";
}

void LogRefusal(const std::string& line) { Log::Error(line); }

}  // namespace detail
}  // namespace engine
