#pragma once

#include <string>

#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

namespace game {

// Holds the app configuration and the level list for the whole run and
// decides by version numbers between the built-in list and a downloaded one.
class LoadAppConfig : public engine::Component {
  TS_COMPONENT(LoadAppConfig)
 public:
  std::string appConfigDataUrl;
  std::string configData;
  int configData_version = 1;
  bool isLoading = false;
  std::string levelsInitData;

  void WebDataInit();
  void ReDownData() { WebDataInit(); }
  std::string GetInitLevelData();
  // The same, without a copy of the text; a list checked before is not parsed again.
  const std::string& InitLevelData();

  std::string GetLocal_NewConfigData();
  std::string GetKeyValueForConfig(const std::string& skey, const std::string& input);
  std::string GetLocalInitLevelData(int version);
  engine::Routine LoadAppConfigData();
  engine::Routine Download_InitLevelData(int version, std::string crc);

  static void Register(engine::TypeRegistry& r);

 private:
  std::string checked_;  // the last list text found sound
  int checkedVer_ = 0;
};

}  // namespace game
