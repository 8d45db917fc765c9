/*
 * Wraps cairo in the shared tools the drawing code paints with: colour mixing, an image that owns
 * its drawing context, path and fill helpers, small details such as faces and shines, and a
 * repeatable random source. The Path helpers only add to the context's current path; a fill or
 * stroke helper then paints that path and clears it. Source colour and line width stay set on the
 * context afterwards, so each painting step sets its own. In memory an image holds premultiplied
 * ARGB32, and the WebP code converts to and from plain RGBA at the file boundary.
 */
#include "tools/art/kit.h"

#include <webp/decode.h>
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace art {

// The weight is not clamped: 0 gives a, 1 gives b, and values outside 0..1 run past them. A
// channel of 0.2 mixed with 1.0 at 0.35 becomes 0.48.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Shades move towards the outline colour rather than black, so an amount of 1 gives the outline
// itself.
Rgb Darker(Rgb c, double amount) { return Mix(c, palette::kOutline, amount); }
Rgb Lighter(Rgb c, double amount) { return Mix(c, Rgb{1, 1, 1}, amount); }

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid.
const std::vector<Rgb>& MainColours() {
  static const std::vector<Rgb> colours = {palette::kRed,    palette::kOrange, palette::kYellow,
                                           palette::kGreen,  palette::kTeal,   palette::kBlue,
                                           palette::kPurple, palette::kPink};
  return colours;
}

// Straight-line distance in RGB: 0 for equal colours, about 1.73 between black and white.
double ColourDistance(Rgb a, Rgb b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

Surface::Surface(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr_(cairo_create(surface_)) {
  // Line joins and caps belong to the context, so setting them here rounds every stroke that does
  // not choose its own.
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

// Takes over the caller's reference: the destructor releases it, so the caller must not destroy
// the surface as well.
Surface::Surface(cairo_surface_t* adopted) : surface_(adopted), cr_(cairo_create(adopted)) {
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Surface::~Surface() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

// The source is left with null pointers so that only one object releases the pair. It then reports
// a size of 0 x 0 and must not be drawn on or read until it is assigned again.
Surface::Surface(Surface&& other) noexcept : surface_(other.surface_), cr_(other.cr_) {
  other.surface_ = nullptr;
  other.cr_ = nullptr;
}

Surface& Surface::operator=(Surface&& other) noexcept {
  // Without this check, assigning an object to itself would destroy the very surface it is about
  // to keep.
  if (this != &other) {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = other.surface_;
    cr_ = other.cr_;
    other.surface_ = nullptr;
    other.cr_ = nullptr;
  }
  return *this;
}

std::optional<Surface> Surface::LoadPng(const std::string& path) {
  cairo_surface_t* loaded = cairo_image_surface_create_from_png(path.c_str());
  // On failure cairo hands back an error surface, not null, so the status has to be asked, and
  // that surface still needs destroying.
  if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(loaded);
    return std::nullopt;
  }
  // Always work in ARGB32 so pixels compare the same way whatever the file held.
  Surface out(cairo_image_surface_get_width(loaded), cairo_image_surface_get_height(loaded));
  cairo_set_source_surface(out.Cr(), loaded, 0, 0);
  // SOURCE copies colour and alpha as they are instead of blending; OVER is put back so later
  // drawing on the returned surface blends as usual.
  cairo_set_operator(out.Cr(), CAIRO_OPERATOR_SOURCE);
  cairo_paint(out.Cr());
  cairo_set_operator(out.Cr(), CAIRO_OPERATOR_OVER);
  cairo_surface_destroy(loaded);
  return out;
}

int Surface::Width() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }
int Surface::Height() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }

// Returns the premultiplied word, alpha in the top byte, then red, green and blue. There is no
// range check: x and y must lie inside the image. Rows are stepped by stride, which may be wider
// than four bytes per pixel.
uint32_t Surface::Pixel(int x, int y) const {
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
}

std::optional<std::string> Surface::WritePng(const std::string& path) const {
  cairo_surface_flush(surface_);
  const cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    return "cannot write " + path + ": " + cairo_status_to_string(status);
  }
  return std::nullopt;
}

std::optional<std::string> Surface::WriteWebp(const std::string& path) const {
  cairo_surface_flush(surface_);
  const int w = Width(), h = Height();
  const int stride = cairo_image_surface_get_stride(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  // Un-premultiplied exactly as the PNG writer does, so both files hold the same pixels.
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t pixel;
      std::memcpy(&pixel, data + y * stride + x * 4, 4);
      const uint32_t alpha = pixel >> 24;
      uint8_t* b = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      // Alpha 0 would divide by zero below, and such a pixel has no colour to recover.
      if (alpha == 0) {
        b[0] = b[1] = b[2] = b[3] = 0;
      } else {
        // Adding half of alpha rounds to nearest: red stored as 64 under alpha 128 gives (16320 +
        // 64) / 128 = 128.
        b[0] = static_cast<uint8_t>((((pixel >> 16) & 0xff) * 255 + alpha / 2) / alpha);
        b[1] = static_cast<uint8_t>((((pixel >> 8) & 0xff) * 255 + alpha / 2) / alpha);
        b[2] = static_cast<uint8_t>(((pixel & 0xff) * 255 + alpha / 2) / alpha);
        b[3] = static_cast<uint8_t>(alpha);
      }
    }
  }
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) return "cannot set up the WebP encoder";
  config.lossless = 1;
  // Keeps the colour values of fully transparent pixels instead of letting the encoder change them
  // for a smaller file.
  config.exact = 1;
  config.method = 4;
  config.quality = 75;
  // Has the import keep ARGB pixels; otherwise it would convert them to YUV and lose exact values.
  picture.use_argb = 1;
  picture.width = w;
  picture.height = h;
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  const bool ok = WebPPictureImportRGBA(&picture, rgba.data(), w * 4) && WebPEncode(&config, &picture);
  // The encoded bytes live in the writer, not the picture, so the picture can go now while the
  // writer is cleared only after the file is written.
  WebPPictureFree(&picture);
  std::optional<std::string> error;
  if (!ok) {
    error = "cannot encode " + path + " as WebP";
  } else {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(writer.mem), static_cast<std::streamsize>(writer.size));
    // A failed open also leaves the stream in a failed state, so this one check covers it too.
    if (!out) error = "cannot write " + path;
  }
  WebPMemoryWriterClear(&writer);
  return error;
}

std::optional<Surface> Surface::LoadWebp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int w = 0, h = 0;
  // A file that cannot be opened reads as no bytes and ends here, like one without a valid WebP
  // header.
  if (bytes.empty() || !WebPGetInfo(bytes.data(), bytes.size(), &w, &h)) return std::nullopt;
  Surface out(w, h);
  cairo_surface_flush(out.surface_);
  unsigned char* data = cairo_image_surface_get_data(out.surface_);
  const int stride = cairo_image_surface_get_stride(out.surface_);
  if (!WebPDecodeBGRAInto(bytes.data(), bytes.size(), data, static_cast<size_t>(stride) * h, stride))
    return std::nullopt;
  // Back to premultiplied, rounding as the PNG reader does.
  auto multiply = [](uint32_t alpha, uint32_t c) {
    // Divides by 255 with rounding, using shifts only: alpha 128 and colour 128 give 16512, then
    // (16512 + 64) >> 8 = 64, the value WriteWebp started from in its example.
    const uint32_t t = alpha * c + 0x80;
    return (t + (t >> 8)) >> 8;
  };
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x], a = p >> 24;
      // Opaque pixels are the same in both forms.
      if (a == 0xff) continue;
      row[x] = a == 0 ? 0
                      : (a << 24) | (multiply(a, (p >> 16) & 0xff) << 16) |
                            (multiply(a, (p >> 8) & 0xff) << 8) | multiply(a, p & 0xff);
    }
  }
  // The pixels were written behind cairo's back, so it must be told before it draws with them
  // again.
  cairo_surface_mark_dirty(out.surface_);
  return out;
}

void SetColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void StrokeOutline(cairo_t* cr, double lineWidth) {
  SetColour(cr, palette::kOutline);
  cairo_set_line_width(cr, lineWidth);
  cairo_stroke(cr);
}

// The fill keeps the path so the outline can follow it. The stroke is centred on the edge, so the
// shape grows by half the line width on each side.
void FillOutlined(cairo_t* cr, Rgb fill, double lineWidth) {
  SetColour(cr, fill);
  cairo_fill_preserve(cr);
  StrokeOutline(cr, lineWidth);
}

// The gradient runs between top and bottom in the context's current coordinates, not the shape's
// own bounds, so pass the shape's vertical extent. Beyond them the end colours continue.
void FillOutlinedShaded(cairo_t* cr, Rgb fill, double lineWidth, double top, double bottom) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, top, 0, bottom);
  const Rgb light = Lighter(fill, 0.35);
  const Rgb dark = Darker(fill, 0.12);
  cairo_pattern_add_color_stop_rgb(gradient, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(gradient, 0.55, fill.r, fill.g, fill.b);
  cairo_pattern_add_color_stop_rgb(gradient, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, gradient);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the gradient, so it can be released before the stroke.
  cairo_pattern_destroy(gradient);
  StrokeOutline(cr, lineWidth);
}

void PathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Keeps opposite corners from overlapping: a 40 x 20 box asked for radius 34 gets 10.
  r = std::min(r, std::min(w, h) / 2);
  // Without a new sub path, cairo would draw a line from the previous point to the first arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// A unit circle is drawn under a scaled transform, which is undone before any stroke so the
// outline keeps an even width. Both radii must be non-zero, as cairo rejects a scale of zero.
void PathEllipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void PathStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    const double r = (i % 2 == 0) ? outer : inner;
    // Corners alternate between the two radii, half a point apart: five points give ten corners,
    // 36 degrees from one to the next. With rotation 0 the first points straight up, since y grows
    // downwards.
    const double a = rotation - M_PI / 2 + i * M_PI / points;
    const double x = cx + r * std::cos(a);
    const double y = cy + r * std::sin(a);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
}

// Two mirrored curves run from the bottom tip to the notch and back. With size 100 the tip lies 45
// below cy and the notch 20 above it.
void PathHeart(cairo_t* cr, double cx, double cy, double size) {
  const double s = size / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy + s * 0.9);
  cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.1, cx - s * 0.9, cy - s * 1.0, cx, cy - s * 0.4);
  cairo_curve_to(cr, cx + s * 0.9, cy - s * 1.0, cx + s * 1.3, cy + s * 0.1, cx, cy + s * 0.9);
  cairo_close_path(cr);
}

void DrawShine(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  PathEllipse(cr, 0, 0, rx, ry);
  SetColour(cr, Rgb{1, 1, 1}, 0.6);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Every measure is a fraction of width, so the face scales as a whole; cy is the height of the
// eyes, not the middle of the face.
void DrawFace(cairo_t* cr, double cx, double cy, double width, Mood mood) {
  const double eyeDx = width * 0.22;
  const double eyeR = width * 0.085;
  for (int side : {-1, 1}) {
    const double ex = cx + side * eyeDx;
    if (mood == Mood::kCalm) {
      // Closed happy eyes: little arcs.
      cairo_new_path(cr);
      // With y growing downwards, these angles trace the upper part of the circle, so the closed
      // eye bulges upwards.
      cairo_arc(cr, ex, cy + eyeR * 0.3, eyeR * 0.9, M_PI * 1.1, M_PI * 1.9);
      SetColour(cr, palette::kOutline);
      cairo_set_line_width(cr, width * 0.045);
      cairo_stroke(cr);
    } else {
      PathEllipse(cr, ex, cy, eyeR, eyeR * 1.2);
      SetColour(cr, palette::kOutline);
      cairo_fill(cr);
      // The glint is shifted the same way on both eyes rather than mirrored, as if lit from one
      // side.
      PathEllipse(cr, ex + eyeR * 0.3, cy - eyeR * 0.45, eyeR * 0.38, eyeR * 0.38);
      SetColour(cr, Rgb{1, 1, 1});
      cairo_fill(cr);
    }
    PathEllipse(cr, cx + side * width * 0.36, cy + width * 0.17, width * 0.1, width * 0.065);
    SetColour(cr, palette::kCheek, 0.75);
    cairo_fill(cr);
  }
  const double my = cy + width * 0.16;
  cairo_new_path(cr);
  switch (mood) {
    case Mood::kGrin:
      cairo_move_to(cr, cx - width * 0.16, my);
      cairo_curve_to(cr, cx - width * 0.12, my + width * 0.22, cx + width * 0.12, my + width * 0.22,
                     cx + width * 0.16, my);
      cairo_close_path(cr);
      SetColour(cr, Hex(0xc8375a));
      cairo_fill_preserve(cr);
      StrokeOutline(cr, width * 0.035);
      break;
    case Mood::kSurprised:
      PathEllipse(cr, cx, my + width * 0.04, width * 0.06, width * 0.075);
      SetColour(cr, Hex(0xc8375a));
      cairo_fill_preserve(cr);
      StrokeOutline(cr, width * 0.03);
      break;
    case Mood::kSmile:
    case Mood::kCalm:
      // The lower part of a circle gives the upturned mouth. Both moods share it and differ only
      // in the eyes.
      cairo_arc(cr, cx, my - width * 0.03, width * 0.12, M_PI * 0.15, M_PI * 0.85);
      SetColour(cr, palette::kOutline);
      cairo_set_line_width(cr, width * 0.045);
      cairo_stroke(cr);
      break;
  }
}

void FillSky(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, gradient);
  cairo_fill(cr);
  cairo_pattern_destroy(gradient);
}

Rng::Rng(uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15ULL + 0x632be59bd9b4e019ULL) {}

// The state advances by a fixed step and the result is a scramble of it, so equal seeds replay
// equal sequences. Adding or removing a draw shifts every later value from the same generator.
uint64_t Rng::Next() {
  // splitmix64
  uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

double Rng::Uniform(double lo, double hi) {
  // The top 53 bits fit a double exactly; divided by 2^53 they give a fraction from 0 up to but
  // not including 1.
  return lo + (hi - lo) * (static_cast<double>(Next() >> 11) / 9007199254740992.0);
}

int Rng::Int(int lo, int hiInclusive) {
  // Both ends can come up: 1 to 6 has a span of 6, and the remainder 0..5 is added to 1.
  // hiInclusive must not be below lo, since a span of 0 cannot be divided by.
  const uint64_t span = static_cast<uint64_t>(hiInclusive - lo + 1);
  return lo + static_cast<int>(Next() % span);
}

// A p of 0 is never true and a p of 1 always is, because the draw stays below 1. One number is
// used up either way.
bool Rng::Chance(double p) { return Uniform(0, 1) < p; }

}  // namespace art
