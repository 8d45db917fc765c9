// Bundle and network figures: opening a level-sized bundle, cache look-ups, and a
// whole fetch from nginx on loopback (started here through scripts/serve).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/app/net_poll.h"
#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_cache.h"
#include "engine/bundle/bundle_packer.h"
#include "engine/core/log.h"
#include "tests/net/net_test_support.h"
#include "tests/server/serve_process.h"

namespace {

// About 300 KB, shaped like a level: two stored pictures, a template and a layout.
const engine::PackResult& LevelBundle() {
  // Built on the first call and then shared, so the file on disk, the served copy and the expected
  // CRC all come from the same bytes.
  static const engine::PackResult packed = [] {
    // Two pictures of 145000 bytes make 290000, and the 200 layout entries add a few thousand
    // more.
    std::vector<uint8_t> picture(145000);
    uint32_t x = 12345;
    // A linear congruential generator with a fixed seed, relying on 32-bit wrap-around and keeping
    // the top byte, which makes the first byte 5. The bytes are the same on every run, and noise
    // like this hardly compresses.
    for (auto& b : picture) b = static_cast<uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
    std::string layout = "{\"group1_count\":\"7\"";
    for (int i = 0; i < 200; ++i) layout += ",\"quan" + std::to_string(i) + "\":[1.25,2.5,0.75,0.75]";
    layout += "}";
    return engine::BundlePacker::Pack({{"Assets/GameApp/pics/left.png", picture},
                                       {"Assets/GameApp/pics/right.png", picture},
                                       {"Assets/GameApp/Net_Pics.template.json", {'{', '}'}},
                                       {"Assets/GameApp/CreateNetDataConfigs/levela_7.json",
                                        std::vector<uint8_t>(layout.begin(), layout.end())}});
  }();
  return packed;
}

// The source tree, found from the program's own place (build folders live inside it).
std::string SourceDir() {
  // The variable wins over the search and is returned unchecked.
  if (const char* env = std::getenv("TWINSPOT_SOURCE_DIR")) return env;
  std::error_code ec;
  // With the error code overload a failed read gives an empty path instead of an exception; the
  // loop is then skipped and the result is empty, which Loopback reports.
  auto dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  for (; !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
    // Both files must be present, so a parent folder that merely has a scripts/serve of its own is
    // passed over.
    if (std::filesystem::exists(dir / "scripts/serve") &&
        std::filesystem::exists(dir / "server/nginx.conf.in")) {
      return dir.string();
    }
  }
  return {};
}

// One nginx for the whole process. The constructor does not throw on a failed set-up but records
// it in error, and server may then be null, so callers test error first. Members are destroyed in
// reverse order, which ends the server before the folder it serves.
struct Loopback {
  nettest::TempDir dir;
  std::unique_ptr<servetest::Server> server;
  std::string error;
  Loopback() {
    // The threshold is global and is not put back, so it also holds for benchmarks that run later.
    engine::Log::SetThreshold(engine::LogLevel::Error);
    const std::string source = SourceDir();
    if (!servetest::HaveNginx()) {
      error = "nginx is not installed";
      return;
    }
    if (source.empty()) {
      error = "source tree not found; set TWINSPOT_SOURCE_DIR";
      return;
    }
    nettest::WriteFile(dir / "tree/levels/levela_7.2", nettest::AsString(LevelBundle()->bytes));
    server = std::make_unique<servetest::Server>(source + "/scripts/serve", dir / "tree", dir / "prefix");
    if (!server->Ok()) error = "scripts/serve did not start";
  }
  // The server starts on the first call, so a run filtered to other benchmarks does not need
  // nginx.
  static Loopback& Get() {
    static Loopback instance;
    return instance;
  }
};

void BM_BundleOpenFileAndReadText(benchmark::State& state) {
  nettest::TempDir dir;
  nettest::WriteFile(dir / "levela_7.2", nettest::AsString(LevelBundle()->bytes));
  for (auto _ : state) {
    // Opened anew on each pass, because the opening is part of the figure.
    auto opened = engine::Bundle::OpenFile(dir / "levela_7.2");
    auto text = (*opened)->LoadText("levela_7");
    benchmark::DoNotOptimize(text);
  }
  state.counters["bundle_bytes"] = static_cast<double>(LevelBundle()->bytes.size());
}
BENCHMARK(BM_BundleOpenFileAndReadText)->Unit(benchmark::kMicrosecond);

void BM_BundleCacheLookup(benchmark::State& state) {
  nettest::TempDir dir;
  engine::BundleCache& cache = engine::BundleCache::Get();
  // The cache is a single shared object, so each benchmark points it at a folder of its own before
  // use.
  if (!cache.SetFolder(dir / "cache").ok()) {
    state.SkipWithError("cannot use the cache folder");
    return;
  }
  for (int v = 0; v < 50; ++v)
    nettest::WriteFile(cache.CachePath("http://127.0.0.1/levels/l." + std::to_string(v), v), "x");
  int v = 0;
  for (auto _ : state) {
    // Only 0 to 49 were written, so half the look-ups have a file and half do not: v = 130 asks
    // for entry 30, which exists, and v = 170 for entry 70, which does not.
    const std::string address = "http://127.0.0.1/levels/l." + std::to_string(v % 100);
    benchmark::DoNotOptimize(cache.IsCached(address, v % 100));
    ++v;
  }
}
BENCHMARK(BM_BundleCacheLookup)->Unit(benchmark::kMicrosecond);

// Fetch, CRC check, open and store: everything a level start does on a cache miss.
void BM_BundleFetchFromNginx(benchmark::State& state) {
  Loopback& loop = Loopback::Get();
  if (!loop.error.empty()) {
    state.SkipWithError(loop.error.c_str());
    return;
  }
  engine::BundleCache& cache = engine::BundleCache::Get();
  if (!cache.SetFolder(loop.dir / "cache").ok()) {
    state.SkipWithError("cannot use the cache folder");
    return;
  }
  const std::string address = loop.server->Base() + "levels/levela_7.2";
  for (auto _ : state) {
    state.PauseTiming();
    // Every fetch stores its bundle, so without this the second pass would be served from the
    // cache. The removal itself is not timed.
    cache.Remove(address, 2);
    state.ResumeTiming();
    auto fetch = cache.Fetch(address, 2, LevelBundle()->crc);
    nettest::PollUntil([&] { return fetch->IsDone(); });
    // A cache hit counts as a failure here, since its short time would pass for a network fetch.
    if (!fetch->status().ok() || fetch->FromCache()) state.SkipWithError("fetch failed");
    benchmark::DoNotOptimize(fetch->OpenBundle()->LoadText("levela_7"));
  }
}
// Most of the wait is on the socket and in the nginx process, which this process's CPU time would
// leave out.
BENCHMARK(BM_BundleFetchFromNginx)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BundleFetchFromCache(benchmark::State& state) {
  nettest::TempDir dir;
  engine::BundleCache& cache = engine::BundleCache::Get();
  if (!cache.SetFolder(dir / "cache").ok()) {
    state.SkipWithError("cannot use the cache folder");
    return;
  }
  const std::string address = "http://127.0.0.1:1/levels/levela_7.2";
  // Stored under the same address and version that the loop asks for, so no server is needed; the
  // check in the loop stops the benchmark if the cache is missed.
  nettest::WriteFile(cache.CachePath(address, 2), nettest::AsString(LevelBundle()->bytes));
  for (auto _ : state) {
    auto fetch = cache.Fetch(address, 2, LevelBundle()->crc);
    nettest::PollUntil([&] { return fetch->IsDone(); });
    if (!fetch->FromCache()) state.SkipWithError("not served from the cache");
    benchmark::DoNotOptimize(fetch->OpenBundle()->LoadText("levela_7"));
  }
}
BENCHMARK(BM_BundleFetchFromCache)->Unit(benchmark::kMicrosecond);

}  // namespace
