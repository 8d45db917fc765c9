/*
 * Gives play tests their assets, a running level and a level built by hand. A temporary tree of
 * links takes over as the resource root while a fixture object lives, and a wrapper around the
 * simulation answers questions about scene objects and logged sounds. The builder adds a picture
 * pair and its marks to a scene that is already running, so that scene must hold both
 * "MiddleCenter" and a LevelNet1_GameControl. Resource root, scene cache and sound log are reached
 * through static calls, so they are shared state and not owned by one level.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/simulation.h"
#include "engine/audio/sound_log.h"
#include "engine/core/resources.h"
#include "engine/render/atlas_sprite.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_object.h"
#include "game/register_game.h"

namespace playtest {

// The built assets, seen through a temporary root so a test may add scenes of
// its own (a copy of a real scene under another name, say).
class AssetRoot {
 public:
  AssetRoot() {
    namespace fs = std::filesystem;
    // mkdtemp overwrites the trailing XXXXXX in place, so the pattern has to be a named, writable
    // string.
    std::string pattern = (fs::temp_directory_path() / "twinspot-play-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    const fs::path built = TS_TEST_ASSET_DIR;
    for (const auto& entry : fs::directory_iterator(built)) {
      // "scenes" becomes a real directory below. Linked whole, any scene added or removed there
      // would change the build's own folder.
      if (entry.path().filename() == "scenes") continue;
      fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
    }
    fs::create_directories(root_ / "scenes");
    for (const auto& entry : fs::directory_iterator(built / "scenes"))
      fs::create_symlink(entry.path(), root_ / "scenes" / entry.path().filename());
    // Must be read before SetRoot, as the destructor puts this value back. Nested roots therefore
    // have to end in reverse order.
    previous_ = engine::Resources::Root();
    engine::Resources::SetRoot(root_.string());
    engine::SceneLoader::ClearCache();
  }
  ~AssetRoot() {
    engine::Resources::SetRoot(previous_);
    engine::SceneLoader::ClearCache();
    // With the error code, a failed cleanup raises no filesystem_error from the destructor.
    // remove_all deletes the links themselves and does not follow them into the build.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // A real scene under another name.
  void CopyScene(const std::string& from, const std::string& to) const {
    // The scenes are links into the build: drop the link, never write through it.
    const std::filesystem::path target = root_ / "scenes" / (to + ".json");
    // copy_file refuses an existing target, while remove accepts a missing one, so both new and
    // taken names work. The source is read from the build, even if this root has replaced that
    // scene.
    std::filesystem::remove(target);
    std::filesystem::copy_file(std::filesystem::path(TS_TEST_ASSET_DIR) / "scenes" / (from + ".json"),
                               target);
  }

 private:
  std::filesystem::path root_;
  std::string previous_;
};

inline engine::Simulation::Config HeadlessConfig(bool backend = false) {
  engine::Simulation::Config c;
  c.useBackend = backend;
  return c;
}

// A level scene running in the harness.
struct Level {
  explicit Level(bool backend = false) : sim(HeadlessConfig(backend)) { game::RegisterGameTypes(); }

  // A missing name records a failure but does not stop the test, so callers still have to handle
  // null.
  engine::SceneObject* Obj(const std::string& name) const {
    engine::SceneObject* o = sim.Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  float Alpha(const std::string& name) const {
    auto* o = Obj(name);
    auto* s = o ? o->Get<engine::AtlasSprite>() : nullptr;
    // -1 lies outside the alpha range, so a missing object or sprite can't pass for a fully
    // transparent one at 0.
    return s ? s->color.a : -1;
  }
  int Order(const std::string& name) const {
    auto* o = Obj(name);
    auto* s = o ? o->Get<engine::AtlasSprite>() : nullptr;
    return s ? s->drawOrder : -1;
  }
  // Entries of the sound log for this path.
  static std::vector<engine::SoundLogEntry> Sounds(const std::string& path) {
    std::vector<engine::SoundLogEntry> out;
    for (const auto& e : engine::SoundLog::Entries())
      if (e.path == path) out.push_back(e);
    return out;
  }
  // rfind from position 0 can match only at the start: "Sounds/wr" finds "Sounds/wrong", and an
  // empty prefix finds every entry.
  static std::vector<engine::SoundLogEntry> SoundsStarting(const std::string& prefix) {
    std::vector<engine::SoundLogEntry> out;
    for (const auto& e : engine::SoundLog::Entries())
      if (e.path.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }

  // Mutable so that const helpers such as Obj can still call into the simulation.
  mutable engine::Simulation sim;
};

}  // namespace playtest

#include "engine/input/box_collider.h"
#include "engine/input/tap_item.h"
#include "engine/render/camera.h"
#include "game/play/bic_button_for_net.h"
#include "game/play/error_control_for_net.h"
#include "game/play/level_net1_game_control.h"
#include "game/play/level_steps.h"

namespace playtest {

// Any object of the scene by name, inactive ones too.
inline engine::SceneObject* FindAny(const std::string& name) { return game::play::FindSceneObject(name); }

// World positions, not offsets within a picture.
struct NetDifference {
  engine::Vec3 left, right;
};

// What the downloaded-level loader does once a bundle is open: the picture
// pair (with the scene's camera), one difference object per difference from
// the scene's difference template, then the controller's marks and count.
inline game::LevelNet1_GameControl* BuildNetLevel(Level& level, const std::vector<NetDifference>& diffs,
                                                  bool withCamera = true) {
  auto iconLoaded = engine::SceneLoader::LoadTemplate("Templates/errorIcon", nullptr);
  auto diffLoaded = engine::SceneLoader::LoadTemplate("Templates/quan_Template", nullptr);
  EXPECT_TRUE(iconLoaded.ok() && diffLoaded.ok()) << iconLoaded.error() << diffLoaded.error();
  // The expectation above doesn't leave the function, so this check keeps the failed results from
  // being dereferenced.
  if (!iconLoaded.ok() || !diffLoaded.ok()) return nullptr;
  engine::TemplateRef icon = *iconLoaded, diffTemplate = *diffLoaded;
  engine::SceneObject* pics = engine::SceneObject::Create("Net_Pics");
  pics->transform().SetPosition({0, -0.7f, 0});
  for (float x : {-3.4f, 3.4f}) {
    auto* pic = engine::SceneObject::Create(x < 0 ? "NetLeft" : "NetRight");
    pic->SetParent(pics, false);
    pic->transform().SetLocalPosition({x, 0, 0.5f});
    // At unit scale the centres at -3.4 and 3.4 give spans of -6.65 to -0.15 and 0.15 to 6.65, so
    // the pictures don't overlap.
    pic->Add<engine::BoxCollider>()->size = {6.5f, 5.25f, 0};
    pic->Add<engine::TapItem>()->onClick = "";
    auto* err = pic->Add<game::ErrorControlForNet>();
    err->errorIcon = icon;
    if (withCamera) err->camera.Reset(engine::Camera::Main());
  }
  engine::SceneObject* middle = level.Obj("MiddleCenter");
  std::vector<engine::Ref<engine::SceneObject>> right;
  for (size_t i = 0; i < diffs.size(); ++i) {
    const std::string stem = "quan" + std::to_string(i + 1);
    engine::SceneObject* d = engine::Clone(diffTemplate, diffs[i].left, {}, middle);
    d->SetName(stem);
    const engine::Vec3 at[2] = {diffs[i].left, diffs[i].right};
    for (int side = 0; side < 2; ++side) {
      // The template's first child serves as the left mark and its second as the right.
      engine::SceneObject* mark = d->GetChild(side);
      mark->SetName(stem + (side == 0 ? "L" : "R"));
      mark->transform().SetPosition(at[side]);
      // Both marks of a pair share a group counted from 1: index 0 gives quan1L and quan1R in
      // group 1.
      mark->Get<game::BicButtonForNet>()->group = static_cast<int>(i + 1);
      mark->Get<engine::BoxCollider>()->size = {1.2f, 1.2f, 0.2f};
      if (side == 1) right.emplace_back(mark);
    }
  }
  auto* control = engine::SceneObject::FindInScene<game::LevelNet1_GameControl>();
  EXPECT_NE(control, nullptr);
  if (!control) return nullptr;
  // Marks and count go in before InitData, so it runs with this level's values. One right mark per
  // difference keeps the list as long as needCount.
  control->quanRight = right;
  control->needCount = static_cast<int>(diffs.size());
  control->InitData();
  control->ScheduleGuiderSound();
  return control;
}

// The picture centres are 6.8 apart, so each right x is the left x plus 6.8: -5 pairs with 1.8.
inline const std::vector<NetDifference> kThreeDifferences = {
    {{-5, 0.5f, 0}, {1.8f, 0.5f, 0}}, {{-2, -2, 0}, {4.8f, -2, 0}}, {{-4, -1, 0}, {2.8f, -1, 0}}};

}  // namespace playtest
