#pragma once

// The shared drawing kit: one palette, one outline, one face, so every sprite and
// every level picture looks like it comes from the same picture book.

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace art {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

constexpr Rgb Hex(uint32_t rgb) {
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Darker(Rgb c, double amount);
Rgb Lighter(Rgb c, double amount);

namespace palette {
inline constexpr Rgb kOutline = Hex(0x3b2f4a);
inline constexpr Rgb kRed = Hex(0xf25c54);
inline constexpr Rgb kOrange = Hex(0xf7a046);
inline constexpr Rgb kYellow = Hex(0xffd84d);
inline constexpr Rgb kGreen = Hex(0x7bc950);
inline constexpr Rgb kTeal = Hex(0x3cc5b8);
inline constexpr Rgb kBlue = Hex(0x4da3e8);
inline constexpr Rgb kPurple = Hex(0x9c7be0);
inline constexpr Rgb kPink = Hex(0xf48fb1);
inline constexpr Rgb kBrown = Hex(0xb77b4e);
inline constexpr Rgb kCream = Hex(0xffe9c2);
inline constexpr Rgb kWhite = Hex(0xfffaf2);
inline constexpr Rgb kGrey = Hex(0xb9b4c7);
inline constexpr Rgb kSky = Hex(0x8fd3ff);
inline constexpr Rgb kCheek = Hex(0xff8fa3);
}  // namespace palette

// The bright colours an object's main part may take; colour differences pick
// another entry far from the first.
const std::vector<Rgb>& MainColours();
double ColourDistance(Rgb a, Rgb b);

// An ARGB32 cairo surface with its context, released together.
class Surface {
 public:
  Surface() = default;
  Surface(int width, int height);
  explicit Surface(cairo_surface_t* adopted);
  ~Surface();
  Surface(Surface&& other) noexcept;
  Surface& operator=(Surface&& other) noexcept;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  static std::optional<Surface> LoadPng(const std::string& path);
  static std::optional<Surface> LoadWebp(const std::string& path);

  bool Valid() const { return surface_ != nullptr; }
  int Width() const;
  int Height() const;
  cairo_t* Cr() const { return cr_; }
  cairo_surface_t* Raw() const { return surface_; }
  // Pixel (premultiplied ARGB) after flushing pending drawing.
  uint32_t Pixel(int x, int y) const;
  std::optional<std::string> WritePng(const std::string& path) const;
  // Lossless, the same straight-alpha pixels the PNG writer stores; decodes
  // several times faster than PNG.
  std::optional<std::string> WriteWebp(const std::string& path) const;

 private:
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
// Fills the current path and strokes it with the dark outline; the path is consumed.
void FillOutlined(cairo_t* cr, Rgb fill, double lineWidth);
// Same, with a vertical gradient from a lighter top to the given colour.
void FillOutlinedShaded(cairo_t* cr, Rgb fill, double lineWidth, double top, double bottom);
void StrokeOutline(cairo_t* cr, double lineWidth);

void PathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void PathEllipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void PathStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation);
void PathHeart(cairo_t* cr, double cx, double cy, double size);

enum class Mood { kSmile, kGrin, kSurprised, kCalm };
// A friendly face: two shiny eyes, pink cheeks and a smile, sized by its width.
void DrawFace(cairo_t* cr, double cx, double cy, double width, Mood mood = Mood::kSmile);
// A soft white highlight, the way a shiny toy catches the light.
void DrawShine(cairo_t* cr, double cx, double cy, double rx, double ry, double angle);
// Vertical sky gradient over the rectangle.
void FillSky(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom);

// Deterministic random numbers that do not depend on the standard library's
// distributions, so the same seed draws the same picture everywhere.
class Rng {
 public:
  explicit Rng(uint64_t seed);
  uint64_t Next();
  double Uniform(double lo, double hi);
  int Int(int lo, int hiInclusive);
  bool Chance(double p);

 private:
  uint64_t state_;
};

}  // namespace art
