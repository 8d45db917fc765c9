#include "engine/prefs/prefs_store.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
    error = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return false;
  }
  return true;
}

}  // namespace

PrefsStore& PrefsStore::Get() {
  static PrefsStore store;
  return store;
}

PrefsStore::~PrefsStore() { Close(); }

void PrefsStore::Finalize() {
  sqlite3_finalize(select_);
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  select_ = upsert_ = delete_ = nullptr;
}

void PrefsStore::Close() {
  Finalize();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool PrefsStore::Prepare(std::string& error) {
  if (sqlite3_prepare_v2(db_, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &select_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_,
                         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                         -1, &upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &delete_, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

bool PrefsStore::OpenFile(const std::string& path, std::string& error) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    error = db_ ? sqlite3_errmsg(db_) : "cannot open";
    Close();
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  if (!Exec(db_, "PRAGMA journal_mode=WAL", error) || !Exec(db_, "PRAGMA synchronous=NORMAL", error) ||
      !Exec(db_, kSchema, error)) {
    Close();
    return false;
  }
  sqlite3_stmt* check = nullptr;
  bool healthy = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                 sqlite3_step(check) == SQLITE_ROW &&
                 std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (!healthy) {
    error = "integrity check failed";
    Close();
    return false;
  }
  if (!Prepare(error)) {
    Close();
    return false;
  }
  return true;
}

std::optional<std::string> PrefsStore::Open(const std::string& path) {
  Close();
  path_ = path;
  std::error_code ec;
  const auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::string error;
  if (OpenFile(path, error)) return std::nullopt;

  // A damaged store must not stop the game: keep the bad file for inspection
  // and start fresh.
  if (std::filesystem::exists(path, ec)) {
    const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    const std::string aside = path + ".damaged-" + std::to_string(stamp);
    std::filesystem::rename(path, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
    Log::Error("prefs store " + path + " is damaged (" + error + "); moved aside to " + aside +
               ", starting a fresh store");
    std::string again;
    if (OpenFile(path, again)) return std::nullopt;
    error = again;
  }
  Log::Error("prefs store " + path + " cannot be opened (" + error + "); keeping settings in memory");
  std::string mem;
  OpenFile(":memory:", mem);
  return error;
}

bool PrefsStore::EnsureOpen() {
  if (db_) return true;
  std::string error;
  if (!OpenFile(":memory:", error)) {
    Log::Error("prefs store unavailable: " + error);
    return false;
  }
  path_ = ":memory:";
  return true;
}

sqlite3_stmt* PrefsStore::Lookup(std::string_view key, Kind kind) {
  if (!EnsureOpen()) return nullptr;
  sqlite3_reset(select_);
  sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(select_) != SQLITE_ROW) return nullptr;
  if (sqlite3_column_int(select_, 0) != static_cast<int>(kind)) return nullptr;
  return select_;
}

int PrefsStore::GetInt(std::string_view key, int fallback) {
  sqlite3_stmt* s = Lookup(key, Kind::Int);
  const int v = s ? sqlite3_column_int(s, 1) : fallback;
  if (select_) sqlite3_reset(select_);
  return v;
}

float PrefsStore::GetFloat(std::string_view key, float fallback) {
  sqlite3_stmt* s = Lookup(key, Kind::Float);
  const float v = s ? static_cast<float>(sqlite3_column_double(s, 1)) : fallback;
  if (select_) sqlite3_reset(select_);
  return v;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) {
  sqlite3_stmt* s = Lookup(key, Kind::Text);
  if (!s) {
    if (select_) sqlite3_reset(select_);
    return std::string(fallback);
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
  std::string v = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 1))) : std::string();
  sqlite3_reset(select_);
  return v;
}

void PrefsStore::Write(std::string_view key, Kind kind, const std::function<void(sqlite3_stmt*)>& bind) {
  if (!EnsureOpen()) return;
  sqlite3_reset(upsert_);
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
  bind(upsert_);
  if (sqlite3_step(upsert_) != SQLITE_DONE) {
    Log::Error("prefs store: writing " + std::string(key) + " failed: " + sqlite3_errmsg(db_));
  }
  sqlite3_reset(upsert_);
}

void PrefsStore::SetInt(std::string_view key, int value) {
  Write(key, Kind::Int, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

void PrefsStore::SetFloat(std::string_view key, float value) {
  Write(key, Kind::Float, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  Write(key, Kind::Text,
        [&](sqlite3_stmt* s) { sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT); });
}

bool PrefsStore::HasKey(std::string_view key) {
  if (!EnsureOpen()) return false;
  sqlite3_reset(select_);
  sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const bool found = sqlite3_step(select_) == SQLITE_ROW;
  sqlite3_reset(select_);
  return found;
}

void PrefsStore::DeleteKey(std::string_view key) {
  if (!EnsureOpen()) return;
  sqlite3_reset(delete_);
  sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_step(delete_);
  sqlite3_reset(delete_);
}

void PrefsStore::DeleteAll() {
  if (!EnsureOpen()) return;
  std::string error;
  Exec(db_, "DELETE FROM prefs", error);
}

}  // namespace engine
