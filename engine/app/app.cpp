#include "engine/app/app.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/app/frame_loop.h"
#include "engine/app/runtime.h"
#include "engine/app/script.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_timing.h"
#include "engine/core/settings.h"
#include "engine/os/file_access.h"
#include "engine/os/paths.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr size_t kScriptLogLines = 4096;

std::function<void()>& StartHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

void SetStartHook(std::function<void()> hook) { StartHook() = std::move(hook); }

int RunApp(int argc, const char* const* argv, const std::string& defaultScene) {
  ParseOutcome parsed = ParseCommandLine(argc, argv, defaultScene);
  if (!parsed.options) {
    std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    if (parsed.exitCode != 0) std::fputc('\n', stderr);
    return parsed.exitCode;
  }
  std::vector<std::string> tried;
  auto root = Resources::DetectRoot(Paths::ProgramDir(argc > 0 ? argv[0] : nullptr), &tried);
  if (!root) {
    std::string list;
    for (const auto& t : tried) list += (list.empty() ? "" : ", ") + t;
    std::fprintf(stderr, "twinspot: no game assets found; tried %s\n", list.c_str());
    return 1;
  }
  Resources::SetRoot(*root);
  parsed.options->exitWithoutTeardown = true;
  return RunApp(*parsed.options);
}

int RunApp(const AppOptions& o) {
  Log::SetThreshold(*Log::ParseLevel(o.logLevel));
  FileAccess::UseForAllReads();
  // Files named on the command line are read first: a bad one is a bad value
  // and must not start the audio device, the window or the game.
  for (const auto& f : o.settingsFiles) {
    Settings scratch;
    if (auto err = scratch.LoadFile(f); !err.ok()) {
      std::fprintf(stderr, "twinspot: %s\n", err.error().c_str());
      return 2;
    }
  }
  std::optional<ScriptRunner> script;
  if (!o.scriptFile.empty()) {
    auto text = ReadWholeFile(o.scriptFile);
    if (!text) {
      std::fprintf(stderr, "twinspot: cannot read script %s\n", o.scriptFile.c_str());
      return 2;
    }
    ScriptParse parsed = ParseScript(*text);
    if (!parsed.error.empty()) {
      std::fprintf(stderr, "twinspot: script %s %s\n", o.scriptFile.c_str(), parsed.error.c_str());
      return 2;
    }
    script.emplace(std::move(parsed.steps));
  }
  // Only a script's expectations read the log back: without one nothing is
  // kept, and what is kept is the recent past, not the whole run.
  std::optional<LogCapture> log;
  if (script) {
    log.emplace(LogCapture::Options{script->readsLog() ? LogLevel::Debug : LogLevel::Off, kScriptLogLines});
  }
  Runtime::Config rc;
  rc.backend.headless = o.headless;
  rc.backend.width = o.windowWidth;
  rc.backend.height = o.windowHeight;
  rc.backend.fullscreen = o.fullscreen;
  rc.dataDir = o.dataDir;
  rc.cacheDir = o.cacheDir;
  rc.settingsFiles = o.settingsFiles;
  rc.settingOverrides = o.settingOverrides;
  Runtime runtime(rc);
  if (auto err = runtime.Init(); !err.ok()) {
    std::fprintf(stderr, "twinspot: %s\n", err.error().c_str());
    return 1;
  }
  if (StartHook()) StartHook()();
  if (!runtime.world().LoadSceneNow(o.scene)) {
    std::fprintf(stderr, "twinspot: cannot start at scene \"%s\"\n", o.scene.c_str());
    return 1;
  }

  // The program's end: the prefs store holds all a child's progress and is
  // flushed; the audio thread, the window and the textures hold nothing worth
  // the tens of milliseconds handing them back one by one takes.
  std::optional<FrameLoop> loopRef;
  auto report = [&] {
    const Texture::Decodes decodes = Texture::DecodeCount();
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const double cpuMs = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 +
                         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
    std::printf(
        "twinspot: game_time=%.3f frames_presented=%llu wakeups=%llu decodes=%llu atlas_decodes=%llu "
        "cpu_ms=%.1f",
        runtime.world().time(), runtime.framesPresented(), loopRef ? loopRef->wakeups() : 0ULL, decodes.all,
        decodes.pages, cpuMs);
    // The last scene's load and the frame that first showed what it loads for.
    if (SceneTiming::shown() != 0)
      std::printf(" scene_open_ns=%lld content_shown_ns=%lld",
                  static_cast<long long>(SceneTiming::loadBegan()),
                  static_cast<long long>(SceneTiming::shown()));
    std::printf("\n");
    std::fflush(stdout);
  };
  bool reported = false;
  auto finish = [&](int code) {
    if (o.report) report();
    if (o.exitWithoutTeardown) {
      PrefsStore::Get().Close();
      std::fflush(nullptr);
      std::_Exit(code);
    }
    return code;
  };

  FrameLoop::Options lo;
  lo.fixedStep = o.fixedStep;
  FrameLoop& loop = loopRef.emplace(runtime, lo);
  size_t nextShot = 0;
  for (;;) {
    // What the caller waits for besides the game: the next screenshot, script step or the end.
    std::optional<double> due;
    auto take = [&](std::optional<double> t) {
      if (t && (!due || *t < *due)) due = t;
    };
    if (nextShot < o.screenshots.size()) take(o.screenshots[nextShot].second);
    if (script) take(script->nextDue());
    take(o.runFor);
    if (o.report && !reported) take(o.reportAt);
    loop.Turn(due);
    const double t = runtime.world().time();
    if (o.report && o.reportAt && !reported && t + 1e-9 >= *o.reportAt) {
      reported = true;
      report();
    }
    while (nextShot < o.screenshots.size() && t + 1e-9 >= o.screenshots[nextShot].second) {
      const auto& shot = o.screenshots[nextShot++];
      auto* backend = runtime.backend();
      Status err = backend ? backend->SaveScreenshot(shot.first) : Status::Error("no renderer");
      if (!err.ok()) Log::Error("screenshot " + shot.first + ": " + err.error());
    }
    if (script) {
      if (auto code = script->AfterFrame(runtime, *log)) {
        if (*code != 0) std::fprintf(stderr, "twinspot: %s\n", script->failure().c_str());
        return finish(*code);
      }
    }
    if (o.quitAfterFirstFrame || runtime.quitRequested()) break;
    if (o.runFor && t + 1e-9 >= *o.runFor) break;
  }
  return finish(0);
}

}  // namespace engine
