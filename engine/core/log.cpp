/*
 * Prints log lines to stderr and copies them to the registered captures. Captures register in
 * their constructor and leave in their destructor; Write walks that list under gCapturesMutex, and
 * Add then takes the capture's own mutex, so code holding a capture's mutex must not log. Lines
 * are numbered through firstSeq_, which keeps marks meaningful after old lines are dropped.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine {
namespace {

std::atomic<LogLevel> gThreshold{LogLevel::Info};
std::mutex gCapturesMutex;
// Callers hold gCapturesMutex; the list is built on first use, so a capture created during static
// initialization finds it ready.
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  if (level >= gThreshold.load()) {
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
  }
  // Captures are offered lines below the stderr threshold too; Add applies each capture's own
  // filter.
  std::lock_guard lock(gCapturesMutex);
  for (LogCapture* c : Captures()) c->Add(level, text);
}

void Log::SetThreshold(LogLevel level) { gThreshold = level; }
LogLevel Log::Threshold() { return gThreshold.load(); }

std::optional<LogLevel> Log::ParseLevel(std::string_view name) {
  if (name == "debug") return LogLevel::Debug;
  if (name == "info") return LogLevel::Info;
  if (name == "warning") return LogLevel::Warning;
  if (name == "error") return LogLevel::Error;
  if (name == "off") return LogLevel::Off;
  return std::nullopt;
}

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Off:
      return "off";
  }
  return "?";
}

LogCapture::LogCapture(Options options) : options_(options) {
  std::lock_guard lock(gCapturesMutex);
  Captures().push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(gCapturesMutex);
  auto& c = Captures();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

void LogCapture::Add(LogLevel level, std::string_view text) {
  if (level < options_.minLevel) return;
  if (options_.followThreshold && level < Log::Threshold()) return;
  std::lock_guard lock(mutex_);
  lines_.push_back(LogLine{level, std::string(text)});
  // Only lines before the latest mark may go. With capacity 2 and a mark after two lines, lines
  // three and four push out the first two, and line five stays as a third.
  while (options_.capacity > 0 && lines_.size() > options_.capacity && firstSeq_ < pin_) {
    lines_.pop_front();
    ++firstSeq_;
  }
}

size_t LogCapture::Mark() const {
  std::lock_guard lock(mutex_);
  pin_ = firstSeq_ + lines_.size();
  return pin_;
}

std::vector<LogLine> LogCapture::Since(size_t mark) const {
  std::lock_guard lock(mutex_);
  // With firstSeq_ 3, four lines and mark 5, two lines are skipped; a mark older than firstSeq_
  // returns all that is left.
  const size_t skip = mark > firstSeq_ ? std::min(mark - firstSeq_, lines_.size()) : 0;
  return std::vector<LogLine>(lines_.begin() + static_cast<std::ptrdiff_t>(skip), lines_.end());
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return {lines_.begin(), lines_.end()};
}
std::vector<std::string> LogCapture::Texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

bool LogCapture::Contains(std::string_view exact) const { return Count(exact) > 0; }

bool LogCapture::ContainsSubstring(std::string_view part) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

size_t LogCapture::Count(std::string_view exact) const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == exact; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  // Moving firstSeq_ past the cleared lines keeps earlier marks valid: they then select only lines
  // added later.
  firstSeq_ += lines_.size();
  lines_.clear();
}

}  // namespace engine
