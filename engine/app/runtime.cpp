#include "engine/app/runtime.h"

#include <malloc.h>

#include <filesystem>

#include "engine/app/net_poll.h"
#include "engine/app/register_engine.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_system.h"
#include "engine/backend/dialog_overlay.h"
#include "engine/bundle/bundle_cache.h"
#include "engine/core/log.h"
#include "engine/core/redraw.h"
#include "engine/core/resources.h"
#include "engine/core/rest.h"
#include "engine/core/scene_timing.h"
#include "engine/core/settings.h"
#include "engine/input/input.h"
#include "engine/os/file_access.h"
#include "engine/os/paths.h"
#include "engine/os/platform.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/atlas.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_switcher.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_widgets.h"

namespace engine {
namespace {

Runtime* gRuntime = nullptr;

}  // namespace

namespace {

// Decoded pictures and sounds are megabytes each and come and go with their
// scene: with a fixed threshold every such block is mapped on its own and goes
// back to the system when freed, instead of staying in the heap for good.
void KeepBigBlocksApart() {
  static const bool done = [] {
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    return true;
  }();
  (void)done;
}

}  // namespace

Runtime::Runtime(Config config) : config_(std::move(config)), world_(std::make_unique<World>()) {
  FileAccess::UseForAllReads();
  previous_ = gRuntime;
  gRuntime = this;
  KeepBigBlocksApart();
}

Runtime::~Runtime() {
  SceneSwitcher::Get().SetOnFadeOut(nullptr);
  SpriteRenderer::LetGoOfScenesAhead();
  TweenManager::Get().Clear();
  DialogOverlay::Get().Clear();
  StopAudio();
  backend_.reset();
  world_.reset();
  // The built-in atlases kept for screens to come belong to this run.
  Atlas::ClearCache();
  // Textures made from the fonts went with the world; the fonts go with the runtime.
  TextMesh::CloseFonts();
  PrefsStore::Get().Close();
  if (gRuntime == this) gRuntime = previous_;
}

Runtime* Runtime::Current() { return gRuntime; }

Status Runtime::Init() {
  RegisterEngineTypes();
  Redraw::Mark();
  world_->AddSystem(FramePhase::AfterRoutines, [](World& w) { TweenManager::Get().Update(w.time()); });
  // Nothing the old scene decoded survives it unless the new one draws it.
  world_->SetSceneReleasedCallback([](World& w) {
    SpriteRenderer::ReleaseUnused(w);
    // The pages decoded during the fade are the new scene's now, or go.
    SpriteRenderer::LetGoOfScenesAhead();
  });
  SceneSwitcher::Get().SetOnFadeOut(
      [](const std::string& scene) { SpriteRenderer::DecodeAheadForScene(scene); });
  if (!config_.dataDir.empty()) Paths::SetDataDir(config_.dataDir);
  if (!config_.cacheDir.empty()) Paths::SetCacheDir(config_.cacheDir);
  std::error_code ec;
  std::filesystem::create_directories(Paths::DataDir(), ec);
  std::filesystem::create_directories(Paths::CacheDir(), ec);

  Settings& s = Settings::Get();
  s.Clear();
  if (auto err = s.LoadFolder(Resources::Root() + "/settings"); !err.ok()) return err;
  for (const auto& f : config_.settingsFiles) {
    if (auto err = s.LoadFile(f); !err.ok()) return err;
  }
  for (const auto& [k, v] : config_.settingOverrides) s.Set(k, v);
  Rest::SetAfter(s.GetDouble("rest.afterSeconds", 15));
  Rest::Reset(world_->time());
  // The sound device starts only once the settings are known to be good.
  StartAudio(*world_, config_.backend.headless || !config_.useBackend);

  // A store that cannot open has said why in the log; the game runs on without it.
  (void)PrefsStore::Get().Open(Paths::DataDir() + "/prefs.sqlite");
  BundleCache& cache = BundleCache::Get();
  if (auto err = cache.SetFolder(Paths::CacheDir() + "/bundles"); !err.ok())
    Log::Error("bundle cache: " + err.error());
  cache.SetLocalRoots({Resources::ShippedBundlesPath()});
  // Downloads move on in the input phase, so a routine waiting for one resumes
  // in the same frame's routine phase.
  world_->AddSystem(FramePhase::Input, [](World&) { NetPoll(); });

  Input::Install(*world_);
  // A finger going down is the likeliest herald of a sound: a closed sound
  // device opens while the tap is still on its way up.
  world_->AddSystem(FramePhase::Input, [](World&) {
    if (Input::GetMouseButtonDown()) AudioSystem::Get().Wake();
  });
  // Dialogs and the URL log belong to one run.
  DialogOverlay::Get().Clear();
  DialogOverlay::Get().Install();
  Platform::ClearURLLog();
  Graphics::SetScreenSize(config_.backend.width, config_.backend.height);

  if (config_.useBackend) {
    backend_ = CreatePlatformBackend();
    if (backend_) {
      if (auto err = backend_->Init(config_.backend, *world_); !err.ok()) return err;
    }
  }
  return Status::Ok();
}

bool Runtime::Frame(double deltaSeconds) {
  world_->MakeCurrent();
  if (backend_) backend_->BeginFrame(*world_);
  // Layouts that rest until the screen changes size wake in the frame it does.
  if (Screen::width() != screenWidth_ || Screen::height() != screenHeight_) {
    screenWidth_ = Screen::width();
    screenHeight_ = Screen::height();
    world_->ScreenResized();
  }
  const unsigned long long generation = world_->sceneGeneration();
  world_->Step(deltaSeconds);
  // A scene loaded at the end of the step begins at once, with no time
  // passing: what it builds as it starts (a level from its shipped bundle)
  // is in its first frame drawn, not one frame later.
  if (world_->sceneGeneration() != generation) world_->Step(0);
  stepChanged_ = Redraw::pending();
  bool shown = false;
  if (backend_ && (Redraw::pending() || backend_->needsRedraw())) shown = backend_->Render(*world_);
  // What drawing itself touched (a text built on first draw) is on screen already.
  Redraw::Take();
  if (shown) {
    ++framesPresented_;
    SceneTiming::Presented();
  }
  // Once a scene's first frame is out, what it has not shown yet is decoded
  // on the loader thread while it plays.
  if (shown && world_->sceneGeneration() != decodedAheadFor_) {
    decodedAheadFor_ = world_->sceneGeneration();
    SpriteRenderer::DecodeAhead(*world_);
    // Sprites both screens draw keep their pages, but not the sizes the last
    // screen scaled them to.
    Texture::DropScaledNotDrawnSince(Time::frameCount());
  }
  return shown;
}

}  // namespace engine
