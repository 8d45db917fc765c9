/*
 * Exercises the key and value store kept in an SQLite file, largely by doing to that file what
 * another process, a crash or a damaged disk could do. Tests open a PrefsStore, disturb the file
 * through a raw SQLite connection, plain file writes or a child process, and open a store again to
 * see what lasted. Two outcomes are kept apart: a file that is broken or of foreign shape is moved
 * aside where that is possible, while a healthy one that is locked or write-protected stays in
 * place and the store goes on serving values.
 */
#include "engine/prefs/prefs_store.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "engine/core/log.h"
#include "tests/support/test_assets.h"

namespace {

class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { path = dir + "/prefs.sqlite"; }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string dir = testing_support::MakeTempDir("prefs");
  std::string path;
};

TEST_F(PrefsStoreTest, TypedValuesWithDefaultsAndWrongTypeReadsGiveTheDefault) {
  engine::PrefsStore s;
  ASSERT_TRUE(s.Open(path).ok());
  EXPECT_EQ(s.GetInt("n", 7), 7);
  EXPECT_EQ(s.GetString("t", "dflt"), "dflt");
  s.SetInt("n", 42);
  s.SetFloat("f", 12.5f);
  s.SetString("t", "kite|bell|");
  s.SetString("empty", "");
  EXPECT_EQ(s.GetInt("n", 0), 42);
  EXPECT_FLOAT_EQ(s.GetFloat("f", 0), 12.5f);
  EXPECT_EQ(s.GetString("t"), "kite|bell|");
  // An empty string that was stored counts as a value, so the default must not replace it.
  EXPECT_EQ(s.GetString("empty", "x"), "");
  // Read with another type than written: the default.
  EXPECT_EQ(s.GetString("n", "d"), "d");
  EXPECT_EQ(s.GetInt("f", -1), -1);
  EXPECT_FLOAT_EQ(s.GetFloat("t", 3), 3);
  // Overwriting with another type replaces the value.
  s.SetString("n", "now text");
  EXPECT_EQ(s.GetInt("n", -5), -5);
  EXPECT_EQ(s.GetString("n"), "now text");
  // Keys are case-sensitive and may hold any text.
  s.SetInt("Key'; DROP TABLE prefs;--", 1);
  // Case decides: the lower-case key was never set. Reading the original key back shows that its
  // SQL text was stored as plain text and the table is still there.
  EXPECT_EQ(s.GetInt("key'; drop table prefs;--", 0), 0);
  EXPECT_EQ(s.GetInt("Key'; DROP TABLE prefs;--", 0), 1);
  EXPECT_EQ(s.GetInt("n", 0), 0);
}

// SIGKILL gives the child no chance to run destructors or Close, so what the parent reads
// afterwards was handed over by the time SetInt and SetString returned.
TEST_F(PrefsStoreTest, AWriteThatReturnedSurvivesTheProcessBeingKilled) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::PrefsStore s;
    // _exit leaves at once; a normal return would run the fixture's clean-up in the child and
    // delete the folder the parent still uses.
    if (!s.Open(path).ok()) _exit(3);
    s.SetInt("level_begin_Lv1_2", 1);
    s.SetString("OSLanguage", "TraditionalChinese");
    // Tell the parent the writes returned, then wait to be killed.
    std::ofstream(dir + "/written") << "1";
    for (;;) pause();
  }
  for (int i = 0; i < 500 && !std::filesystem::exists(dir + "/written"); ++i) usleep(10000);
  ASSERT_TRUE(std::filesystem::exists(dir + "/written"));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Proves that the child was still waiting when the signal came and had not left early, for
  // example with code 3 from a failed Open.
  ASSERT_TRUE(WIFSIGNALED(status));

  engine::PrefsStore s;
  ASSERT_TRUE(s.Open(path).ok());
  EXPECT_EQ(s.GetInt("level_begin_Lv1_2", 0), 1);
  EXPECT_EQ(s.GetString("OSLanguage"), "TraditionalChinese");
}

TEST_F(PrefsStoreTest, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
  {
    std::ofstream out(path, std::ios::binary);
    // The first 16 bytes are a correct SQLite file header, so the file passes a glance at its
    // start; the filler after them is no usable database. The zero byte is added separately, as
    // output of a C string would stop in front of it.
    out << "SQLite format 3" << std::string(1, '\0') << std::string(4096, '\x5a');
  }
  engine::LogCapture log;
  engine::PrefsStore s;
  EXPECT_TRUE(s.Open(path).ok());
  EXPECT_TRUE(log.ContainsSubstring("is damaged"));
  bool aside = false;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    aside = aside || e.path().filename().string().find("prefs.sqlite.damaged-") == 0;
  EXPECT_TRUE(aside);
  EXPECT_EQ(s.GetInt("anything", 9), 9);
  s.SetInt("anything", 1);
  s.Close();
  engine::PrefsStore again;
  ASSERT_TRUE(again.Open(path).ok());
  EXPECT_EQ(again.GetInt("anything", 0), 1);
}

// Searching backwards from position 0 can match nowhere but at the start, which makes rfind a
// prefix test.
bool HasFileStartingWith(const std::string& dir, const std::string& prefix) {
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) return true;
  return false;
}

// A second connection to the same file, as another process of the game would hold it.
struct OtherConnection {
  explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &db); }
  // sqlite3_close accepts null and does nothing, so a test may close the connection early and set
  // db to null.
  ~OtherConnection() { sqlite3_close(db); }
  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  sqlite3* db = nullptr;
};

double SecondsOf(const std::function<void()>& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct LockCase {
  const char* name;
  const char* journal;            // the file's journal mode before the other connection locks it
  std::vector<const char*> lock;  // what the other connection does, and keeps holding
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class PrefsStoreLockTest : public PrefsStoreTest, public ::testing::WithParamInterface<LockCase> {};

// Another holder of the store must never make it look damaged: nothing is moved
// or deleted, committed writes of both sides survive, and no call waits for the lock.
TEST_P(PrefsStoreLockTest, ALockedStoreIsLeftAloneAndNeverStallsAWrite) {
  const LockCase& c = GetParam();
  {
    engine::PrefsStore first;
    ASSERT_TRUE(first.Open(path).ok());
    first.SetInt("level_begin_Lv1_2", 1);
  }
  OtherConnection other(path);
  ASSERT_EQ(other.Exec((std::string("PRAGMA journal_mode=") + c.journal).c_str()), SQLITE_OK);
  for (const char* sql : c.lock) ASSERT_EQ(other.Exec(sql), SQLITE_OK) << sql;

  engine::LogCapture log;
  {
    engine::PrefsStore s;
    // The status is dropped because the test does not fix whether opening under a lock succeeds;
    // the time taken and the values read back are what count.
    double slowest = SecondsOf([&] { (void)s.Open(path); });
    for (int i = 0; i < 3; ++i) {
      slowest = std::max(slowest, SecondsOf([&] { s.SetInt("canSound", i); }));
      EXPECT_EQ(s.GetInt("canSound", -1), i);
    }
    // Waiting out the other holder would freeze the frame; a lock is met at once.
    EXPECT_LT(slowest, 1.0);
    EXPECT_FALSE(log.ContainsSubstring("damaged"));
  }
  EXPECT_FALSE(HasFileStartingWith(dir, "prefs.sqlite.damaged-"));
  // The other side must be able to finish its transaction; the read of 5 at the end shows that
  // this commit landed in the file the store uses.
  EXPECT_EQ(other.Exec("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES('other', 1, 5)"), SQLITE_OK);
  EXPECT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  // In exclusive locking mode a commit does not release the file, so the connection has to be
  // closed before the store is opened again.
  sqlite3_close(other.db);
  other.db = nullptr;

  engine::PrefsStore after;
  ASSERT_TRUE(after.Open(path).ok());
  EXPECT_EQ(after.GetInt("level_begin_Lv1_2", 0), 1);
  EXPECT_EQ(after.GetInt("other", 0), 5);
}

// Three degrees of blocking: a WAL writer still lets others read, an exclusive transaction in
// rollback mode shuts out readers too, and the third case sets exclusive locking mode because
// BEGIN EXCLUSIVE alone does not keep readers out under WAL.
INSTANTIATE_TEST_SUITE_P(
    Holders, PrefsStoreLockTest,
    ::testing::Values(LockCase{"WalWriter", "WAL", {"BEGIN IMMEDIATE"}},
                      LockCase{"RollbackWriterCommitting", "DELETE", {"BEGIN EXCLUSIVE"}},
                      LockCase{"WalExclusiveHolder",
                               "WAL",
                               {"PRAGMA locking_mode=EXCLUSIVE", "BEGIN EXCLUSIVE",
                                "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES('held', 1, 1)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, AWriteHeldByALockReachesTheFileOnceTheLockIsGone) {
  { ASSERT_TRUE(engine::PrefsStore().Open(path).ok()); }
  OtherConnection other(path);
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
  engine::PrefsStore s;
  ASSERT_TRUE(s.Open(path).ok());
  // Both changes meet the lock and are held back; the delete names a key that does not exist and
  // must not hold up the write before it.
  s.SetInt("level_begin_Lv1_3", 1);
  s.DeleteKey("never_there");
  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  // The next write after the lock has gone takes the waiting one along. s stays open while reader
  // looks, so closing it is not what brings the values to the file.
  s.SetString("OSLanguage", "SimplifiedChinese");
  engine::PrefsStore reader;
  ASSERT_TRUE(reader.Open(path).ok());
  EXPECT_EQ(reader.GetInt("level_begin_Lv1_3", 0), 1);
  EXPECT_EQ(reader.GetString("OSLanguage"), "SimplifiedChinese");
}

// The map reads a group's flags in one query: only ints, only under the
// prefix, and writes still held by another holder's lock count as they stand.
TEST_F(PrefsStoreTest, IntsWithPrefixTakesOnlyIntsUnderThePrefixWithWritesStillWaiting) {
  engine::PrefsStore s;
  ASSERT_TRUE(s.Open(path).ok());
  // The keys include near misses. Lv1_12 belongs to the prefix but Lv10_1 does not, though an SQL
  // LIKE pattern would let it in, because an underscore there stands for any one character. Lv1_2
  // holds 0, which is a value and not a gap, and Lv1_3 is text.
  s.SetInt("level_begin_Lv1_1", 1);
  s.SetInt("level_begin_Lv1_12", 1);
  s.SetInt("level_begin_Lv1_2", 0);
  s.SetInt("level_begin_Lv10_1", 1);
  s.SetInt("level_begin_Lv1", 1);
  s.SetInt("level_begin_Lv2_1", 1);
  s.SetString("level_begin_Lv1_3", "1");
  s.SetInt("level_begin_Lv1_4", 1);
  OtherConnection other(path);
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
  s.SetInt("level_begin_Lv1_5", 1);  // waits for the lock
  // The file still has Lv1_4 at this point, so the waiting delete has to be applied over what the
  // query finds, as does the waiting Lv1_5.
  s.DeleteKey("level_begin_Lv1_4");  // so does this
  const auto got = s.IntsWithPrefix("level_begin_Lv1_");
  const std::map<std::string, int, std::less<>> want{{"level_begin_Lv1_1", 1},
                                                     {"level_begin_Lv1_12", 1},
                                                     {"level_begin_Lv1_2", 0},
                                                     {"level_begin_Lv1_5", 1}};
  EXPECT_EQ(got, want);
  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  EXPECT_TRUE(s.IntsWithPrefix("nothing_").empty());
}

// Runs f in a child that cannot write to dir: as an unprivileged user when we
// are root (chmod does not bind root), else with the folder made read-only.
int RunWithoutWriteAccess(const std::string& dir, const std::function<int()>& f) {
  const bool root = geteuid() == 0;
  if (root) {
    // The other user needs to enter the folder and read the files, while writing stays with the
    // owner.
    chmod(std::filesystem::path(dir).c_str(), 0755);
    for (const auto& e : std::filesystem::directory_iterator(dir)) chmod(e.path().c_str(), 0644);
  } else {
    chmod(dir.c_str(), 0555);
  }
  const pid_t child = fork();
  if (child == 0) {
    if (root) {
      const passwd* nobody = getpwnam("nobody");
      // The group goes first: once the user id has been given up, the process may no longer change
      // its group. 99 reports that the switch failed.
      if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(99);
    }
    _exit(f());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Write access comes back so that the fixture can delete the folder.
  chmod(dir.c_str(), 0755);
  // 100 stands for a child ended by a signal, apart from 99 and from the small codes the callers'
  // functions return.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST_F(PrefsStoreTest, AHealthyStoreInAReadOnlyFolderKeepsItsValuesAndTheGameGoesOn) {
  {
    engine::PrefsStore first;
    ASSERT_TRUE(first.Open(path).ok());
    first.SetInt("level_begin_Lv2_7", 1);
    first.SetString("OSLanguage", "TraditionalChinese");
  }
  const auto before = std::filesystem::last_write_time(path);
  const auto size = std::filesystem::file_size(path);
  // The checks run in another process, where a failed EXPECT or a captured log line would not
  // reach the parent, so each failure gets its own return code.
  const int code = RunWithoutWriteAccess(dir, [&] {
    engine::LogCapture log;
    engine::PrefsStore s;
    (void)s.Open(path);
    if (s.GetInt("level_begin_Lv2_7", 0) != 1) return 1;
    if (s.GetString("OSLanguage") != "TraditionalChinese") return 2;
    s.SetInt("level_begin_Lv2_8", 1);
    // A write that cannot be saved must still be readable for the rest of the session.
    if (s.GetInt("level_begin_Lv2_8", 0) != 1) return 3;
    if (!log.ContainsSubstring("progress will not be saved")) return 4;
    if (log.ContainsSubstring("damaged") || log.ContainsSubstring("moved aside")) return 5;
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(HasFileStartingWith(dir, "prefs.sqlite.damaged-"));
  EXPECT_EQ(std::filesystem::last_write_time(path), before);
  EXPECT_EQ(std::filesystem::file_size(path), size);
}

TEST_F(PrefsStoreTest, ADamagedStoreThatCannotBeMovedSaysSo) {
  {
    std::ofstream out(path, std::ios::binary);
    out << "SQLite format 3" << std::string(1, '\0') << std::string(4096, '\x5a');
  }
  const int code = RunWithoutWriteAccess(dir, [&] {
    engine::LogCapture log;
    engine::PrefsStore s;
    (void)s.Open(path);
    // Claiming a move that did not happen is as wrong as silence, so both messages are checked.
    if (log.ContainsSubstring("moved aside to")) return 1;
    if (!log.ContainsSubstring("cannot be moved aside")) return 2;
    s.SetInt("anything", 4);
    return s.GetInt("anything", 0) == 4 ? 0 : 3;
  });
  EXPECT_EQ(code, 0);
}

// A value planted in the file with the SQL it would take, and what it reads as.
struct PlantedCase {
  const char* name;
  const char* sql;  // inserts into prefs(key, kind, value) with key 'k'
  int kind;         // 1 int, 2 float, 3 text: how it is read
  // The one expected value that matches kind is compared; the other two are fillers. -7 and dflt
  // are the defaults passed in and mean that the row was refused.
  int asInt;
  float asFloat;
  const char* asText;
};

void PrintTo(const PlantedCase& c, std::ostream* os) { *os << c.name; }

class PrefsPlantedTest : public PrefsStoreTest, public ::testing::WithParamInterface<PlantedCase> {};

// Hand-edited or damaged rows: only a value whose SQLite type is its row's
// kind and that fits the 32-bit field counts; everything else reads as the default.
TEST_P(PrefsPlantedTest, AValueReadsOnlyWhenItsStoredTypeAndRangeFitItsKind) {
  {
    engine::PrefsStore s;
    ASSERT_TRUE(s.Open(path).ok());
  }
  {
    OtherConnection db(path);
    ASSERT_EQ(db.Exec(GetParam().sql), SQLITE_OK) << sqlite3_errmsg(db.db);
  }
  engine::PrefsStore s;
  ASSERT_TRUE(s.Open(path).ok());
  const PlantedCase& c = GetParam();
  if (c.kind == 1) {
    EXPECT_EQ(s.GetInt("k", -7), c.asInt);
  } else if (c.kind == 2) {
    EXPECT_EQ(s.GetFloat("k", -7.0f), c.asFloat);
  } else {
    EXPECT_EQ(s.GetString("k", "dflt"), c.asText);
  }
}

// Numbers past the field show what a plain cut to 32 bits would do: 4294967297 is 2^32 + 1 and
// would become 1, and -2147483649 would become 2147483647. The rows IntAsNumericText, TextAsInt
// and FloatAsInt need a value column that converts nothing on insert, since a converting column
// affinity would change their type first. 9e999 arrives as infinity, and 1e300 fits a double but
// not a float.
INSTANTIATE_TEST_SUITE_P(
    Rows, PrefsPlantedTest,
    ::testing::Values(
        PlantedCase{"IntRow", "INSERT INTO prefs VALUES('k', 1, 42)", 1, 42, 0, ""},
        PlantedCase{"IntMax", "INSERT INTO prefs VALUES('k', 1, 2147483647)", 1, 2147483647, 0, ""},
        PlantedCase{"IntPast32Bits", "INSERT INTO prefs VALUES('k', 1, 4294967297)", 1, -7, 0, ""},
        PlantedCase{"IntTwoToThe40", "INSERT INTO prefs VALUES('k', 1, 1099511627776)", 1, -7, 0, ""},
        PlantedCase{"IntBelow32Bits", "INSERT INTO prefs VALUES('k', 1, -2147483649)", 1, -7, 0, ""},
        PlantedCase{"IntAsText", "INSERT INTO prefs VALUES('k', 1, '1junk')", 1, -7, 0, ""},
        PlantedCase{"IntAsNumericText", "INSERT INTO prefs VALUES('k', 1, '1')", 1, -7, 0, ""},
        PlantedCase{"IntAsReal", "INSERT INTO prefs VALUES('k', 1, 1.5)", 1, -7, 0, ""},
        PlantedCase{"IntAsNull", "INSERT INTO prefs VALUES('k', 1, NULL)", 1, -7, 0, ""},
        PlantedCase{"IntAsBlob", "INSERT INTO prefs VALUES('k', 1, x'01')", 1, -7, 0, ""},
        PlantedCase{"KindAsText", "INSERT INTO prefs VALUES('k', 'int', 5)", 1, -7, 0, ""},
        PlantedCase{"UnknownKind", "INSERT INTO prefs VALUES('k', 9, 5)", 1, -7, 0, ""},
        PlantedCase{"FloatRow", "INSERT INTO prefs VALUES('k', 2, 0.25)", 2, 0, 0.25f, ""},
        PlantedCase{"FloatAsNull", "INSERT INTO prefs VALUES('k', 2, NULL)", 2, 0, -7.0f, ""},
        PlantedCase{"FloatAsNaNText", "INSERT INTO prefs VALUES('k', 2, 'NaN')", 2, 0, -7.0f, ""},
        PlantedCase{"FloatAsText", "INSERT INTO prefs VALUES('k', 2, '0.5')", 2, 0, -7.0f, ""},
        PlantedCase{"FloatAsBlob", "INSERT INTO prefs VALUES('k', 2, x'00000000')", 2, 0, -7.0f, ""},
        PlantedCase{"FloatAsInt", "INSERT INTO prefs VALUES('k', 2, 1)", 2, 0, -7.0f, ""},
        PlantedCase{"FloatInfinite", "INSERT INTO prefs VALUES('k', 2, 9e999)", 2, 0, -7.0f, ""},
        PlantedCase{"FloatBeyondFloat", "INSERT INTO prefs VALUES('k', 2, 1e300)", 2, 0, -7.0f, ""},
        PlantedCase{"TextRow", "INSERT INTO prefs VALUES('k', 3, 'cn')", 3, 0, 0, "cn"},
        PlantedCase{"TextAsInt", "INSERT INTO prefs VALUES('k', 3, 12)", 3, 0, 0, "dflt"},
        PlantedCase{"TextAsBlob", "INSERT INTO prefs VALUES('k', 3, x'6361')", 3, 0, 0, "dflt"},
        PlantedCase{"TextAsNull", "INSERT INTO prefs VALUES('k', 3, NULL)", 3, 0, 0, "dflt"}),
    [](const auto& info) { return std::string(info.param.name); });

// A prefs table of another program's shape: moved aside with one line, and a
// fresh store that saves again (before, every start ran in memory).
TEST_F(PrefsStoreTest, AStoreWithAForeignTableIsMovedAsideAndAFreshStoreSaves) {
  {
    OtherConnection db(path);
    ASSERT_EQ(db.Exec("CREATE TABLE prefs (k TEXT, v TEXT); INSERT INTO prefs VALUES('canSound', '0')"),
              SQLITE_OK);
  }
  engine::LogCapture log;
  {
    engine::PrefsStore s;
    EXPECT_TRUE(s.Open(path).ok());
    // The fresh store takes the usual path, so the next start finds it.
    EXPECT_EQ(s.path(), path);
    s.SetInt("canSound", 1);
  }
  // Counts the matching lines, as one event must give one line that holds both the reason and the
  // move.
  size_t lines = 0;
  for (const auto& l : log.Lines())
    if (l.text.find("foreign shape") != std::string::npos) {
      ++lines;
      EXPECT_NE(l.text.find("moved aside to"), std::string::npos) << l.text;
    }
  EXPECT_EQ(lines, 1u);
  EXPECT_FALSE(log.ContainsSubstring("keeping settings in memory"));
  EXPECT_TRUE(HasFileStartingWith(dir, "prefs.sqlite.damaged-"));
  engine::PrefsStore again;
  ASSERT_TRUE(again.Open(path).ok());
  EXPECT_EQ(again.GetInt("canSound", 0), 1);
}

// A link at the store's name is never written through.
TEST_F(PrefsStoreTest, ALinkAtTheStoreIsNotWrittenThrough) {
  const std::string outside = testing_support::MakeTempDir("prefs-outside");
  {
    engine::PrefsStore s;
    ASSERT_TRUE(s.Open(outside + "/victim.sqlite").ok());
    s.SetInt("kept", 5);
  }
  const auto before = std::filesystem::file_size(outside + "/victim.sqlite");
  std::filesystem::create_symlink(outside + "/victim.sqlite", path);
  engine::LogCapture log;
  {
    engine::PrefsStore s;
    (void)s.Open(path);
    s.SetInt("written", 1);
    EXPECT_EQ(s.GetInt("written", 0), 1);
  }
  EXPECT_TRUE(log.ContainsSubstring(path));
  OtherConnection db(outside + "/victim.sqlite");
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db.db, "SELECT count(*) FROM prefs WHERE key = 'written'", -1, &st, nullptr),
            SQLITE_OK);
  // count(*) gives one row even when nothing matches, so a missing key reads as 0 and not as the
  // end of the rows.
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 0);
  sqlite3_finalize(st);
  EXPECT_EQ(std::filesystem::file_size(outside + "/victim.sqlite"), before);
  std::filesystem::remove_all(outside);
}

}  // namespace
