/*
 * Registers the downloaded-level and authoring components in one registry by calling each class's
 * own Register, so a new component of this group needs a line in the function below.
 */
#include "game/authoring/level_types.h"

#include "game/authoring/editor_read_data_save_file.h"
#include "game/authoring/editor_read_or_write.h"
#include "game/content/create_scene_data_control.h"
#include "game/content/scene_load_net_data_control.h"
#include "game/content/test_net_downding.h"

namespace game {

void RegisterLevelTypes(engine::TypeRegistry& r) {
  CreateSceneDataControl::Register(r);
  EditorReadOrWrite::Register(r);
  EditorReadDataSaveFile::Register(r);
  SceneLoadNetDataControl::Register(r);
  TestNetDownding::Register(r);
}

}  // namespace game
