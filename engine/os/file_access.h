#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/file_read.h"
#include "engine/core/status.h"

struct SDL_RWops;

namespace engine {

// File access for content: reads go through SDL_RWops so the same call reads a
// plain file on the desktop and a file inside the Android package. Writes are
// for the per-user folders only and are atomic (temporary file, fsync, rename).
class FileAccess {
 public:
  // Reads a whole file; a file longer than maxBytes is an error, not a partial read.
  static FileBytes ReadAll(const std::string& path, uint64_t maxBytes);
  // Makes ReadAll the reader behind ReadFileBytes and ReadableSize the query
  // behind FileSizeOf, for the engine's every read and look-up.
  static void UseForAllReads();
  // The size of a file OpenRead can open: a plain file, or one inside the
  // Android package; none for no file, a folder, a device or a pipe.
  static std::optional<uint64_t> ReadableSize(const std::string& path);
  static bool Exists(const std::string& path) { return ReadableSize(path).has_value(); }
  // A stream to hand to the SDL libraries that read files themselves (fonts,
  // sounds); nullptr when it cannot be opened. The taker closes it.
  static SDL_RWops* OpenRead(const std::string& path);

  // Writes data to path through a temporary file in the same folder that is
  // fsynced and renamed over path; on failure nothing is left behind. A
  // folder or a symbolic link at path is an error.
  static Status WriteAtomically(const std::string& path, std::span<const uint8_t> data);

  // A plain file of the per-user folders (what the cache keeps).
  static bool IsFile(const std::string& path);
  // Bytes of a plain file; none when there is no such file.
  static std::optional<uint64_t> FileSize(const std::string& path);
  static bool Remove(const std::string& path);
  // Creates the folder and its parents; an error on failure.
  static Status MakeFolders(const std::string& path);
  // Names (not paths) of the plain files in a folder.
  static std::vector<std::string> ListFiles(const std::string& folder);

  // The marker in names of temporary files, so a cache can sweep leftovers of a crash.
  static constexpr const char* kTempMarker = ".part-";
};

}  // namespace engine
