#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/type_registry.h"

namespace rendertest {

// Records taps by logging "down NAME" and "click NAME".
class TapRecorder : public engine::Component {
  TS_COMPONENT(TapRecorder)
 public:
  void OnDown() { engine::Log::Info("down " + sceneObject()->name()); }
  void OnClick() { engine::Log::Info("click " + sceneObject()->name()); }
  static void Register(engine::TypeRegistry& r) {
    r.Type<TapRecorder>().Method("OnDown", &TapRecorder::OnDown).Method("OnClick", &TapRecorder::OnClick);
  }
};

inline void RegisterTestTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  TapRecorder::Register(engine::TypeRegistry::Get());
}

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A throw-away asset root with an atlas "test" (16 x 16 px each at 16 px per
// unit: opaque red, green, blue, white, and a yellow disc "dot" with
// transparent corners) and the scenes a test writes.
class TempAssets {
 public:
  TempAssets() : previousRoot_(engine::Resources::Root()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "twinspot-render-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    std::filesystem::create_directories(root_ / "settings");
    std::filesystem::create_directories(root_ / "atlases");
    WriteAtlas();
    engine::Resources::SetRoot(root_.string());
    RegisterTestTypes();
  }
  // The root goes back to what it was: a later test or benchmark in the same
  // process loads the real scenes from it.
  ~TempAssets() {
    engine::Resources::SetRoot(previousRoot_);
    engine::SceneLoader::ClearCache();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }
  void Scene(const std::string& name, const std::string& json) {
    WriteFile(root_ / "scenes" / (name + ".json"), json);
  }
  void Resource(const std::string& path, const std::string& text) {
    WriteFile(root_ / "resources" / path, text);
  }
  std::string Path(const std::string& name) const { return (root_ / name).string(); }

 private:
  void WriteAtlas() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 80, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0);
    const Uint32 colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    for (int i = 0; i < 4; ++i) {
      SDL_Rect r{i * 16, 0, 16, 16};
      SDL_FillRect(s, &r, colours[i]);
    }
    // "dot": a yellow disc with transparent corners, like most real sprites.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if ((x - 7.5) * (x - 7.5) + (y - 7.5) * (y - 7.5) <= 64) {
          SDL_Rect px{64 + x, y, 1, 1};
          SDL_FillRect(s, &px, 0xFFFFDD00u);
        }
    IMG_SavePNG(s, (root_ / "atlases" / "test.png").string().c_str());
    SDL_FreeSurface(s);
    WriteFile(root_ / "atlases" / "test.json", R"({"image": "test.png", "pixelsPerUnit": 16, "sprites": [
      {"name": "red", "x": 0, "y": 0, "w": 16, "h": 16},
      {"name": "green", "x": 16, "y": 0, "w": 16, "h": 16},
      {"name": "blue", "x": 32, "y": 0, "w": 16, "h": 16, "pivotX": 0, "pivotY": 0},
      {"name": "white", "x": 48, "y": 0, "w": 16, "h": 16},
      {"name": "dot", "x": 64, "y": 0, "w": 16, "h": 16}],
      "clips": [{"name": "Blink", "frames": ["red", "green"], "fps": 10, "loop": true}]})");
  }
  std::filesystem::path root_;
  std::string previousRoot_;
};

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// A saved frame, read back for pixel checks.
class Image {
 public:
  explicit Image(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (s) {
      surface_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(s);
    }
  }
  ~Image() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  Rgb At(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

// How many pixels of two frames of one size differ in colour.
inline int DifferingPixels(const Image& a, const Image& b) {
  int differ = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Rgb p = a.At(x, y), q = b.At(x, y);
      differ += p.r != q.r || p.g != q.g || p.b != q.b;
    }
  return differ;
}

// Two saved frames are one picture: the same size and every pixel alike (the
// first that differs is named).
inline void ExpectSamePictures(const std::string& pathA, const std::string& pathB, const std::string& what) {
  Image a(pathA), b(pathB);
  ASSERT_TRUE(a.ok() && b.ok()) << what;
  ASSERT_EQ(a.width(), b.width()) << what;
  ASSERT_EQ(a.height(), b.height()) << what;
  int differ = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Rgb p = a.At(x, y), q = b.At(x, y);
      if ((p.r != q.r || p.g != q.g || p.b != q.b) && differ++ == 0) firstX = x, firstY = y;
    }
  EXPECT_EQ(differ, 0) << what << ": pixels differ, the first at " << firstX << "," << firstY;
}

}  // namespace rendertest
