/*
 * Selects the text language for one app channel and then creates the channel's object when the
 * component starts. The language is set first, so it already holds when SpawnOnce runs.
 */
#include "game/content/android_app_config.h"

#include "engine/scene/type_builder.h"
#include "game/core/global_variable.h"
#include "game/core/global_variable_android.h"

namespace game {

void AndroidAppConfig::Register(engine::TypeRegistry& r) {
  r.Type<AndroidAppConfig>().Field("appConfigItemTemplate", &AndroidAppConfig::appConfigItemTemplate);
}

void AndroidAppConfig::OnBegin() {
  if (GlobalVariable_Android::appChannel == GlobalVariable_Android::AppChannel::Huawei)
    GlobalVariable::osLanguage = GlobalVariable::OSLanguage::SimplifiedChinese;
  SpawnOnce("AndroidAppConfigDataItem");
}

}  // namespace game
