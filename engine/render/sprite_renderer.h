#pragma once

struct SDL_Renderer;

namespace engine {

class World;

// Draws one frame of the world through the main camera.
//
// Order: higher sortingOrder on top; for equal order, smaller world z in front;
// then later in hierarchy order on top. An active ScreenTransition's fade is
// drawn over all of that, and its own object's subtree is drawn above the fade.
class SpriteRenderer {
 public:
  struct Stats {
    int renderables = 0;
    int drawCalls = 0;
  };
  static Stats RenderWorld(World& world, SDL_Renderer* renderer);
};

}  // namespace engine
