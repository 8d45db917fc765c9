/*
 * Switches between exporting a layout and building one by activating one scene object and
 * deactivating the other. OnBegin checks the level name and schedules Action, which hands the name
 * on and sets both objects. Either reference may be unset; its steps are then skipped.
 */
#include "game/authoring/editor_read_or_write.h"

#include "engine/core/log.h"
#include "engine/scene/type_builder.h"
#include "game/authoring/editor_read_data_save_file.h"
#include "game/content/create_scene_data_control.h"
#include "game/content/level_address.h"

namespace engine {
// The table is static because the returned span only points at it and must outlive the call.
std::span<const std::pair<std::string_view, game::NeedReadOrWrite>>
EnumTraits<game::NeedReadOrWrite>::Values() {
  static constexpr std::pair<std::string_view, game::NeedReadOrWrite> v[] = {
      {"Read", game::NeedReadOrWrite::Read}, {"Write", game::NeedReadOrWrite::Write}};
  return v;
}
}  // namespace engine

namespace game {

using engine::Log;

void EditorReadOrWrite::Register(engine::TypeRegistry& r) {
  r.Type<EditorReadOrWrite>()
      .Field("editorReadData", &EditorReadOrWrite::editorReadData)
      .Field("createSceneDataControl", &EditorReadOrWrite::createSceneDataControl)
      .Field("levelName", &EditorReadOrWrite::levelName)
      .Field("needFindCount", &EditorReadOrWrite::needFindCount)
      .Field("needReadOrWrite", &EditorReadOrWrite::needReadOrWrite)
      .Method("Action", &EditorReadOrWrite::Action);
}

void EditorReadOrWrite::OnBegin() {
  if (levelName.empty()) {
    Log::Debug("EditorReadOrWrite: the level name is empty, nothing to read or write");
    return;
  }
  if (!IsSafeLevelName(levelName)) {
    Log::Error("EditorReadOrWrite: refused level name \"" + levelName +
               "\" (only letters, digits, \"_\" and \"-\" may name a layout file)");
    return;
  }
  // The text has to match the method name given in Register.
  CallLater("Action", 0.5f);
}

void EditorReadOrWrite::Action() {
  if (needReadOrWrite == NeedReadOrWrite::Write) {
    if (engine::SceneObject* exporter = editorReadData.get()) {
      // The fields go in before activation, which runs the export's start.
      if (auto* save = exporter->Get<EditorReadDataSaveFile>()) {
        // LayoutPath adds the ending, so level name "abc" is written to "abc.json".
        save->dataFileName = levelName;
        save->needFindCount = needFindCount;
      }
      exporter->SetActive(true);
    }
    if (createSceneDataControl) createSceneDataControl->SetActive(false);
  } else {
    if (editorReadData) editorReadData->SetActive(false);
    if (engine::SceneObject* builder = createSceneDataControl.get()) {
      builder->SetActive(true);
      // Unlike in the write branch, the name may follow activation: CreateSceneDataControl
      // overrides no OnBegin that would read it.
      if (auto* c = builder->Get<CreateSceneDataControl>()) c->levelName = levelName;
    }
  }
}

}  // namespace game
