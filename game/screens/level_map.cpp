/*
 * Builds one page of level buttons for the current group and rebuilds it on each page turn.
 * OnBegin reads the level list, works out the page count and calls InitButtons, which reads the
 * progress flags, clones the buttons, redraws dots and arrows and ends with an effect on the
 * newest begun level. If a button on the page needs the server, a probe runs beside this; its
 * answer sets the cloud badges and settles a tap that was left waiting. The page number lives in
 * GlobalVariable, so it survives a visit to another scene.
 */
#include "game/screens/level_map.h"

#include "engine/audio/sound_manager.h"
#include "engine/backend/dialogs.h"
#include "engine/bundle/bundle_cache.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/settings.h"
#include "engine/net/http_client.h"
#include "engine/os/file_access.h"
#include "engine/render/atlas_sprite.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/world.h"
#include "game/content/json_text.h"
#include "game/content/load_app_config.h"
#include "game/core/game_manager.h"
#include "game/core/global_variable.h"
#include "game/presentation/game_utility_ui.h"
#include "game/screens/btn_level_map.h"
#include "game/services/game_utility.h"

namespace game {
namespace {

using engine::Log;

using GV = GlobalVariable;

// Levels() returns a reference, so the empty case needs a list that outlives the call.
const std::vector<LevelListIndex::Level> kNoLevels;

void SetAlpha(engine::SceneObject* o, float a) {
  if (auto* sprite = o ? o->Get<engine::AtlasSprite>() : nullptr) sprite->SetAlpha(a);
}

}  // namespace

void LevelMapControl::Register(engine::TypeRegistry& r) {
  r.Type<LevelMapControl>()
      .Field("buttonsPos", &LevelMapControl::buttonsPos)
      .Field("particle", &LevelMapControl::particle)
      .Field("btnTemplate", &LevelMapControl::btnTemplate)
      .Field("sound", &LevelMapControl::sound)
      .Field("levelCount", &LevelMapControl::levelCount)
      .Field("page_count", &LevelMapControl::page_count)
      .Field("page_size", &LevelMapControl::page_size)
      .Field("current_page", &LevelMapControl::current_page)
      .Field("canNextClick", &LevelMapControl::canNextClick)
      .Field("btnPrev", &LevelMapControl::btnPrev)
      .Field("btnNext", &LevelMapControl::btnNext)
      .Field("dotsPos", &LevelMapControl::dotsPos)
      .Field("dotTemplate", &LevelMapControl::dotTemplate)
      .Field("dotSpacing", &LevelMapControl::dotSpacing)
      .Method("ReadLevelsInitData", &LevelMapControl::ReadLevelsInitData)
      .Method("InitButtons", &LevelMapControl::InitButtons)
      .Method("SearchLevelBegin", &LevelMapControl::SearchLevelBegin)
      .Method("BtnNext_Click", &LevelMapControl::BtnNext_Click)
      .Method("BtPrev_Click", &LevelMapControl::BtPrev_Click)
      .Method("ButtonsMiss", &LevelMapControl::ButtonsMiss)
      .Method("ClickBack", &LevelMapControl::ClickBack)
      .Method("ClickSettingScene", &LevelMapControl::ClickSettingScene);
}

void LevelMapControl::OnBegin() {
  GV::mapOfButtonHasClick = false;
  ReadLevelsInitData();
  // Keeps the divisions below from dividing by zero when the scene sets a page size of 0.
  page_size = std::max(1, page_size);
  // The level scene turns the page after the last level of one.
  GV::levelMap_page_size = page_size;
  // Rounds up: with 16 to a page, 35 levels give 2 + 1 = 3 pages and 32 give 2. An empty list
  // still counts as one page, so the clamp below has a valid range.
  page_count = levelCount == 0 ? 1 : levelCount / page_size + (levelCount % page_size != 0 ? 1 : 0);
  GV::levelMap_page_count = page_count;
  current_Btns.clear();
  current_page = GV::levelMap_current_page;
  // The list may have shrunk since the page was stored: show the nearest page there is.
  if (current_page < 1 || current_page > page_count) {
    Log::Debug("levelMap_current_page " + std::to_string(current_page) + " is out of 1.." +
               std::to_string(page_count) + "; clamped");
    current_page = std::clamp(current_page, 1, page_count);
    GV::levelMap_current_page = current_page;
  }
  InitButtons();
}

const std::vector<LevelListIndex::Level>& LevelMapControl::Levels() const {
  return group_ ? group_->levels : kNoLevels;
}

// Each early return leaves list_, group_ and levelCount as they were. On a first visit Levels() is
// then empty and the map shows no buttons.
void LevelMapControl::ReadLevelsInitData() {
  auto* config = engine::SceneObject::FindInScene<LoadAppConfig>();
  if (!config) return;
  const std::string& text = config->InitLevelData();
  std::shared_ptr<const LevelListIndex> index = LevelListIndex::For(text);
  // Must directly follow For, as it tells about the latest call.
  const bool fresh = LevelListIndex::LastWasRead();
  // The whole list goes to the log when it is read; later visits reuse that reading.
  Log::Debug(fresh ? "initLevel_data:" + text
                   : "initLevel_data: read before, " + std::to_string(text.size()) + " bytes");
  if (text.empty()) return;
  const LevelListIndex::Group& group = index->groups[static_cast<size_t>(GV::gameLevel)];
  if (!group.ok) {
    Log::Debug("levelsInitData has error");
    return;
  }
  // The group lives in the index, so both are kept together.
  list_ = std::move(index);
  // Moving the shared pointer does not move the index it owns, so the reference taken above stays
  // valid; list_ now keeps it alive for as long as group_ points into it.
  group_ = &group;
  levelCount = static_cast<int>(group.levels.size());
  Log::Debug("== levelCount :" + std::to_string(levelCount));
  GV::GroupCount(GV::gameLevel) = levelCount;
  if (fresh)
    for (const auto& level : group.levels) Log::Debug(level.name);
}

// Returns the address of the first level with this name, or an empty string when there is none,
// which looks the same as a level without an address.
std::string LevelMapControl::GetUrl_DataItem(const std::string& levelName) const {
  for (const auto& level : Levels())
    if (level.name == levelName) return level.url;
  return {};
}

// Tries the local sources in turn: no address means no download, then a bundle shipped with the
// game, then the cache. A level whose bundle address comes out empty counts as needing the
// network. A version that is not a number is looked up in the cache as 0.
bool LevelMapControl::NeedsNetwork(const LevelListIndex::Level& level) const {
  if (level.url.empty() || !list_) return false;
  const std::string file = LevelBundleFileName(level.name, level.ver);
  if (engine::FileAccess::IsFile(engine::Resources::ShippedBundlesPath() + "/" + file)) return false;
  const std::string address = list_->BundleAddress(level);
  return address.empty() || !engine::BundleCache::Get().IsCached(address, ParseInt(level.ver).value_or(0));
}

void LevelMapControl::InitButtons() {
  const int P = page_size, C = page_count, p = current_page;
  // Level numbers count from 1 and both ends are included. With 35 levels, 16 to a page, page 2
  // runs from 17 to 32 and page 3 from 33 to 35; a single page keeps the full range.
  int first = 1, last = levelCount;
  if (C > 1 && p == 1) {
    last = P;
  } else if (C > 1 && p == C) {
    Log::Debug("bbb");
    first = P * (C - 1) + 1;
  } else if (C > 1) {
    Log::Debug("aaa");
    first = P * (p - 1) + 1;
    last = P * p;
  }
  const auto& levels = Levels();
  // levelCount keeps its earlier value when the list could not be read, so the real list size has
  // the last word before levels is indexed.
  last = std::min(last, static_cast<int>(levels.size()));
  // One read of the group's flags: a level is done when it was played to its
  // end or its next one is begun; the next level is the first begun one not done.
  GameManager& gm = GameManager::Instance();
  const std::string groupName = GV::GroupName(GV::gameLevel);
  begun_ = gm.GetBegunLevels(groupName);
  // Level 1 counts as begun even before its flag is stored. With levels 1 to 3 begun and no done
  // flags, the loop below marks 1 and 2 as done and the next level is 3; if 3 is done as well,
  // none is highlighted and nextLevel_ stays 0.
  begun_.insert(1);
  done_ = gm.GetDoneLevels(groupName);
  for (int n : begun_)
    if (n > 1) done_.insert(n - 1);
  nextLevel_ = 0;
  for (int n : begun_) {
    // The set is in ascending order, so the first number past the list ends the search.
    if (n > levelCount) break;
    if (!done_.count(n)) {
      nextLevel_ = n;
      break;
    }
  }
  bool anyNeedsNetwork = false;
  for (int n = first; n <= last; ++n) {
    // Markers are counted from 0 on every page, so level 17 on page 2 takes the first marker
    // again. A page with more levels than markers stops at the last marker.
    const size_t i = static_cast<size_t>(n - first);
    if (i >= buttonsPos.size() || !buttonsPos[i]) {
      Log::Error("LevelMapControl: no position marker " + std::to_string(i));
      break;
    }
    const LevelListIndex::Level& L = levels[static_cast<size_t>(n - 1)];
    engine::SceneObject* btn =
        engine::Clone(btnTemplate, buttonsPos[i]->transform().position(), transform().rotation());
    if (!btn) {
      Log::Error("LevelMapControl: no button template");
      break;
    }
    // These fields must be set before the button's OnBegin, which reads them to name the object
    // and show its marks.
    if (auto* b = btn->Get<Btn_LevelMap>()) {
      b->strNumber = std::to_string(n);
      b->levelSceneDataUrl = L.url;
      b->levelName = L.name;
      b->done = done_.count(n) > 0;
      b->next = n == nextLevel_;
      b->needsNetwork = NeedsNetwork(L);
      anyNeedsNetwork = anyNeedsNetwork || b->needsNetwork;
    }
    current_Btns.emplace_back(btn);
  }
  BuildDots();
  DimArrows();
  // Only a page with a level that needs the server asks whether it is there.
  if (anyNeedsNetwork && network_ == Network::Unknown && !probing_) StartRoutine(Probe());
  ShowBadges();
  SearchLevelBegin();
}

void LevelMapControl::BuildDots() {
  // The old dots go before the early return, so none stay behind when the new state has no dots to
  // show.
  for (auto& d : current_Dots)
    if (d) engine::SceneObject::Remove(d.get());
  current_Dots.clear();
  if (page_count <= 1 || !dotTemplate || !dotsPos) return;
  const int shown = std::min(page_count, kMaxDots);
  // Keeps the shown page in the middle where it can. With 20 pages and 9 dots, page 12 shows 8 to
  // 16, page 2 is held at 1 to 9 and page 19 at 12 to 20.
  const int firstPage = std::clamp(current_page - shown / 2, 1, page_count - shown + 1);
  const engine::Vec3 centre = dotsPos->transform().position();
  for (int i = 0; i < shown; ++i) {
    engine::Vec3 at = centre;
    // Spreads the dots evenly about the marker: four dots at 0.75 apart start at -1.5 x 0.75 =
    // -1.125 and end at +1.125.
    at.x += (static_cast<float>(i) - static_cast<float>(shown - 1) / 2) * dotSpacing;
    engine::SceneObject* dot = engine::Clone(dotTemplate, at, transform().rotation());
    if (!dot) break;
    const int page = firstPage + i;
    dot->SetName("pageDot" + std::to_string(page));
    if (auto* d = dot->Get<Btn_PageDot>()) d->page = page;
    GameUtility::changeAtlasSpriteImage(dot, page == current_page ? "pageDotOn" : "pageDot");
    current_Dots.emplace_back(dot);
  }
}

void LevelMapControl::DimArrows() {
  SetAlpha(btnPrev.get(), current_page <= 1 ? 0.35f : 1.0f);
  SetAlpha(btnNext.get(), current_page >= page_count ? 0.35f : 1.0f);
}

// While the answer is unknown no cloud shows. It runs after each page build and again when the
// probe returns, so new and existing buttons both get the right badge.
void LevelMapControl::ShowBadges() {
  for (auto& o : current_Btns)
    if (auto* b = o ? o->Get<Btn_LevelMap>() : nullptr)
      b->ShowCloud(b->needsNetwork && network_ == Network::Down);
}

engine::Routine LevelMapControl::Probe() {
  // Stays true across both waits, so a page turn or a tap in the meantime does not start a second
  // probe.
  probing_ = true;
  // Never on the map's first frame: the buttons show before anyone is asked.
  co_await engine::NextFrame{};
  auto probe = engine::HttpClient::Get().Get(engine::Settings::Get().GetString("server.probe"));
  co_await probe;
  probing_ = false;
  network_ = probe->status().ok() ? Network::Up : Network::Down;
  Log::Debug(network_ == Network::Down
                 ? "level map: the content server is not reachable: " + probe->status().error()
                 : "level map: the content server is reachable");
  ShowBadges();
  engine::SceneObject* waiting = waiting_.get();
  // Cleared before acting, so one tap gets one answer. If the page was turned while the probe ran,
  // the tapped button is gone and the tap is dropped.
  waiting_ = {};
  auto* b = waiting ? waiting->Get<Btn_LevelMap>() : nullptr;
  if (!b) co_return;
  if (network_ == Network::Down) {
    ShowNetworkFailed();
  } else {
    // Goes back through MayOpenNetLevel, which lets it pass because network_ was set to Up above.
    b->OnClick();
  }
}

bool LevelMapControl::MayOpenNetLevel(Btn_LevelMap& button) {
  if (!button.needsNetwork || network_ == Network::Up) return true;
  // Nothing sets network_ back to Unknown, so a failed probe holds for as long as this map object
  // lives.
  if (network_ == Network::Down) {
    ShowNetworkFailed();
    return false;
  }
  // The probe is still out: the tap is answered when it returns.
  waiting_ = button.sceneObject();
  if (!probing_) StartRoutine(Probe());
  return false;
}

void LevelMapControl::ShowNetworkFailed() {
  Log::Debug("level map: the level needs the network; staying on the map");
  // A second tap while the box is up does not stack another one on it.
  if (engine::Dialogs::PendingCount() > 0) return;
  const std::string ok = GameUtility::LocalizedString("OK1");
  (void)engine::ShowMessageBox(GameUtility::LocalizedString("NetWorkFailed"), "", {ok}, false,
                               [](const std::string&) {});
}

void LevelMapControl::SearchLevelBegin() {
  GameManager& gm = GameManager::Instance();
  // The newest begun level of the list: the flags were read with the page.
  int newest = 0;
  // Walks down from the highest number and skips flags past the end of the list: with 1, 2 and 40
  // begun and 35 levels, it picks 2.
  for (auto it = begun_.rbegin(); it != begun_.rend(); ++it) {
    if (*it <= levelCount) {
      newest = *it;
      break;
    }
  }
  // The stored flag is asked again because InitButtons puts level 1 into begun_ without one. On a
  // first run this check fails and the code below stores that flag.
  if (newest > 0 && gm.GetLevelBeign(GV::LevelKey(GV::gameLevel, newest)) == 1) {
    gm.SaveLevelBeign(GV::LevelKey(GV::gameLevel, newest), 1);
    Log::Debug("SearchLevelBegin2");
    StartRoutine(PlayParticle("btn" + std::to_string(newest)));
    return;
  }
  gm.SaveLevelBeign(GV::LevelKey(GV::gameLevel, 1), 1);
  Log::Debug("SearchLevelBegin1");
  StartRoutine(PlayParticle("btn1"));
}

// Takes the name by value, since the routine goes on after the caller's string is gone. Page turns
// are blocked for its 0.3 s, so the button is not removed in the middle of the effect.
engine::Routine LevelMapControl::PlayParticle(std::string btnName) {
  canNextClick = false;
  // Gives the new buttons time to run OnBegin, which sets the name searched for below. If the
  // newest level is on another page, nothing is found and only the block is lifted.
  co_await engine::WaitSeconds{0.1f};
  if (engine::SceneObject* btn = engine::SceneObject::FindActive(btnName)) {
    Log::Debug("btnName:" + btnName);
    if (auto* b = btn->Get<Btn_LevelMap>()) b->ChangeColor();
    if (particle) engine::Clone(particle, btn->transform().position(), btn->transform().rotation());
    if (sound) engine::SoundManager::Get().PlaySound(sound);
  }
  co_await engine::WaitSeconds{0.2f};
  canNextClick = true;
}

void LevelMapControl::TurnToPage(int page) {
  if (!canNextClick || page < 1 || page > page_count || page == current_page) return;
  GameUtility_UI::PlayButtonSound("btnClick");
  // The old buttons must go first, because InitButtons adds to current_Btns. The page must be set
  // before it too, as it picks the levels from current_page.
  ButtonsMiss();
  current_page = page;
  GV::levelMap_current_page = current_page;
  InitButtons();
}

void LevelMapControl::BtnNext_Click() {
  if (!canNextClick) return;
  GameUtility_UI::PlayButtonSound("btnClick");
  ButtonsMiss();
  // On the last page the number stays the same and that page is built again.
  current_page = std::min(current_page + 1, page_count);
  GV::levelMap_current_page = current_page;
  InitButtons();
}

void LevelMapControl::BtPrev_Click() {
  if (!canNextClick) return;
  GameUtility_UI::PlayButtonSound("btnClick");
  ButtonsMiss();
  current_page = std::max(current_page - 1, 1);
  GV::levelMap_current_page = current_page;
  InitButtons();
}

void LevelMapControl::ButtonsMiss() {
  for (auto& b : current_Btns)
    if (b) engine::SceneObject::Remove(b.get());
  current_Btns.clear();
}

// The click flag is shared with the level buttons, so whichever way out is tapped first wins; it
// is cleared when a map or the home screen starts.
void LevelMapControl::Leave(const char* scene) {
  if (GV::mapOfButtonHasClick) return;
  GV::mapOfButtonHasClick = true;
  GameUtility_UI::PlayButtonSound("btnClick");
  GameUtility::GoToSceneName(scene);
}

void LevelMapControl::ClickBack() { Leave("Level_Select"); }

void LevelMapControl::ClickSettingScene() { Leave("Setting"); }

void Btn_PageDot::Register(engine::TypeRegistry& r) {
  r.Type<Btn_PageDot>().Field("page", &Btn_PageDot::page).Method("OnClick", &Btn_PageDot::OnClick);
}

void Btn_PageDot::OnClick() {
  // The page turn rebuilds the dots and removes this one, so nothing here may use the dot after
  // the call.
  if (auto* map = engine::SceneObject::FindInScene<LevelMapControl>()) map->TurnToPage(page);
}

}  // namespace game
