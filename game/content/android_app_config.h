#pragma once

#include "game/content/once_per_run_spawner.h"

namespace game {

// On the Huawei channel the text script is simplified Chinese; creates the
// channel's own object once per run.
class AndroidAppConfig : public OncePerRunSpawner<AndroidAppConfig> {
  TS_COMPONENT(AndroidAppConfig)
 public:
  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;
};

}  // namespace game
