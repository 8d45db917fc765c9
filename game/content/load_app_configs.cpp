/*
 * Asks a server for a version number over HTTP and saves it under the preference key that
 * GlobalVariable_Android names. WebDataInit() starts the request, also when the component begins,
 * and isLoading turns further calls away until the routine has ended. A failed request saves the
 * app's own version instead, while an empty reply leaves the saved value untouched.
 */
#include "game/content/load_app_configs.h"

#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/type_builder.h"
#include "game/content/json_text.h"
#include "game/core/global_variable.h"
#include "game/core/global_variable_android.h"

namespace game {
namespace {

using engine::Log;

}  // namespace

LoadAppConfigs::LoadAppConfigs()
    : appConfigDataUrl(GlobalVariable::GetWebAddr() + "HW_TS.json"),
      current_version(GlobalVariable_Android::iAppVersion) {}

void LoadAppConfigs::Register(engine::TypeRegistry& r) {
  r.Type<LoadAppConfigs>()
      .Field("configData", &LoadAppConfigs::configData)
      .Method("WebDataInit", &LoadAppConfigs::WebDataInit)
      .Method("ReDownData", &LoadAppConfigs::ReDownData);
}

void LoadAppConfigs::WebDataInit() {
  if (isLoading) return;
  isLoading = true;
  StartRoutine(LoadAppConfigData());
}

engine::Routine LoadAppConfigs::LoadAppConfigData() {
  Log::Debug("... LoadAppConfigData ......");
  Log::Debug("LoadAppConfigData: " + appConfigDataUrl);
  auto request = engine::HttpClient::Get().Get(appConfigDataUrl);
  co_await request;
  const std::string& key = GlobalVariable_Android::saveNewAppVersion_flag;
  if (!request->status().ok()) {
    Log::Debug("*-( HTTP error " + request->status().error());
    engine::PrefsStore::Get().SetInt(key, current_version);
  } else {
    Log::Debug(std::to_string(request->StatusCode()));
    configData = request->Text();
    if (!configData.empty()) {
      Log::Debug("web configData:" + configData);
      const int n = ParseInt(Trim(configData)).value_or(0);
      Log::Debug(std::to_string(n));
      // A reply of "12" saves 12; "abc" gives no number, becomes 0 and so saves current_version,
      // as a reply of "0" does.
      engine::PrefsStore::Get().SetInt(key, n == 0 ? current_version : n);
    }
  }
  isLoading = false;
}

}  // namespace game
