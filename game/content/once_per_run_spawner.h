#pragma once

#include "engine/scene/game_object.h"

namespace game {

// Makes one object from a template once per run and keeps it across scenes;
// each derived class has its own "made already" flag.
template <class Self>
class OncePerRunSpawner : public engine::Component {
 public:
  engine::TemplateRef appConfigItemTemplate;
  static inline bool IsHaveappConfigItem = false;
  engine::Ref<engine::GameObject> clone;

 protected:
  // The new object, or none when one was made already this run.
  engine::GameObject* SpawnOnce(const char* name) {
    engine::GameObject* made = nullptr;
    if (!IsHaveappConfigItem) {
      clone = engine::Instantiate(appConfigItemTemplate, transform().position(), transform().eulerAngles());
      if (clone) {
        clone->SetName(name);
        IsHaveappConfigItem = true;
        made = clone.get();
      }
    }
    if (clone) engine::GameObject::DontDestroyOnLoad(clone.get());
    return made;
  }
};

}  // namespace game
