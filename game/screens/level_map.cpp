#include "game/screens/level_map.h"

#include "engine/audio/sound_manager.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/world.h"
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
  page_size = std::max(1, page_size);
  // The level scene turns the page after the last level of one.
  GV::levelMap_page_size = page_size;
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

void LevelMapControl::ReadLevelsInitData() {
  auto* config = engine::SceneObject::FindInScene<LoadAppConfig>();
  if (!config) return;
  const std::string text = config->GetInitLevelData();
  Log::Debug("initLevel_data:" + text);
  if (text.empty()) return;
  const OrderedJson j = engine::ReadJson<OrderedJson>(text, "level list");
  const std::string group = GV::GroupName(GV::gameLevel);
  if (!j.is_object() || !j.contains(group) || !j[group].is_object()) {
    Log::Debug("levelsInitData has error");
    return;
  }
  levelNameGroup = j[group];
  levelCount = static_cast<int>(levelNameGroup.size());
  Log::Debug("== levelCount :" + std::to_string(levelCount));
  GV::GroupCount(GV::gameLevel) = levelCount;
  levelNames.clear();
  for (auto it = levelNameGroup.begin(); it != levelNameGroup.end(); ++it) {
    levelNames.push_back(it.key());
    Log::Debug(it.key());
  }
}

std::string LevelMapControl::GetUrl_DataItem(const std::string& levelName) const {
  if (!levelNameGroup.is_object() || !levelNameGroup.contains(levelName)) return {};
  const OrderedJson& entry = levelNameGroup[levelName];
  if (!entry.is_object() || !entry.contains("url")) {
    Log::Debug("level \"" + levelName + "\" has no \"url\"; taken as a built-in level");
    return {};
  }
  return TextForm(entry["url"]);
}

void LevelMapControl::InitButtons() {
  const int P = page_size, C = page_count, p = current_page;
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
  last = std::min(last, static_cast<int>(levelNames.size()));
  for (int n = first; n <= last; ++n) {
    const size_t i = static_cast<size_t>(n - first);
    if (i >= buttonsPos.size() || !buttonsPos[i]) {
      Log::Error("LevelMapControl: no position marker " + std::to_string(i));
      break;
    }
    const std::string& L = levelNames[static_cast<size_t>(n - 1)];
    engine::SceneObject* btn =
        engine::Clone(btnTemplate, buttonsPos[i]->transform().position(), transform().rotation());
    if (!btn) {
      Log::Error("LevelMapControl: no button template");
      break;
    }
    if (auto* b = btn->Get<Btn_LevelMap>()) {
      b->strNumber = std::to_string(n);
      b->levelSceneDataUrl = GetUrl_DataItem(L);
      b->levelName = L;
    }
    current_Btns.emplace_back(btn);
  }
  SearchLevelBegin();
}

void LevelMapControl::SearchLevelBegin() {
  GameManager& gm = GameManager::Instance();
  for (int n = levelCount; n >= 1; --n) {
    const std::string key = GV::LevelKey(GV::gameLevel, n);
    if (gm.GetLevelBeign(key) == 1) {
      gm.SaveLevelBeign(key, 1);
      Log::Debug("SearchLevelBegin2");
      StartRoutine(PlayParticle("btn" + std::to_string(n)));
      return;
    }
  }
  gm.SaveLevelBeign(GV::LevelKey(GV::gameLevel, 1), 1);
  Log::Debug("SearchLevelBegin1");
  StartRoutine(PlayParticle("btn1"));
}

engine::Routine LevelMapControl::PlayParticle(std::string btnName) {
  canNextClick = false;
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

void LevelMapControl::BtnNext_Click() {
  if (!canNextClick) return;
  GameUtility_UI::PlayButtonSound("btnClick");
  ButtonsMiss();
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

void LevelMapControl::Leave(const char* scene) {
  if (GV::mapOfButtonHasClick) return;
  GV::mapOfButtonHasClick = true;
  GameUtility_UI::PlayButtonSound("btnClick");
  GameUtility::GoToSceneName(scene);
}

void LevelMapControl::ClickBack() { Leave("Level_Select"); }

void LevelMapControl::ClickSettingScene() { Leave("Setting"); }

}  // namespace game
