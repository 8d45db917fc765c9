#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct FileReadResult {
  std::vector<uint8_t> bytes;
  bool missing = false;  // could not be opened: "no file", not a fault
  std::string error;     // set when missing or when reading failed
  bool Ok() const { return error.empty(); }
};

// The one way the engine reads a whole file: built-in resources, scenes,
// atlases, settings. The platform layer installs its reader (SDL_RWops, which
// also reads inside an Android package); programs built on the core alone
// read plain files.
using FileReader = FileReadResult (*)(const std::string& path, uint64_t maxBytes);
void SetFileReader(FileReader reader);  // nullptr: plain files again

// A file longer than maxBytes is an error, not a partial read.
FileReadResult ReadFileBytes(const std::string& path, uint64_t maxBytes);

// Bound for the files the game ships and the files named on its command line:
// far above any of them, it keeps a wrong path to a huge file from taking all
// memory.
inline constexpr uint64_t kMaxShippedFileBytes = uint64_t{1} << 30;

}  // namespace engine
