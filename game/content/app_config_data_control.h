#pragma once

#include "game/content/once_per_run_spawner.h"

namespace game {

// Creates the configuration object once per run and keeps it across scenes.
class AppConfigDataControl : public OncePerRunSpawner<AppConfigDataControl> {
  TS_COMPONENT(AppConfigDataControl)
 public:
  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;
};

}  // namespace game
