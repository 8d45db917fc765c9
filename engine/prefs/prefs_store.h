#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/status.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent key-value store: 32-bit ints, floats and texts by key. A write
// that has returned survives a crash of the process (WAL, synchronous NORMAL:
// no fsync on the tap path); a damaged file (or one whose table has another
// shape) is moved aside and a fresh store starts. A key read with another type
// than it was written with reads as the default, and so does a value whose
// stored SQLite type is not its row's kind, an int outside 32 bits or a real
// that is not a finite float. Another holder of the file never makes a call
// wait: a store busy at start runs in memory for the run, and a write that
// meets a lock is kept in memory and saved with a later write or at close.
class PrefsStore {
 public:
  static PrefsStore& Get();

  PrefsStore() = default;
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Opens (creating) the store file; returns an error text when the file is
  // not the one written to, after which the store runs in memory (with the
  // file's values when they could be read) so the game goes on.
  Status Open(const std::string& path);
  void Close();
  bool isOpen() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

  int GetInt(std::string_view key, int fallback = 0);
  float GetFloat(std::string_view key, float fallback = 0);
  std::string GetString(std::string_view key, std::string_view fallback = {});
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key);
  // Every int stored under a key that starts with prefix, by key; one query,
  // however many keys the store holds elsewhere.
  std::map<std::string, int, std::less<>> IntsWithPrefix(std::string_view prefix);
  void DeleteKey(std::string_view key);
  void DeleteAll();

 private:
  enum class Kind { Invalid = 0, Int = 1, Float = 2, Text = 3 };
  struct Entry {
    Kind kind = Kind::Int;
    int64_t number = 0;
    double real = 0;
    std::string text;
  };

  bool EnsureOpen();
  int OpenFile(const std::string& path, std::string& error);
  int OpenReadOnlyCopy(const std::string& path, std::string& error);
  bool OpenMemory(std::string& error);
  bool Prepare(std::string& error);
  void Finalize();
  std::optional<Entry> Read(std::string_view key);
  // Writes one change (nullopt deletes); a lock keeps it pending.
  void Store(std::string_view key, std::optional<Entry> entry);
  int Apply(std::string_view key, const std::optional<Entry>& entry);
  bool Flush();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  std::string path_;
  // Changes that met another holder's lock, newest per key; nullopt = deleted.
  std::map<std::string, std::optional<Entry>, std::less<>> pending_;
  bool pendingClear_ = false;
};

}  // namespace engine
