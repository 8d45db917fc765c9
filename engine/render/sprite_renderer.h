#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class World;

// What the last frame drew, kept between frames so the next one can redraw
// only where something changed (the software renderer keeps its pixels).
class FrameMemory {
 public:
  struct Area {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    friend bool operator==(const Area&, const Area&) = default;
  };
  // Forgets the last frame: the next one is drawn whole.
  void Invalidate() { valid_ = false; }
  // A target that keeps no pixels between frames (a GPU's back buffer): an
  // unchanged frame is still skipped, a changed one is drawn whole.
  void SetWholeFrames(bool on) { wholeFrames_ = on; }
  // The window rectangles the last frame changed; the whole screen after a full one.
  const std::vector<Area>& damage() const { return damage_; }
  bool lastWasFull() const { return full_; }
  // One rectangle around what the last frame changed (the screen after a full one).
  Area damageBound() const;
  // Whether the last frame's fade was blended over the frame kept under it.
  bool lastFadeFromMemory() const { return fadeFromMemory_; }
  // Whether a copy of the frame is kept for a fade over it.
  bool holdsFrameUnderFade() const { return under_ != nullptr; }
  // What the last full gathering found, kept while the tree keeps its shape.
  struct Kept;
  // What one renderable drew: a digest of its quads and where they fell.
  struct Entry {
    uint64_t digest = 0;
    Area bounds;
  };

 private:
  friend class SpriteRenderer;
  std::unordered_map<const void*, Entry> entries_;
  std::vector<const void*> order_;
  std::vector<Area> damage_;
  // While a fade runs: the frame as it was under the fade, and what drew it,
  // so a fade step over an unchanged scene is one blend of these pixels.
  std::shared_ptr<SDL_Surface> under_;
  uint64_t underDigest_ = 0;
  bool underValid_ = false;
  int width_ = 0, height_ = 0;
  bool valid_ = false;
  bool full_ = true;
  bool wholeFrames_ = false;
  bool fadeFromMemory_ = false;
  std::shared_ptr<Kept> kept_;
};

// Draws one frame of the world through the main camera.
//
// Order: higher drawOrder on top; for equal order, smaller world z in front;
// then later in tree order on top. An active ScreenTransition's fade is
// drawn over all of that, and its own object's subtree is drawn above the fade.
class SpriteRenderer {
 public:
  struct Stats {
    int renderables = 0;
    int drawCalls = 0;
    bool fadeFromMemory = false;  // the fade was blended over the kept frame under it
    bool drew = false;            // false when nothing on screen changed
  };
  // With memory, only the rectangles where a renderable's pixels changed (its
  // old and its new place) are cleared and drawn again; the rest of the target
  // must still hold the last frame.
  // pixels is the software renderer's target when it can be reached: fades
  // are blended straight into it.
  static Stats RenderWorld(World& world, SDL_Renderer* renderer, FrameMemory* memory = nullptr,
                           SDL_Surface* pixels = nullptr);
  // Starts decoding, on the loader thread, every texture a renderable of the
  // world draws from (hidden ones too: an award waiting for the last find);
  // returns how many it started.
  static int DecodeAhead(World& world);
  // What no renderable of the world draws from gives back its decoded pixels
  // and scaled pieces (they come back from the file when drawn again), but
  // for the atlas pages drawn last, within KeptPagesBudget().
  static void ReleaseUnused(World& world);
  // "render.keepPagesMiB": what pages the last screens drew may hold across
  // a scene switch, so going back to a screen decodes nothing again.
  static constexpr long long kKeepPagesMiB = 4;
  static size_t KeptPagesBudget();
  // Starts decoding, on the loader thread, the atlas pages the scene's first
  // frame draws, within "render.aheadMiB" of pixels: called as the fade to it
  // begins. The atlases are held until the next scene load has taken them.
  // Returns how many it started.
  static int DecodeAheadForScene(const std::string& scene);
  static void LetGoOfScenesAhead();
  // For tests: every frame drawn from the kept gathering is also gathered
  // whole, and a change that nothing noted is logged and counted.
  static void SetCheckChanges(bool on);
  // Changes missed since the last call.
  static unsigned long long TakeMissedChanges();
  // How many quads were drawn around what covers them (a whole frame on a
  // rasteriser that shades every pixel it is given: render.skipCovered).
  static unsigned long long CutDraws();
};

}  // namespace engine
