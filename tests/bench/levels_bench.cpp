/*
 * Measures what a downloadable level costs: the time until it can be played, the size of the
 * published bundles, and the decoding of one picture as PNG and as WebP. The two start-up
 * benchmarks share one routine and differ in the level and in whether its bundle is put into the
 * cache first. Inputs are read from the build's asset folder and from folders beside it, so those
 * must have been generated before a run.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/app/simulation.h"
#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_cache.h"
#include "engine/core/resources.h"
#include "engine/scene/scene_object.h"
#include "game/content/json_text.h"
#include "game/content/load_app_config.h"
#include "game/core/global_variable.h"
#include "game/play/level_net1_game_control.h"
#include "game/register_game.h"
#include "tests/bench/bench_support.h"

namespace {

using game::GlobalVariable;

// Ends in a slash, so callers append a relative path directly.
std::string Tree() { return std::string(TS_BUILD_ASSET_DIR) + "/../content-tree/"; }

// "level_Net1" from its start until the level can be played: marks built and
// the controller initialised.
void RunNetLevel(benchmark::State& state, const std::string& level, bool fromCache) {
  game::RegisterGameTypes();
  engine::Simulation::Config c;
  c.settings = {{"server.probe", "http://127.0.0.1:9/probe.html"}};
  engine::Simulation sim(c);
  auto* config = benchsupport::PrepareNetLevel(level);
  if (fromCache) {
    const auto list = game::OrderedJson::parse(config->levelsInitData);
    const std::string file = list["Lv1"][level]["url"].get<std::string>();
    // The cache path is derived from the address and the version, so both must equal what the game
    // will ask for. The url entry is a bare file name that serves twice: after web_app in the
    // address, and under levels/ in the content tree.
    const std::string address = "http://" + list["web_app"].get<std::string>() + file;
    auto bytes = engine::ReadWholeFile(Tree() + "levels/" + file);
    std::FILE* out = std::fopen(engine::BundleCache::Get().CachePath(address, 1).c_str(), "wb");
    std::fwrite(bytes->data(), 1, bytes->size(), out);
    // Closing writes out the buffered bytes, which must be on disk before the first scene start
    // looks for them.
    std::fclose(out);
  }
  for (auto _ : state) {
    sim.Start("level_Net1");
    // Overwritten on each pass, so the counter reports the frames of the last one.
    state.counters["frames"] = benchsupport::StepUntilNetLevelPlayable(sim);
  }
}

void BM_NetLevelPlayableFromShippedBundle(benchmark::State& state) { RunNetLevel(state, "levelB_1", false); }
BENCHMARK(BM_NetLevelPlayableFromShippedBundle)->Unit(benchmark::kMillisecond);

void BM_NetLevelPlayableFromCache(benchmark::State& state) { RunNetLevel(state, "levelB_9", true); }
BENCHMARK(BM_NetLevelPlayableFromCache)->Unit(benchmark::kMillisecond);

// Sizes of all published level bundles, and how long one picture takes to
// decode in each format the bundles could carry.
void BM_LevelBundleSizes(benchmark::State& state) {
  auto summary = game::OrderedJson::parse(
      *engine::ReadWholeFile(std::string(TS_BUILD_ASSET_DIR) + "/../generated/levelbundles/summary.json"));
  double maxBytes = 0, sum = 0, png = 0, webp = 0;
  int n = 0;
  for (auto _ : state) {
    // Starting from zero on each pass keeps the totals those of a single walk over the list,
    // whatever the iteration count.
    maxBytes = sum = png = webp = 0;
    n = 0;
    for (const auto& [name, info] : summary["levels"].items()) {
      const double bytes = info["bundleBytes"].get<double>();
      maxBytes = std::max(maxBytes, bytes);
      sum += bytes;
      png += info["pngBytes"].get<double>();
      webp += info["webpBytes"].get<double>();
      ++n;
    }
  }
  state.counters["levels"] = n;
  // Bytes become KB here: two bundles of 2048 and 4096 bytes give a maximum of 4 and a mean of 3.
  state.counters["maxBundleKB"] = maxBytes / 1024;
  state.counters["meanBundleKB"] = sum / n / 1024;
  state.counters["meanPngPairKB"] = png / n / 1024;
  state.counters["meanWebpPairKB"] = webp / n / 1024;
}
BENCHMARK(BM_LevelBundleSizes)->Iterations(1);

void DecodePicture(benchmark::State& state, const std::vector<uint8_t>& bytes) {
  for (auto _ : state) {
    // The stream reads straight from the caller's bytes without copying them, so they must outlive
    // the call. The final 1 makes SDL_image close the stream.
    SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    benchmark::DoNotOptimize(s);
    SDL_FreeSurface(s);
  }
  state.counters["KB"] = bytes.size() / 1024.0;
}

void BM_DecodeLevelPicturePng(benchmark::State& state) {
  auto text = engine::ReadWholeFile(std::string(TS_BUILD_ASSET_DIR) + "/../generated/levels/Lv2/01/left.png");
  DecodePicture(state, std::vector<uint8_t>(text->begin(), text->end()));
}
BENCHMARK(BM_DecodeLevelPicturePng)->Unit(benchmark::kMillisecond);

void BM_DecodeLevelPictureWebp(benchmark::State& state) {
  auto opened = engine::Bundle::OpenFile(Tree() + "levels/levelc_1.1");
  // LoadBytes hands over the picture still encoded, which leaves the decoding to the timed loop.
  DecodePicture(state, *(*opened)->LoadBytes("left", engine::AssetKind::Texture));
}
BENCHMARK(BM_DecodeLevelPictureWebp)->Unit(benchmark::kMillisecond);

}  // namespace
