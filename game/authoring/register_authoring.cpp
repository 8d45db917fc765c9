/*
 * Registers just the two editor components, which RegisterLevelTypes also registers among its own.
 */
#include "game/authoring/register_authoring.h"

#include "game/authoring/editor_read_data_save_file.h"
#include "game/authoring/editor_read_or_write.h"

namespace game {

void RegisterAuthoringTypes(engine::TypeRegistry& r) {
  EditorReadOrWrite::Register(r);
  EditorReadDataSaveFile::Register(r);
}

}  // namespace game
