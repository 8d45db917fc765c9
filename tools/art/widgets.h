#pragma once

// Building blocks shared by the sprite sets: buttons and outlined writing.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "tools/art/atlas.h"

namespace art {

// A round, shiny 144 px button with a darker rim below; the icon is drawn on top.
Sprite RoundButton(const std::string& name, Rgb colour, const std::function<void(cairo_t*)>& icon,
                   int size = 144);

void BackArrowPath(cairo_t* cr, double cx, double cy, double s);
// The round button with a white back arrow on it.
Sprite BackButton(const std::string& name, Rgb colour);

// A rounded slab lifted off the page: a darker copy of it `lip` px below, then
// the shaded, outlined face on top.
void RaisedRoundRect(cairo_t* cr, double x, double y, double w, double h, double radius, double lip, Rgb fill,
                     double darken, double lineWidth);

struct Point {
  double x, y;
};
// The points joined in order; closed back to the first when `closed`.
void PathPolyline(cairo_t* cr, std::initializer_list<Point> points, bool closed);

// The font every piece of writing uses; it has both Chinese scripts.
inline constexpr const char* kCjkFont = "WenQuanYi Micro Hei";

struct TextStyle {
  double size = 64;  // font size in pixels
  Rgb fill = palette::kWhite;
  bool sticker = true;  // a soft shadow under the outlined writing
  Rgb outline = palette::kOutline;
};

// Width and height the text takes when drawn with DrawText, outline included.
void MeasureText(const std::string& text, const TextStyle& style, double& width, double& height);
// Draws the text centred on (cx, cy).
void DrawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style);
// A sprite holding only the text, sized to fit it.
Sprite TextSprite(const std::string& name, const std::string& text, const TextStyle& style);

// Each script's spelling of the same words.
struct Words {
  const char* stem;
  const char* sc;
  const char* tc;
};
// Text sprites "<stem><variant>-sc" and "<stem><variant>-tc", in that order.
void AddScriptTexts(std::vector<Sprite>& sprites, const Words& words, const TextStyle& style,
                    const std::string& variant = "");

}  // namespace art
