#include "game/parents/report_info_control.h"

#include <filesystem>
#include <span>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/platform_info.h"
#include "engine/core/resources.h"
#include "engine/os/file_access.h"
#include "engine/os/paths.h"
#include "engine/os/platform.h"
#include "engine/render/screen.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "game/parents/panel_wiring.h"
#include "game/services/game_utility.h"

namespace game {
namespace {

// Kept for the whole run and never destroyed: the log's own list of captures
// may already be gone when statics are torn down at exit.
engine::LogCapture*& RecentLog() {
  // Null until KeepRecentLog has run; a report written before that has no log lines under its
  // heading.
  static engine::LogCapture* log = nullptr;
  return log;
}

}  // namespace

void ReportInfo_Control::Register(engine::TypeRegistry& r) {
  r.Type<ReportInfo_Control>().Method("GoToHome", &ReportInfo_Control::GoToHome);
}

void ReportInfo_Control::KeepRecentLog() {
  if (!RecentLog())
    RecentLog() =
        new engine::LogCapture(engine::LogCapture::Options{engine::LogLevel::Debug, kLogLines, true});
}

std::optional<std::string> ReportInfo_Control::WriteReport() {
  const std::string file = (std::filesystem::path(engine::Paths::DataDir()) / kFileName).string();
  std::ostringstream out;
  out << "twinspot " << TS_VERSION << "\n";
  out << "platform: " << (engine::PlatformInfo::IsAndroid() ? "Android" : "Linux desktop") << "\n";
  out << "screen: " << engine::Screen::width() << " x " << engine::Screen::height() << "\n";
  out << "last log lines:\n";
  if (RecentLog())
    for (const auto& line : RecentLog()->Lines())
      out << engine::Log::LevelName(line.level) << ": " << line.text << "\n";
  const std::string text = out.str();
  // A fresh temporary file renamed into place: a crash never leaves half a
  // report, a link at either name never leads the write out of the data
  // folder, and a failed write leaves nothing behind.
  const engine::Status written = engine::FileAccess::WriteAtomically(
      file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  if (!written.ok()) {
    engine::Log::Error("ReportInfo: cannot write the report: " + written.error());
    return std::nullopt;
  }
  engine::Log::Info("ReportInfo: report written to " + file);
  return file;
}

std::vector<std::string> ReportInfo_Control::PathLines(const std::string& path, size_t width) {
  // A path has no blanks to break at: lines end after a folder's "/" where
  // possible, and a name longer than a line is cut where it must be.
  std::vector<std::string> lines(1);
  size_t at = 0;
  while (at < path.size()) {
    size_t end = path.find('/', at);
    end = end == std::string::npos ? path.size() : end + 1;
    std::string piece = path.substr(at, end - at);
    at = end;
    while (!piece.empty()) {
      std::string& line = lines.back();
      if (line.size() + piece.size() <= width) {
        line += piece;
        piece.clear();
      } else if (line.empty()) {
        size_t cut = width;
        while (cut > 0 && (static_cast<unsigned char>(piece[cut]) & 0xC0) == 0x80) --cut;  // whole characters
        if (cut == 0) cut = width;
        line = piece.substr(0, cut);
        piece.erase(0, cut);
        lines.emplace_back();
      } else {
        lines.emplace_back();
      }
    }
  }
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

void ReportInfo_Control::OnCreate() { PrepareScenePanel(); }

void ReportInfo_Control::OnBegin() {
  engine::SceneObject* root = ScenePanelRoot();
  const auto path = WriteReport();
  if (path) {
    report_ = *path;
    std::string lines;
    for (const std::string& l : PathLines(*path, kPathLineChars)) lines += (lines.empty() ? "" : "\n") + l;
    SetPanelText(root, "path", lines);
  } else {
    SetPanelText(root, "path", GameUtility::LocalizedString("ReportFailed"));
  }
  if (engine::SceneObject* copied = root ? root->FindChild("copied") : nullptr) copied->SetActive(false);
  if (engine::SceneObject* copy = root ? root->FindChild("btnCopy") : nullptr)
    copy->SetActive(path.has_value());
  engine::Ref<ReportInfo_Control> self(this);
  OnPanelButton(root, "btnCopy", [self] {
    if (auto* c = self.get()) c->CopyReport();
  });
  OnPanelButton(root, "btnHome", [self] {
    if (auto* c = self.get()) c->GoToHome();
  });
}

void ReportInfo_Control::CopyReport() {
  const auto text = engine::ReadWholeFile(report_);
  if (!text) {
    engine::Log::Error("ReportInfo: cannot read back " + report_);
    return;
  }
  if (!engine::Platform::SetClipboardText(*text)) return;
  engine::SceneObject* root = ScenePanelRoot();
  if (engine::SceneObject* copied = root ? root->FindChild("copied") : nullptr) copied->SetActive(true);
  SetPanelText(root, "copied", GameUtility::LocalizedString("ReportCopied"));
}

void ReportInfo_Control::GoToHome() { GameUtility::GoToSceneName_NotAddSuffix("Home"); }

}  // namespace game
