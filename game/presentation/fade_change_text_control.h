#pragma once

#include "engine/render/text_mesh.h"
#include "game/presentation/fade_family.h"

namespace game {

// Fades the text meshes of its object's subtree; hides its own text when the
// scene starts, just before the start-up fade.
class FadeChangeTextControl : public FadeFamily<engine::TextMesh> {
  TS_COMPONENT(FadeChangeTextControl)
 public:
  static void Register(engine::TypeRegistry& r);

 protected:
  void OnCreate() override;
  void OnBegin() override;
};

}  // namespace game
