#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/art/kit.h"

namespace art {

// Sprites are drawn at twice the game's native resolution so they stay crisp on
// large tablets.
inline constexpr int kPixelsPerUnit = 128;

struct Sprite {
  std::string name;
  Surface image;
  double pivotX = 0.5;  // from the left edge, 0..1
  double pivotY = 0.5;  // from the bottom edge, 0..1
  // The image it is packed into: empty for the atlas's own, else a page of
  // its own (<atlas>-<page>.webp), which a screen that does not show it
  // never decodes.
  std::string page;
  // Stored cut: a long run of alike columns (or rows) in its middle kept as
  // two, which the game stretches back over the run (a plain panel's
  // middle). Only for sprites the game draws whole into a box (AtlasSprite,
  // UIImage), never tiled or clipped.
  bool cut = false;
};

struct Clip {
  std::string name;
  std::vector<std::string> frames;
  double fps = 10;
  bool loop = true;
};

struct AtlasContent {
  std::string name;
  std::vector<Sprite> sprites;
  std::vector<Clip> clips;
  int pixelsPerUnit = kPixelsPerUnit;
  // PNG pages instead of lossless WebP, for pages the game decodes ahead on
  // its loader thread: PNG decodes row by row, where the WebP decoder holds a
  // second whole image while it works.
  bool png = false;
  // With the scenes' folder: a sprite one scene names goes on that scene's
  // page, the rest by script (-sc, -tc) or on the atlas's own image.
  bool pagesByScene = false;
};

// Draws a w x h sprite with the given painter.
Sprite MakeSprite(const std::string& name, int w, int h, const std::function<void(cairo_t*)>& paint,
                  double pivotX = 0.5, double pivotY = 0.5);

// A sprite's picture with a long run of alike columns and rows cut to a few:
// the stored image, the whole size and the borders kept on each side.
struct CutSprite {
  Surface image;
  int fullW = 0, fullH = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};
// None when no run is long enough to be worth it.
std::optional<CutSprite> Cut(const Surface& image);

inline constexpr int kAtlasPadding = 2;
inline constexpr int kMaxAtlasSize = 2048;
// The images one atlas may have, its own and its pages: as many as the game reads.
inline constexpr size_t kMaxAtlasPages = 16;

// Packs the sprites, page by page, and writes <dir>/<name>.webp (with a
// <dir>/<name>-<page>.webp for each further page) and <dir>/<name>.json. Returns
// an error text when the sprites do not fit or a file cannot be written.
std::optional<std::string> WriteAtlas(const std::string& dir, const AtlasContent& atlas);

// The atlases the game ships, in the order they are written.
std::vector<AtlasContent> BuildPlayAtlas();
std::vector<AtlasContent> BuildAwardAtlas();
std::vector<AtlasContent> BuildUiAtlases();
std::vector<AtlasContent> BuildParentsAtlases();

// Writes every atlas and index.json (sprite name -> atlas name). With the
// scenes' folder, a UI sprite only one scene names goes on that scene's page
// (ui-<scene>.webp), so each screen decodes its own sprites and the shared ones.
std::optional<std::string> WriteAllAtlases(const std::string& dir, const std::string& scenesDir = {});

}  // namespace art
