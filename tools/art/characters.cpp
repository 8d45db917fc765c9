/*
 * Paints a cartoon cat, bear or pig at one moment of a jump cycle. DrawCharacter turns the phase
 * into jump height, squash and arm swing, moves the origin to the feet and then paints from back
 * to front, since later shapes hide the ends of earlier ones. LookOf supplies the colours and Limb
 * the arms, while the path, fill and face routines come from the kit. Nothing is kept between
 * calls, so frames can be drawn in any order.
 */
#include "tools/art/characters.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

using namespace palette;

struct Look {
  Rgb body;
  Rgb belly;
};

Look LookOf(Animal animal) {
  switch (animal) {
    case Animal::kCat:
      return {kOrange, kCream};
    case Animal::kBear:
      return {kBrown, Hex(0xf2cf9b)};
    case Animal::kPig:
      return {Hex(0xf9a8c0), Hex(0xffd6e2)};
  }
  return {kOrange, kCream};
}

// Strokes the same line twice, first 10 units wider in the outline colour, which leaves a 5 unit
// rim on each side. cairo_stroke empties the path, so it has to be built again for the second
// pass.
void Limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb colour) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  SetColour(cr, kOutline);
  cairo_set_line_width(cr, width + 10);
  cairo_stroke(cr);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  SetColour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

}  // namespace

void DrawCharacter(cairo_t* cr, Animal animal, double footX, double footY, double scale, double phase) {
  const Look look = LookOf(animal);
  // Phase must stay within 0..1: outside it the sine can turn negative and push the body below the
  // ground. At 0 and 1 lift is 0 and squash 0.93; at 0.5 lift is 34 and squash 1.
  const double lift = 34 * std::sin(M_PI * phase);
  const double squash = 1.0 - 0.07 * (1.0 - lift / 34);
  const double wave = std::sin(2 * M_PI * phase);

  cairo_save(cr);
  cairo_translate(cr, footX, footY);
  cairo_scale(cr, scale, scale);
  // A soft shadow stays on the ground while the body jumps.
  PathEllipse(cr, 0, -4, 64 - lift * 0.5, 9);
  SetColour(cr, kOutline, 0.18);
  cairo_fill(cr);
  // Negative y is up. Scaling after the move keeps the feet as the fixed point, so the squash
  // flattens the body towards them; at squash 0.93 the width grows by about 3.8 %.
  cairo_translate(cr, 0, -lift);
  cairo_scale(cr, 1.0 / squash * 0.5 + 0.5, squash);

  if (animal == Animal::kCat) {
    // The tail comes before the body, which then covers its root at (50, -60).
    cairo_move_to(cr, 50, -60);
    cairo_curve_to(cr, 110, -70, 100, -150, 80, -160 + wave * 8);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
    cairo_move_to(cr, 50, -60);
    cairo_curve_to(cr, 110, -70, 100, -150, 80, -160 + wave * 8);
    SetColour(cr, look.body);
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
  } else if (animal == Animal::kPig) {
    cairo_move_to(cr, 58, -70);
    cairo_curve_to(cr, 80, -80, 70, -100, 84, -96);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
  }
  for (int side : {-1, 1}) {
    PathRoundRect(cr, side * 28 - 18, -44, 36, 44, 16);
    FillOutlined(cr, Darker(look.body, 0.08), 5);
  }
  PathEllipse(cr, 0, -86, 64, 58);
  FillOutlinedShaded(cr, look.body, 6, -144, -28);
  PathEllipse(cr, 0, -78, 38, 36);
  SetColour(cr, look.belly);
  cairo_fill(cr);

  // Both arms wave, the right one higher: a big happy hello.
  const double rightAngle = -M_PI * 0.75 + wave * 0.45;
  const double leftAngle = -M_PI * 0.3 - wave * 0.35;
  const double len = 58;
  // The extra -1 mirrors the right arm's angle to the outer side: at phase 0 its cosine is about
  // -0.71, so the hand ends near x = 87.
  Limb(cr, 46, -110, 46 + len * std::cos(rightAngle) * -1, -110 + len * std::sin(rightAngle), 22, look.body);
  Limb(cr, -46, -110, -46 - len * std::cos(leftAngle), -110 + len * std::sin(leftAngle), 22, look.body);

  const double hy = -190;
  switch (animal) {
    case Animal::kCat:
      for (int side : {-1, 1}) {
        cairo_move_to(cr, side * 64, hy - 18);
        cairo_line_to(cr, side * 50, hy - 86);
        cairo_line_to(cr, side * 12, hy - 56);
        cairo_close_path(cr);
        FillOutlined(cr, look.body, 6);
        cairo_move_to(cr, side * 52, hy - 30);
        cairo_line_to(cr, side * 47, hy - 68);
        cairo_line_to(cr, side * 26, hy - 52);
        cairo_close_path(cr);
        SetColour(cr, kPink);
        cairo_fill(cr);
      }
      break;
    case Animal::kBear:
      for (int side : {-1, 1}) {
        PathEllipse(cr, side * 54, hy - 54, 26, 26);
        FillOutlined(cr, look.body, 6);
        PathEllipse(cr, side * 54, hy - 54, 13, 13);
        SetColour(cr, look.belly);
        cairo_fill(cr);
      }
      break;
    case Animal::kPig:
      for (int side : {-1, 1}) {
        cairo_move_to(cr, side * 30, hy - 58);
        cairo_curve_to(cr, side * 50, hy - 96, side * 80, hy - 84, side * 76, hy - 36);
        cairo_close_path(cr);
        FillOutlined(cr, Darker(look.body, 0.1), 6);
      }
      break;
  }
  PathEllipse(cr, 0, hy, 72, 66);
  FillOutlinedShaded(cr, look.body, 6, hy - 66, hy + 66);
  DrawShine(cr, -34, hy - 36, 14, 8, -0.6);
  const Mood mood = phase < 0.5 ? Mood::kGrin : Mood::kSmile;
  if (animal == Animal::kCat) {
    DrawFace(cr, 0, hy - 4, 104, mood);
    PathEllipse(cr, 0, hy + 8, 7, 5);
    SetColour(cr, kPink);
    cairo_fill(cr);
    for (int side : {-1, 1}) {
      for (int k = -1; k <= 1; k += 2) {
        cairo_move_to(cr, side * 44, hy + 14 + k * 5);
        cairo_line_to(cr, side * 78, hy + 10 + k * 12);
      }
    }
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
  } else {
    // The snout painted next hides most of the mouth from DrawFace, hence the separate arc below
    // the snout at the end of this branch.
    DrawFace(cr, 0, hy - 14, 104, mood);
    const Rgb snout = animal == Animal::kPig ? Hex(0xff8fb0) : look.belly;
    PathEllipse(cr, 0, hy + 18, 26, 18);
    FillOutlined(cr, snout, 5);
    if (animal == Animal::kPig) {
      for (int side : {-1, 1}) {
        PathEllipse(cr, side * 9, hy + 18, 4.5, 6.5);
        SetColour(cr, kOutline);
        cairo_fill(cr);
      }
    } else {
      PathEllipse(cr, 0, hy + 12, 10, 7);
      SetColour(cr, kOutline);
      cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, 0, hy + 34, 14, M_PI * 0.2, M_PI * 0.8);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

}  // namespace art
