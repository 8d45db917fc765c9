#pragma once

#include <string>
#include <vector>

#include "engine/core/audio_clip.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/template.h"
#include "engine/scene/type_registry.h"
#include "game/content/json_text.h"

namespace game {

// The paged map of the current group's levels, sixteen buttons to a page.
class LevelMapControl : public engine::Component {
  TS_COMPONENT(LevelMapControl)
 public:
  std::vector<engine::Ref<engine::SceneObject>> buttonsPos;
  engine::TemplateRef particle;
  engine::TemplateRef btnTemplate;
  engine::AudioClipRef sound;
  int levelCount = 0;
  int page_count = 1;
  int page_size = 16;
  int current_page = 1;
  std::vector<engine::Ref<engine::SceneObject>> current_Btns;
  std::vector<std::string> levelNames;
  OrderedJson levelNameGroup = OrderedJson::object();
  bool canNextClick = true;

  void ReadLevelsInitData();
  std::string GetUrl_DataItem(const std::string& levelName) const;
  void InitButtons();
  void SearchLevelBegin();
  engine::Routine PlayParticle(std::string btnName);
  void BtnNext_Click();
  void BtPrev_Click();
  void ButtonsMiss();
  void ClickBack();
  void ClickSettingScene();

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;

 private:
  void Leave(const char* scene);
};

}  // namespace game
