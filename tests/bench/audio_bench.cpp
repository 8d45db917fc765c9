#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/simulation.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_manager.h"
#include "engine/core/audio_clip.h"

namespace {

// From asking for a scene's music to its first buffer being ready, and what
// the track holds in memory while it plays: a whole decode against a stream.
void BM_MusicTrackStart(benchmark::State& state) {
  const bool whole = state.range(0) != 0;
  engine::Simulation::Config c;
  c.useBackend = false;
  engine::Simulation sim(c);
  auto& audio = engine::AudioSystem::Get();
  const std::string file = std::string(TS_BUILD_ASSET_DIR) + "/resources/Music/home.ogg";
  size_t held = 0;
  for (auto _ : state) {
    if (whole) {
      // What every track cost before streaming: its samples decoded at once.
      Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
      held = chunk ? chunk->alen : 0;
      Mix_FreeChunk(chunk);
    } else {
      auto clip = engine::AudioClip::FromResource("Music/home");
      engine::SoundManager::Get().RegisterPlaylist({"Home", {clip}});
      engine::SoundManager::Get().PlayPlaylist("Home");
      held = audio.DecodedBytes();
      engine::SoundManager::Get().StopMusic();
      sim.Step();  // lets the track go
    }
  }
  state.counters["held_KB"] = static_cast<double>(held) / 1024;
  state.SetLabel(whole ? "decoded whole" : "streamed");
}
BENCHMARK(BM_MusicTrackStart)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
