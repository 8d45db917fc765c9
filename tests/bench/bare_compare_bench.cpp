// The game's whole-process figures side by side with the bare SDL2 program
// (tests/bench/bare_sdl.c), both run the same way in the same benchmark:
// dummy drivers, a 960 x 640 window on SDL's software renderer. Each figure is
// a median of paired runs, printed with the bare program's and their ratio.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/simulation.h"
#include "engine/bundle/bundle.h"
#include "engine/core/resources.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene_object.h"
#include "game/content/load_app_config.h"
#include "game/core/global_variable.h"
#include "game/play/level_net1_game_control.h"
#include "game/register_game.h"
#include "tests/bench/bench_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kBuild = TS_BUILD_DIR;

std::string Temp(const char* tag) { return benchsupport::TempDir(std::string("bare-") + tag); }

// The two pictures of the first built-in level, as the game draws them.
std::vector<std::string> Pictures() {
  const std::string dir = kBuild + "/generated/levels/Lv1/01/";
  return {dir + "left.png", dir + "right.png"};
}

struct Run {
  int status = -1;
  double wallMs = 0;
  long peakRssKb = 0;
  std::map<std::string, double> probe;  // what the frame probe wrote
  // Voluntary context switches over the sampling window, all threads and the main one.
  long wakeups = 0, mainWakeups = 0;
};

std::pair<long, long> Switches(pid_t pid) {
  long all = 0, main = 0;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream in(task.path() / "status");
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
        const long n = std::stol(line.substr(24));
        all += n;
        if (task.path().filename() == std::to_string(pid)) main = n;
      }
    }
  }
  return {all, main};
}

struct Launch {
  std::vector<std::string> args;  // program first
  bool probe = false;
  double probeFrom = 0, probeTo = 1;
  // Seconds after the start between which wake-ups are counted; none when from < 0.
  double sampleFrom = -1, sampleTo = 0;
};

Run Spawn(const Launch& l) {
  Run r;
  const std::string out = Temp("probe") + "/probe.txt";
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string s = *e;
    if (s.rfind("SDL_VIDEODRIVER=", 0) && s.rfind("SDL_AUDIODRIVER=", 0) && s.rfind("LD_PRELOAD=", 0) &&
        s.rfind("TS_PROBE_", 0))
      env.push_back(s);
  }
  env.push_back("SDL_VIDEODRIVER=dummy");
  env.push_back("SDL_AUDIODRIVER=dummy");
  if (l.probe) {
    env.push_back("LD_PRELOAD=" + kBuild + "/ts_frame_probe.so");
    env.push_back("TS_PROBE_OUT=" + out);
    env.push_back("TS_PROBE_FROM=" + std::to_string(l.probeFrom));
    env.push_back("TS_PROBE_TO=" + std::to_string(l.probeTo));
  }
  std::vector<std::string> args = l.args;
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  timespec t0{};
  clock_gettime(CLOCK_MONOTONIC, &t0);
  if (l.probe) env.push_back("TS_PROBE_T0=" + std::to_string(t0.tv_sec * 1000000000LL + t0.tv_nsec));
  envp.clear();
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const auto start = Clock::now();
  const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return r;
  if (l.sampleFrom >= 0) {
    std::this_thread::sleep_until(start + std::chrono::duration<double>(l.sampleFrom));
    const auto a = Switches(pid);
    std::this_thread::sleep_until(start + std::chrono::duration<double>(l.sampleTo));
    const auto b = Switches(pid);
    r.wakeups = b.first - a.first;
    r.mainWakeups = b.second - a.second;
  }
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  r.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  r.peakRssKb = ru.ru_maxrss;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(out);
  std::string field;
  while (in >> field) {
    const auto eq = field.find('=');
    if (eq != std::string::npos) r.probe[field.substr(0, eq)] = std::stod(field.substr(eq + 1));
  }
  fs::remove_all(fs::path(out).parent_path());
  return r;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The game with dummy drivers in a window of the bare program's size; dataDir
// keeps each run away from the player's own progress.
std::vector<std::string> Game(const std::string& dataDir, std::vector<std::string> extra) {
  std::vector<std::string> a{kBuild + "/twinspot", "--window",     "960x640",
                             "--data-dir",         dataDir + "/d", "--cache-dir",
                             dataDir + "/c",       "--log-level",  "error"};
  a.insert(a.end(), extra.begin(), extra.end());
  return a;
}

std::vector<std::string> Bare(std::vector<std::string> extra) {
  std::vector<std::string> a{kBuild + "/ts_bare_sdl", "--window", "960x640"};
  a.insert(a.end(), extra.begin(), extra.end());
  for (const auto& p : Pictures()) a.push_back(p);
  return a;
}

void Report(benchmark::State& state, const char* name, double game, double bare) {
  state.counters[std::string(name)] = game;
  state.counters[std::string("bare_") + name] = bare;
  state.counters["ratio"] = bare > 0 ? game / bare : 0;
}

// Exec to the end of the process after the first frame of "Home" (so a slow
// quit counts too), paired with the bare program's exec to its first frame and exit.
void BM_BareColdStartToHome(benchmark::State& state) {
  const std::string dir = Temp("cold");
  std::vector<double> game, bare, gameFirst, bareFirst;
  for (auto _ : state) {
    Launch b{Bare({"--quit-after-first-frame"}), true, 0, 100};
    Launch g{Game(dir, {"--quit-after-first-frame", "--scene", "Home"}), true, 0, 100};
    Run rb = Spawn(b);
    Run rg = Spawn(g);
    if (rb.status != 0 || rg.status != 0) state.SkipWithError("a program failed");
    bare.push_back(rb.wallMs);
    game.push_back(rg.wallMs);
    bareFirst.push_back(rb.probe["first_frame_ms"]);
    gameFirst.push_back(rg.probe["first_frame_ms"]);
  }
  Report(state, "ms", Median(game), Median(bare));
  state.counters["first_frame_ms"] = Median(gameFirst);
  state.counters["bare_first_frame_ms"] = Median(bareFirst);
  fs::remove_all(dir);
}
BENCHMARK(BM_BareColdStartToHome)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The level map once its animations are over (10 s in), for 3 s: frames
// presented and wake-ups per second. Nothing moves, so the aim is none. With
// the music switched off (stored as the settings screen stores it) nothing
// sounds either; the switch is read at the splash, so that run comes the way a
// child does: splash, home, the first group, the map (there from about 3 s).
void BM_BareIdleLevelMap(benchmark::State& state) {
  const std::string dir = Temp("idle");
  const bool headless = state.range(0) != 0;
  const bool musicOff = state.range(1) != 0;
  if (musicOff) {
    fs::create_directories(dir + "/d");
    engine::PrefsStore prefs;
    if (!prefs.Open(dir + "/d/prefs.sqlite").ok()) state.SkipWithError("cannot write the prefs store");
    prefs.SetInt("canSound", 0);
    prefs.Close();
    std::ofstream(dir + "/to_map.txt") << "at 1.5 tap btnPlay\n"
                                          "at 2.5 tap group1\n"
                                          "at 3.5 expect-scene Level_Map\n";
  }
  Run r;
  for (auto _ : state) {
    std::vector<std::string> extra{"--scene", "Level_Map", "--run-for", "14"};
    if (musicOff) extra = {"--scene", "SplashScreen", "--script", dir + "/to_map.txt", "--run-for", "14"};
    if (headless) extra.push_back("--headless");
    // The probe's clock starts at the first frame, about start-up later than the sampling's.
    r = Spawn({Game(dir, extra), true, 9.8, 12.8, 10, 13});
    if (r.status != 0) state.SkipWithError("the program failed");
  }
  state.counters["frames_per_s"] = r.probe["frames"] / 3;
  state.counters["wakeups_per_s"] = static_cast<double>(r.wakeups) / 3;
  state.counters["main_wakeups_per_s"] = static_cast<double>(r.mainWakeups) / 3;
  state.SetLabel(std::string(headless ? "headless" : "window, software renderer") +
                 (musicOff ? ", music off" : ", music on"));
  fs::remove_all(dir);
}
BENCHMARK(BM_BareIdleLevelMap)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// Process CPU per presented frame over the home screen's entry animation (its
// first 1.5 s), against the bare program drawing its two pictures as fast as it can.
void BM_BareHomeEntryFrameCpu(benchmark::State& state) {
  const std::string dir = Temp("frame");
  std::vector<double> game, bare, gameFrames;
  for (auto _ : state) {
    const Run rg = Spawn({Game(dir, {"--scene", "Home", "--run-for", "2.5"}), true, 0, 1.5});
    const Run rb = Spawn({Bare({"--run-for", "2.5"}), true, 0, 1.5});
    if (rb.status != 0 || rg.status != 0) state.SkipWithError("a program failed");
    auto perFrame = [](const Run& r) {
      const double n = r.probe.count("frames") ? r.probe.at("frames") : 0;
      return n > 1 ? r.probe.at("cpu_ms") / (n - 1) : 0;
    };
    game.push_back(perFrame(rg));
    bare.push_back(perFrame(rb));
    gameFrames.push_back(rg.probe.count("frames") ? rg.probe.at("frames") : 0);
  }
  Report(state, "cpu_ms_per_frame", Median(game), Median(bare));
  // The animation runs at the display's pace: about 90 frames in its 1.5 s.
  // Far fewer means frames were skipped, and the figure above means nothing.
  state.counters["frames"] = Median(gameFrames);
  fs::remove_all(dir);
}
BENCHMARK(BM_BareHomeEntryFrameCpu)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Paired runs of the game with these arguments and the bare program's 4 s
// level screen, their peak RSS reported; the data folder goes at the end.
void PeakRssAgainstBare(benchmark::State& state, const std::string& dir,
                        const std::vector<std::string>& args) {
  std::vector<double> game, bare;
  for (auto _ : state) {
    const Run rg = Spawn({Game(dir, args)});
    const Run rb = Spawn({Bare({"--run-for", "4"})});
    if (rb.status != 0 || rg.status != 0) state.SkipWithError("a program failed");
    game.push_back(static_cast<double>(rg.peakRssKb) / 1024);
    bare.push_back(static_cast<double>(rb.peakRssKb) / 1024);
  }
  Report(state, "peak_rss_MB", Median(game), Median(bare));
  fs::remove_all(dir);
}

// Peak RSS after 4 s of "levelA_1" against the bare program's after 4 s.
void BM_BareLevelPeakRss(benchmark::State& state) {
  const std::string dir = Temp("rss");
  PeakRssAgainstBare(state, dir, {"--scene", "levelA_1", "--run-for", "4"});
}
BENCHMARK(BM_BareLevelPeakRss)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Peak RSS through home, map, a level twice, settings and back, headless on the
// real program; the bare program's figure is its 4 s level screen.
void BM_BareJourneyPeakRss(benchmark::State& state) {
  const std::string dir = Temp("journey");
  const std::string script = dir + "/journey.txt";
  benchsupport::WriteJourneyScript(script);
  PeakRssAgainstBare(
      state, dir, {"--headless", "--scene", "SplashScreen", "--fixed-step", "0.0166667", "--script", script});
}
BENCHMARK(BM_BareJourneyPeakRss)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// "level_Net1" with a shipped bundle, from the scene's load to the frame its
// pictures are on, against decoding the same two pictures and nothing else.
void BM_BareNetLevelFirstFrame(benchmark::State& state) {
  game::RegisterGameTypes();
  engine::Simulation::Config c;
  c.useBackend = true;  // the first frame is drawn, its pictures on it
  c.settings = {{"server.probe", "http://127.0.0.1:9/probe.html"}};
  engine::Simulation sim(c);
  benchsupport::PrepareNetLevel("levelB_1");
  auto opened = engine::Bundle::OpenFile(engine::Resources::ShippedBundlesPath() + "/levelb_1.1");
  std::vector<std::vector<uint8_t>> pictures;
  if (opened.ok())
    for (const char* name : {"left", "right"})
      if (auto bytes = (*opened)->LoadBytes(name, engine::AssetKind::Texture)) pictures.push_back(*bytes);
  std::vector<double> game, bare;
  for (auto _ : state) {
    const auto start = Clock::now();
    sim.Start("level_Net1");
    const int frames = benchsupport::StepUntilNetLevelPlayable(sim);
    game.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    state.PauseTiming();
    const auto b = Clock::now();
    for (const auto& bytes : pictures) {
      SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
      benchmark::DoNotOptimize(s);
      SDL_FreeSurface(s);
    }
    bare.push_back(std::chrono::duration<double, std::milli>(Clock::now() - b).count());
    state.ResumeTiming();
    state.counters["frames"] = frames;
  }
  if (pictures.size() != 2) state.SkipWithError("the shipped bundle levelb_1 has no two pictures");
  Report(state, "ms", Median(game), Median(bare));
}
BENCHMARK(BM_BareNetLevelFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
