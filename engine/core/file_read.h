#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/status.h"

namespace engine {

// A file's bytes, or why not: Missing when it could not be opened ("no file",
// not a fault), an error when reading failed.
using FileBytes = Result<std::vector<uint8_t>>;

// The one way the engine reads a whole file: built-in resources, scenes,
// atlases, settings. The os layer (engine/os/file_access.cpp) installs its reader (SDL_RWops, which
// also reads inside an Android package); programs built on the core alone
// read plain files.
using FileReader = FileBytes (*)(const std::string& path, uint64_t maxBytes);
void SetFileReader(FileReader reader);  // nullptr: plain files again

// A file longer than maxBytes is an error, not a partial read.
FileBytes ReadFileBytes(const std::string& path, uint64_t maxBytes);

// The size of a file the reader can read; none when there is no such file, and
// none for a folder, a device or a pipe. The os layer (engine/os/file_access.cpp) installs its query
// along with its reader, so a file inside the Android package is found too.
using FileSizer = std::optional<uint64_t> (*)(const std::string& path);
void SetFileSizer(FileSizer sizer);  // nullptr: plain files again
std::optional<uint64_t> FileSizeOf(const std::string& path);
inline bool FileExists(const std::string& path) { return FileSizeOf(path).has_value(); }

// Bound for the files the game ships and the files named on its command line:
// far above any of them, it keeps a wrong path to a huge file from taking all
// memory.
inline constexpr uint64_t kMaxShippedFileBytes = uint64_t{1} << 30;

}  // namespace engine
