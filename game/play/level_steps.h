#pragma once

#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/scene/scene_object.h"

// The steps of level play that need neither family's types: scene look-ups,
// sounds, the voice prompts and the progress a finished level opens.
namespace game::play {

inline constexpr std::string_view kEditorScene = "Level_Editor";
inline constexpr int kFoundOrderBase = 10;
inline constexpr int kFlyingStarOrder = 30;
// A five-year-old's finger needs this much room, however small the difference.
inline constexpr float kMinTapSize = 1.0f;
// A found difference's ring circles its box with a little room.
inline constexpr float kRingScale = 1.25f;

// The tap area and the ring of a mark from its difference's box.
engine::Vec3 TapAreaFor(const engine::Vec3& box);
engine::Vec2 RingSizeFor(const engine::Vec3& box);
// The pointer of the press being handled, in world coordinates.
engine::Vec3 PointerWorld();

// The first object of the scene with this name, inactive ones included.
engine::SceneObject* FindSceneObject(const std::string& name);

// A level's controller: a downloaded level's is found by type, a built-in
// level's sits on the object "GameControl".
template <class Control, bool downloaded>
Control* FindLevelControl() {
  if constexpr (downloaded) {
    return engine::SceneObject::FindInScene<Control>();
  } else {
    engine::SceneObject* owner = engine::SceneObject::FindActive("GameControl");
    return owner ? owner->Get<Control>() : nullptr;
  }
}
bool CurrentSceneIs(std::string_view scene);
// A built-in sound that is there to play; missing ones are skipped quietly.
bool SoundLoads(const std::string& path);
void PlayEffect(const std::string& path);

// Controller start: the voice source, the voice switch and the voice language.
engine::AudioSource* AddVoiceSource(engine::SceneObject& owner);
void PlayPraise(engine::AudioSource* voice);
void PlayGuide(engine::AudioSource* voice);
// The next level's begun flag and, for downloaded levels, the map page.
void OpenNextLevel(bool downloaded);
void BackToMap();

}  // namespace game::play
