#pragma once

#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

class GameControl;
class LevelNet1_GameControl;

// One mark of a difference (left or right picture), written once for both
// level families: Control is the family's level controller; a downloaded mark
// finds it by type and does nothing in the level editor.
template <class Control, bool downloaded>
class MarkButton : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> starObj;
  engine::AudioClipRef clickSound;
  engine::TemplateRef particlePrefb;
  int group = 0;
  bool isClick = false;
  engine::Ref<Control> gameControl;
  engine::Vec3 vt{};

  void OnDown();
  void SetOtherFalse();
  void StarTo();
  void CreateParticle();
  void changeAtlasSpriteAlphaColor(engine::SceneObject* targetObj, float value);
  // The found-sparkle, also what a hint shows at a mark not yet found.
  engine::SceneObject* Sparkle(const engine::Vec3& at, const engine::Vec3& rotation);

 protected:
  void OnBegin() override;

  template <class Derived>
  static void RegisterMark(engine::TypeBuilder<Derived> t) {
    t.Field("starObj", &MarkButton::starObj)
        .Field("clickSound", &MarkButton::clickSound)
        .Field("particlePrefb", &MarkButton::particlePrefb)
        .Field("group", &MarkButton::group)
        .Field("isClick", &MarkButton::isClick)
        .Field("gameControl", &MarkButton::gameControl)
        .Field("vt", &MarkButton::vt)
        .Method("OnDown", &MarkButton::OnDown)
        .Method("SetOtherFalse", &MarkButton::SetOtherFalse)
        .Method("StarTo", &MarkButton::StarTo)
        .Method("CreateParticle", &MarkButton::CreateParticle);
    if constexpr (downloaded) t.SafeForDownload();
  }

 private:
  void FindControl();
  // Enlarged tap areas of close differences may overlap: a press inside
  // several belongs to the mark whose box centre is nearest, found or not,
  // whatever their draw order.
  MarkButton* NearestAt(const engine::Vec3& p);
  // Both marks of this mark's group, found and drawn above the pictures.
  void RevealGroup(int countBefore);
};

extern template class MarkButton<GameControl, false>;
extern template class MarkButton<LevelNet1_GameControl, true>;

}  // namespace game
