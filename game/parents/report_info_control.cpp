#include "game/parents/report_info_control.h"

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/platform_info.h"
#include "engine/os/paths.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_builder.h"
#include "game/parents/panel_wiring.h"
#include "game/services/game_utility.h"

namespace game {
namespace {

// Kept for the whole run and never destroyed: the log's own list of captures
// may already be gone when statics are torn down at exit.
engine::LogCapture*& RecentLog() {
  static engine::LogCapture* log = nullptr;
  return log;
}

}  // namespace

void ReportInfo_Control::Register(engine::TypeRegistry& r) {
  r.Type<ReportInfo_Control>().Method("GoToHome", &ReportInfo_Control::GoToHome);
}

void ReportInfo_Control::KeepRecentLog() {
  if (!RecentLog()) RecentLog() = new engine::LogCapture(engine::LogCapture::Options{engine::LogLevel::Debug, kLogLines, true});
}

std::optional<std::string> ReportInfo_Control::WriteReport() {
  namespace fs = std::filesystem;
  const fs::path file = fs::path(engine::Paths::DataDir()) / kFileName;
  // Written beside and renamed, so a crash never leaves half a report behind.
  const fs::path temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << "twinspot " << TS_VERSION << "\n";
    out << "platform: " << (engine::PlatformInfo::IsAndroid() ? "Android" : "Linux desktop") << "\n";
    out << "screen: " << engine::Screen::width() << " x " << engine::Screen::height() << "\n";
    out << "last log lines:\n";
    if (RecentLog())
      for (const auto& line : RecentLog()->Lines())
        out << engine::Log::LevelName(line.level) << ": " << line.text << "\n";
    out.flush();
    if (!out) {
      engine::Log::Error("ReportInfo: cannot write " + temp.string());
      return std::nullopt;
    }
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) {
    engine::Log::Error("ReportInfo: cannot write " + file.string() + ": " + ec.message());
    return std::nullopt;
  }
  engine::Log::Info("ReportInfo: report written to " + file.string());
  return file.string();
}

void ReportInfo_Control::OnCreate() { PrepareScenePanel(); }

void ReportInfo_Control::OnBegin() {
  engine::SceneObject* root = ScenePanelRoot();
  const auto path = WriteReport();
  SetPanelText(root, "path", path ? *path : GameUtility::LocalizedString("ReportFailed"));
  engine::Ref<ReportInfo_Control> self(this);
  OnPanelButton(root, "btnHome", [self] {
    if (auto* c = self.get()) c->GoToHome();
  });
}

void ReportInfo_Control::GoToHome() { GameUtility::GoToSceneName_NotAddSuffix("Home"); }

}  // namespace game
