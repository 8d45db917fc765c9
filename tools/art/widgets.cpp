/*
 * Draws buttons, raised slabs and outlined writing with cairo. Path functions only lay out a path,
 * and the caller then fills or strokes it: BackButton hands RoundButton a callback that lays the
 * arrow with BackArrowPath, which goes through PathPolyline, and then paints it. Measuring and
 * drawing text share SelectFont, OutlineWidth and ShadowOffset, so a change there moves both
 * together and TextSprite still gets a surface that fits what DrawText paints.
 */
#include "tools/art/widgets.h"

#include <cmath>

namespace art {

using namespace palette;

Sprite RoundButton(const std::string& name, Rgb colour, const std::function<void(cairo_t*)>& icon, int size) {
  return MakeSprite(name, size, size, [colour, icon, size](cairo_t* cr) {
    // Everything below, the icon callback included, works in a 144-unit square. At size 72, k is
    // 0.5 and the face centre (72, 70) lands on pixel (36, 35).
    const double k = size / 144.0;
    cairo_scale(cr, k, k);
    // Same ellipse as the face but 6 units lower, and painted first, so only a crescent of it
    // shows under the face.
    PathEllipse(cr, 72, 76, 62, 62);
    SetColour(cr, Darker(colour, 0.45));
    cairo_fill(cr);
    PathEllipse(cr, 72, 70, 62, 62);
    // 8 and 132 are the top and bottom of the face, 70 - 62 and 70 + 62; they must follow if the
    // ellipse moves.
    FillOutlinedShaded(cr, colour, 6, 8, 132);
    DrawShine(cr, 48, 36, 18, 9, -0.5);
    icon(cr);
  });
}

// Points left, with the tip at cx - 30 * s. With s = 1 around (70, 70) it spans 40 to 98 across
// and 44 to 96 down.
void BackArrowPath(cairo_t* cr, double cx, double cy, double s) {
  PathPolyline(cr,
               {{cx - 30 * s, cy},
                {cx - 2 * s, cy - 26 * s},
                {cx - 2 * s, cy - 12 * s},
                {cx + 28 * s, cy - 12 * s},
                {cx + 28 * s, cy + 12 * s},
                {cx - 2 * s, cy + 12 * s},
                {cx - 2 * s, cy + 26 * s}},
               true);
}

Sprite BackButton(const std::string& name, Rgb colour) {
  return RoundButton(name, colour, [](cairo_t* cr) {
    BackArrowPath(cr, 70, 70, 1.0);
    FillOutlined(cr, Rgb{1, 1, 1}, 5);
  });
}

void RaisedRoundRect(cairo_t* cr, double x, double y, double w, double h, double radius, double lip, Rgb fill,
                     double darken, double lineWidth) {
  PathRoundRect(cr, x, y + lip, w, h, radius);
  SetColour(cr, Darker(fill, darken));
  cairo_fill(cr);
  PathRoundRect(cr, x, y, w, h, radius);
  FillOutlinedShaded(cr, fill, lineWidth, y, y + h);
}

void PathPolyline(cairo_t* cr, std::initializer_list<Point> points, bool closed) {
  bool first = true;
  for (const Point& p : points) {
    if (first) {
      cairo_move_to(cr, p.x, p.y);
      first = false;
    } else {
      cairo_line_to(cr, p.x, p.y);
    }
  }
  if (closed) cairo_close_path(cr);
}

namespace {

// Thin enough to keep the inner gaps of dense traditional characters open.
double OutlineWidth(const TextStyle& style) { return style.size * (style.sticker ? 0.075 : 0.055); }
// Zero without the sticker look, which DrawText takes as the sign to skip the shadow pass.
double ShadowOffset(const TextStyle& style) { return style.sticker ? style.size * 0.06 : 0; }

void SelectFont(cairo_t* cr, const TextStyle& style) {
  // The font has no bold face; a synthetic bold fills the gaps of dense characters.
  cairo_select_font_face(cr, kCjkFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, style.size);
}

}  // namespace

void MeasureText(const std::string& text, const TextStyle& style, double& width, double& height) {
  // Only the font metrics are needed, so the surface can be tiny.
  Surface scratch(4, 4);
  SelectFont(scratch.Cr(), style);
  cairo_text_extents_t e;
  cairo_text_extents(scratch.Cr(), text.c_str(), &e);
  const double o = OutlineWidth(style);
  // The stroke is centred on the glyph edge and adds o / 2 on each side; the 4 leaves 2 pixels of
  // margin per side.
  width = e.width + o + 4;
  height = e.height + o + ShadowOffset(style) + 4;
}

void DrawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style) {
  cairo_save(cr);
  SelectFont(cr, style);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  const double shadow = ShadowOffset(style);
  // Cairo places the pen origin, not the ink, hence the bearings. With cx 60, width 100 and
  // x_bearing 4, x is 6 and the ink runs from 10 to 110. Half the shadow is taken off y so that
  // writing and shadow are centred as one.
  const double x = cx - e.width / 2 - e.x_bearing, y = cy - shadow / 2 - e.height / 2 - e.y_bearing;
  if (shadow > 0) {
    // A soft shadow below lifts the writing off any background.
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + shadow);
    cairo_text_path(cr, text.c_str());
    SetColour(cr, style.outline, 0.35);
    cairo_set_line_width(cr, OutlineWidth(style));
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, text.c_str());
  SetColour(cr, style.outline);
  cairo_set_line_width(cr, OutlineWidth(style));
  // Stroke before fill: the fill covers the inner half of the line, so strokes of the characters
  // keep their full thickness.
  cairo_stroke_preserve(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - e.height / 2, 0, cy + e.height / 2);
  const Rgb top = Lighter(style.fill, 0.3);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, style.fill.r, style.fill.g, style.fill.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so this only drops ours.
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

Sprite TextSprite(const std::string& name, const std::string& text, const TextStyle& style) {
  double w = 0, h = 0;
  MeasureText(text, style, w, h);
  // Rounded up so that the ink is not cut, then centred on the rounded size.
  const int iw = static_cast<int>(std::ceil(w)), ih = static_cast<int>(std::ceil(h));
  return MakeSprite(name, iw, ih, [&](cairo_t* cr) { DrawText(cr, text, iw / 2.0, ih / 2.0, style); });
}

void AddScriptTexts(std::vector<Sprite>& sprites, const Words& words, const TextStyle& style,
                    const std::string& variant) {
  const std::string stem = words.stem + variant;
  sprites.push_back(TextSprite(stem + "-sc", words.sc, style));
  sprites.push_back(TextSprite(stem + "-tc", words.tc, style));
}

}  // namespace art
