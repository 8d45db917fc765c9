#pragma once

#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/routine.h"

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

  std::string GetLocal_NewConfigData();
  std::string GetKeyValueForConfig(const std::string& skey, const std::string& input);
  std::string GetLocalInitLevelData(int version);
  engine::Routine LoadAppConfigData();
  engine::Routine Download_InitLevelData(int version, std::string crc);

  static void Register(engine::TypeRegistry& r);
};

// Makes one object from a template once per run and keeps it across scenes;
// each derived class has its own "made already" flag.
template <class Self>
class OncePerRunSpawner : public engine::Component {
 public:
  engine::TemplateRef appConfigItemTemplate;
  static inline bool IsHaveappConfigItem = false;
  engine::Ref<engine::GameObject> clone;

 protected:
  // The new object, or none when one was made already this run.
  engine::GameObject* SpawnOnce(const char* name) {
    engine::GameObject* made = nullptr;
    if (!IsHaveappConfigItem) {
      clone = engine::Instantiate(appConfigItemTemplate, transform().position(), transform().eulerAngles());
      if (clone) {
        clone->SetName(name);
        IsHaveappConfigItem = true;
        made = clone.get();
      }
    }
    if (clone) engine::GameObject::DontDestroyOnLoad(clone.get());
    return made;
  }
};

// Creates the configuration object once per run and keeps it across scenes.
class AppConfigDataControl : public OncePerRunSpawner<AppConfigDataControl> {
  TS_COMPONENT(AppConfigDataControl)
 public:
  static void Register(engine::TypeRegistry& r);

 protected:
  void Start() override;
};

// On the Huawei channel the text script is simplified Chinese; creates the
// channel's own object once per run.
class AndroidAppConfig : public OncePerRunSpawner<AndroidAppConfig> {
  TS_COMPONENT(AndroidAppConfig)
 public:
  static void Register(engine::TypeRegistry& r);

 protected:
  void Start() override;
};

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
  void Start() override { WebDataInit(); }
};

}  // namespace game
