/*
 * Chooses the level list the game plays from by comparing three numbers: the "Ver" of the built-in
 * configuration, the "Ver" of the stored one and the saved "levelData_ver". WebDataInit() sets the
 * first and starts LoadAppConfigData(), which keeps the current list, reads a built-in one or
 * starts Download_InitLevelData(). InitLevelData() then validates the text, saves its version and
 * falls back to the built-in list when the text is unusable. isLoading stays true until the chosen
 * path has ended; a caller that asks earlier gets the list held so far, or the built-in one if
 * that is empty.
 */
#include "game/content/load_app_config.h"

#include "engine/bundle/bundle_cache.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/type_builder.h"
#include "game/content/json_text.h"
#include "game/core/global_variable.h"

namespace game {
namespace {

using engine::Log;

constexpr const char* kLoadingEnd = "... is loading end ...";

// A built-in resource that the game falls back on must be a JSON object with
// an integer "Ver"; when it is not, the log says what failed, since nothing
// else will (the map simply shows no levels).
std::string CheckedBuiltIn(const std::string& path, const char* what) {
  std::optional<std::string> text = engine::Resources::ReadText(path);
  std::string fault;
  if (!text) {
    fault = "is missing";
  } else {
    const auto j = engine::ReadJson<OrderedJson>(*text, "built-in resource \"" + path + "\"");
    if (!j.is_object()) {
      fault = "is not a JSON object";
    } else if (!j.contains("Ver") || !ParseInt(TextForm(j["Ver"]))) {
      fault = "has no integer \"Ver\"";
    }
  }
  if (!fault.empty()) Log::Error(std::string(what) + " \"" + path + "\" " + fault);
  // A fault is logged but the text is still returned as read; a missing resource gives an empty
  // string, which callers must expect.
  return text.value_or("");
}

std::string BuiltInConfig() { return CheckedBuiltIn("configData", "built-in app configuration"); }

}  // namespace

void LoadAppConfig::Register(engine::TypeRegistry& r) {
  r.Type<LoadAppConfig>()
      .Field("appConfigDataUrl", &LoadAppConfig::appConfigDataUrl)
      .Field("configData", &LoadAppConfig::configData)
      .Field("configData_version", &LoadAppConfig::configData_version)
      .Field("isLoading", &LoadAppConfig::isLoading)
      .Field("levelsInitData", &LoadAppConfig::levelsInitData)
      .Method("WebDataInit", &LoadAppConfig::WebDataInit)
      .Method("ReDownData", &LoadAppConfig::ReDownData);
}

void LoadAppConfig::WebDataInit() {
  if (isLoading) return;
  Log::Debug("App Begin GetLocal_NewConfigData:" + GetLocal_NewConfigData());
  // Set before the routine starts, since the routine compares against it. If the built-in text
  // lacks "Ver", the lookup turns to the stored configuration; a value that is no integer gives 0.
  configData_version = ParseInt(GetKeyValueForConfig("Ver", BuiltInConfig())).value_or(0);
  isLoading = true;
  StartRoutine(LoadAppConfigData());
}

engine::Routine LoadAppConfig::LoadAppConfigData() {
  Log::Debug("... LoadAppConfigData ......");
  Log::Debug("LoadAppConfigData: " + appConfigDataUrl);
  configData = GetLocal_NewConfigData();
  Log::Debug("LoadAppConfigData use the stored configuration: " + configData);
  const std::string crc = GetKeyValueForConfig("CRC", configData);
  const int v = ParseInt(GetKeyValueForConfig("Ver", configData)).value_or(0);
  const int s = engine::PrefsStore::Get().GetInt("levelData_ver", 0);
  // With a stored "Ver" of 5 and a saved levelData_ver of 7 nothing is read here: levelsInitData
  // stays as it is, and InitLevelData() supplies the built-in list if it is empty.
  if (v < s) {
    Log::Debug("iVersion_net_config (" + std::to_string(v) + ") < haveDown_levelData_ver (" +
               std::to_string(s) + ") Use Local Init Level Data...");
    isLoading = false;
    Log::Debug(kLoadingEnd);
  } else if (v == configData_version) {
    isLoading = false;
    Log::Debug("configData_version == iVersion_net_config (" + std::to_string(configData_version) + ")");
    Log::Debug(kLoadingEnd);
    // This read is not checked here; InitLevelData() validates the text when it is asked for.
    levelsInitData =
        engine::Resources::ReadText("levelsInitData_" + std::to_string(configData_version)).value_or("");
  } else {
    Log::Debug("iVersion_net_config (" + std::to_string(v) + ") > haveDown_levelData_ver (" +
               std::to_string(s) + ") Download Init Level Data...");
    // Reached by a version that is not below s and differs from the built-in one, so v 6 with s 6
    // and built-in 5 also comes here. isLoading stays true, as the started routine clears it.
    StartRoutine(Download_InitLevelData(v, crc));
  }
  // The function needs a co_ expression to be a coroutine, and its branches have none.
  co_await engine::WaitSeconds{0};
}

// crc is taken by value because the routine that passes it ends while this one is still waiting; a
// reference to its local would dangle.
engine::Routine LoadAppConfig::Download_InitLevelData(int version, std::string crc) {
  const std::string address = GetKeyValueForConfig("web_prex", configData) + "://" +
                              GetKeyValueForConfig("initLevelData", configData) + GlobalVariable::AppleAppId +
                              "&ver=" + std::to_string(version);
  Log::Debug(address);
  engine::BundleCache& cache = engine::BundleCache::Get();
  co_await cache.WhenReady();
  const uint32_t c = ParseUInt32(crc).value_or(0);
  // A CRC that is missing or no number counts as 0 too. Nothing is fetched then and levelsInitData
  // is left alone.
  if (c == 0) {
    Log::Debug("InitLevelData CRC is 0");
    isLoading = false;
    Log::Debug(kLoadingEnd);
    co_return;
  }
  cache.Protect("level list", address, version);
  auto fetch = cache.Fetch(address, version, c);
  while (!fetch->IsDone()) {
    Log::Debug("== currentDownloadProgress:" + FormatFloat7(fetch->Progress()));
    co_await engine::NextFrame{};
  }
  engine::Status fetched = fetch->status();
  std::optional<std::string> list;
  if (fetched.ok()) {
    auto bundle = fetch->OpenBundle();
    fetch->Release();
    list = bundle ? bundle->LoadText("levelsInitData_" + std::to_string(version), engine::AssetKind::Text)
                  : std::nullopt;
    if (bundle) bundle->Unload();
    // A bundle without the list is handled like a failed download.
    if (!list)
      fetched =
          engine::Status::Error("the bundle holds no levelsInitData_" + std::to_string(version) + ".json");
  }
  // fetched also carries the verdict on the bundle's content: a missing list has turned it into an
  // error above, so *list is read only when it holds a text.
  if (!fetched.ok()) {
    Log::Debug(address + " " + fetched.error());
    levelsInitData = GetLocalInitLevelData(configData_version);
  } else {
    levelsInitData = *list;
    // Stored only once the list is in hand, so a failed download leaves the stored configuration
    // as it was.
    engine::PrefsStore::Get().SetString("Local_NewConfigData", configData);
    Log::Debug("Download_InitLevelData:" + levelsInitData);
  }
  fetch->Release();
  isLoading = false;
  Log::Debug(kLoadingEnd);
}

std::string LoadAppConfig::GetInitLevelData() { return InitLevelData(); }

const std::string& LoadAppConfig::InitLevelData() {
  // checked_ starts empty, so without the first test an empty list would pass as already checked,
  // with version 0.
  if (!levelsInitData.empty() && levelsInitData == checked_) {
    // Read before in this run: the whole text was logged then.
    engine::PrefsStore::Get().SetInt("levelData_ver", checkedVer_);
    Log::Debug("= GetInitLevelData( levelData_ver = " + std::to_string(checkedVer_) + "): unchanged, " +
               std::to_string(levelsInitData.size()) + " bytes");
    return levelsInitData;
  }
  std::string failure;
  const auto j = engine::ReadJson<OrderedJson>(levelsInitData, "level list");
  if (levelsInitData.empty()) {
    failure = "the level list is empty";
  } else if (!j.is_object()) {
    failure = "the level list is not a JSON object";
  } else if (!j.contains("Ver")) {
    failure = "the level list has no \"Ver\"";
  } else if (auto ver = ParseInt(TextForm(j["Ver"])); !ver) {
    failure = "the level list's \"Ver\" is not an integer";
  } else {
    engine::PrefsStore::Get().SetInt("levelData_ver", *ver);
    checked_ = levelsInitData;
    checkedVer_ = *ver;
  }
  if (!failure.empty()) {
    Log::Debug("GetInitLevelData: " + failure + "; using the built-in list");
    // The built-in text is neither checked nor remembered in this call, and levelData_ver keeps
    // its old value. The next call parses it like any other list and saves its version if it is
    // sound. It may be empty when the resource is missing.
    levelsInitData = GetLocalInitLevelData(configData_version);
  }
  Log::Debug("= GetInitLevelData( levelData_ver = " +
             std::to_string(engine::PrefsStore::Get().GetInt("levelData_ver", 0)) + "): \n" + levelsInitData);
  return levelsInitData;
}

std::string LoadAppConfig::GetLocalInitLevelData(int version) {
  std::string text = CheckedBuiltIn("levelsInitData_" + std::to_string(version), "built-in level list");
  Log::Debug("== GetLocalInitLevelData (" + std::to_string(version) + "): " + text);
  return text;
}

std::string LoadAppConfig::GetLocal_NewConfigData() {
  // The default is an argument, so the built-in configuration is read and checked on every call,
  // even when a stored one exists.
  return engine::PrefsStore::Get().GetString("Local_NewConfigData", BuiltInConfig());
}

std::string LoadAppConfig::GetKeyValueForConfig(const std::string& skey, const std::string& input) {
  const auto j = engine::ReadJson<OrderedJson>(input, "app configuration");
  if (j.is_object() && j.contains(skey)) return TextForm(j[skey]);
  // A key missing from input has a side effect: configData is replaced by the stored configuration
  // before the second lookup. input may be configData itself, which works because it has been
  // parsed by now. A key found in neither gives an empty string.
  configData = GetLocal_NewConfigData();
  Log::Debug("GetLocal_NewConfigData:" + configData);
  const auto stored = engine::ReadJson<OrderedJson>(configData, "stored app configuration");
  if (stored.is_object() && stored.contains(skey)) return TextForm(stored[skey]);
  return {};
}

}  // namespace game
