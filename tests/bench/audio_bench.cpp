#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/simulation.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mixer.h"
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
  // The whole decode on a mixer of its own; the dummy driver has one device.
  engine::Mixer mixer;
  if (whole) audio.Shutdown();
  const bool audioUp = whole && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (whole && (!audioUp || !mixer.Open(44100, 1024, 1).ok())) state.SkipWithError(SDL_GetError());
  for (auto _ : state) {
    if (whole) {
      // What every track cost before streaming: its samples decoded at once.
      auto decoded = mixer.Load(file);
      held = decoded.ok() ? decoded->bytes.size() : 0;
    } else {
      auto clip = engine::AudioClip::FromResource("Music/home");
      engine::SoundManager::Get().RegisterPlaylist({"Home", {clip}});
      engine::SoundManager::Get().PlayPlaylist("Home");
      held = audio.DecodedBytes();
      engine::SoundManager::Get().StopMusic();
      sim.Step();  // lets the track go
    }
  }
  mixer.Close();
  if (audioUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (whole) audio.Init(true);
  state.counters["held_KB"] = static_cast<double>(held) / 1024;
  state.SetLabel(whole ? "decoded whole" : "streamed");
}
BENCHMARK(BM_MusicTrackStart)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
