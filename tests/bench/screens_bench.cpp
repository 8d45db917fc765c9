#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/simulation.h"
#include "engine/scene/scene_switcher.h"
#include "game/register_game.h"
#include "tests/bench/bench_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path ProgramPath() { return fs::read_symlink("/proc/self/exe").parent_path() / "twinspot"; }

// Runs the program headless with the dummy drivers; returns its exit status and peak RSS (kB).
int RunProgram(const std::vector<std::string>& args, long* maxRssKb) {
  std::vector<std::string> all{ProgramPath().string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  if (maxRssKb) *maxRssKb = ru.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string TempDir(const char* tag) { return benchsupport::TempDir(std::string("bench-") + tag); }

// The program from exec to its first frame of the home screen.
void BM_ColdStartToHome(benchmark::State& state) {
  const std::string dir = TempDir("cold");
  for (auto _ : state) {
    const int rc = RunProgram({"--headless", "--quit-after-first-frame", "--scene", "Home", "--data-dir",
                               dir + "/d", "--cache-dir", dir + "/c"},
                              nullptr);
    if (rc != 0) state.SkipWithError("the program failed");
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_ColdStartToHome)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The default start: exec to the first frame of the splash screen.
void BM_ColdStartDefault(benchmark::State& state) {
  const std::string dir = TempDir("cold-default");
  for (auto _ : state) {
    const int rc = RunProgram(
        {"--headless", "--quit-after-first-frame", "--data-dir", dir + "/d", "--cache-dir", dir + "/c"},
        nullptr);
    if (rc != 0) state.SkipWithError("the program failed");
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_ColdStartDefault)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// From the request to the new scene's first frame, without the fade.
void BM_SceneSwitch(benchmark::State& state) {
  game::RegisterGameTypes();
  engine::Simulation::Config c;
  c.useBackend = state.range(0) != 0;
  engine::Simulation sim(c);
  sim.Start("SplashScreen");
  sim.RunFor(1.5);
  const char* scenes[] = {"Level_Map", "Setting", "Level_Select", "Home"};
  int i = 0;
  for (auto _ : state) {
    const char* scene = scenes[i++ % 4];
    engine::SceneSwitcher::Get().LoadDirect(scene);
    sim.Step(2);  // the load at the end of one frame, the scene's first frame after it
    // A load that failed would be timed as a quick one.
    if (sim.world().currentScene() != scene) {
      state.SkipWithError((std::string("the switch to ") + scene + " did not happen").c_str());
      break;
    }
  }
}
BENCHMARK(BM_SceneSwitch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Peak memory of the program through splash, home, groups, map, a level twice, settings and back.
void BM_JourneyPeakRss(benchmark::State& state) {
  const std::string dir = TempDir("rss");
  const std::string script = dir + "/journey.txt";
  benchsupport::WriteJourneyScript(script);
  long peak = 0;
  for (auto _ : state) {
    const int rc = RunProgram({"--headless", "--scene", "SplashScreen", "--fixed-step", "0.0166667",
                               "--script", script, "--data-dir", dir + "/d", "--cache-dir", dir + "/c"},
                              &peak);
    if (rc != 0) state.SkipWithError("the journey script failed");
  }
  state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
  fs::remove_all(dir);
}
BENCHMARK(BM_JourneyPeakRss)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
