// An entry name that passes the check can never name a place outside its bundle.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/bundle/bundle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  if (!engine::CheckEntryName(name).ok()) return 0;
  const std::filesystem::path normal = std::filesystem::path(name).lexically_normal();
  if (normal.is_absolute() || normal.has_root_name() || normal.has_root_directory()) __builtin_trap();
  if (!normal.empty() && *normal.begin() == "..") __builtin_trap();
  if (name.find('\\') != std::string::npos) __builtin_trap();
  if (auto entry = engine::ClassifyEntry(name)) {
    if (entry->bareName.find('/') != std::string::npos) __builtin_trap();
  }
  return 0;
}
