/*
 * Adds two things to the shared level controller: a delayed spoken prompt in four named scenes,
 * and quitting the app with the Android back key.
 */
#include "game/play/game_control.h"

#include <array>
#include <string_view>

#include "engine/app/runtime.h"
#include "engine/core/platform_info.h"
#include "engine/input/input.h"
#include "engine/scene/type_builder.h"
#include "game/play/level_steps.h"

namespace game {

void GameControl::Register(engine::TypeRegistry& r) {
  RegisterLevel(r.Type<GameControl>().Field("quan", &GameControl::quan));
}

void GameControl::OnBegin() {
  // The base creates the voice source that PlayGuiderSound plays through, so it must run too.
  LevelControl::OnBegin();
  static constexpr std::array<std::string_view, 4> kGuidedScenes = {"levelA_1", "levelA_2", "levelA_3",
                                                                    "levelA_4"};
  for (std::string_view scene : kGuidedScenes) {
    if (play::CurrentSceneIs(scene)) {
      // Called by its registered name; RegisterLevel must keep the same string.
      CallLater("PlayGuiderSound", 1.5f);
      break;
    }
  }
}

void GameControl::Update() {
  if (engine::PlatformInfo::IsAndroid() && engine::Input::GetBackKeyDown()) {
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->RequestQuit();
  }
}

}  // namespace game
