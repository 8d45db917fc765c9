#pragma once

#include "engine/scene/scene_object.h"

namespace game {

// Makes one object from a template once per run and keeps it across scenes;
// each derived class has its own "made already" flag.
template <class Self>
class OncePerRunSpawner : public engine::Component {
 public:
  engine::TemplateRef appConfigItemTemplate;
  static inline bool IsHaveappConfigItem = false;
  engine::Ref<engine::SceneObject> clone;

 protected:
  // The new object, or none when one was made already this run.
  engine::SceneObject* SpawnOnce(const char* name) {
    engine::SceneObject* made = nullptr;
    if (!IsHaveappConfigItem) {
      clone = engine::Clone(appConfigItemTemplate, transform().position(), transform().rotation());
      if (clone) {
        clone->SetName(name);
        IsHaveappConfigItem = true;
        made = clone.get();
      }
    }
    if (clone) engine::SceneObject::KeepAcrossScenes(clone.get());
    return made;
  }
};

}  // namespace game
