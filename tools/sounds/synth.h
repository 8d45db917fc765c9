#pragma once

// A small additive synthesiser for the game's effects and music loops. Every
// sound is a pure function of its name, so a build always makes the same bytes.

#include <optional>
#include <string>
#include <vector>

namespace sounds {

inline constexpr int kSampleRate = 44100;

using Samples = std::vector<float>;

// The names this synthesiser knows, e.g. "star", "music_home".
const std::vector<std::string>& SoundNames();
// Renders a sound by name (nullopt for an unknown name); peaks stay below 1.
std::optional<Samples> Render(const std::string& name);

std::optional<std::string> WriteWav(const std::string& path, const Samples& samples);

}  // namespace sounds
