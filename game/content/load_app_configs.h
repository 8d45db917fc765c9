#pragma once

#include <string>

#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

namespace game {

// Fetches the app version the configuration server announces and stores it.
class LoadAppConfigs : public engine::Component {
  TS_COMPONENT(LoadAppConfigs)
 public:
  LoadAppConfigs();
  LoadAppConfigs(const LoadAppConfigs&) = default;

  std::string appConfigDataUrl;
  std::string configData;
  int configData_version = 1;
  int current_version = 1;
  bool isLoading = false;

  void WebDataInit();
  void ReDownData() { WebDataInit(); }
  engine::Routine LoadAppConfigData();

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override { WebDataInit(); }
};

}  // namespace game
