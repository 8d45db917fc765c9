#pragma once

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

class GameControl;
class LevelNet1_GameControl;

// A picture's wrong-tap handler, written once for both level families: a short
// cross where the tap landed and the wrong sound, nothing once the level is won;
// a downloaded level's handler does nothing in the level editor.
template <class Control, bool downloaded>
class WrongTapHandler : public engine::Component {
 public:
  engine::TemplateRef errorIcon;
  engine::Ref<engine::Camera> camera;
  engine::Ref<Control> gameControl;

  void OnDown();

 protected:
  void OnBegin() override;

  template <class Derived>
  static void RegisterHandler(engine::TypeBuilder<Derived> t) {
    t.Field("errorIcon", &WrongTapHandler::errorIcon)
        .Field("camera", &WrongTapHandler::camera)
        .Field("gameControl", &WrongTapHandler::gameControl)
        .Method("OnDown", &WrongTapHandler::OnDown);
    if constexpr (downloaded) t.SafeForDownload();
  }

 private:
  void FindControl();
};

extern template class WrongTapHandler<GameControl, false>;
extern template class WrongTapHandler<LevelNet1_GameControl, true>;

}  // namespace game
