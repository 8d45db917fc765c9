#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The debug log: every line goes to stderr (at or above the threshold) and to
// every open capture that takes its level, so tests can read exactly what was said.
class Log {
 public:
  static void Write(LogLevel level, std::string_view text);
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  static void SetThreshold(LogLevel level);
  static LogLevel Threshold();
  static std::optional<LogLevel> ParseLevel(std::string_view name);
  static const char* LevelName(LogLevel level);
};

// Collects log lines while it lives: lines at or above minLevel, at most
// capacity of the newest (0: all) except that nothing from the last Mark on is
// dropped, so a test can ask for everything since a mark.
class LogCapture {
 public:
  struct Options {
    LogLevel minLevel = LogLevel::Debug;
    size_t capacity = 0;
    // Only what the run itself logs (at or above Log's threshold), for a
    // capture that lives the whole run and must not hold the rest.
    bool followThreshold = false;
  };
  LogCapture() : LogCapture(Options{}) {}
  explicit LogCapture(Options options);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  std::vector<std::string> Texts() const;
  bool Contains(std::string_view exact) const;
  bool ContainsSubstring(std::string_view part) const;
  size_t Count(std::string_view exact) const;
  void Clear();
  // Keeps every line from now on until the next mark; pass the result to Since.
  size_t Mark() const;
  std::vector<LogLine> Since(size_t mark) const;

 private:
  friend class Log;
  void Add(LogLevel level, std::string_view text);
  const Options options_;
  mutable std::mutex mutex_;
  std::deque<LogLine> lines_;
  size_t firstSeq_ = 0;            // sequence number of lines_.front()
  mutable size_t pin_ = SIZE_MAX;  // no mark yet
};

}  // namespace engine
