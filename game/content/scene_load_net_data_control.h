#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/bundle/bundle.h"
#include "engine/render/atlas_sprite.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

namespace game {

// Loads a downloaded level into "level_Net1": its bundle from the copy shipped
// in the app, the bundle cache or the content server, then the picture pair,
// the marks and the level controller.
class SceneLoadNetDataControl : public engine::Component {
  TS_COMPONENT(SceneLoadNetDataControl)
 public:
  engine::Ref<engine::SceneObject> centerTS;
  float currentDownloadProgress = 0;
  std::string levelName;
  std::string downloadDataUrl;
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::SceneObject> netLoadingObjects;
  engine::Ref<engine::AtlasClippedSprite> loadingBlock;
  engine::Ref<engine::TextMesh> loadingProgressText;
  engine::Vec3 centerPostion{};
  std::string crc;
  std::string level_version;

  void ReadLevelDetailData();
  engine::Routine DownloadAndCache1();
  engine::Routine DownloadAndCache2();
  void LoadingProcess(float value);
  // The first fault that stopped building, or none.
  std::optional<std::string> CreateScenesObjects(const std::shared_ptr<engine::Bundle>& bundle);
  engine::TemplateRef LoadAsset_Template(const std::string& assetPath,
                                         const std::shared_ptr<engine::Bundle>& bundle);
  std::string LoadAsset_Text(const std::string& assetPath, const std::shared_ptr<engine::Bundle>& bundle);
  static std::optional<int> ReadJsonData_quanCount(const std::string& configData, const std::string& key);

  // File name of the level's bundle: level name in lower case, ".", version.
  std::string BundleFileName() const;

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;

 private:
  void FramePictures(engine::SceneObject& pics, engine::SceneObject& pair);
  // The three steps of DownloadAndCache1: the copy shipped in the app (loaded:
  // a bundle was there, built or refused), the network probe, the dialog when
  // neither the cache nor the network can help.
  engine::Routine LoadShippedCopy(bool& loaded);
  engine::Routine ProbeNetwork(bool& reachable);
  void ShowNetworkFailed();
  engine::Routine EndWithoutLevel();
  void HideLoading();
  // The level is built: the loading display goes and the pictures show.
  void ShowLevel();
  // Builds from a bundle and says whether the level was built; a bundle whose
  // content was refused is dropped from the cache under (address, version).
  bool BuildFrom(const std::shared_ptr<engine::Bundle>& bundle, const std::string& address, int version);
  // Set when the level's name or version is refused: nothing from the server
  // may then reach a file name or an address.
  bool refused_ = false;
  // Set when the list's address scheme is refused: nothing is downloaded, but
  // the copy shipped in the app is still looked at.
  bool schemeRefused_ = false;
  // Set while building when the bundle holds content that cannot be used (a
  // template that fails to read, a picture that cannot be decoded).
  bool contentRefused_ = false;
};

}  // namespace game
