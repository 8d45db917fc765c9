// Any bytes as a settings file: it loads or is refused, and every value reads
// as each type without undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetThreshold(engine::LogLevel::Off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Settings settings;
  if (!settings.LoadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz").ok()) return 0;
  for (const std::string& key : settings.Keys()) {
    (void)settings.GetString(key);
    (void)settings.GetInt(key, 0);
    (void)settings.GetDouble(key, 0);
    (void)settings.GetBool(key, false);
  }
  return 0;
}
