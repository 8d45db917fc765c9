/*
 * Turns the active scene objects "quan1", "quan2" and so on into layout text and writes it to a
 * JSON file below the data directory. The header's OnBegin runs ReadGameData, so needFindCount and
 * dataFileName must hold their final values before the component starts. ReadGameData takes the
 * text from LayoutText, checks the file name, and passes the path from LayoutPath to SaveFile. The
 * text is put together by hand in the shape CreateSceneDataControl::InitScene reads, so a change
 * to keys or order here needs the same change there.
 */
#include "game/authoring/editor_read_data_save_file.h"

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/box_collider.h"
#include "engine/os/file_access.h"
#include "engine/os/paths.h"
#include "engine/scene/type_builder.h"
#include "game/authoring/editor_read_or_write.h"
#include "game/content/json_text.h"
#include "game/content/level_address.h"

namespace game {
namespace {

using engine::Log;

// Each number is quoted, as in ["1.25","-4","0"]; ReadVec3 takes strings as well as plain numbers.
std::string Triple(const engine::Vec3& v) {
  return "[\"" + FormatFloat7(v.x) + "\",\"" + FormatFloat7(v.y) + "\",\"" + FormatFloat7(v.z) + "\"]";
}

// A level name, optionally with one ".json" ending (the field's own default
// is "a.json"); separators, ".." and every other character stay out.
bool IsSafeDataFileName(std::string_view name) {
  constexpr std::string_view kEnding = ".json";
  // The length test is strict, so a bare ".json" keeps its dot and is refused below. "a.json" is
  // tested as "a", while "a.json.json" is tested as "a.json" and refused for the dot left in it.
  if (name.size() > kEnding.size() && name.substr(name.size() - kEnding.size()) == kEnding)
    name.remove_suffix(kEnding.size());
  return IsSafeLevelName(name);
}

}  // namespace

void EditorReadDataSaveFile::Register(engine::TypeRegistry& r) {
  r.Type<EditorReadDataSaveFile>()
      .Field("needFindCount", &EditorReadDataSaveFile::needFindCount)
      .Field("dataFileName", &EditorReadDataSaveFile::dataFileName)
      .Method("ReadGameData", &EditorReadDataSaveFile::ReadGameData);
}

std::string EditorReadDataSaveFile::LayoutPath(const std::string& fileName) {
  return engine::Paths::DataDir() + "/GameApp/CreateNetDataConfigs/" + fileName + ".json";
}

std::string EditorReadDataSaveFile::LayoutText() const {
  std::vector<engine::SceneObject*> quans;
  // Counting starts at 1 and a number without an active object is skipped, so quans can be shorter
  // than needFindCount.
  for (int k = 1; k <= needFindCount; ++k) {
    if (engine::SceneObject* q = engine::SceneObject::FindActive("quan" + std::to_string(k)))
      quans.push_back(q);
  }
  std::string s;
  auto line = [&s](const std::string& text) { s += text + "\n"; };
  line("{");
  line("\"group1_count\":\"" + std::to_string(needFindCount) + "\",");
  line("\"group1\":");
  line("[");
  for (size_t i = 0; i < quans.size(); ++i)
    line("\"" + quans[i]->name() + "\"" + (i + 1 < quans.size() ? "," : ""));
  line("],");
  line("\"parts1\":");
  line("{");
  // "parts1" gets one member for each name listed in "group1", in the same order; InitScene looks
  // the objects up by those names.
  for (size_t i = 0; i < quans.size(); ++i) {
    engine::SceneObject* q = quans[i];
    const auto& children = q->children();
    line("\"" + q->name() + "\":{");
    // No comma after "Pos" when nothing follows, so the text stays JSON.
    line("\"Pos\": " + Triple(q->transform().position()) + (children.empty() ? "" : ","));
    for (size_t c = 0; c < children.size(); ++c) {
      engine::SceneObject* child = children[c].get();
      const bool last = c + 1 == children.size();
      auto* box = child->Get<engine::BoxCollider>();
      // The comma depends on what follows: this child's own box line or another child. Two
      // children with boxes give position, box, position, box, with no comma after the fourth
      // line.
      line("\"" + child->name() + "\": " + Triple(child->transform().position()) + (box || !last ? "," : ""));
      if (box) line("\"Box_" + child->name() + "\": " + Triple(box->size) + (last ? "" : ","));
    }
    line(std::string("}") + (i + 1 < quans.size() ? "," : ""));
  }
  line("}");
  line("");
  line("}");
  return s;
}

// The text is built and logged before the name is checked, so the layout can be read in the log
// even when no file is written.
void EditorReadDataSaveFile::ReadGameData() {
  const std::string text = LayoutText();
  Log::Debug(text);
  if (dataFileName.empty()) {
    Log::Debug(":_( error: the Data File Name is empty !!!!");
    return;
  }
  if (!IsSafeDataFileName(dataFileName)) {
    Log::Error("EditorReadDataSaveFile: refused data file name \"" + dataFileName +
               "\" (only letters, digits, \"_\", \"-\" and one \".json\" ending); nothing written");
    return;
  }
  // A value in err means failure; an empty optional means the file was written.
  if (auto err = SaveFile(LayoutPath(dataFileName), text)) Log::Error("EditorReadDataSaveFile: " + *err);
}

std::optional<std::string> EditorReadDataSaveFile::SaveFile(const std::string& Path,
                                                            const std::string& information) {
  std::error_code ec;
  const std::filesystem::path path(Path);
  // create_directories also returns false for a folder that already exists, so the outcome is read
  // from ec, which stays clear in that case.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) return "cannot create " + path.parent_path().string() + ": " + ec.message();
  // Through a fresh temporary file: a link at the name never leads the write elsewhere.
  const engine::Status written = engine::FileAccess::WriteAtomically(
      Path, std::span(reinterpret_cast<const uint8_t*>(information.data()), information.size()));
  if (!written.ok()) return "cannot write " + Path + ": " + written.error();
  Log::Debug("layout written to " + Path);
  return std::nullopt;
}

}  // namespace game
