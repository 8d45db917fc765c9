#include "tools/art/icon.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "tools/art/kit.h"

namespace art {
namespace {

using namespace palette;

// Everything is drawn on a 512 unit square; `px` is one device pixel in those units.
constexpr double kUnits = 512;

// Where the flower stands inside a picture, from the picture's centre.
constexpr double kFlowerX = -12, kFlowerY = -22;

// A stem and five round petals around a cream heart.
void Flower(cairo_t* cr, double fx, double fy, Rgb colour, double line) {
  cairo_move_to(cr, fx, fy + 92);
  cairo_line_to(cr, fx, fy + 32);
  SetColour(cr, kOutline);
  cairo_set_line_width(cr, line + 10);
  cairo_stroke(cr);
  for (int i = 0; i < 5; ++i) {
    const double a = -M_PI / 2 + i * 2 * M_PI / 5;
    PathEllipse(cr, fx + 30 * std::cos(a), fy + 30 * std::sin(a), 22, 22);
    FillOutlined(cr, colour, line);
  }
  PathEllipse(cr, fx, fy, 18, 18);
  FillOutlined(cr, kCream, line);
}

// One of the two little pictures: a sky, a hill and a flower whose colour is
// the one difference between them.
void Picture(cairo_t* cr, double cx, double cy, double angle, Rgb flower, double line) {
  const double w = 196, h = 236;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  PathRoundRect(cr, -w / 2, -h / 2, w, h, 34);
  FillOutlined(cr, kWhite, line);

  const double inset = 20;
  cairo_save(cr);
  PathRoundRect(cr, -w / 2 + inset, -h / 2 + inset, w - 2 * inset, h - 2 * inset, 20);
  cairo_clip(cr);
  FillSky(cr, -w / 2, -h / 2, w, h, Lighter(kSky, 0.3), kSky);
  PathEllipse(cr, 40, 150, 150, 120);
  SetColour(cr, kGreen);
  cairo_fill(cr);
  cairo_restore(cr);
  PathRoundRect(cr, -w / 2 + inset, -h / 2 + inset, w - 2 * inset, h - 2 * inset, 20);
  StrokeOutline(cr, line * 0.6);

  Flower(cr, kFlowerX, kFlowerY, flower, line * 0.6);
  cairo_restore(cr);
}

// The glass sits over the right picture's flower and shows it larger.
void Magnifier(cairo_t* cr, double cx, double cy, double r, Rgb flower, double line) {
  // The handle first, so the ring covers its end.
  const double a = M_PI / 4;
  const double x0 = cx + r * 0.9 * std::cos(a), y0 = cy + r * 0.9 * std::sin(a);
  const double x1 = cx + r * 1.9 * std::cos(a), y1 = cy + r * 1.9 * std::sin(a);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  SetColour(cr, kOutline);
  cairo_set_line_width(cr, 44 + 2 * line);
  cairo_stroke(cr);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  SetColour(cr, kRed);
  cairo_set_line_width(cr, 44);
  cairo_stroke(cr);

  cairo_save(cr);
  PathEllipse(cr, cx, cy, r, r);
  cairo_clip(cr);
  FillSky(cr, cx - r, cy - r, 2 * r, 2 * r, Lighter(kSky, 0.45), Lighter(kSky, 0.2));
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1.15, 1.15);
  Flower(cr, 0, -8 / 1.15, flower, line * 0.5);
  cairo_restore(cr);
  DrawShine(cr, cx - r * 0.35, cy - r * 0.4, r * 0.28, r * 0.14, -M_PI / 4);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  SetColour(cr, kOutline);
  cairo_set_line_width(cr, 30 + 2 * line);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  SetColour(cr, kOrange);
  cairo_set_line_width(cr, 30);
  cairo_stroke(cr);
}

void DrawIcon(cairo_t* cr, double px) {
  // Outlines keep at least about one and a half pixels, so the shapes still read at 48 px.
  const double line = std::max(12.0, 1.6 * px);

  PathRoundRect(cr, 24, 24, kUnits - 48, kUnits - 48, 110);
  FillOutlinedShaded(cr, kTeal, line, 24, kUnits - 24);

  Picture(cr, 150, 214, -0.09, kPink, line);
  const double rx = 362, ry = 214, angle = 0.09;
  Picture(cr, rx, ry, angle, kYellow, line);

  Magnifier(cr, rx + kFlowerX * std::cos(angle) - kFlowerY * std::sin(angle),
            ry + kFlowerX * std::sin(angle) + kFlowerY * std::cos(angle) + 8, 82, kYellow, line);

  // A star with a smile for the found difference.
  PathStar(cr, 136, 390, 84, 42, 5, 0);
  FillOutlinedShaded(cr, kYellow, line, 306, 474);
  DrawFace(cr, 136, 398, 62, Mood::kGrin);
}

}  // namespace

std::optional<std::string> WriteAppIcons(const std::string& dir, const std::vector<int>& sizes) {
  for (const int size : sizes) {
    if (size < 16 || size > 1024) return "icon size " + std::to_string(size) + " is out of range";
    const std::filesystem::path folder =
        std::filesystem::path(dir) / (std::to_string(size) + "x" + std::to_string(size));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot create " + folder.string() + ": " + ec.message();
    Surface surface(size, size);
    cairo_t* cr = surface.Cr();
    const double scale = size / kUnits;
    cairo_scale(cr, scale, scale);
    DrawIcon(cr, 1.0 / scale);
    if (auto error = surface.WritePng((folder / "twinspot.png").string())) return error;
  }
  return std::nullopt;
}

}  // namespace art
