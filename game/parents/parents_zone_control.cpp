/*
 * Fills the parents' area with each group's progress and download size, and handles its delete and
 * back buttons. OnBegin ends in Refresh, which reads the usage of the current level list and
 * spreads it over parallel lists of scene objects, all indexed by group. A confirmed delete runs
 * through removal, a new Refresh and then ShowFreed, which borrows the total line for its message.
 */
#include "game/parents/parents_zone_control.h"

#include <algorithm>

#include "engine/backend/dialogs.h"
#include "engine/bundle/bundle_cache.h"
#include "engine/core/log.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/type_builder.h"
#include "game/core/global_variable.h"
#include "game/parents/downloaded_levels.h"
#include "game/presentation/game_utility_ui.h"
#include "game/services/game_utility.h"

namespace game {
namespace {

using GV = GlobalVariable;

// An unset reference, or an object without a text mesh, is skipped, so a scene may leave out some
// of the texts.
void SetText(const engine::Ref<engine::SceneObject>& obj, const std::string& text) {
  engine::SceneObject* o = obj.get();
  auto* mesh = o ? o->Get<engine::TextMesh>() : nullptr;
  if (!mesh) return;
  mesh->SetText(text);
  mesh->Commit();
}

}  // namespace

void ParentsZoneControl::Register(engine::TypeRegistry& r) {
  r.Type<ParentsZoneControl>()
      .Field("progressTexts", &ParentsZoneControl::progressTexts)
      .Field("progressBars", &ParentsZoneControl::progressBars)
      .Field("cacheTexts", &ParentsZoneControl::cacheTexts)
      .Field("cacheTotalText", &ParentsZoneControl::cacheTotalText)
      .Field("cacheTotalLabel", &ParentsZoneControl::cacheTotalLabel)
      .Method("Refresh", &ParentsZoneControl::Refresh)
      .Method("BackToHome", &ParentsZoneControl::BackToHome)
      .Method("DeleteDownloadedLevels", &ParentsZoneControl::DeleteDownloadedLevels);
}

void ParentsZoneControl::OnBegin() {
  // BackToHome sets this flag and leaves it set, so it has to be cleared here or the home button
  // would ignore its taps.
  GV::mapOfButtonHasClick = false;
  GV::CheckUserOSLanguage();
  GV::GetUserSavedLanguage();
  Refresh();
}

void ParentsZoneControl::Refresh() {
  const auto usage = DownloadedLevels::Read(DownloadedLevels::CurrentLevelList());
  for (size_t g = 0; g < usage.size(); ++g) {
    const GroupUsage& u = usage[g];
    // Each list is checked against its own size: a list shorter than the usage just leaves the
    // later groups without that display.
    if (g < progressTexts.size())
      SetText(progressTexts[g], std::to_string(u.finished) + " / " + std::to_string(u.levels));
    if (g < progressBars.size()) {
      if (engine::SceneObject* bar = progressBars[g].get()) {
        engine::Vec3 s = bar->transform().localScale();
        // 6 of 24 gives 0.25; without the casts integer division would give 0. A group with no
        // levels gets an empty bar instead of a division by zero.
        s.x = u.levels > 0
                  ? std::clamp(static_cast<float>(u.finished) / static_cast<float>(u.levels), 0.0f, 1.0f)
                  : 0;
        bar->transform().SetLocalScale(s);
      }
    }
    if (g < cacheTexts.size()) SetText(cacheTexts[g], DownloadedLevels::FormatBytes(u.bytes));
    engine::Log::Debug("ParentsZone: " + std::string(engine::EnumName(static_cast<GV::GameLevel>(g))) +
                       " finished " + std::to_string(u.finished) + "/" + std::to_string(u.levels) +
                       ", cached " + std::to_string(u.cached) + "/" + std::to_string(u.downloaded) + ", " +
                       std::to_string(u.bytes) + " bytes");
  }
  SetText(cacheTotalText, DownloadedLevels::FormatBytes(engine::BundleCache::Get().TotalBytes()));
  // Brings back the label that ShowFreed put away, so the next Refresh after a delete restores the
  // normal total line.
  if (engine::SceneObject* label = cacheTotalLabel.get()) label->SetActive(true);
}

void ParentsZoneControl::ShowFreed(uint64_t bytes) {
  // The line is longer than a size: it takes the label's room.
  if (engine::SceneObject* label = cacheTotalLabel.get()) label->SetActive(false);
  SetText(cacheTotalText,
          GameUtility::LocalizedString("LevelsDeleted") + DownloadedLevels::FormatBytes(bytes));
}

void ParentsZoneControl::BackToHome() {
  if (GV::mapOfButtonHasClick) return;
  GV::mapOfButtonHasClick = true;
  GameUtility_UI::PlayButtonSound("btnClick");
  GameUtility::GoToSceneName("Home");
}

void ParentsZoneControl::DeleteDownloadedLevels() {
  GameUtility_UI::PlayButtonSound("btnClick");
  const std::string yes = GameUtility::LocalizedString("DeleteLevels");
  // The answer may come after this component is gone. The deletion needs no component and still
  // runs; only the display is skipped.
  engine::Ref<ParentsZoneControl> self(this);
  engine::Status shown = engine::Dialogs::ShowMessageBox(
      "", GameUtility::LocalizedString("DeleteLevelsQ"), {GameUtility::LocalizedString("Cancel"), yes}, true,
      [self, yes](const std::string& pressed) {
        // The answer arrives as the pressed button's text, so it is compared with the very string
        // the button was given. An empty answer deletes nothing.
        if (pressed.empty() || pressed != yes) return;
        const uint64_t freed = DownloadedLevels::RemoveDownloaded(DownloadedLevels::CurrentLevelList());
        if (auto* zone = self.get()) {
          zone->Refresh();
          // Must follow Refresh, which writes the cache total into the same text and would
          // overwrite the freed amount.
          zone->ShowFreed(freed);
        }
      });
  if (!shown.ok()) engine::Log::Error("ParentsZone: no dialog: " + shown.error());
}

}  // namespace game
