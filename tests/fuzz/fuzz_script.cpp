// Any bytes as a --script file: parsed into steps or refused with a line number.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const engine::ScriptParse parsed =
      engine::ParseScript(std::string(reinterpret_cast<const char*>(data), size));
  if (!parsed.error.empty() && !parsed.steps.empty()) __builtin_trap();
  for (size_t i = 1; i < parsed.steps.size(); ++i)
    if (parsed.steps[i].at < parsed.steps[i - 1].at) __builtin_trap();
  return 0;
}
