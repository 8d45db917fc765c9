/*
 * Opens a level whose pictures and layout come from a bundle. OnBegin() takes the level's name,
 * ReadLevelDetailData() looks up its CRC, version and address in the level list, and
 * DownloadAndCache1() tries the shipped copy, then the cache, then the network.
 * DownloadAndCache2() fetches the bundle with a progress display. Both routes build through
 * CreateScenesObjects(), which clones the pictures, passes the layout to the scene builder and
 * sets up the game control. refused_ and schemeRefused_ carry the lookup's verdict to the
 * routines, and contentRefused_ tells BuildFrom() that a bundle must leave the cache.
 */
#include "game/content/scene_load_net_data_control.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <unordered_map>

#include "engine/backend/dialogs.h"
#include "engine/bundle/bundle_asset_source.h"
#include "engine/bundle/bundle_cache.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/platform_info.h"
#include "engine/core/resources.h"
#include "engine/core/scene_timing.h"
#include "engine/core/settings.h"
#include "engine/net/http_client.h"
#include "engine/render/atlas_sprite.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/world.h"
#include "game/content/create_scene_data_control.h"
#include "game/content/json_text.h"
#include "game/content/level_address.h"
#include "game/content/level_list_index.h"
#include "game/content/load_app_config.h"
#include "game/core/global_variable.h"
#include "game/play/error_control_for_net.h"
#include "game/play/level_net1_game_control.h"
#include "game/presentation/picture_pair_fit.h"
#include "game/services/game_utility.h"

namespace game {
namespace {

using engine::Log;

// The number of entries of the layout's "group1", 0 when it has none.
size_t Group1Size(const std::string& layout) {
  const OrderedJson j = engine::ReadJson<OrderedJson>(layout, "level layout");
  if (!j.is_object()) return 0;
  auto g = j.find("group1");
  return g != j.end() && g->is_array() ? g->size() : 0;
}

}  // namespace

void SceneLoadNetDataControl::Register(engine::TypeRegistry& r) {
  r.Type<SceneLoadNetDataControl>()
      .Field("centerTS", &SceneLoadNetDataControl::centerTS)
      .Field("currentDownloadProgress", &SceneLoadNetDataControl::currentDownloadProgress)
      .Field("levelName", &SceneLoadNetDataControl::levelName)
      .Field("downloadDataUrl", &SceneLoadNetDataControl::downloadDataUrl)
      .Field("camera", &SceneLoadNetDataControl::camera)
      .Field("netLoadingObjects", &SceneLoadNetDataControl::netLoadingObjects)
      .Field("loadingBlock", &SceneLoadNetDataControl::loadingBlock)
      .Field("loadingProgressText", &SceneLoadNetDataControl::loadingProgressText)
      .Field("centerPostion", &SceneLoadNetDataControl::centerPostion)
      .Field("crc", &SceneLoadNetDataControl::crc)
      .Field("level_version", &SceneLoadNetDataControl::level_version)
      .Method("ReadLevelDetailData", &SceneLoadNetDataControl::ReadLevelDetailData)
      .Method("LoadingProcess", &SceneLoadNetDataControl::LoadingProcess);
}

void SceneLoadNetDataControl::OnBegin() {
  if (netLoadingObjects) netLoadingObjects->SetActive(true);
  levelName = GlobalVariable::current_levelName;
  centerPostion = centerTS ? centerTS->transform().position() : transform().position();
  // The name becomes part of a file name and of asset paths inside the bundle, so it is judged
  // before either is formed. A refused name starts neither the lookup nor the download.
  if (!IsSafeLevelName(levelName)) {
    Log::Error("SceneLoadNetDataControl: refused level name \"" + levelName +
               "\" (only letters, digits, \"_\" and \"-\")");
    refused_ = true;
    StartRoutine(EndWithoutLevel());
    return;
  }
  ReadLevelDetailData();
  StartRoutine(DownloadAndCache1());
}

// Fills crc, level_version and downloadDataUrl step by step, so an early return keeps what was set
// before it. The returns through fail() set no refusal flag: DownloadAndCache1() still runs and
// looks for a shipped copy.
void SceneLoadNetDataControl::ReadLevelDetailData() {
  auto* config = engine::SceneObject::FindInScene<LoadAppConfig>();
  if (!config) return;
  const std::string& list = config->InitLevelData();
  if (list.empty()) return;
  // The map read this list already: its reading is taken, not the text again.
  const std::shared_ptr<const LevelListIndex> index = LevelListIndex::For(list);
  auto fail = [] { Log::Debug("levelsInitData has error"); };
  if (!index->ok) return fail();
  // A negative gameLevel would turn into a huge value here, so the one comparison below rejects
  // both ends of the range.
  const size_t g = static_cast<size_t>(GlobalVariable::gameLevel);
  if (g >= index->groups.size() || !index->groups[g].ok) return fail();
  const LevelListIndex::Level* entry = index->groups[g].Find(levelName);
  if (!entry || !entry->entryOk) return fail();
  if (!entry->hasCrc) return fail();
  crc = entry->crc;
  if (!entry->hasVer) return fail();
  // Stored before the address is judged, because BundleFileName() needs the version even when the
  // scheme is refused and only a shipped copy is left.
  level_version = entry->ver;
  const LevelAddress address = index->Address(*entry);
  switch (address.refused) {
    case LevelAddress::Refusal::None:
      break;
    case LevelAddress::Refusal::Incomplete:
      return fail();
    case LevelAddress::Refusal::Version:
      Log::Error("SceneLoadNetDataControl: refused level version \"" + level_version + "\"");
      // An unusable version stops the level altogether, since the shipped file's name contains it
      // as well; a refused scheme below rules out only the download.
      refused_ = true;
      return;
    case LevelAddress::Refusal::Scheme:
      Log::Error("SceneLoadNetDataControl: refused level address scheme \"" + address.scheme +
                 "\" (only http and https); only a shipped copy can be used");
      schemeRefused_ = true;
      return;
  }
  downloadDataUrl = address.url;
  Log::Debug("web downloadDataUrl : " + downloadDataUrl);
}

std::string SceneLoadNetDataControl::BundleFileName() const {
  return LevelAddress::FileName(levelName, level_version);
}

engine::Routine SceneLoadNetDataControl::DownloadAndCache1() {
  // OnBegin() starts this routine whatever the lookup found, so a version refused there is caught
  // here.
  if (refused_) {
    co_await EndWithoutLevel();
    co_return;
  }
  bool loaded = false;
  co_await LoadShippedCopy(loaded);
  if (loaded) co_return;
  // Tested after the shipped copy has been tried, as a refused scheme says nothing against a
  // bundle that came with the app.
  if (schemeRefused_) {
    co_await EndWithoutLevel();
    co_return;
  }

  const int v = ParseInt(level_version).value_or(0);
  // A cached bundle skips the network probe, so a level fetched before opens without a connection.
  if (engine::BundleCache::Get().IsCached(downloadDataUrl, v)) {
    Log::Debug("have cache");
    StartRoutine(DownloadAndCache2());
    co_return;
  }
  Log::Debug("no cache");
  Log::Debug(".... no cache and local bundle not found, Check network");
  bool reachable = false;
  co_await ProbeNetwork(reachable);
  if (reachable) {
    StartRoutine(DownloadAndCache2());
    co_return;
  }
  ShowNetworkFailed();
}

// The result comes back through loaded, which lives in the awaiting routine's frame. A failed
// request or a missing bundle leaves it false, and the caller goes on to the cache and the
// network.
engine::Routine SceneLoadNetDataControl::LoadShippedCopy(bool& loaded) {
  Log::Debug("check local has bundle ?");
  const std::string name = BundleFileName();
  const std::string streaming = engine::Resources::ShippedBundlesPath();
  const std::string logForm = "file://" + (std::filesystem::path(streaming) / name).string();
  const std::string local = ShippedBundleAddress(name);
  auto request = engine::RequestLocalBundle(local);
  co_await request;
  if (!request->status().ok()) {
    Log::Error(request->status().error());
  } else if (auto bundle = request->OpenBundle()) {
    Log::Debug("load local bundle1: " + logForm);
    // CreateScenesObjects() returns an error text or nothing, so the negation means success.
    const bool built = !CreateScenesObjects(bundle);
    bundle->Unload();
    // A refused layout keeps the loading display; the back button leads out.
    if (built) ShowLevel();
    // Set for a refused layout too: the shipped bundle was found, so the caller must not go on to
    // download on top of what was already put into the scene.
    loaded = true;
  } else {
    Log::Debug("local bundle not found2: " + logForm);
  }
}

engine::Routine SceneLoadNetDataControl::ProbeNetwork(bool& reachable) {
  auto probe = engine::HttpClient::Get().Get(engine::Settings::Get().GetString("server.probe"));
  co_await probe;
  // Only the request's status decides; the HTTP status code is logged and not compared with
  // anything.
  if (!probe->status().ok()) {
    Log::Debug(probe->status().error());
    Log::Debug("network connect fail");
    co_return;
  }
  Log::Debug(std::to_string(probe->StatusCode()));
  Log::Debug("network can connect");
  reachable = true;
}

void SceneLoadNetDataControl::ShowNetworkFailed() {
  // Nothing of the level is shown behind the dialog: the loading shade covers the screen.
  if (engine::SceneObject* shade = netLoadingObjects ? netLoadingObjects->FindChild("Shade") : nullptr) {
    if (auto* sprite = shade->Get<engine::AtlasSprite>()) {
      sprite->size = {400, 400};
      sprite->color.a = 1;
      sprite->Changed();
    }
  }
  // The handler below keeps its own copy of this label, because it runs after this function has
  // returned, and compares it with the label of the pressed button.
  const std::string ok = GameUtility::LocalizedString("OK1");
  // A box with a button always opens unless too many are up; that is logged where it is refused.
  (void)engine::ShowMessageBox(
      GameUtility::LocalizedString("NetWorkFailed"), "", {ok}, false, [ok](const std::string& pressed) {
        if (pressed != ok) return;
        if (auto* gameControl = engine::SceneObject::FindInScene<LevelNet1_GameControl>()) {
          Log::Debug("gameControl.ClickBackToMap()");
          gameControl->ClickBackToMap();
        }
      });
}

engine::Routine SceneLoadNetDataControl::DownloadAndCache2() {
  engine::BundleCache& cache = engine::BundleCache::Get();
  // The routine waits for the cache before it protects or fetches anything.
  co_await cache.WhenReady();
  const uint32_t c = ParseUInt32(crc).value_or(0);
  const int v = ParseInt(level_version).value_or(0);
  // Declared out here so that the release after the branches can reach it; it stays null when the
  // CRC is 0.
  std::shared_ptr<engine::BundleFetch> fetch;
  // Nothing fetched (CRC 0) ends as before: the loading display goes.
  bool built = true;
  if (c == 0) {
    Log::Debug("Level Detail Data CRC is 0");
  } else {
    // The level being played is never evicted for the next one stored.
    cache.Protect("scene", downloadDataUrl, v);
    fetch = cache.Fetch(downloadDataUrl, v, c);
    // Polled once a frame instead of awaited as a whole, so that the progress display moves while
    // the bundle arrives.
    while (!fetch->IsDone()) {
      LoadingProcess(fetch->Progress());
      currentDownloadProgress = fetch->Progress();
      Log::Debug("== currentDownloadProgress:" + FormatFloat7(fetch->Progress()));
      co_await engine::NextFrame{};
    }
    if (const engine::Status fetched = fetch->status(); !fetched.ok()) {
      Log::Debug(fetched.error());
      const std::string fallback =
          "file://" +
          (std::filesystem::path(engine::Resources::ShippedBundlesPath()) / BundleFileName()).string();
      // The shipped file is fetched without a CRC, since the one from the list was meant for the
      // download. If it cannot be opened either, BuildFrom() receives a null bundle, which it
      // accepts.
      auto local = cache.Fetch(fallback, v);
      co_await local;
      built = BuildFrom(local->OpenBundle(), fallback, v);
      Log::Debug("load local bundle2: " + fallback);
      local->Release();
    } else {
      built = BuildFrom(fetch->OpenBundle(), downloadDataUrl, v);
    }
  }
  if (fetch) fetch->Release();
  // The loading display stays half a second longer, whether or not anything was built, and goes
  // only if nothing was refused outright.
  co_await engine::WaitSeconds{0.5f};
  if (built) ShowLevel();
}

bool SceneLoadNetDataControl::BuildFrom(const std::shared_ptr<engine::Bundle>& bundle,
                                        const std::string& address, int version) {
  // LoadAsset_Template() only ever sets this flag, so it is cleared for each bundle; a verdict on
  // an earlier one would otherwise drop this one from the cache.
  contentRefused_ = false;
  const bool built = !CreateScenesObjects(bundle);
  if (bundle) bundle->Unload();
  // Without this the same bad bundle would fail on every visit and never be fetched again.
  if (bundle && (!built || contentRefused_) && engine::BundleCache::Get().Remove(address, version))
    Log::Error("level bundle " + address + " (version " + std::to_string(version) +
               ") has content that was refused; dropped from the cache");
  // contentRefused_ does not change the result: a level with one unusable picture is still shown,
  // while its bundle is dropped and fetched anew on a later visit.
  return built;
}

engine::Routine SceneLoadNetDataControl::EndWithoutLevel() {
  co_await engine::WaitSeconds{0.5f};
  HideLoading();
}

void SceneLoadNetDataControl::HideLoading() {
  if (netLoadingObjects) netLoadingObjects->SetActive(false);
}

void SceneLoadNetDataControl::ShowLevel() {
  HideLoading();
  // The frame that shows the pictures is what the wait for the level ends with.
  engine::SceneTiming::ContentReady();
}

void SceneLoadNetDataControl::LoadingProcess(float value) {
  // A value above 1 leaves the display as it was. Otherwise the value is the width of the clip
  // rectangle: at 0.25 the block is clipped to a width of 0.25.
  if (value > 1) return;
  if (loadingBlock) loadingBlock->SetClipRect({0, 0, value, 1});
  if (loadingProgressText) {
    loadingProgressText->SetText(FormatPercent0(value));
    loadingProgressText->Commit();
  }
}

// Returns nothing when the scene was built and the error text when the layout was refused. Missing
// pictures, a missing builder or a missing game control are logged and are no refusal by
// themselves. Objects created before an error stay in the scene, so a caller that gets an error
// keeps the loading display over them.
std::optional<std::string> SceneLoadNetDataControl::CreateScenesObjects(
    const std::shared_ptr<engine::Bundle>& bundle) {
  if (!bundle) Log::Debug("CreateScenesObjects: no bundle");
  // The layout's positions are those of the pair's design pose; the pair takes
  // the screen's fit again once everything is in it.
  auto* pair = engine::SceneObject::FindInScene<PicturePairFit>();
  if (pair) pair->ResetToDesign();
  // The destructor runs on every way out of the function, including the early returns with an
  // error, so the pair does not stay in its design pose.
  struct Refit {
    PicturePairFit* pair;
    ~Refit() {
      if (pair) pair->Apply();
    }
  } refit{pair};
  if (engine::TemplateRef pics = LoadAsset_Template(levelName + "/Net_Pics.template.json", bundle)) {
    engine::SceneObject* clone = engine::Clone(pics, centerPostion, transform().rotation());
    if (clone) {
      clone->SetName("Net_Pics");
      if (pair) {
        clone->SetParent(pair->sceneObject(), true);
        FramePictures(*clone, *pair->sceneObject());
      }
      // The handlers are looked for on the clone's first two children; a missing child or handler
      // is skipped.
      for (int i = 0; i < 2; ++i) {
        engine::SceneObject* picture = clone->GetChild(i);
        auto* handler = picture ? picture->Get<ErrorControlForNet>() : nullptr;
        if (handler) handler->camera = camera;
      }
    } else {
      Log::Debug("not find net_Pics");
    }
  } else {
    Log::Debug("not find net_Pics");
  }

  const std::string layout = LoadAsset_Text("CreateNetDataConfigs/" + levelName + ".json", bundle);
  Log::Debug(layout);
  auto* builder = engine::SceneObject::FindInScene<CreateSceneDataControl>();
  if (builder) {
    // The builder must run before the count is checked and the marks are looked up, since its
    // groupItem is what the count is compared with.
    if (auto error = builder->InitSceneFromNetData(layout)) return error;
  } else {
    Log::Debug("Can not Find CreateSceneDataControl");
  }
  auto* gameControl = engine::SceneObject::FindInScene<LevelNet1_GameControl>();
  if (!gameControl) {
    Log::Debug("Can not Find LevelNet1_GameControl");
    return std::nullopt;
  }
  const std::optional<int> n = ReadJsonData_quanCount(layout, "group1_count");
  if (!n || *n < 0) {
    const std::string error = "level layout: \"group1_count\" is not a JSON string holding a count";
    Log::Error(error);
    return error;
  }
  // The count sizes an array and becomes the number of finds that ends the
  // level, so it may not exceed the differences the layout lists.
  const size_t listed = builder ? builder->groupItem.size() : Group1Size(layout);
  // With 5 differences listed, a count of "5" or "3" passes and "6" is refused. The cast is sound
  // because negative counts have returned above.
  if (static_cast<size_t>(*n) > listed) {
    const std::string error = "level layout: \"group1_count\" " + std::to_string(*n) + " is more than the " +
                              std::to_string(listed) + " differences of \"group1\"";
    Log::Error(error);
    return error;
  }
  // One walk of the scene instead of a search per mark.
  std::unordered_map<std::string, engine::SceneObject*> byName;
  // A count of 2 seeds "quan1R" and "quan2R" with null, so the walk below has to look at no other
  // names.
  for (int i = 1; i <= *n; ++i) byName.emplace("quan" + std::to_string(i) + "R", nullptr);
  if (auto* world = engine::World::Current()) {
    world->ForEachActiveObject([&byName](engine::SceneObject& o) {
      auto it = byName.find(o.name());
      // The first active object of a name wins and later ones are ignored. Returning true lets the
      // walk go on to the remaining objects.
      if (it != byName.end() && !it->second) it->second = &o;
      return true;
    });
  }
  std::vector<engine::Ref<engine::SceneObject>> quanRight(static_cast<size_t>(*n));
  // Names count from 1 and the array from 0, so "quan1R" lands in slot 0. Every name was seeded
  // above, so the lookup adds none; a mark that was not found leaves its slot null.
  for (int i = 1; i <= *n; ++i)
    quanRight[static_cast<size_t>(i - 1)] = byName["quan" + std::to_string(i) + "R"];
  // A count of 0 leaves the marks the game control already had.
  if (*n != 0) gameControl->quanRight = quanRight;
  gameControl->needCount = *n;
  // The marks and needCount are in place before InitData() is called.
  gameControl->InitData();
  gameControl->ScheduleGuiderSound();
  return std::nullopt;
}

void SceneLoadNetDataControl::FramePictures(engine::SceneObject& pics, engine::SceneObject& pair) {
  // The same cream frame as the built-in levels, round whatever size the bundle's pictures have.
  for (int i = 0; i < 2; ++i) {
    engine::SceneObject* picture = pics.GetChild(i);
    engine::SceneObject* frame = pair.FindChild(i == 0 ? "FrameL" : "FrameR");
    auto* sprite = picture ? picture->Get<engine::AtlasSprite>() : nullptr;
    auto* frameSprite = frame ? frame->Get<engine::AtlasSprite>() : nullptr;
    // A picture or frame that is missing, or has no sprite, is skipped on its own; the other side
    // is still framed.
    if (!sprite || !frameSprite) continue;
    const engine::Rect r = sprite->LocalRect();
    const engine::Vec3 scale = picture->transform().worldScale();
    engine::Vec3 at = picture->transform().position();
    // The position is the picture's origin, which need not be its middle, so the scaled centre of
    // its rectangle is added. With x 0, width 2 and scale 1.5 the frame moves by 1.5; with x -1
    // the centre is the origin and it does not move.
    at.x += (r.x + r.width / 2) * scale.x;
    at.y += (r.y + r.height / 2) * scale.y;
    at.z += 0.1f;
    frame->transform().SetPosition(at);
    // A picture 2 wide at scale 1.5 gets a frame 3.2 wide, which leaves 0.1 showing on either
    // side.
    frameSprite->size = {r.width * scale.x + 0.2f, r.height * scale.y + 0.2f};
    frameSprite->Changed();
  }
}

// Null stands for three cases: no loaded bundle, no such template in it, or a template that failed
// to load. Only the last sets contentRefused_ here, so a bundle that merely lacks the template is
// not dropped on that account.
engine::TemplateRef SceneLoadNetDataControl::LoadAsset_Template(
    const std::string& assetPath, const std::shared_ptr<engine::Bundle>& bundle) {
  const std::string name = engine::BundleAssetSource::BareName("Assets/GameApp/" + assetPath);
  if (!bundle || !bundle->IsLoaded()) return nullptr;
  if (!bundle->Has(name, engine::AssetKind::Template)) {
    Log::Error("bundle " + bundle->Label() + " has no template \"" + name + "\"");
    return nullptr;
  }
  auto source = std::make_shared<engine::BundleAssetSource>(bundle);
  auto loaded = engine::SceneLoader::LoadTemplate(name, source);
  if (!loaded.ok()) {
    Log::Error(loaded.error());
    contentRefused_ = true;
    return nullptr;
  }
  engine::TemplateRef t = *loaded;
  // The pictures decode side by side on the loader thread; a broken one is found here.
  for (const auto* sprite : t->root->GetAllInChildren<engine::AtlasSprite>(true)) {
    // A sprite that names no texture passes. An unusable picture sets the flag but does not end
    // the loop, so each bad one is logged, and the template is still returned.
    if (!sprite->texture.empty() && (!sprite->textureRef() || !sprite->textureRef()->FinishDecode())) {
      Log::Error("template \"" + name + "\" of bundle " + bundle->Label() + ": picture \"" + sprite->texture +
                 "\" cannot be used");
      contentRefused_ = true;
    }
  }
  return t;
}

// A missing text comes back as an empty string, which the count check in CreateScenesObjects()
// later refuses as a layout without "group1_count".
std::string SceneLoadNetDataControl::LoadAsset_Text(const std::string& assetPath,
                                                    const std::shared_ptr<engine::Bundle>& bundle) {
  const std::string name = engine::BundleAssetSource::BareName("Assets/GameApp/" + assetPath);
  std::optional<std::string> text;
  if (bundle && bundle->IsLoaded()) text = bundle->LoadText(name, engine::AssetKind::Text);
  if (!text) {
    Log::Debug("no text asset \"" + name + "\" in the level bundle");
    return {};
  }
  return *text;
}

std::optional<int> SceneLoadNetDataControl::ReadJsonData_quanCount(const std::string& configData,
                                                                   const std::string& key) {
  const OrderedJson j = engine::ReadJson<OrderedJson>(configData, "level layout");
  if (!j.is_object()) return std::nullopt;
  auto it = j.find(key);
  // The count must be a JSON string: "5" in quotes gives 5, while a bare 5 gives no value and so
  // makes the layout refused.
  if (it == j.end() || !it->is_string()) return std::nullopt;
  return ParseInt(it->get<std::string>());
}

}  // namespace game
