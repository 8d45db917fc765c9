#pragma once

#include <string>

#include "engine/core/audio_clip.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/type_registry.h"

namespace game {

// One level button of the map; named "btn" + its number once started.
class Btn_LevelMap : public engine::Component {
  TS_COMPONENT(Btn_LevelMap)
 public:
  std::string strNumber = "1";
  std::string levelName;
  std::string levelSceneDataUrl;
  bool canEnter = false;
  engine::TemplateRef particle;
  engine::AudioClipRef sound;
  // Set by the map before the button starts.
  bool done = false;          // finished: carries the done mark
  bool next = false;          // the level to play next: carries the highlight
  bool needsNetwork = false;  // neither shipped nor cached

  void OnClick();
  // The cloud badge of a level that needs the network while it is down.
  void ShowCloud(bool on);
  void ChangeColor();
  void ChangeColor_DownState();
  void CallLevelTip();

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;

 private:
  std::string LevelKey() const;
  bool Begun() const;
  void ShowNumber(bool on);
  void ShowChild(const char* name, bool on);
  void Wiggle();
  engine::Vec3 restRotation_{};
};

}  // namespace game
