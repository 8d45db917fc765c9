/*
 * Turns the pointer's place on a track into a bus volume from 0 to 1, with value_ as the one state
 * behind the sound, the knob and the percent text. OnBegin loads the stored volume, OnDown starts
 * a drag, and Update follows the pointer until the button is up, then stores the result once.
 */
#include "game/parents/volume_slider.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/type_builder.h"
#include "game/settings/sound_volume.h"

namespace game {
namespace {

// Any name other than "music" falls to the effects bus, which is why OnBegin logs an unknown
// channel but carries on.
engine::AudioBus BusOf(const std::string& channel) {
  return channel == "music" ? engine::AudioBus::Music : engine::AudioBus::Effects;
}

}  // namespace

void VolumeSlider::Register(engine::TypeRegistry& r) {
  r.Type<VolumeSlider>()
      .Field("channel", &VolumeSlider::channel)
      .Field("knob", &VolumeSlider::knob)
      .Field("valueText", &VolumeSlider::valueText)
      .Field("halfWidth", &VolumeSlider::halfWidth)
      .Method("OnDown", &VolumeSlider::OnDown);
}

void VolumeSlider::OnBegin() {
  if (channel != "music" && channel != "effects")
    engine::Log::Error("VolumeSlider: unknown channel \"" + channel + "\", taken as effects");
  value_ = SoundVolume::Get(BusOf(channel));
  Show();
}

void VolumeSlider::OnDown() {
  dragging_ = true;
  // Applied at once, so a press without any movement already sets the volume.
  FollowPointer();
}

void VolumeSlider::Update() {
  if (!dragging_) return;
  // The release is found by polling the button, so a drag also ends when the finger lifts away
  // from the slider.
  if (engine::Input::GetMouseButton(0)) {
    FollowPointer();
    return;
  }
  dragging_ = false;
  SoundVolume::Set(BusOf(channel), value_);
  engine::Log::Debug("VolumeSlider: " + channel + " volume " + std::to_string(std::lround(value_ * 100)) +
                     "%");
}

void VolumeSlider::FollowPointer() {
  engine::Camera* cam = engine::Camera::Main();
  // A zero halfWidth would divide by zero below; here the volume simply stays as it was.
  if (!cam || halfWidth <= 0) return;
  const engine::Vec3 world = cam->ScreenToWorld(engine::Input::mousePosition());
  // The track runs along the slider's own x axis, scaled with it.
  const float scale = transform().worldScale().x;
  const float local = scale != 0 ? (world.x - transform().position().x) / scale : 0;
  // With halfWidth 1.5, a local x of 0.75 gives 2.25 / 3 = 0.75; beyond either end the result is
  // held at 0 or 1.
  value_ = std::clamp((local + halfWidth) / (2 * halfWidth), 0.0f, 1.0f);
  // Heard at once; stored when the finger lifts.
  engine::AudioSystem::Get().SetBusVolume(BusOf(channel), value_);
  Show();
}

void VolumeSlider::Show() {
  if (engine::SceneObject* k = knob.get()) {
    engine::Vec3 p = k->transform().localPosition();
    // The reverse of the sum in FollowPointer: 0.75 with halfWidth 1.5 puts the knob at x 0.75.
    p.x = -halfWidth + 2 * halfWidth * value_;
    k->transform().SetLocalPosition(p);
  }
  if (engine::SceneObject* t = valueText.get()) {
    if (auto* mesh = t->Get<engine::TextMesh>()) {
      mesh->SetText(std::to_string(std::lround(value_ * 100)) + "%");
      mesh->Commit();
    }
  }
}

}  // namespace game
