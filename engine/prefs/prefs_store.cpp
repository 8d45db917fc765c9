/*
 * Keeps typed settings by key in a SQLite table and goes on answering from memory when the file
 * cannot be used. Open tries the file for writing, then a read-only copy of it in memory, then an
 * empty in-memory database. Single sets and deletes go through Store, which writes at once or,
 * when another connection holds the lock, leaves the change in pending_. Reads look at pending_
 * and pendingClear_ before the table, so callers see their newest values even while the file lags
 * behind. Flush writes the held changes in one transaction, before the next write or at Close.
 * Nothing here takes a mutex, so calls must not overlap between threads.
 */
#include "engine/prefs/prefs_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// The value column has no declared type on purpose of storage: SQLite then keeps what was bound as
// it is, so a float 3.0 stays a real and Read can compare the stored type with kind. IF NOT EXISTS
// leaves an existing table alone, whatever its columns, which is why CheckShape runs afterwards.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT "
    "ROWID";
// Another process may be finishing a commit when we start; beyond this it is
// holding the store and we do not wait for it.
constexpr int kOpenBusyMs = 250;
// At close the frame is over, so held changes get a little longer to land.
constexpr int kCloseBusyMs = 500;

int Exec(sqlite3* db, const char* sql, std::string& error) {
  char* msg = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    error = msg ? msg : sqlite3_errmsg(db);
    // The message is allocated by SQLite and must go back through sqlite3_free, which accepts
    // null.
    sqlite3_free(msg);
  }
  return rc;
}

// An extended result code carries its primary code in the low byte, so the mask catches all
// variants: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY. Open chooses its
// fallback by these two tests.
bool IsDamage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }
bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// SQLite needs to create its journal files next to the store.
bool CanWrite(const std::string& path) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  // A bare file name has no parent path; its journals then go into the working directory.
  if (dir.empty()) dir = ".";
  std::error_code ec;
  // A file that does not exist yet is no obstacle: it can be created if the folder is writable.
  if (std::filesystem::exists(path, ec) && access(path.c_str(), W_OK) != 0) return false;
  return access(dir.c_str(), W_OK) == 0;
}

// Builds a file: URI for SQLite. In a URI % starts an escape, ? the query and # the fragment, so
// these are escaped in the path: /a/50%?.db with mode=ro becomes file:/a/50%25%3f.db?mode=ro.
// Going character by character keeps the added % signs from being escaped again.
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (char c : std::filesystem::absolute(path).string()) {
    if (c == '%')
      uri += "%25";
    else if (c == '?')
      uri += "%3f";
    else if (c == '#')
      uri += "%23";
    else
      uri += c;
  }
  return uri + "?" + query;
}

// quick_check on an open connection: SQLITE_OK, or a damage or busy code.
int Check(sqlite3* db, std::string& error) {
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
  // A failed prepare skips the step, and its code falls through to the else branch below.
  if (rc == SQLITE_OK) rc = sqlite3_step(check);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    // A sound database yields a single row saying ok. Another text describes a problem and becomes
    // SQLITE_CORRUPT, so that IsDamage recognises it.
    rc = text && std::string_view(text) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    if (rc != SQLITE_OK) error = "integrity check failed";
  } else {
    error = sqlite3_errmsg(db);
  }
  sqlite3_finalize(check);
  return rc;
}

// A prefs table of another shape (another program's, or an old format) is
// treated as damage: the file is moved aside rather than never written again.
int CheckShape(sqlite3* db, std::string& error) {
  sqlite3_stmt* info = nullptr;
  // Ordering by cid gives the columns as declared, which the comparison below depends on.
  int rc =
      sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &info, nullptr);
  std::vector<std::string> columns;
  // rc is SQLITE_OK on the first round and SQLITE_ROW after that. A failed prepare skips the loop,
  // and only SQLITE_DONE counts as a full list.
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(info);
    if (rc != SQLITE_ROW) break;
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info, 0));
    columns.emplace_back(name ? name : "");
  }
  sqlite3_finalize(info);
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db);
    return rc;
  }
  // Names and their order must match exactly; declared types are not compared. Reporting a
  // mismatch as SQLITE_CORRUPT sends Open down the path that moves the file aside.
  if (columns != std::vector<std::string>{"key", "kind", "value"}) {
    error = "its prefs table has a foreign shape";
    return SQLITE_CORRUPT;
  }
  return SQLITE_OK;
}

}  // namespace

// The shared store is built on first use and destroyed at program exit, where its destructor
// closes it and tries to save held changes.
PrefsStore& PrefsStore::Get() {
  static PrefsStore store;
  return store;
}

PrefsStore::~PrefsStore() { Close(); }

// Statements must be finalized before sqlite3_close, which refuses to close a connection that
// still has some. Finalizing null does nothing, so this may run on a half-prepared or already
// closed store.
void PrefsStore::Finalize() {
  sqlite3_finalize(select_);
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  select_ = upsert_ = delete_ = nullptr;
}

// Also serves as the cleanup after a failed open, so it copes with a null db_ and with missing
// statements. Flush has to come first because it needs the connection and the prepared statements;
// whatever it cannot save is dropped here. path_ is kept.
void PrefsStore::Close() {
  if (db_ && (pendingClear_ || !pending_.empty())) {
    sqlite3_busy_timeout(db_, kCloseBusyMs);
    const size_t held = pending_.size();
    if (!Flush())
      Log::Error("prefs store " + path_ + ": " + std::to_string(held) +
                 " changes could not be saved, another process kept the store locked");
  }
  pending_.clear();
  pendingClear_ = false;
  Finalize();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// Needs the prefs table to exist, so it runs after kSchema. On failure the statements already
// prepared stay set, and the caller's Close releases them.
bool PrefsStore::Prepare(std::string& error) {
  if (sqlite3_prepare_v2(db_, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &select_, nullptr) !=
          SQLITE_OK ||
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

// Expects db_ to be null. Returns SQLITE_OK with the connection and statements ready, or an error
// code with db_ null again; Open picks its next attempt by that code.
int PrefsStore::OpenFile(const std::string& path, std::string& error) {
  if (!CanWrite(path)) {
    error = "no write access";
    // This code is neither damage nor busy, so for an existing file Open goes on to the read-only
    // copy.
    return SQLITE_READONLY;
  }
  // NOFOLLOW refuses a path that is a symbolic link. NOMUTEX leaves it to the caller to use the
  // connection from one thread at a time.
  int rc = sqlite3_open_v2(
      path.c_str(), &db_,
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
  // A failed open can still hand back a handle, which holds the error details and has to be
  // closed.
  if (rc != SQLITE_OK) {
    error = db_ ? sqlite3_errmsg(db_) : "cannot open";
    rc = db_ ? sqlite3_extended_errcode(db_) : rc;
    Close();
    return rc;
  }
  sqlite3_busy_timeout(db_, kOpenBusyMs);
  // The integrity check comes before the table is created in the file. The shape check comes
  // after, because a new file has no table to compare until then.
  if ((rc = Exec(db_, "PRAGMA journal_mode=WAL", error)) != SQLITE_OK ||
      (rc = Exec(db_, "PRAGMA synchronous=NORMAL", error)) != SQLITE_OK ||
      (rc = Check(db_, error)) != SQLITE_OK || (rc = Exec(db_, kSchema, error)) != SQLITE_OK ||
      (rc = CheckShape(db_, error)) != SQLITE_OK) {
    Close();
    return rc;
  }
  if (!Prepare(error)) {
    // The code has to be read before Close, which discards the connection it comes from.
    rc = sqlite3_extended_errcode(db_);
    Close();
    // A failure must not come back as SQLITE_OK, or Open would take the closed store for a working
    // one.
    return rc == SQLITE_OK ? SQLITE_ERROR : rc;
  }
  // From here on a lock is met at once: waiting would stall the frame.
  sqlite3_busy_timeout(db_, 0);
  return SQLITE_OK;
}

// The database is private to this connection and vanishes when it is closed. On failure db_ is
// null again.
bool PrefsStore::OpenMemory(std::string& error) {
  if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
      Exec(db_, kSchema, error) != SQLITE_OK || !Prepare(error)) {
    if (error.empty()) error = db_ ? sqlite3_errmsg(db_) : "cannot open";
    Close();
    return false;
  }
  return true;
}

// Reads the file without writing anything next to it and runs on a copy in memory.
int PrefsStore::OpenReadOnlyCopy(const std::string& path, std::string& error) {
  int rc = SQLITE_CANTOPEN;
  // A WAL store whose folder is read-only cannot get its shared-memory file;
  // then it is read as it lies on disk.
  for (const char* query : {"mode=ro", "mode=ro&immutable=1"}) {
    sqlite3* file = nullptr;
    // The first pass uses normal locking. The immutable pass makes SQLite skip locks and change
    // detection, so it is tried only when the first one fails for a reason other than damage or a
    // lock.
    rc = sqlite3_open_v2(FileUri(path, query).c_str(), &file,
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(file, kOpenBusyMs);
      rc = Check(file, error);
    } else {
      error = file ? sqlite3_errmsg(file) : "cannot open";
    }
    if (rc == SQLITE_OK) {
      if (!OpenMemory(error)) {
        sqlite3_close(file);
        return SQLITE_ERROR;
      }
      // The backup replaces the whole in-memory database, so the statements just made for it are
      // dropped and prepared again afterwards.
      Finalize();
      sqlite3_backup* copy = sqlite3_backup_init(db_, "main", file, "main");
      // A step of -1 copies all pages in one call and reports success as SQLITE_DONE, which is
      // mapped to SQLITE_OK below. When the backup cannot start, the reason is recorded on the
      // destination, db_.
      rc = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(db_);
      // The backup must be finished before its source connection can be closed.
      if (copy) sqlite3_backup_finish(copy);
      if (rc == SQLITE_DONE)
        rc = SQLITE_OK;
      else
        error = sqlite3_errstr(rc);
      sqlite3_close(file);
      std::string schemaError;
      // The copied file may have no prefs table at all; creating an empty one lets the statements
      // prepare and reads find nothing.
      if (rc != SQLITE_OK || Exec(db_, kSchema, schemaError) != SQLITE_OK || !Prepare(error)) {
        Close();
        return rc == SQLITE_OK ? SQLITE_ERROR : rc;
      }
      return SQLITE_OK;
    }
    sqlite3_close(file);
    // A damaged or locked file ends the attempts. The immutable pass ignores locks and could read
    // a file while another process changes it.
    if (IsDamage(rc) || IsBusy(rc)) break;
  }
  return rc;
}

Status PrefsStore::Open(const std::string& path) {
  // Closing comes before path_ changes, so that changes held for the previous store are saved
  // there and an error names the right file.
  Close();
  path_ = path;
  std::error_code ec;
  const auto parent = std::filesystem::path(path).parent_path();
  // A failure here is not reported on its own; the missing folder makes OpenFile fail next.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::string error;
  int rc = OpenFile(path, error);
  if (rc == SQLITE_OK) return Status::Ok();
  const bool exists = std::filesystem::exists(path, ec);

  if (exists && !IsDamage(rc) && !IsBusy(rc)) {
    // Not writable here (a read-only data folder): the values still count.
    std::string readError;
    const int readRc = OpenReadOnlyCopy(path, readError);
    if (readRc == SQLITE_OK) {
      Log::Error("prefs store " + path + " cannot be written (" + error +
                 "); its values are read, but progress will not be saved this run");
      return Status::Error(error);
    }
    // The read attempt may find damage or a lock that the write attempt did not reach, so its code
    // now steers the branches below.
    rc = readRc;
    error = readError;
  }
  if (IsBusy(rc)) {
    // Another process holds it: its file and journals are live, so touch nothing.
    std::string readError;
    // When the file can be read, the run starts from its values; otherwise it starts empty. Either
    // way writes stay in memory, as db_ is no longer tied to the file.
    if (OpenReadOnlyCopy(path, readError) != SQLITE_OK) OpenMemory(readError);
    Log::Error("prefs store " + path + " is locked by another process (" + error +
               "); keeping settings in memory for this run, the file is left as it is");
    return Status::Error(error);
  }
  if (exists && IsDamage(rc)) {
    // A damaged store must not stop the game: keep the bad file (with its
    // journals, which belong to it) for inspection and start fresh.
    const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    // The time stamp gives each damaged file its own name, so that an earlier one is not replaced
    // by the rename.
    const std::string aside = path + ".damaged-" + std::to_string(stamp);
    std::filesystem::rename(path, aside, ec);
    if (ec) {
      Log::Error("prefs store " + path + " is damaged (" + error + ") and cannot be moved aside (" +
                 ec.message() + "); keeping settings in memory");
      std::string mem;
      OpenMemory(mem);
      return Status::Error(error);
    }
    // The journals get the same new base name, so SQLite still finds them beside the moved file.
    // Left behind, they would sit next to the fresh store, to which they do not belong.
    for (const char* suffix : {"-wal", "-shm"}) {
      if (std::filesystem::exists(path + suffix, ec))
        std::filesystem::rename(path + suffix, aside + suffix, ec);
    }
    Log::Error("prefs store " + path + " is damaged (" + error + "); moved aside to " + aside +
               ", starting a fresh store");
    std::string again;
    // Success here reports Ok although the old values are gone; only the log tells of it.
    if (OpenFile(path, again) == SQLITE_OK) return Status::Ok();
    error = again;
  }
  Log::Error("prefs store " + path + " cannot be opened (" + error + "); keeping settings in memory");
  std::string mem;
  // Reached when the file could not be created or opened for another reason, or when the fresh
  // store failed as well. path_ still names the file although the data is in memory.
  OpenMemory(mem);
  return Status::Error(error);
}

// Lets the store be used before Open or after Close. Values set this way are lost once Open is
// called, since it closes this database first.
bool PrefsStore::EnsureOpen() {
  if (db_) return true;
  std::string error;
  if (!OpenMemory(error)) {
    Log::Error("prefs store unavailable: " + error);
    return false;
  }
  path_ = ":memory:";
  return true;
}

// Gives nullopt for a key that is absent or deleted, and an entry of kind Invalid for a row whose
// stored type does not fit. The getters treat both as missing, but HasKey tells them apart.
std::optional<PrefsStore::Entry> PrefsStore::Read(std::string_view key) {
  // A held change is newer than the table. If it is a deletion, the nullopt stored for it is
  // already the right answer.
  if (auto it = pending_.find(key); it != pending_.end()) return it->second;
  // With a clear waiting, the rows still in the file count as deleted.
  if (pendingClear_ || !EnsureOpen()) return std::nullopt;
  // A statement that has been stepped accepts new bindings only after a reset.
  sqlite3_reset(select_);
  sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<Entry> out;
  if (sqlite3_step(select_) == SQLITE_ROW) {
    // The file may have been edited by hand or damaged: a value counts only
    // when its stored type is the one its row's kind says.
    const int kindType = sqlite3_column_type(select_, 0), valueType = sqlite3_column_type(select_, 1);
    const int64_t kind = sqlite3_column_int64(select_, 0);
    Entry e;
    e.kind = Kind::Invalid;
    if (kindType == SQLITE_INTEGER) {
      if (kind == static_cast<int>(Kind::Int) && valueType == SQLITE_INTEGER) {
        e.kind = Kind::Int;
        e.number = sqlite3_column_int64(select_, 1);
      } else if (kind == static_cast<int>(Kind::Float) && valueType == SQLITE_FLOAT) {
        e.kind = Kind::Float;
        e.real = sqlite3_column_double(select_, 1);
      } else if (kind == static_cast<int>(Kind::Text) && valueType == SQLITE_TEXT) {
        e.kind = Kind::Text;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
        // Taking the length from SQLite keeps texts with zero bytes inside whole.
        if (text) e.text.assign(text, static_cast<size_t>(sqlite3_column_bytes(select_, 1)));
      }
    }
    out = std::move(e);
  }
  // Resetting ends the read, so that no read transaction stays open on the file between calls.
  sqlite3_reset(select_);
  return out;
}

int PrefsStore::GetInt(std::string_view key, int fallback) {
  auto e = Read(key);
  if (!e || e->kind != Kind::Int) return fallback;
  // The store holds 32-bit ints; anything wider was not written by us.
  if (e->number < std::numeric_limits<int>::min() || e->number > std::numeric_limits<int>::max())
    return fallback;
  return static_cast<int>(e->number);
}

float PrefsStore::GetFloat(std::string_view key, float fallback) {
  auto e = Read(key);
  // The range is checked before the cast, since converting a double beyond the float range is
  // undefined: 1e39 gives the fallback, as the largest float is about 3.4e38. A NaN fails the
  // finite test while held, and SQLite stores it as null, which Read marks Invalid.
  if (!e || e->kind != Kind::Float || !std::isfinite(e->real) ||
      std::fabs(e->real) > std::numeric_limits<float>::max())
    return fallback;
  return static_cast<float>(e->real);
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) {
  auto e = Read(key);
  return e && e->kind == Kind::Text ? std::move(e->text) : std::string(fallback);
}

// Writes one change with the prepared statements: an entry is inserted or replaces the row,
// nullopt deletes it. Called alone it commits by itself; called from Flush it joins the open
// transaction.
int PrefsStore::Apply(std::string_view key, const std::optional<Entry>& entry) {
  sqlite3_stmt* s = entry ? upsert_ : delete_;
  sqlite3_reset(s);
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (entry) {
    sqlite3_bind_int(s, 2, static_cast<int>(entry->kind));
    switch (entry->kind) {
      case Kind::Int:
        sqlite3_bind_int64(s, 3, entry->number);
        break;
      case Kind::Float:
        sqlite3_bind_double(s, 3, entry->real);
        break;
      case Kind::Text:
        sqlite3_bind_text(s, 3, entry->text.data(), static_cast<int>(entry->text.size()), SQLITE_TRANSIENT);
        break;
      case Kind::Invalid:
        sqlite3_bind_null(s, 3);
        break;
    }
  }
  const int rc = sqlite3_step(s);
  // The reset makes the statement usable again after a failed step too; the step's own code is
  // what gets returned.
  sqlite3_reset(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Writes all held changes or none. They are forgotten only after the commit, so a failed attempt
// can be repeated with the next write. Needs an open store.
bool PrefsStore::Flush() {
  std::string error;
  // IMMEDIATE takes the write lock at the start, so a lock held elsewhere shows here, before any
  // row has changed.
  if (Exec(db_, "BEGIN IMMEDIATE", error) != SQLITE_OK) return false;
  // The clear goes first because the held entries are newer than it. After DeleteAll and
  // SetInt("a", 5) under a lock, the table is emptied and then receives a, which ends up as the
  // only row.
  bool ok = !pendingClear_ || Exec(db_, "DELETE FROM prefs", error) == SQLITE_OK;
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it)
    ok = Apply(it->first, it->second) == SQLITE_OK;
  if (!ok || Exec(db_, "COMMIT", error) != SQLITE_OK) {
    // Without the rollback the transaction could stay open and the next BEGIN would fail.
    Exec(db_, "ROLLBACK", error);
    return false;
  }
  Log::Info("prefs store: saved " + std::to_string(pending_.size()) + " changes held while it was locked");
  pending_.clear();
  pendingClear_ = false;
  return true;
}

void PrefsStore::Store(std::string_view key, std::optional<Entry> entry) {
  if (!EnsureOpen()) return;
  // Held changes go first so that the store never sees them out of order.
  const bool held = (pendingClear_ || !pending_.empty()) && !Flush();
  if (!held) {
    const int rc = Apply(key, entry);
    if (rc == SQLITE_OK) return;
    // Only a lock is worth retrying; after another error the change is logged and dropped.
    if (!IsBusy(rc)) {
      Log::Error("prefs store: writing " + std::string(key) + " failed: " + sqlite3_errmsg(db_));
      return;
    }
    Log::Warning("prefs store " + path_ +
                 " is locked by another process; keeping changes in memory until it is free");
  }
  // The newest change per key wins: setting 1 and then 2 under a lock writes only 2. One entry per
  // key also means the map's order by key does no harm.
  pending_.insert_or_assign(std::string(key), std::move(entry));
}

// The braces follow the member order of Entry: kind, number, real, text.
void PrefsStore::SetInt(std::string_view key, int value) { Store(key, Entry{Kind::Int, value, 0, {}}); }

void PrefsStore::SetFloat(std::string_view key, float value) { Store(key, Entry{Kind::Float, 0, value, {}}); }

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  Store(key, Entry{Kind::Text, 0, 0, std::string(value)});
}

// True also for a row that Read marks Invalid, so a getter may still return its fallback for a key
// that exists.
bool PrefsStore::HasKey(std::string_view key) { return Read(key).has_value(); }

std::map<std::string, int, std::less<>> PrefsStore::IntsWithPrefix(std::string_view prefix) {
  std::map<std::string, int, std::less<>> out;
  if (!pendingClear_ && EnsureOpen()) {
    // A key range, so the key index answers it: [prefix, prefix with its last byte raised).
    std::string upper(prefix);
    while (!upper.empty() && static_cast<unsigned char>(upper.back()) == 0xff) upper.pop_back();
    // Keys compare byte by byte, so lvl_ gives the range from lvl_ up to but without lvl`, as 0x5f
    // becomes 0x60. Trailing 0xff bytes were dropped because raising them would wrap to 0. If
    // nothing is left, as with an empty prefix, there is no upper limit.
    if (!upper.empty()) upper.back() = static_cast<char>(static_cast<unsigned char>(upper.back()) + 1);
    sqlite3_stmt* s = nullptr;
    // The 1 in the query is Kind::Int and must change along with the enum.
    const char* sql = upper.empty()
                          ? "SELECT key, value FROM prefs WHERE kind = 1 AND key >= ?1"
                          : "SELECT key, value FROM prefs WHERE kind = 1 AND key >= ?1 AND key < ?2";
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(s, 1, prefix.data(), static_cast<int>(prefix.size()), SQLITE_TRANSIENT);
      if (!upper.empty())
        sqlite3_bind_text(s, 2, upper.data(), static_cast<int>(upper.size()), SQLITE_TRANSIENT);
      while (sqlite3_step(s) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (key)
          out[std::string(key, static_cast<size_t>(sqlite3_column_bytes(s, 0)))] =
              static_cast<int>(sqlite3_column_int64(s, 1));
      }
    } else {
      Log::Error(std::string("prefs store: reading keys failed: ") + sqlite3_errmsg(db_));
    }
    sqlite3_finalize(s);
  }
  // Writes still waiting for a lock are the newest values.
  for (const auto& [key, entry] : pending_) {
    if (key.compare(0, prefix.size(), prefix) != 0) continue;
    // A held deletion, or a held value of another type, hides the int still in the table.
    if (entry && entry->kind == Kind::Int)
      out[key] = static_cast<int>(entry->number);
    else
      out.erase(key);
  }
  return out;
}

void PrefsStore::DeleteKey(std::string_view key) { Store(key, std::nullopt); }

// Held changes are older than the clear, so they are dropped rather than written. If the table is
// locked, pendingClear_ hides its rows from reads until Flush can delete them.
void PrefsStore::DeleteAll() {
  if (!EnsureOpen()) return;
  pending_.clear();
  pendingClear_ = false;
  std::string error;
  const int rc = Exec(db_, "DELETE FROM prefs", error);
  if (IsBusy(rc))
    pendingClear_ = true;
  else if (rc != SQLITE_OK)
    Log::Error("prefs store: clearing failed: " + error);
}

}  // namespace engine
