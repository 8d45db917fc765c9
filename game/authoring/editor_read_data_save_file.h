#pragma once

#include <optional>
#include <string>

#include "engine/scene/scene_object.h"

namespace game {

// Writes the hand-placed difference objects of an authoring scene as the
// level layout text, into the data folder.
class EditorReadDataSaveFile : public engine::Component {
  TS_COMPONENT(EditorReadDataSaveFile)
 public:
  int needFindCount = 1;
  std::string dataFileName = "a.json";

  // The layout text of the scene's difference objects quan1..quanN.
  std::string LayoutText() const;
  void ReadGameData();
  // Replaces the file at Path with information; the error text, or none.
  std::optional<std::string> SaveFile(const std::string& Path, const std::string& information);
  // Where the layout of a level is written.
  static std::string LayoutPath(const std::string& fileName);

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override { ReadGameData(); }
};

}  // namespace game
