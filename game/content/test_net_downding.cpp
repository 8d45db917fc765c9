#include "game/content/test_net_downding.h"

#include "engine/bundle/bundle_cache.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/scene/type_builder.h"
#include "game/content/json_text.h"

namespace game {
namespace {

// Goes into both IsCached and Fetch; the two must agree, or the log would report on a different
// cache entry.
constexpr int kTestVersion = 6;

void LogCacheState(const std::string& address) {
  engine::Log::Debug(engine::BundleCache::Get().IsCached(address, kTestVersion) ? "have cache" : "no cache");
}

}  // namespace

void TestNetDownding::Register(engine::TypeRegistry& r) {
  r.Type<TestNetDownding>()
      .Field("currentDownloadProgress", &TestNetDownding::currentDownloadProgress)
      .Field("netLoadingObjects", &TestNetDownding::netLoadingObjects)
      .Field("loadingBlock", &TestNetDownding::loadingBlock)
      .Field("loadingProgressText", &TestNetDownding::loadingProgressText)
      .Method("LoadingProcess", &TestNetDownding::LoadingProcess);
}

std::string TestNetDownding::TestAddress() {
  const engine::Settings& s = engine::Settings::Get();
  return s.GetString("server.levelData") +
         "index.php?c=appFDLevelData&m=levelDetail&appId=" + s.GetString("store.appId") +
         "&levelName=levela_7&ver=1";
}

void TestNetDownding::OnBegin() {
  if (netLoadingObjects) netLoadingObjects->SetActive(true);
  StartRoutine(DownloadAndCache());
}

engine::Routine TestNetDownding::DownloadAndCache() {
  engine::BundleCache& cache = engine::BundleCache::Get();
  co_await cache.WhenReady();
  const std::string address = TestAddress();
  LogCacheState(address);
  auto fetch = cache.Fetch(address, kTestVersion);
  while (!fetch->IsDone()) {
    LoadingProcess(fetch->Progress());
    engine::Log::Debug("Downloaded " + FormatPercent1(fetch->Progress()));
    // Yielding each frame lets the display redraw between two polls.
    co_await engine::NextFrame{};
  }
  fetch->Release();
  co_await engine::WaitSeconds{0.5f};
  if (netLoadingObjects) netLoadingObjects->SetActive(false);
  LogCacheState(address);
}

void TestNetDownding::LoadingProcess(float value) {
  // Values above 1 are dropped, so the bar and the text keep their last state; 0.25 gives a clip
  // rect 0.25 wide.
  if (value > 1) return;
  if (loadingBlock) loadingBlock->SetClipRect({0, 0, value, 1});
  if (loadingProgressText) {
    loadingProgressText->SetText(FormatPercent0(value));
    loadingProgressText->Commit();
  }
}

}  // namespace game
