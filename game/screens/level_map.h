#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/audio_clip.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/type_registry.h"
#include "game/content/level_list_index.h"

namespace game {

// The paged map of the current group's levels, sixteen buttons to a page.
class Btn_LevelMap;

class LevelMapControl : public engine::Component {
  TS_COMPONENT(LevelMapControl)
 public:
  // Whether the content server answered the map's probe.
  enum class Network { Unknown, Up, Down };

  std::vector<engine::Ref<engine::SceneObject>> buttonsPos;
  engine::TemplateRef particle;
  engine::TemplateRef btnTemplate;
  engine::AudioClipRef sound;
  int levelCount = 0;
  int page_count = 1;
  int page_size = 16;
  int current_page = 1;
  std::vector<engine::Ref<engine::SceneObject>> current_Btns;
  bool canNextClick = true;
  // The page buttons, dimmed on the first and the last page. Set in the scene.
  engine::Ref<engine::SceneObject> btnPrev;
  engine::Ref<engine::SceneObject> btnNext;
  // One dot per page, centred on this marker, each a clone of dotTemplate. Set in the scene.
  engine::Ref<engine::SceneObject> dotsPos;
  engine::TemplateRef dotTemplate;
  float dotSpacing = 0.75f;
  std::vector<engine::Ref<engine::SceneObject>> current_Dots;
  // More pages than this show a window of dots around the page shown.
  static constexpr int kMaxDots = 9;

  // The level names of the group, in map order; read once per run.
  const std::vector<LevelListIndex::Level>& Levels() const;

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
  // A dot's tap: shows that page, under the same guard as the page buttons.
  void TurnToPage(int page);
  // A level button that needs the content server asks here before it opens.
  // True when it may open now; otherwise the map answers (dialog, or later).
  bool MayOpenNetLevel(Btn_LevelMap& button);
  Network network() const { return network_; }
  // The level number that carries the next-level highlight, 0 when none.
  int NextLevel() const { return nextLevel_; }

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;

 private:
  void Leave(const char* scene);
  void BuildDots();
  void DimArrows();
  bool NeedsNetwork(const LevelListIndex::Level& level) const;
  void ShowBadges();
  engine::Routine Probe();
  void ShowNetworkFailed();

  std::shared_ptr<const LevelListIndex> list_;
  const LevelListIndex::Group* group_ = nullptr;
  std::set<int> begun_;
  std::set<int> done_;
  int nextLevel_ = 0;
  Network network_ = Network::Unknown;
  bool probing_ = false;
  engine::Ref<engine::SceneObject> waiting_;  // a net level tapped while the probe runs
};

// One page dot under the level buttons; a tap shows its page.
class Btn_PageDot : public engine::Component {
  TS_COMPONENT(Btn_PageDot)
 public:
  int page = 1;
  void OnClick();
  static void Register(engine::TypeRegistry& r);
};

}  // namespace game
