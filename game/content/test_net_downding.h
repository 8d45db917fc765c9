#pragma once

#include <string>

#include "engine/render/atlas_sprite.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

namespace game {

// Fetches one fixed level bundle through the bundle cache and shows the
// progress: a scene for trying the server, the cache and the loading display.
class TestNetDownding : public engine::Component {
  TS_COMPONENT(TestNetDownding)
 public:
  float currentDownloadProgress = 0;
  engine::Ref<engine::SceneObject> netLoadingObjects;
  engine::Ref<engine::AtlasClippedSprite> loadingBlock;
  engine::Ref<engine::TextMesh> loadingProgressText;

  engine::Routine DownloadAndCache();
  void LoadingProcess(float value);
  static std::string TestAddress();

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;
};

}  // namespace game
