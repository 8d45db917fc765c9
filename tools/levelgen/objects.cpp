/*
 * Draws the things that make up a stage with cairo and lists them in one table that ties a name,
 * proportions, a place and colours to a drawing function. A drawing works in its own units,
 * standing at about y = 0 and reaching up to about y = -100, since cairo's y grows downwards. Look
 * carries what may vary: the main colour, the line width, and the detail with a part left off, a
 * count, a pattern and a face. Shapes are painted back to front, so the order of calls decides
 * what hides what. Shared steps such as faces and patterns sit in the draw namespace.
 */
#include "tools/levelgen/objects.h"

#include <algorithm>
#include <cmath>

namespace levelgen {
namespace {

using namespace art;
using namespace art::palette;

// Needs a path already built. The drawings begin their next shape straight after this call, so
// they count on the path being used up when it returns.
void F(cairo_t* cr, const Look& l, Rgb c) { draw::Fill(cr, l, c); }
void Line(cairo_t* cr, const Look& l, double scale = 1.0) { draw::Line(cr, l, scale); }
using draw::Cheek;
using draw::Eye;
// With y pointing down, angles from 0.15 to 0.85 pi trace the lower part of the circle, which
// curves like a smile. The path is cleared first because cairo_arc would otherwise draw a line
// from a leftover current point to the start of the arc.
void Smile(cairo_t* cr, const Look& l, double x, double y, double r) {
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r, M_PI * 0.15, M_PI * 0.85);
  Line(cr, l, 0.8);
}
const Detail& D(const Look& l) { return l.detail; }

void House(cairo_t* cr, const Look& l) {
  // Painted before the roof, which then hides its foot: the chimney reaches down to y = -66, while
  // the roof's edge in front of it runs from about y = -84 to y = -72.
  if (!D(l).partOff) {  // the chimney
    PathRoundRect(cr, 18, -96, 14, 30, 3);
    F(cr, l, kBrown);
  }
  draw::Patterned(
      cr, l, l.main, [cr] { PathRoundRect(cr, -40, -62, 80, 62, 6); }, -40, -62, 40, 0);
  cairo_move_to(cr, -50, -58);
  cairo_line_to(cr, 0, -98);
  cairo_line_to(cr, 50, -58);
  cairo_close_path(cr);
  F(cr, l, kRed);
  PathRoundRect(cr, -10, -36, 20, 36, 8);
  F(cr, l, kBrown);
  // Windows: two beside the door, a third in the roof.
  const double xs[3] = {-26, 26, 0};
  const double ys[3] = {-48, -48, -78};
  // The count fills the places in order, so 2 gives the pair beside the door and 3 adds the one in
  // the roof. The clamp keeps i inside the three-entry arrays.
  for (int i = 0; i < std::clamp(D(l).count, 0, 3); ++i) {
    PathRoundRect(cr, xs[i] - 9, ys[i], 18, 18, 4);
    F(cr, l, Hex(0xbfe8ff));
  }
}

void RoundTree(cairo_t* cr, const Look& l) {
  PathRoundRect(cr, -8, -45, 16, 45, 5);
  F(cr, l, kBrown);
  cairo_new_path(cr);
  cairo_arc(cr, -18, -52, 22, 0, 2 * M_PI);
  // Without a new sub-path cairo would join the end of one circle to the start of the next with a
  // line, and the outline would show it.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 18, -52, 22, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, -72, 27, 0, 2 * M_PI);
  SetColour(cr, l.main);
  cairo_fill_preserve(cr);
  Line(cr, l);
  // The outline just drawn also runs through the places where the circles overlap. Filling each
  // circle again, 2 units smaller and without an outline, paints over those inner lines and leaves
  // one contour round the whole crown.
  PathEllipse(cr, -18, -52, 20, 20);
  PathEllipse(cr, 18, -52, 20, 20);
  PathEllipse(cr, 0, -72, 25, 25);
  SetColour(cr, l.main);
  cairo_fill(cr);
  DrawShine(cr, -8, -84, 9, 5, -0.5);
}

void PineTree(cairo_t* cr, const Look& l) {
  PathRoundRect(cr, -6, -20, 12, 20, 3);
  F(cr, l, kBrown);
  // Runs from the top tier down so that each lower tier covers the bottom edge of the one above.
  // The top tier (i = 2) has its base at y = -66 and is 32 wide; the lowest (i = 0) has its base
  // at y = -18, is 56 wide and peaks at y = -56.
  for (int i = 2; i >= 0; --i) {
    const double y = -18 - i * 24;
    const double w = 28 - i * 6;
    cairo_move_to(cr, -w, y);
    cairo_line_to(cr, 0, y - 38);
    cairo_line_to(cr, w, y);
    cairo_close_path(cr);
    F(cr, l, l.main);
  }
}

void Flower(cairo_t* cr, const Look& l) {
  // A stroke uses up the path, so the stem is built twice: 8 wide in the outline colour, then 4
  // wide in green, which leaves a dark rim of 2 units on each side. Tulip, Cat, Octopus and
  // Seaweed make their tubes the same way with their own widths.
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 0, -62);
  SetColour(cr, kOutline);
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 0, -62);
  SetColour(cr, kGreen);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  PathEllipse(cr, 10, -28, 10, 5);
  F(cr, l, kGreen);
  const int petals = std::clamp(D(l).count, 3, 8);
  for (int i = 0; i < petals; ++i) {
    // The first petal points straight up and the rest follow at equal steps, so 4 petals stand a
    // quarter turn apart. Changing the count therefore moves the other petals too.
    const double a = -M_PI / 2 + i * 2 * M_PI / petals;
    PathEllipse(cr, 16 * std::cos(a), -70 + 16 * std::sin(a), 11, 11);
    F(cr, l, l.main);
  }
  // Painted last to hide the petals' inner edges: they sit 16 from the centre with radius 11, so
  // they reach in to 5, well under this disc of radius 11.
  PathEllipse(cr, 0, -70, 11, 11);
  F(cr, l, kYellow);
}

void Tulip(cairo_t* cr, const Look& l) {
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 0, -60);
  SetColour(cr, kOutline);
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 0, -60);
  SetColour(cr, kGreen);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_move_to(cr, 0, -8);
  cairo_curve_to(cr, -18, -20, -18, -40, -12, -46);
  cairo_curve_to(cr, -8, -30, -4, -20, 0, -8);
  F(cr, l, kGreen);
  // The three points of the bloom come from the zigzag at the top. Its base lies at y = -58, just
  // below the stem's end at y = -60, so the fill covers the join.
  cairo_move_to(cr, -18, -92);
  cairo_line_to(cr, -8, -80);
  cairo_line_to(cr, 0, -96);
  cairo_line_to(cr, 8, -80);
  cairo_line_to(cr, 18, -92);
  cairo_curve_to(cr, 20, -66, 12, -58, 0, -58);
  cairo_curve_to(cr, -12, -58, -20, -66, -18, -92);
  cairo_close_path(cr);
  F(cr, l, l.main);
}

void Mushroom(cairo_t* cr, const Look& l) {
  PathRoundRect(cr, -16, -50, 32, 50, 12);
  F(cr, l, kCream);
  cairo_move_to(cr, -40, -44);
  cairo_curve_to(cr, -40, -100, 40, -100, 40, -44);
  cairo_close_path(cr);
  F(cr, l, l.main);
  const double spots[5][3] = {{-20, -58, 8}, {8, -78, 9}, {24, -56, 7}, {-6, -58, 6}, {-22, -76, 5}};
  // Spots appear in the order of the table, so lowering the count takes them away from the end. A
  // count above 5 is held at 5, the number of rows in the table.
  for (int i = 0; i < std::clamp(D(l).count, 0, 5); ++i) {
    PathEllipse(cr, spots[i][0], spots[i][1], spots[i][2], spots[i][2]);
    SetColour(cr, Rgb{1, 1, 1});
    cairo_fill(cr);
  }
  draw::FaceAt(cr, l, 0, -30, 8, 5);
}

void Cat(cairo_t* cr, const Look& l) {
  if (!D(l).partOff) {  // the tail
    // The tail starts inside the body's ellipse, which is painted afterwards and hides the open
    // end of the stroke.
    cairo_move_to(cr, 28, -20);
    cairo_curve_to(cr, 52, -24, 48, -60, 38, -64);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
    cairo_move_to(cr, 28, -20);
    cairo_curve_to(cr, 52, -24, 48, -60, 38, -64);
    SetColour(cr, l.main);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
  }
  draw::Patterned(
      cr, l, l.main, [cr] { PathEllipse(cr, 4, -26, 30, 26); }, -26, -52, 34, 0);
  // The ears mirror each other about x = -16, the middle of the head, with tips at x = -36 and x =
  // 4. The head is painted next and covers their lower edges.
  for (int s : {-1, 1}) {
    cairo_move_to(cr, -16 + s * 20, -76);
    cairo_line_to(cr, -16 + s * 20, -100);
    cairo_line_to(cr, -16 + s * 4, -86);
    cairo_close_path(cr);
    F(cr, l, l.main);
  }
  PathEllipse(cr, -16, -70, 28, 24);
  F(cr, l, l.main);
  draw::FaceAt(cr, l, -17, -72, 10, 6);
  PathRoundRect(cr, -20, -12, 12, 12, 5);
  F(cr, l, l.main);
  PathRoundRect(cr, 12, -12, 12, 12, 5);
  F(cr, l, l.main);
}

void Dog(cairo_t* cr, const Look& l) {
  if (!D(l).partOff) {  // the tail
    cairo_move_to(cr, 40, -40);
    cairo_line_to(cr, 56, -64);
    // The widths follow the look's line width here: 3.4 times it in the outline colour, then 1.4
    // times it in the main colour, which leaves a rim of one full line width on each side.
    Line(cr, l, 3.4);
    cairo_move_to(cr, 40, -40);
    cairo_line_to(cr, 56, -64);
    SetColour(cr, l.main);
    cairo_set_line_width(cr, l.lineWidth * 1.4);
    cairo_stroke(cr);
  }
  draw::Patterned(
      cr, l, l.main, [cr] { PathEllipse(cr, 8, -30, 36, 22); }, -28, -52, 44, -8);
  for (double x : {-18.0, 26.0}) {
    PathRoundRect(cr, x - 6, -20, 12, 20, 5);
    F(cr, l, l.main);
  }
  PathEllipse(cr, -28, -62, 24, 22);
  F(cr, l, l.main);
  PathEllipse(cr, -44, -54, 12, 9);
  F(cr, l, kCream);
  PathEllipse(cr, -52, -56, 4, 3);
  SetColour(cr, kOutline);
  cairo_fill(cr);
  PathEllipse(cr, -10, -68, 9, 18);
  F(cr, l, kBrown);
  draw::FaceAt(cr, l, -30, -68, 7, 5);
}

void Bird(cairo_t* cr, const Look& l) {
  cairo_move_to(cr, 30, -50);
  cairo_line_to(cr, 48, -62);
  cairo_line_to(cr, 46, -40);
  cairo_close_path(cr);
  F(cr, l, l.main);
  PathEllipse(cr, 0, -50, 34, 30);
  F(cr, l, l.main);
  cairo_move_to(cr, -34, -52);
  cairo_line_to(cr, -50, -46);
  cairo_line_to(cr, -34, -40);
  cairo_close_path(cr);
  F(cr, l, kOrange);
  cairo_move_to(cr, -4, -50);
  cairo_curve_to(cr, 10, -80, 30, -70, 24, -48);
  cairo_close_path(cr);
  F(cr, l, Lighter(l.main, 0.35));
  // The eye and cheek are drawn directly and not through FaceAt, so a change of mood has no effect
  // on this kind. Its table entry claims no face for the same reason, and the two have to stay in
  // step.
  Eye(cr, -18, -58, 4);
  Cheek(cr, -14, -46, 4);
}

void Fish(cairo_t* cr, const Look& l) {
  if (!D(l).partOff) {  // the tail
    cairo_move_to(cr, 34, -50);
    cairo_line_to(cr, 64, -80);
    cairo_line_to(cr, 64, -20);
    cairo_close_path(cr);
    F(cr, l, Darker(l.main, 0.1));
  }
  draw::Patterned(
      cr, l, l.main, [cr] { PathEllipse(cr, -6, -50, 46, 32); }, -52, -82, 40, -18);
  // The tiny dx marks a face seen from the side. FaceAt scales 0.01 to 0.0115, which is under its
  // limit of 0.5, so it stops after the first eye.
  draw::FaceAt(cr, l, -30, -56, 0.01, 7);
}

void Butterfly(cairo_t* cr, const Look& l) {
  for (int s : {-1, 1}) {
    PathEllipse(cr, s * 28, -64, 26, 24);
    F(cr, l, l.main);
    PathEllipse(cr, s * 22, -28, 18, 16);
    F(cr, l, Lighter(l.main, 0.3));
    PathEllipse(cr, s * 30, -66, 8, 8);
    SetColour(cr, Rgb{1, 1, 1}, 0.8);
    cairo_fill(cr);
  }
  // The body goes on after the wings and covers their inner edges, which reach to 2 units from the
  // middle in the upper pair, while the body is 7 wide on each side.
  PathRoundRect(cr, -7, -80, 14, 66, 7);
  F(cr, l, kOutline);
  cairo_move_to(cr, -3, -80);
  cairo_line_to(cr, -12, -96);
  cairo_move_to(cr, 3, -80);
  cairo_line_to(cr, 12, -96);
  Line(cr, l, 0.8);
}

// The wheels stand on the ground when y is -r, as with the callers' -16 and 16. A caller that
// changes the radius has to move the centre with it.
void Wheel(cairo_t* cr, const Look& l, double x, double y, double r) {
  PathEllipse(cr, x, y, r, r);
  F(cr, l, Hex(0x4a4458));
  PathEllipse(cr, x, y, r * 0.45, r * 0.45);
  SetColour(cr, kGrey);
  cairo_fill(cr);
}

void Car(cairo_t* cr, const Look& l) {
  PathRoundRect(cr, -70, -52, 140, 36, 14);
  F(cr, l, l.main);
  cairo_move_to(cr, -40, -50);
  cairo_line_to(cr, -26, -84);
  cairo_line_to(cr, 28, -84);
  cairo_line_to(cr, 46, -50);
  cairo_close_path(cr);
  F(cr, l, l.main);
  // The two panes stop at x = 2 and start again at x = 10, so the strip between them keeps the
  // cabin's colour and reads as a post.
  cairo_move_to(cr, -30, -54);
  cairo_line_to(cr, -20, -76);
  cairo_line_to(cr, 2, -76);
  cairo_line_to(cr, 2, -54);
  cairo_close_path(cr);
  F(cr, l, Hex(0xbfe8ff));
  cairo_move_to(cr, 10, -54);
  cairo_line_to(cr, 10, -76);
  cairo_line_to(cr, 24, -76);
  cairo_line_to(cr, 36, -54);
  cairo_close_path(cr);
  F(cr, l, Hex(0xbfe8ff));
  PathEllipse(cr, -64, -38, 6, 6);
  F(cr, l, kYellow);
  Wheel(cr, l, -40, -16, 16);
  Wheel(cr, l, 40, -16, 16);
}

void Bus(cairo_t* cr, const Look& l) {
  PathRoundRect(cr, -96, -90, 192, 74, 16);
  F(cr, l, l.main);
  // Windows fill from the left at steps of 38. The fourth covers x = 54 to 84 inside a body that
  // ends at 96; a fifth would run to 122, so raising the limit needs a new spacing. The door pane
  // below does not depend on the count.
  for (int i = 0; i < std::clamp(D(l).count, 0, 4); ++i) {
    PathRoundRect(cr, -60 + i * 38, -80, 30, 28, 5);
    F(cr, l, Hex(0xbfe8ff));
  }
  PathRoundRect(cr, -88, -80, 20, 50, 5);
  F(cr, l, Hex(0xbfe8ff));
  PathRoundRect(cr, -96, -44, 192, 8, 3);
  SetColour(cr, Rgb{1, 1, 1}, 0.7);
  cairo_fill(cr);
  Wheel(cr, l, -56, -16, 16);
  Wheel(cr, l, 56, -16, 16);
}

void Sailboat(cairo_t* cr, const Look& l) {
  cairo_move_to(cr, 4, -28);
  cairo_line_to(cr, 4, -98);
  Line(cr, l, 1.2);
  cairo_move_to(cr, 8, -96);
  cairo_line_to(cr, 8, -34);
  cairo_line_to(cr, 46, -34);
  cairo_close_path(cr);
  F(cr, l, kWhite);
  cairo_move_to(cr, 0, -88);
  cairo_line_to(cr, 0, -34);
  cairo_line_to(cr, -32, -34);
  cairo_close_path(cr);
  F(cr, l, kYellow);
  // The hull is painted last and covers the foot of the mast, which ends 2 units below the hull's
  // top edge. It alone takes the main colour, so a colour change shows here and not in the sails.
  cairo_move_to(cr, -50, -30);
  cairo_line_to(cr, 50, -30);
  cairo_line_to(cr, 34, 0);
  cairo_line_to(cr, -36, 0);
  cairo_close_path(cr);
  F(cr, l, l.main);
}

void Rocket(cairo_t* cr, const Look& l) {
  cairo_move_to(cr, -25, -6);
  cairo_line_to(cr, 0, -4);
  cairo_line_to(cr, 25, -6);
  cairo_line_to(cr, 0, 6);
  cairo_close_path(cr);
  SetColour(cr, kOrange);
  cairo_fill(cr);
  for (int s : {-1, 1}) {
    cairo_move_to(cr, s * 14, -40);
    cairo_line_to(cr, s * 25, -10);
    cairo_line_to(cr, s * 10, -14);
    cairo_close_path(cr);
    F(cr, l, kRed);
  }
  // Painted after the fins so that their inner edges disappear behind the body.
  cairo_move_to(cr, 0, -100);
  cairo_curve_to(cr, 22, -80, 18, -40, 14, -12);
  cairo_line_to(cr, -14, -12);
  cairo_curve_to(cr, -18, -40, -22, -80, 0, -100);
  cairo_close_path(cr);
  F(cr, l, l.main);
  PathEllipse(cr, 0, -62, 9, 9);
  F(cr, l, Hex(0xbfe8ff));
}

void Ball(cairo_t* cr, const Look& l) {
  draw::Patterned(
      cr, l, l.main, [cr] { PathEllipse(cr, 0, -50, 48, 48); }, -48, -98, 48, -2);
  // Added after the pattern, which would otherwise be painted over the shine.
  DrawShine(cr, -18, -72, 10, 6, -0.6);
}

void Kite(cairo_t* cr, const Look& l) {
  // The string begins at y = -58, inside the kite, whose lower tip at y = -40 then covers the
  // loose end.
  cairo_move_to(cr, 0, -58);
  cairo_curve_to(cr, 10, -40, -10, -20, 6, 0);
  Line(cr, l, 0.6);
  cairo_move_to(cr, 0, -100);
  cairo_line_to(cr, 32, -76);
  cairo_line_to(cr, 0, -40);
  cairo_line_to(cr, -32, -76);
  cairo_close_path(cr);
  F(cr, l, l.main);
  cairo_move_to(cr, 0, -100);
  cairo_line_to(cr, 0, -40);
  cairo_move_to(cr, -32, -76);
  cairo_line_to(cr, 32, -76);
  Line(cr, l, 0.6);
  for (double y : {-28.0, -14.0}) {
    PathEllipse(cr, 0, y, 5, 3);
    F(cr, l, kYellow);
  }
}

void Balloon(cairo_t* cr, const Look& l) {
  cairo_move_to(cr, 0, -34);
  cairo_curve_to(cr, 8, -24, -8, -12, 2, 0);
  Line(cr, l, 0.5);
  PathEllipse(cr, 0, -70, 26, 30);
  F(cr, l, l.main);
  DrawShine(cr, -9, -82, 6, 10, 0.4);
}

void Apple(cairo_t* cr, const Look& l) {
  cairo_move_to(cr, 0, -82);
  cairo_line_to(cr, 4, -98);
  Line(cr, l, 1.4);
  PathEllipse(cr, 16, -90, 14, 7);
  F(cr, l, kGreen);
  cairo_move_to(cr, 0, -78);
  cairo_curve_to(cr, -30, -96, -54, -60, -40, -28);
  cairo_curve_to(cr, -30, -4, -12, 0, 0, -8);
  cairo_curve_to(cr, 12, 0, 30, -4, 40, -28);
  cairo_curve_to(cr, 54, -60, 30, -96, 0, -78);
  cairo_close_path(cr);
  F(cr, l, l.main);
  DrawShine(cr, -22, -62, 7, 12, 0.3);
}

void Cake(cairo_t* cr, const Look& l) {
  PathRoundRect(cr, -48, -56, 96, 56, 10);
  F(cr, l, kCream);
  cairo_move_to(cr, -48, -40);
  // Six drips of 16 units span the 96 units of the cake from x = -48 to x = 48. The number and the
  // width belong together, because the next line goes straight up from x = 48.
  for (int i = 0; i < 6; ++i) {
    cairo_curve_to(cr, -48 + i * 16 + 4, -28, -48 + i * 16 + 12, -28, -48 + i * 16 + 16, -40);
  }
  cairo_line_to(cr, 48, -62);
  cairo_line_to(cr, -48, -62);
  cairo_close_path(cr);
  F(cr, l, l.main);
  const int candles = std::clamp(D(l).count, 1, 3);
  for (int i = 0; i < candles; ++i) {
    // Keeps the row centred for any count: one candle stands at 0, two at -14 and 14, three at
    // -28, 0 and 28.
    const double x = (i - (candles - 1) / 2.0) * 28;
    PathRoundRect(cr, x - 5, -90, 10, 28, 3);
    F(cr, l, kBlue);
    PathEllipse(cr, x, -97, 6, 9);
    F(cr, l, kYellow);
  }
}

void Cup(cairo_t* cr, const Look& l) {
  if (!D(l).partOff) {  // the handle
    // The ring is centred on the cup's edge at x = 40, and the body painted later hides its inner
    // half. The same ellipse is stroked twice, wide and dark and then narrower in the main colour.
    PathEllipse(cr, 40, -50, 16, 18);
    Line(cr, l, 3.2);
    PathEllipse(cr, 40, -50, 16, 18);
    SetColour(cr, l.main);
    cairo_set_line_width(cr, l.lineWidth * 1.6);
    cairo_stroke(cr);
  }
  draw::Patterned(
      cr, l, l.main,
      [cr] {
        cairo_move_to(cr, -40, -86);
        cairo_line_to(cr, 40, -86);
        cairo_curve_to(cr, 40, -30, 30, 0, 0, 0);
        cairo_curve_to(cr, -30, 0, -40, -30, -40, -86);
        cairo_close_path(cr);
      },
      -40, -86, 40, 0);
}

void Teddy(cairo_t* cr, const Look& l) {
  for (int s : {-1, 1}) {
    PathEllipse(cr, s * 22, -10, 14, 10);
    F(cr, l, l.main);
    PathEllipse(cr, s * 24, -88, 11, 11);
    F(cr, l, l.main);
  }
  PathEllipse(cr, 0, -32, 30, 28);
  F(cr, l, l.main);
  PathEllipse(cr, 0, -30, 16, 14);
  SetColour(cr, Lighter(l.main, 0.45));
  cairo_fill(cr);
  PathEllipse(cr, 0, -70, 28, 24);
  F(cr, l, l.main);
  PathEllipse(cr, 0, -60, 10, 7);
  SetColour(cr, Lighter(l.main, 0.45));
  cairo_fill(cr);
  // Has to follow the muzzle, because the mouth falls on it: r = 5 grows to 7.5 in FaceAt, which
  // puts the mouth at -72 + 1.7 * 7.5, about y = -59, and the muzzle is centred on y = -60.
  draw::FaceAt(cr, l, 0, -72, 11, 5);
  if (!D(l).partOff) {  // the bow tie
    // Two triangles that meet at (0, -47) go into one path, so a single fill and outline makes the
    // whole bow. It comes last and lies over the chin and the belly.
    cairo_move_to(cr, 0, -47);
    cairo_line_to(cr, -18, -56);
    cairo_line_to(cr, -18, -38);
    cairo_close_path(cr);
    cairo_move_to(cr, 0, -47);
    cairo_line_to(cr, 18, -56);
    cairo_line_to(cr, 18, -38);
    cairo_close_path(cr);
    F(cr, l, kRed);
  }
}

void Duck(cairo_t* cr, const Look& l) {
  cairo_move_to(cr, -46, -40);
  cairo_curve_to(cr, -46, -6, 30, 4, 44, -34);
  cairo_line_to(cr, 30, -46);
  cairo_curve_to(cr, 0, -36, -20, -40, -46, -40);
  cairo_close_path(cr);
  F(cr, l, l.main);
  PathEllipse(cr, -26, -64, 20, 20);
  F(cr, l, l.main);
  cairo_move_to(cr, -44, -64);
  cairo_curve_to(cr, -60, -66, -64, -56, -58, -54);
  cairo_line_to(cr, -44, -56);
  cairo_close_path(cr);
  F(cr, l, kOrange);
  Eye(cr, -30, -70, 3.5);
  cairo_move_to(cr, -6, -30);
  cairo_curve_to(cr, 6, -18, 20, -22, 24, -34);
  Line(cr, l, 0.8);
}

void Pig(cairo_t* cr, const Look& l) {
  PathEllipse(cr, 6, -36, 40, 26);
  F(cr, l, l.main);
  for (double x : {-16.0, 28.0}) {
    PathRoundRect(cr, x - 6, -18, 12, 18, 5);
    F(cr, l, l.main);
  }
  cairo_move_to(cr, 46, -40);
  cairo_curve_to(cr, 56, -44, 50, -54, 58, -52);
  Line(cr, l, 0.8);
  // The ears mirror about the head's middle at x = -30 and go on before the head, which hides
  // their inner corners.
  for (int s : {-1, 1}) {
    cairo_move_to(cr, -30 + s * 8, -78);
    cairo_line_to(cr, -30 + s * 20, -90);
    cairo_line_to(cr, -30 + s * 18, -70);
    cairo_close_path(cr);
    F(cr, l, l.main);
  }
  PathEllipse(cr, -30, -60, 24, 22);
  F(cr, l, l.main);
  PathEllipse(cr, -40, -54, 10, 8);
  F(cr, l, Darker(l.main, 0.1));
  Eye(cr, -38, -66, 3);
  Eye(cr, -22, -66, 3);
  Cheek(cr, -16, -54, 4);
}

void Chick(cairo_t* cr, const Look& l) {
  for (double x : {-8.0, 8.0}) {
    cairo_move_to(cr, x, -14);
    cairo_line_to(cr, x, 0);
    Line(cr, l, 0.9);
  }
  PathEllipse(cr, 0, -44, 34, 32);
  F(cr, l, l.main);
  cairo_move_to(cr, 10, -44);
  cairo_curve_to(cr, 30, -50, 40, -34, 22, -26);
  cairo_close_path(cr);
  F(cr, l, Lighter(l.main, 0.3));
  PathEllipse(cr, -4, -86, 5, 8);
  F(cr, l, l.main);
  cairo_move_to(cr, -30, -52);
  cairo_line_to(cr, -44, -48);
  cairo_line_to(cr, -30, -42);
  cairo_close_path(cr);
  F(cr, l, kOrange);
  Eye(cr, -16, -56, 4);
  Cheek(cr, -14, -42, 4);
}

void Snail(cairo_t* cr, const Look& l) {
  cairo_move_to(cr, -64, -4);
  cairo_line_to(cr, 50, -4);
  cairo_curve_to(cr, 56, -4, 56, -16, 50, -16);
  cairo_line_to(cr, -44, -16);
  cairo_curve_to(cr, -50, -30, -50, -60, -56, -62);
  cairo_curve_to(cr, -70, -62, -70, -30, -64, -4);
  cairo_close_path(cr);
  F(cr, l, Hex(0xc8e6a0));
  PathEllipse(cr, 8, -50, 40, 40);
  F(cr, l, l.main);
  cairo_new_path(cr);
  // A spiral made of 40 short lines. The radius grows from 4 to 33.25 while the angle reaches 11.7
  // radians, a little under two turns, so the line stays inside the shell's radius of 40.
  for (int i = 0; i < 40; ++i) {
    const double a = i * 0.3;
    const double r = 4 + i * 0.75;
    const double x = 8 + r * std::cos(a), y = -50 + r * std::sin(a);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  Line(cr, l, 0.8);
  Eye(cr, -56, -56, 3.5);
}

void StarShape(cairo_t* cr, const Look& l) {
  PathStar(cr, 0, -50, 50, 26, 5, 0);
  F(cr, l, l.main);
  Eye(cr, -10, -52, 4);
  Eye(cr, 10, -52, 4);
  Smile(cr, l, 0, -46, 6);
}

void Planet(cairo_t* cr, const Look& l) {
  // The ring is drawn in two halves so that the planet sits between them. This is the far one:
  // with y pointing down, angles from pi to 2 pi form the upper half. Restoring before the stroke
  // keeps the path but drops the squashing, so the line has the same width all along the ring.
  cairo_save(cr);
  cairo_translate(cr, 0, -50);
  cairo_rotate(cr, -0.3);
  cairo_scale(cr, 1, 0.3);
  cairo_arc(cr, 0, 0, 66, M_PI, 2 * M_PI);
  cairo_restore(cr);
  SetColour(cr, kOutline);
  cairo_set_line_width(cr, 12);
  cairo_stroke(cr);
  PathEllipse(cr, 0, -50, 38, 38);
  F(cr, l, l.main);
  PathEllipse(cr, -12, -60, 8, 6);
  SetColour(cr, Darker(l.main, 0.15));
  cairo_fill(cr);
  // The near half uses the same shift, tilt and squash as the far one; a change to one alone would
  // break the ring at its sides. It is painted after the planet and so passes in front of it.
  cairo_save(cr);
  cairo_translate(cr, 0, -50);
  cairo_rotate(cr, -0.3);
  cairo_scale(cr, 1, 0.3);
  cairo_arc(cr, 0, 0, 66, 0, M_PI);
  cairo_restore(cr);
  SetColour(cr, kOutline);
  cairo_set_line_width(cr, 12);
  cairo_stroke_preserve(cr);
  SetColour(cr, kYellow);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

void Crab(cairo_t* cr, const Look& l) {
  for (int s : {-1, 1}) {
    // The three legs of a side go into one path and share a stroke. They start inside the body's
    // ellipse, which is painted later and covers their upper ends.
    for (int k = 0; k < 3; ++k) {
      cairo_move_to(cr, s * 24, -20 + k * 4);
      cairo_line_to(cr, s * (44 + k * 4), -4 + k * 2);
    }
    Line(cr, l, 1.2);
    PathEllipse(cr, s * 54, -64, 14, 12);
    F(cr, l, l.main);
    cairo_move_to(cr, s * 30, -36);
    cairo_line_to(cr, s * 50, -56);
    Line(cr, l, 1.3);
  }
  PathEllipse(cr, 0, -30, 40, 24);
  F(cr, l, l.main);
  for (int s : {-1, 1}) {
    cairo_move_to(cr, s * 10, -50);
    cairo_line_to(cr, s * 12, -64);
    Line(cr, l, 0.8);
    Eye(cr, s * 12, -66, 4.5);
  }
  Smile(cr, l, 0, -32, 8);
}

void Starfish(cairo_t* cr, const Look& l) {
  PathStar(cr, 0, -48, 50, 24, 5, 0.15);
  F(cr, l, l.main);
  for (int i = 0; i < 5; ++i) {
    // The 0.15 repeats the last value given to PathStar above, so the dots turn with the arms.
    // Change both together.
    const double a = 0.15 - M_PI / 2 + i * 2 * M_PI / 5;
    PathEllipse(cr, 28 * std::cos(a), -48 + 28 * std::sin(a), 3, 3);
    SetColour(cr, Rgb{1, 1, 1}, 0.8);
    cairo_fill(cr);
  }
  Eye(cr, -8, -50, 3.5);
  Eye(cr, 8, -50, 3.5);
}

void Octopus(cairo_t* cr, const Look& l) {
  for (int i = 0; i < 5; ++i) {
    const double x = -32 + i * 16;
    cairo_move_to(cr, x, -40);
    cairo_curve_to(cr, x - 8, -20, x + 8, -14, x - 2, -2);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
    cairo_move_to(cr, x, -40);
    cairo_curve_to(cr, x - 8, -20, x + 8, -14, x - 2, -2);
    SetColour(cr, l.main);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, -38, -40);
  cairo_curve_to(cr, -44, -104, 44, -104, 38, -40);
  cairo_close_path(cr);
  F(cr, l, l.main);
  Eye(cr, -13, -62, 5);
  Eye(cr, 13, -62, 5);
  Cheek(cr, -22, -50, 5);
  Cheek(cr, 22, -50, 5);
  Smile(cr, l, 0, -54, 6);
}

void Parasol(cairo_t* cr, const Look& l) {
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 0, -70);
  Line(cr, l, 1.3);
  cairo_move_to(cr, -50, -60);
  cairo_curve_to(cr, -50, -110, 50, -110, 50, -60);
  // Four scallops of 25 units run from the right edge back to the left one: 50, 25, 0, -25, -50.
  // Their control points lie at y = -68, above the ends at -60, so the hem arches upwards.
  for (int i = 0; i < 4; ++i) {
    cairo_curve_to(cr, 50 - i * 25 - 6, -68, 50 - i * 25 - 19, -68, 50 - (i + 1) * 25, -60);
  }
  cairo_close_path(cr);
  F(cr, l, l.main);
  // The middle panel stays white whatever the main colour is, so a colour change shows on the two
  // sides.
  cairo_move_to(cr, 0, -98);
  cairo_curve_to(cr, -10, -90, -14, -74, -12, -62);
  cairo_line_to(cr, 12, -62);
  cairo_curve_to(cr, 14, -74, 10, -90, 0, -98);
  cairo_close_path(cr);
  F(cr, l, kWhite);
}

void Bucket(cairo_t* cr, const Look& l) {
  if (!D(l).partOff) {  // the handle
    // The path is cleared first so that the arc gets no line from a leftover point. Angles from pi
    // to 2 pi give the upper half, which ends on the bucket's rim at y = -70.
    cairo_new_path(cr);
    cairo_arc(cr, 0, -70, 32, M_PI, 2 * M_PI);
    Line(cr, l, 1.8);
  }
  draw::Patterned(
      cr, l, l.main,
      [cr] {
        cairo_move_to(cr, -40, -70);
        cairo_line_to(cr, 40, -70);
        cairo_line_to(cr, 30, 0);
        cairo_line_to(cr, -30, 0);
        cairo_close_path(cr);
      },
      -40, -70, 40, 0);
}

void Teapot(cairo_t* cr, const Look& l) {
  if (!D(l).partOff) {  // the spout
    cairo_move_to(cr, -40, -40);
    cairo_curve_to(cr, -56, -50, -60, -70, -66, -74);
    Line(cr, l, 3.4);
    cairo_move_to(cr, -40, -40);
    cairo_curve_to(cr, -56, -50, -60, -70, -66, -74);
    SetColour(cr, l.main);
    cairo_set_line_width(cr, l.lineWidth * 1.8);
    cairo_stroke(cr);
  }
  // The handle is not tied to partOff: of the two side pieces, leaving the part off removes the
  // spout alone. The body painted next hides the inner side of this ring.
  PathEllipse(cr, 46, -42, 14, 18);
  Line(cr, l, 2.4);
  PathEllipse(cr, 46, -42, 14, 18);
  SetColour(cr, l.main);
  cairo_set_line_width(cr, l.lineWidth * 1.1);
  cairo_stroke(cr);
  draw::Patterned(
      cr, l, l.main, [cr] { PathEllipse(cr, 0, -38, 46, 36); }, -46, -74, 46, -2);
  PathRoundRect(cr, -22, -80, 44, 10, 5);
  F(cr, l, Darker(l.main, 0.1));
  PathEllipse(cr, 0, -84, 6, 6);
  F(cr, l, kYellow);
}

void TrafficLight(cairo_t* cr, const Look& l) {
  PathRoundRect(cr, -5, -50, 10, 50, 3);
  F(cr, l, kGrey);
  PathRoundRect(cr, -20, -100, 40, 56, 10);
  F(cr, l, l.main);
  // The lamps have fixed colours and a fixed number, so the casing is the one piece that follows
  // the main colour.
  const Rgb lamps[] = {kRed, kYellow, kGreen};
  for (int i = 0; i < 3; ++i) {
    PathEllipse(cr, 0, -90 + i * 18, 7, 7);
    F(cr, l, lamps[i]);
  }
}

void Ufo(cairo_t* cr, const Look& l) {
  PathEllipse(cr, 0, -54, 26, 24);
  F(cr, l, Hex(0xbfe8ff));
  PathEllipse(cr, 0, -60, 12, 12);
  F(cr, l, kGreen);
  Eye(cr, -4, -62, 2.5);
  Eye(cr, 4, -62, 2.5);
  // The saucer goes on after the dome and covers its lower half, so the dome seems to rise out of
  // it.
  PathEllipse(cr, 0, -36, 72, 18);
  F(cr, l, l.main);
  for (int i = -2; i <= 2; ++i) {
    PathEllipse(cr, i * 26, -36, 5, 5);
    SetColour(cr, kYellow);
    cairo_fill(cr);
  }
}

void Shell(cairo_t* cr, const Look& l) {
  cairo_move_to(cr, 0, -4);
  cairo_curve_to(cr, -50, -10, -56, -60, -30, -80);
  cairo_curve_to(cr, -10, -96, 10, -96, 30, -80);
  cairo_curve_to(cr, 56, -60, 50, -10, 0, -4);
  cairo_close_path(cr);
  F(cr, l, l.main);
  // Five ribs fan out from one point at the base. The middle one ends at y = -84, its neighbours
  // at -74 and the outer pair at -64, following the rounded top of the shell.
  for (int i = -2; i <= 2; ++i) {
    cairo_move_to(cr, 0, -8);
    cairo_line_to(cr, i * 18, -84 + std::abs(i) * 10);
  }
  Line(cr, l, 0.6);
  PathRoundRect(cr, -14, -10, 28, 10, 4);
  F(cr, l, Darker(l.main, 0.1));
}

void Carrot(cairo_t* cr, const Look& l) {
  // The leaves come first, so the top edge of the root painted after them covers their lower ends.
  for (int i = -1; i <= 1; ++i) {
    PathEllipse(cr, i * 9, -84, 6, 14);
    F(cr, l, kGreen);
  }
  cairo_move_to(cr, -18, -72);
  cairo_line_to(cr, 18, -72);
  cairo_line_to(cr, 0, 0);
  cairo_close_path(cr);
  F(cr, l, l.main);
  for (double y : {-56.0, -36.0}) {
    cairo_move_to(cr, -8, y);
    cairo_line_to(cr, 2, y);
  }
  Line(cr, l, 0.6);
}

void Robot(cairo_t* cr, const Look& l) {
  if (!D(l).partOff) {  // the aerial
    cairo_move_to(cr, 0, -86);
    cairo_line_to(cr, 0, -98);
    Line(cr, l, 1.4);
    PathEllipse(cr, 0, -98, 10, 10);
    F(cr, l, kRed);
  }
  PathRoundRect(cr, -28, -86, 56, 38, 10);
  F(cr, l, l.main);
  draw::FaceAt(cr, l, 0, -72, 11, 6);
  PathRoundRect(cr, -30, -48, 60, 36, 10);
  F(cr, l, l.main);
  const int buttons = std::clamp(D(l).count, 1, 4);
  for (int i = 0; i < buttons; ++i) {
    // The row stays centred for any count: four buttons lie at -21, -7, 7 and 21, which with a
    // radius of 6 still fits the body's 30 units on each side.
    PathEllipse(cr, (i - (buttons - 1) / 2.0) * 14, -30, 6, 6);
    F(cr, l, kYellow);
  }
  // The uneven values give even feet: x - 4 and a width of 14 cover -20 to -6 on the left and 6 to
  // 20 on the right.
  for (double x : {-16.0, 10.0}) {
    PathRoundRect(cr, x - 4, -14, 14, 14, 4);
    F(cr, l, kGrey);
  }
}

void Seaweed(cairo_t* cr, const Look& l) {
  for (int i = -1; i <= 1; ++i) {
    const double x = i * 14;
    cairo_move_to(cr, x, 0);
    // The middle strand ends at y = -96 and the outer two at -76. The dark strokes are 15 wide at
    // a spacing of 14, so neighbours overlap slightly and the later strand lies in front.
    cairo_curve_to(cr, x - 14, -30, x + 14, -60, x - 2, -96 + std::abs(i) * 20);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 15);
    cairo_stroke(cr);
    cairo_move_to(cr, x, 0);
    cairo_curve_to(cr, x - 14, -30, x + 14, -60, x - 2, -96 + std::abs(i) * 20);
    SetColour(cr, l.main);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
  }
}

// ObjectKinds copies these lists on its first call, so that call must not come from a static
// initialiser that runs before this one.
const std::vector<Rgb> kBright = MainColours();
const std::vector<Rgb> kTreeColours = {kGreen, Hex(0x4caf50), kOrange, kPink, kYellow};
const std::vector<Rgb> kAnimalColours = {kOrange, kWhite, kGrey, kBrown, kYellow, kPink};

}  // namespace

const char* PlaceName(Place place) {
  switch (place) {
    case Place::kGround:
      return "ground";
    case Place::kSky:
      return "sky";
    case Place::kWall:
      return "wall";
    case Place::kTable:
      return "table";
    case Place::kWater:
      return "water";
  }
  // Reached just when the value matches none of the cases, as after a cast from a stray number.
  // With no default in the switch, compilers can warn when a new Place has no name here.
  return "ground";
}

namespace draw {

void Fill(cairo_t* cr, const Look& l, Rgb c) { FillOutlined(cr, c, l.lineWidth); }
void Line(cairo_t* cr, const Look& l, double scale) { StrokeOutline(cr, l.lineWidth * scale); }

// The white glint sits up and to the right of the middle and gives the eye its gaze. For r = 4 the
// dark oval is 4 by 4.6 in radius, with a glint of 1.6 at 1.2 right and 1.6 up.
void Eye(cairo_t* cr, double x, double y, double r) {
  PathEllipse(cr, x, y, r, r * 1.15);
  SetColour(cr, kOutline);
  cairo_fill(cr);
  PathEllipse(cr, x + r * 0.3, y - r * 0.4, r * 0.4, r * 0.4);
  SetColour(cr, Rgb{1, 1, 1});
  cairo_fill(cr);
}

void Cheek(cairo_t* cr, double x, double y, double r) {
  PathEllipse(cr, x, y, r, r * 0.65);
  SetColour(cr, kCheek, 0.8);
  cairo_fill(cr);
}

// Here x, y is the point midway between the eyes, dx half their distance and r the size that the
// other measures follow. Eyes and brows are drawn first, then the tear, then the mouth. For the
// cat, dx = 10 becomes 11.5 and r = 6 becomes 9, so the eyes lie at x = -28.5 and -5.5 and the
// mouth about 15 units below them.
void FaceAt(cairo_t* cr, const Look& l, double x, double y, double dx, double r) {
  // Drawn larger than the kinds ask: a change of mood must cover enough of its
  // mark to be found, and big eyes read well at a child's distance.
  r *= 1.5;
  dx *= 1.15;
  const Face face = l.detail.face;
  // The order of the two sides matters: the single eye of a side view is the one drawn for -1,
  // before the break.
  for (int s : {-1, 1}) {
    if (dx < 0.5 && s > 0) break;  // a face seen from the side shows one eye
    const double ex = x + s * dx;
    if (face == Face::kAsleep) {
      cairo_new_path(cr);
      // With y pointing down this is the lower part of the circle, so a closed lid hangs in a
      // curve.
      cairo_arc(cr, ex, y - r * 0.3, r * 0.9, M_PI * 0.1, M_PI * 0.9);
      Line(cr, l, 1.2);
    } else {
      // Wide-open eyes stay apart where a kind sets them close.
      Eye(cr, ex, y, face == Face::kSurprised ? std::min(r * 1.05, dx * 0.85) : r * 0.85);
    }
    if (face == Face::kSad) {  // brows raised in the middle
      cairo_new_path(cr);
      cairo_move_to(cr, ex + s * r * 0.9, y - r * 1.35);
      cairo_line_to(cr, ex - s * r * 0.6, y - r * 1.85);
      Line(cr, l, 1.2);
    }
  }
  if (face == Face::kSad) {  // a big tear
    // One tear is enough, set outside and below the left eye. Like the brows it is measured in r,
    // so it grows with the face.
    const double tx = x - dx - r * 0.6, ty = y + r * 1.2;
    cairo_move_to(cr, tx, ty - r * 0.9);
    cairo_curve_to(cr, tx + r * 0.8, ty, tx + r * 0.6, ty + r * 0.8, tx, ty + r * 0.8);
    cairo_curve_to(cr, tx - r * 0.6, ty + r * 0.8, tx - r * 0.8, ty, tx, ty - r * 0.9);
    cairo_close_path(cr);
    Fill(cr, l, Hex(0x6ec6f5));
  }
  const double my = y + r * 1.7;
  cairo_new_path(cr);
  switch (face) {
    case Face::kHappy:
      cairo_move_to(cr, x - r * 1.2, my - r * 0.3);
      cairo_curve_to(cr, x - r * 0.6, my + r * 0.9, x + r * 0.6, my + r * 0.9, x + r * 1.2, my - r * 0.3);
      cairo_close_path(cr);
      Fill(cr, l, Hex(0xe0566b));
      break;
    case Face::kAsleep:
      PathEllipse(cr, x, my, r * 0.35, r * 0.35);
      Fill(cr, l, Hex(0xe0566b));
      break;
    case Face::kSad:
      // This takes the upper part of a circle, so the corners of the mouth point down. The centre
      // lies r below the mouth line and the radius is 1.1 r, which brings the top of the arc to
      // 0.1 r above that line.
      cairo_arc(cr, x, my + r * 1.0, r * 1.1, M_PI * 1.2, M_PI * 1.8);
      Line(cr, l, 1.3);
      break;
    case Face::kSurprised:
      PathEllipse(cr, x, my, r * 0.75, r * 0.95);
      Fill(cr, l, Hex(0x7a2f45));
      break;
  }
}

// Chooses an ink that stands out from its ground by the ground's brightness, on a scale from 0 to
// 1. White has 1 and gets a darker ink; pure red has 0.3 and gets one mixed with white. Exactly
// 0.6 counts as dark.
Rgb PatternInk(Rgb c) {
  const double luma = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
  return luma > 0.6 ? Darker(c, 0.42) : Mix(c, Rgb{1, 1, 1}, 0.7);
}

// Paints in three layers: the colour, the pattern cut to the shape, then the outline, which covers
// the pattern's cut edge. Fill and clip use up the path, so path() runs twice for a plain thing
// and three times for a patterned one. It must add the same shape each time and must not paint.
// The corners x0, y0 and x1, y1 have to enclose the shape, since they set the size and spread of
// the pattern.
void Patterned(cairo_t* cr, const Look& l, Rgb c, const std::function<void()>& path, double x0, double y0,
               double x1, double y1) {
  cairo_new_path(cr);
  path();
  SetColour(cr, c);
  cairo_fill(cr);
  if (l.detail.pattern != Pattern::kPlain) {
    cairo_save(cr);
    cairo_new_path(cr);
    path();
    // The clip can be undone only by the restore below. Without that pair the outline, and
    // whatever is drawn next, would be cut to this shape as well.
    cairo_clip(cr);
    SetColour(cr, PatternInk(c));
    const double w = x1 - x0, h = y1 - y0;
    if (l.detail.pattern == Pattern::kStripes) {
      // Few wide bands: bold to a child, and cheap to store.
      const double step = std::max(w, h) / 3.2;
      // The bands slant up to the right and move h sideways on their way, so they start h left of
      // the box to fill its upper left corner. For the house, 80 by 62, the step is 25 and x runs
      // from -102 to 23, which makes six bands 12.5 wide.
      for (double x = x0 - h; x < x1; x += step) {
        cairo_move_to(cr, x, y1);
        cairo_line_to(cr, x + h, y0);
      }
      cairo_set_line_width(cr, step * 0.5);
      cairo_stroke(cr);
    } else {
      const double r = std::min(w, h) / 7.5;
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
          // The middle row is shifted by half a column, so its last dot is centred on the right
          // edge and the clip cuts it. For the ball the outer rows have dots at x = -32, 0 and 32,
          // the middle one at -16, 16 and 48.
          const double x = x0 + w * (col + 0.5 + (row % 2) * 0.5) / 3, y = y0 + h * (row + 0.5) / 3;
          PathEllipse(cr, x, y, r, r);
          cairo_fill(cr);
        }
    }
    cairo_restore(cr);
  }
  cairo_new_path(cr);
  path();
  Line(cr, l);
}

}  // namespace draw

// The list is built once, on the first call, and threads that call meanwhile wait for it. The
// reference stays valid for the rest of the run. Indexes are positions in this list, so moving an
// entry shifts the indexes of others.
const std::vector<ObjectKind>& ObjectKinds() {
  static const std::vector<ObjectKind> kinds = [] {
    // The braces after a drawing function say what may change inside the thing: a part to leave
    // off, a pattern, a face, then the lowest and highest count. The house's {true, true, false,
    // 1, 3} stands for the chimney, the patterned walls, no face and one to three windows. These
    // must agree with what the function reads from the detail, or a change would leave the picture
    // as it was. The counts also have to fit the function's clamp: the flower lists 4 to 8 and
    // clamps to 3 to 8.
    std::vector<ObjectKind> k = {
        {"house",
         1.0,
         1.25,
         Place::kGround,
         false,
         {kCream, kYellow, kBlue, kPink, kTeal},
         House,
         {true, true, false, 1, 3}},
        {"roundTree", 0.8, 1.3, Place::kGround, false, kTreeColours, RoundTree},
        {"pineTree",
         0.6,
         1.3,
         Place::kGround,
         false,
         {kGreen, Hex(0x2e9e6b), kTeal, Hex(0x9fd86b)},
         PineTree},
        {"flower", 0.55, 0.75, Place::kGround, false, kBright, Flower, {false, false, false, 4, 8}},
        {"tulip", 0.4, 0.75, Place::kGround, false, {kRed, kPink, kPurple, kYellow, kOrange}, Tulip},
        {"mushroom",
         0.8,
         0.7,
         Place::kGround,
         false,
         {kRed, kOrange, kPurple, kBlue},
         Mushroom,
         {false, false, true, 1, 5}},
        {"cat", 1.1, 0.8, Place::kGround, true, kAnimalColours, Cat, {true, true, true}},
        {"dog", 1.2, 0.8, Place::kGround, true, kAnimalColours, Dog, {true, true, true}},
        {"bird", 1.0, 0.6, Place::kSky, true, {kBlue, kRed, kYellow, kGreen, kPurple}, Bird},
        {"fish", 1.3, 0.75, Place::kWater, true, kBright, Fish, {true, true, true}},
        {"butterfly", 1.2, 0.6, Place::kSky, false, kBright, Butterfly},
        {"car", 1.5, 0.8, Place::kGround, true, kBright, Car},
        {"bus",
         2.0,
         0.95,
         Place::kGround,
         true,
         {kYellow, kRed, kBlue, kGreen, kOrange},
         Bus,
         {false, false, false, 2, 4}},
        {"sailboat", 1.0, 1.0, Place::kWater, true, {kRed, kBlue, kGreen, kPurple, kOrange}, Sailboat},
        {"rocket", 0.55, 1.2, Place::kSky, false, {kWhite, kBlue, kYellow, kPink, kTeal}, Rocket},
        {"ball", 1.0, 0.6, Place::kGround, false, kBright, Ball, {false, true, false}, 0, 0, true},
        {"kite", 0.7, 0.9, Place::kSky, false, kBright, Kite},
        {"balloon", 0.55, 0.8, Place::kSky, false, kBright, Balloon},
        {"apple", 1.0, 0.6, Place::kGround, false, {kRed, kGreen, kYellow, kOrange}, Apple, {}, 0, 0, true},
        {"cake",
         1.0,
         0.8,
         Place::kGround,
         false,
         {kPink, kBrown, kYellow, kBlue, kPurple},
         Cake,
         {false, false, false, 1, 3},
         0,
         0,
         true},
        {"cup", 1.1, 0.6, Place::kGround, true, kBright, Cup, {true, true, false}, 0, 0, true},
        {"teddy",
         0.8,
         0.8,
         Place::kGround,
         false,
         {kBrown, kPink, kBlue, kYellow, kGrey},
         Teddy,
         {true, false, true},
         0,
         0,
         true},
        {"duck", 1.1, 0.7, Place::kGround, true, {kYellow, kWhite, kOrange, kBlue}, Duck},
        {"pig", 1.2, 0.75, Place::kGround, true, {kPink, Hex(0xf9b8c8), kBrown, kGrey}, Pig},
        {"chick", 0.9, 0.55, Place::kGround, true, {kYellow, kOrange, kWhite, kPink}, Chick},
        {"snail", 1.3, 0.55, Place::kGround, true, {kOrange, kPink, kPurple, kBlue, kYellow}, Snail},
        {"star", 1.0, 0.6, Place::kSky, false, {kYellow, kOrange, kPink, kWhite, kTeal}, StarShape},
        {"planet", 1.4, 0.9, Place::kSky, false, {kPurple, kTeal, kOrange, kPink, kBlue}, Planet},
        {"crab", 1.4, 0.65, Place::kGround, false, {kRed, kOrange, kPurple, kPink}, Crab},
        {"starfish", 1.0, 0.6, Place::kGround, false, {kOrange, kPink, kYellow, kRed, kPurple}, Starfish},
        {"octopus", 1.0, 0.85, Place::kWater, false, {kPurple, kPink, kOrange, kRed, kTeal}, Octopus},
        {"parasol", 1.0, 1.1, Place::kGround, false, {kRed, kBlue, kGreen, kPurple, kOrange}, Parasol},
        {"bucket",
         0.9,
         0.6,
         Place::kGround,
         false,
         {kBlue, kRed, kYellow, kGreen, kPurple},
         Bucket,
         {true, true, false},
         0,
         0,
         true},
        {"teapot",
         1.4,
         0.7,
         Place::kGround,
         true,
         {kTeal, kBlue, kPink, kYellow, kWhite},
         Teapot,
         {true, true, false},
         0,
         0,
         true},
        {"trafficLight", 0.4, 1.1, Place::kGround, false, {kGrey, kBlue, kPurple, kGreen}, TrafficLight},
        {"ufo", 1.5, 0.7, Place::kSky, false, {kPurple, kPink, kGrey, kOrange, kTeal}, Ufo},
        {"shell", 1.0, 0.55, Place::kGround, false, {kPink, kCream, kOrange, kPurple}, Shell, {}, 0, 0, true},
        {"carrot",
         0.45,
         0.7,
         Place::kGround,
         false,
         {kOrange, kRed, kYellow, kPurple},
         Carrot,
         {},
         0,
         0,
         true},
        {"robot",
         0.65,
         0.8,
         Place::kGround,
         false,
         {kBlue, kGrey, kRed, kTeal, kYellow},
         Robot,
         {true, false, true, 1, 4},
         0,
         0,
         true},
        {"seaweed", 0.6, 1.0, Place::kGround, false, {kGreen, Hex(0x2e9e6b), kTeal, kPink}, Seaweed},
    };
    // Has to happen inside the initialiser, while the list can still be changed; once the lambda
    // returns, it is const.
    AddMoreKinds(k);
    return k;
  }();
  return kinds;
}

// Looks for an exact, case-sensitive match and gives the first one. An unknown name gives -1, so a
// caller has to test the result before using it as an index.
int KindIndex(const std::string& name) {
  const auto& kinds = ObjectKinds();
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace levelgen
