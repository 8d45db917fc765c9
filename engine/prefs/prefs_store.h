#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent key-value store: 32-bit ints, floats and texts by key. A write
// that has returned survives a crash of the process (WAL, synchronous NORMAL:
// no fsync on the tap path); a damaged file is moved aside and a fresh store
// starts. A key read with another type than it was written with reads as the
// default.
class PrefsStore {
 public:
  static PrefsStore& Get();

  PrefsStore() = default;
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Opens (creating) the store file; returns an error text on failure, after
  // which the store runs in memory so the game goes on.
  std::optional<std::string> Open(const std::string& path);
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
  void DeleteKey(std::string_view key);
  void DeleteAll();

 private:
  enum class Kind { Int = 1, Float = 2, Text = 3 };
  bool EnsureOpen();
  bool OpenFile(const std::string& path, std::string& error);
  bool Prepare(std::string& error);
  void Finalize();
  sqlite3_stmt* Lookup(std::string_view key, Kind kind);
  void Write(std::string_view key, Kind kind, const std::function<void(sqlite3_stmt*)>& bind);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  std::string path_;
};

}  // namespace engine
