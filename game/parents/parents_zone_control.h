#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

// The parents' area: each group's progress, what the downloaded levels take
// and a way to delete them, and the way back home.
class ParentsZoneControl : public engine::Component {
  TS_COMPONENT(ParentsZoneControl)
 public:
  // One text per group, Lv1..Lv3: "3 / 24".
  std::vector<engine::Ref<engine::SceneObject>> progressTexts;
  // One bar per group, scaled along x by the share begun.
  std::vector<engine::Ref<engine::SceneObject>> progressBars;
  // One text per group: "1.2 MB".
  std::vector<engine::Ref<engine::SceneObject>> cacheTexts;
  // Everything the bundle cache holds, level lists and other bundles included.
  engine::Ref<engine::SceneObject> cacheTotalText;
  // The total's label, put away while the line tells what a delete gave back.
  engine::Ref<engine::SceneObject> cacheTotalLabel;

  void Refresh();
  void BackToHome();
  void DeleteDownloadedLevels();
  // After a delete the total line tells what it gave back: "已删除 1.2 MB".
  void ShowFreed(uint64_t bytes);

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;
};

}  // namespace game
