#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct FileReadResult {
  std::vector<uint8_t> bytes;
  bool missing = false;  // could not be opened: "no file", not a fault
  std::string error;     // set when missing or when reading failed
  bool Ok() const { return error.empty(); }
};

// File access for content: reads go through SDL_RWops so the same call reads a
// plain file on the desktop and a file inside the Android package. Writes are
// for the per-user folders only and are atomic (temporary file, fsync, rename).
class FileAccess {
 public:
  // Reads a whole file; a file longer than maxBytes is an error, not a partial read.
  static FileReadResult ReadAll(const std::string& path, uint64_t maxBytes);

  // Writes data to path through a temporary file in the same folder that is
  // fsynced and renamed over path; on failure nothing is left behind.
  static std::optional<std::string> WriteAtomically(const std::string& path, std::span<const uint8_t> data);

  static bool IsFile(const std::string& path);
  // Bytes of a plain file; none when there is no such file.
  static std::optional<uint64_t> FileSize(const std::string& path);
  static bool Remove(const std::string& path);
  // Creates the folder and its parents; returns an error text on failure.
  static std::optional<std::string> MakeFolders(const std::string& path);
  // Names (not paths) of the plain files in a folder.
  static std::vector<std::string> ListFiles(const std::string& folder);

  // The marker in names of temporary files, so a cache can sweep leftovers of a crash.
  static constexpr const char* kTempMarker = ".part-";
};

}  // namespace engine
