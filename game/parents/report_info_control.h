#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace game {

// The report page "ReportInfo": writes what a parent can send along with a
// question (version, platform, screen size, the last log lines) into a file
// of the data folder and says where it is.
class ReportInfo_Control : public engine::Component {
  TS_COMPONENT(ReportInfo_Control)
 public:
  static constexpr size_t kLogLines = 200;
  static constexpr const char* kFileName = "twinspot-report.txt";

  // Starts keeping the newest log lines for the report; called once at start-up.
  static void KeepRecentLog();
  // Writes the report; the file's path, or none (with a log line) when it cannot be written.
  static std::optional<std::string> WriteReport();

  // The report's path in lines of at most `width` bytes, broken after a "/" where it can be.
  static std::vector<std::string> PathLines(const std::string& path, size_t width);
  // Characters of the path a line of the card holds at its size.
  static constexpr size_t kPathLineChars = 46;

  // Puts the report's text on the clipboard and says so.
  void CopyReport();
  void GoToHome();
  static void Register(engine::TypeRegistry& r);

 protected:
  void OnCreate() override;
  void OnBegin() override;

 private:
  std::string report_;  // the written report's path
};

}  // namespace game
