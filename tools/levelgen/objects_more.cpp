// Furniture that other things stand on, things that hang on a wall, and the
// families of animals, vehicles and everyday things drawn from shared parts.

#include <algorithm>
#include <cmath>

#include "tools/levelgen/objects.h"

namespace levelgen {
namespace {

using namespace art;
using namespace art::palette;
using draw::Eye;
using draw::Fill;
using draw::Line;

// Shorthand for the state of the changeable parts. It returns a reference into the Look, so it
// must not outlive that Look.
const Detail& D(const Look& l) { return l.detail; }

// The legs go down first and the top is painted over them. Legs start at y -86 and the top reaches
// down to -82, so the 4 units of overlap hide the joint. The upper edge at y -100 is the full
// height that the kind's supportTop of 1.0 refers to.
void Table(cairo_t* cr, const Look& l) {
  for (double x : {-80.0, 68.0}) {
    PathRoundRect(cr, x, -86, 12, 86, 4);
    Fill(cr, l, Darker(l.main, 0.2));
  }
  PathRoundRect(cr, -96, -100, 192, 18, 6);
  Fill(cr, l, l.main);
}

// The brackets end at y -40, so the drawing hangs in the upper part of its box instead of reaching
// the base line. The board comes last and covers the bracket tops, and its upper edge at -100 is
// where things stand.
void Shelf(cairo_t* cr, const Look& l) {
  for (double x : {-70.0, 62.0}) {
    cairo_move_to(cr, x, -84);
    cairo_line_to(cr, x + 8, -84);
    cairo_line_to(cr, x + 8, -40);
    cairo_close_path(cr);
    Fill(cr, l, Darker(l.main, 0.2));
  }
  PathRoundRect(cr, -100, -100, 200, 16, 5);
  Fill(cr, l, l.main);
}

void Counter(cairo_t* cr, const Look& l) {
  PathRoundRect(cr, -110, -90, 220, 90, 8);
  Fill(cr, l, l.main);
  // Door panels repeat every 66 units and are 58 wide, which leaves 8 between them. They start at
  // x -96, -30 and 36, and the last one ends at 94, inside the 110 half-width of the body.
  for (int i = 0; i < 3; ++i) {
    PathRoundRect(cr, -96 + i * 66, -70, 58, 56, 6);
    Fill(cr, l, Lighter(l.main, 0.2));
  }
  PathRoundRect(cr, -118, -100, 236, 14, 5);
  Fill(cr, l, Hex(0xf3e7d3));
}

void Clock(cairo_t* cr, const Look& l) {
  PathEllipse(cr, 0, -50, 48, 48);
  Fill(cr, l, l.main);
  PathEllipse(cr, 0, -50, 36, 36);
  Fill(cr, l, kWhite);
  // The clamp keeps a Detail whose count was never set, which is 0 by default, from leaving the
  // face without marks. The kind's own range of 4 to 12 lies inside it.
  const int marks = std::clamp(D(l).count, 2, 12);
  for (int i = 0; i < marks; ++i) {
    // Angles start at the top, because y grows downwards and -pi/2 points up. With 4 marks they
    // land at (0, -78), (28, -50), (0, -22) and (-28, -50). The spacing follows the count, so one
    // mark more or less moves the others too.
    const double a = -M_PI / 2 + i * 2 * M_PI / marks;
    PathEllipse(cr, 28 * std::cos(a), -50 + 28 * std::sin(a), 4, 4);
    SetColour(cr, kOutline);
    cairo_fill(cr);
  }
  // Both hands are two sub-paths of one path, so a single Line call strokes them. Their position
  // is fixed, so clocks differ by colour and marks but not by the time shown.
  cairo_move_to(cr, 0, -50);
  cairo_line_to(cr, 0, -74);
  cairo_move_to(cr, 0, -50);
  cairo_line_to(cr, 16, -44);
  Line(cr, l, 1.3);
}

void Frame(cairo_t* cr, const Look& l) {
  PathRoundRect(cr, -60, -100, 120, 100, 6);
  Fill(cr, l, l.main);
  PathRoundRect(cr, -48, -88, 96, 76, 4);
  Fill(cr, l, Hex(0xd8f1ff));
  // The hills close along y -12, the lower edge of the inner picture (-88 + 76), so they fill it
  // down to the frame without spilling over.
  cairo_move_to(cr, -48, -12);
  cairo_line_to(cr, -16, -50);
  cairo_line_to(cr, 6, -28);
  cairo_line_to(cr, 22, -44);
  cairo_line_to(cr, 48, -12);
  cairo_close_path(cr);
  Fill(cr, l, kGreen);
  if (!D(l).partOff) {  // the sun in the picture
    PathEllipse(cr, 26, -68, 11, 11);
    Fill(cr, l, kYellow);
  }
}

void Window(cairo_t* cr, const Look& l) {
  PathRoundRect(cr, -60, -100, 120, 100, 8);
  Fill(cr, l, l.main);
  const int panes = std::clamp(D(l).count, 1, 4);
  // The panes share 100 units of width and are inset by 3 on both sides, so neighbours stand 6
  // apart. With 4 panes w is 25, the glass is 19 wide and starts at x -47, -22, 3 and 28.
  const double w = 100.0 / panes;
  for (int i = 0; i < panes; ++i) {
    PathRoundRect(cr, -50 + i * w + 3, -90, w - 6, 80, 4);
    Fill(cr, l, Hex(0xbfe8ff));
  }
  PathRoundRect(cr, -70, -6, 140, 10, 4);
  Fill(cr, l, Darker(l.main, 0.15));
}

void Snowman(cairo_t* cr, const Look& l) {
  PathEllipse(cr, 0, -26, 30, 26);
  Fill(cr, l, kWhite);
  PathEllipse(cr, 0, -70, 22, 20);
  Fill(cr, l, kWhite);
  const int buttons = std::clamp(D(l).count, 1, 3);
  for (int i = 0; i < buttons; ++i) {
    // Buttons run downwards from y -40 in steps of 12, so three of them sit at -40, -28 and -16,
    // all within the lower ball. A higher count adds buttons below and leaves the upper ones where
    // they were.
    PathEllipse(cr, 0, -40 + i * 12, 4.5, 4.5);
    SetColour(cr, kOutline);
    cairo_fill(cr);
  }
  draw::FaceAt(cr, l, 0, -74, 8, 4.5);
  cairo_move_to(cr, 0, -66);
  cairo_line_to(cr, 14, -63);
  cairo_line_to(cr, 0, -61);
  cairo_close_path(cr);
  Fill(cr, l, kOrange);
  // The hat is the one place where the main colour is used; the balls, nose and scarf have fixed
  // colours.
  if (!D(l).partOff) {  // the hat
    PathRoundRect(cr, -16, -110, 32, 24, 3);
    Fill(cr, l, l.main);
    // The brim is painted after the crown and overlaps its lower edge, from y -90 against the
    // crown's end at -86, so that the two read as one hat.
    PathRoundRect(cr, -24, -90, 48, 7, 3);
    Fill(cr, l, l.main);
  }
  // The scarf covers y -54 to -46, which hides the seam where the head, ending at -50, overlaps
  // the body, starting at -52. It has to come after both balls.
  PathRoundRect(cr, -22, -54, 44, 8, 4);
  Fill(cr, l, kRed);
}

// A sitting animal seen from the front: body, head, ears, a tail to one side,
// a snout, and a face whose mood may change.
struct Critter {
  // These enums are unscoped, so their values share Critter's scope and a name can't appear in two
  // of them. Critters are built by position, so the order ears, tail, extra, belly must match the
  // braces in AddMoreKinds.
  enum Ears { kRound, kPointed, kLong, kFloppy, kTufts, kNone } ears;
  // kNoTail does more than skip the drawing: AddMoreKinds also reads it to decide whether the
  // animal has a part that may be missing.
  enum Tail { kThin, kBushy, kPuff, kCurly, kNoTail } tail;
  // One value per animal, so a mane and horns can't be combined. The value also fixes the layer:
  // mane, fluff and spikes go behind the head, horns over it, and trunk or beak over the face.
  enum Extra { kPlain, kMane, kHorns, kTrunk, kBeak, kSpikes, kFluff } extra;
  // Used for the belly patch and for the inside of round ears.
  Rgb belly;
};

// Everything is layered back to front: tail, body, belly, feet, ears, mane or fluff or spikes,
// head, horns, face, snout. Later shapes hide the joints of earlier ones, so moving a step changes
// what is visible. The head stays centred at (0, -68) with radii 24 and 22 for all animals, and
// the ears, extras and face are placed to suit it.
void DrawCritter(cairo_t* cr, const Look& l, const Critter& c) {
  const Rgb m = l.main;
  // An animal without a tail ignores partOff, so setting the flag on it changes nothing.
  if (!D(l).partOff && c.tail != Critter::kNoTail) {  // the tail, to the right
    switch (c.tail) {
      case Critter::kThin:
      case Critter::kCurly:
        // The tail is a stroke, not a filled shape. The curve is traced once for Line at scale 3.0
        // and again for a thinner stroke in the body colour, so the first shows as a rim on both
        // sides. Stroking clears the path, which is why the curve is repeated, and both copies
        // must stay identical or the rim goes lopsided.
        cairo_move_to(cr, 26, -18);
        if (c.tail == Critter::kThin) {
          cairo_curve_to(cr, 56, -18, 60, -50, 46, -62);
        } else {
          cairo_curve_to(cr, 60, -14, 62, -46, 46, -44);
          cairo_curve_to(cr, 36, -42, 40, -30, 48, -32);
        }
        Line(cr, l, 3.0);
        cairo_move_to(cr, 26, -18);
        if (c.tail == Critter::kThin) {
          cairo_curve_to(cr, 56, -18, 60, -50, 46, -62);
        } else {
          cairo_curve_to(cr, 60, -14, 62, -46, 46, -44);
          cairo_curve_to(cr, 36, -42, 40, -30, 48, -32);
        }
        SetColour(cr, m);
        cairo_set_line_width(cr, l.lineWidth * 1.4);
        cairo_stroke(cr);
        break;
      case Critter::kBushy:
        cairo_move_to(cr, 20, -14);
        cairo_curve_to(cr, 60, -10, 70, -60, 48, -76);
        cairo_curve_to(cr, 44, -50, 36, -30, 20, -30);
        cairo_close_path(cr);
        Fill(cr, l, m);
        PathEllipse(cr, 50, -70, 8, 8);
        Fill(cr, l, kWhite);
        break;
      case Critter::kPuff:
        // The puff spans x 21 to 47, and the body painted next reaches x 30 at its widest, so the
        // inner edge is tucked behind it.
        PathEllipse(cr, 34, -16, 13, 13);
        Fill(cr, l, kWhite);
        break;
      default:
        break;
    }
  }
  // The four numbers are the bounds of the body ellipse: centre y -28 with radii 30 and 28 gives
  // -30 to 30 across and -56 to 0 down. They must follow if the ellipse changes. Only the body
  // carries the pattern; head, ears and feet stay plain.
  draw::Patterned(
      cr, l, m, [cr] { PathEllipse(cr, 0, -28, 30, 28); }, -30, -56, 30, 0);
  // The belly comes after the patterned body, so it covers the middle of any stripes or spots. It
  // is a bare cairo_fill, which adds no outline.
  PathEllipse(cr, 0, -24, 16, 16);
  SetColour(cr, c.belly);
  cairo_fill(cr);
  for (int s : {-1, 1}) {
    PathEllipse(cr, s * 16, -6, 12, 7);
    Fill(cr, l, m);
  }
  // Ears behind the head.
  for (int s : {-1, 1}) {
    // The factor s mirrors one set of coordinates to the left and right. Ear bases reach into the
    // area of the head, which is painted later: the inner corner of a pointed ear at (8, -86) lies
    // below the head's edge there, at about -88.7, and so disappears.
    switch (c.ears) {
      case Critter::kRound:
        PathEllipse(cr, s * 22, -88, 11, 11);
        Fill(cr, l, m);
        PathEllipse(cr, s * 22, -88, 5, 5);
        SetColour(cr, c.belly);
        cairo_fill(cr);
        break;
      case Critter::kPointed:
        cairo_move_to(cr, s * 8, -86);
        cairo_line_to(cr, s * 24, -104);
        cairo_line_to(cr, s * 28, -76);
        cairo_close_path(cr);
        Fill(cr, l, m);
        break;
      case Critter::kLong:
        PathEllipse(cr, s * 11, -102, 8, 20);
        Fill(cr, l, m);
        PathEllipse(cr, s * 11, -100, 3.5, 13);
        SetColour(cr, kPink);
        cairo_fill(cr);
        break;
      case Critter::kFloppy:
        PathEllipse(cr, s * 28, -70, 9, 18);
        Fill(cr, l, Darker(m, 0.2));
        break;
      case Critter::kTufts:
        cairo_move_to(cr, s * 8, -90);
        cairo_line_to(cr, s * 20, -102);
        cairo_line_to(cr, s * 24, -84);
        cairo_close_path(cr);
        Fill(cr, l, Darker(m, 0.15));
        break;
      case Critter::kNone:
        break;
    }
  }
  // These shapes must come after the ears and before the head. They are wider than the head, so
  // what stays visible is a border around it.
  if (c.extra == Critter::kMane) {
    PathStar(cr, 0, -70, 34, 26, 12, 0);
    Fill(cr, l, Darker(m, 0.25));
  } else if (c.extra == Critter::kFluff) {
    for (int i = 0; i < 7; ++i) {
      // The angle runs from pi to 2 pi, the upper half of the ellipse since y grows downwards.
      // Dividing by 6 for 7 puffs puts one on both ends: i = 0 gives (-20, -76), i = 3 gives (0,
      // -92) and i = 6 gives (20, -76).
      const double a = M_PI * (1.0 + i / 6.0);
      PathEllipse(cr, 20 * std::cos(a), -76 + 16 * std::sin(a), 10, 10);
      Fill(cr, l, kWhite);
    }
  } else if (c.extra == Critter::kSpikes) {
    PathStar(cr, 0, -60, 40, 30, 10, 0.2);
    Fill(cr, l, Darker(m, 0.3));
  }
  PathEllipse(cr, 0, -68, 24, 22);
  Fill(cr, l, m);
  // Horns are open strokes that start inside the head at y -86, so they must follow the head or
  // their roots would be covered.
  if (c.extra == Critter::kHorns) {
    for (int s : {-1, 1}) {
      cairo_move_to(cr, s * 12, -86);
      cairo_curve_to(cr, s * 18, -98, s * 26, -98, s * 28, -92);
      Line(cr, l, 2.2);
    }
  }
  // The face comes before the snout, so a trunk or beak lies on top of it.
  draw::FaceAt(cr, l, 0, -74, 10, 6.5);
  if (c.extra == Critter::kTrunk) {
    // Traced twice like the thin tail: a wide stroke through Line, then a narrower one in the body
    // colour. Both copies of the curve need the same points.
    cairo_move_to(cr, 0, -64);
    cairo_curve_to(cr, 4, -50, -2, -40, 8, -36);
    Line(cr, l, 3.2);
    cairo_move_to(cr, 0, -64);
    cairo_curve_to(cr, 4, -50, -2, -40, 8, -36);
    SetColour(cr, m);
    cairo_set_line_width(cr, l.lineWidth * 1.8);
    cairo_stroke(cr);
  } else if (c.extra == Critter::kBeak) {
    cairo_move_to(cr, -7, -66);
    cairo_line_to(cr, 7, -66);
    cairo_line_to(cr, 0, -56);
    cairo_close_path(cr);
    Fill(cr, l, kOrange);
  } else {
    // The small nose is the fallback for animals with neither trunk nor beak, including those with
    // a mane, horns, spikes or fluff.
    PathEllipse(cr, 0, -66, 4, 3);
    SetColour(cr, kOutline);
    cairo_fill(cr);
  }
}

// A vehicle seen from the side: a body, windows that may be counted, wheels,
// and a part on top that may be missing.
struct Vehicle {
  // bodyTop is a y coordinate and therefore negative. The body runs from there down to -16, so -80
  // gives a body 64 high, and a value of -16 or above would leave no height.
  double length, bodyTop, cabin;  // cabin: share of the length the cab takes, at the front
  // kNoTop also tells AddMoreKinds that the vehicle has no part that may be missing.
  enum Top { kLight, kFunnel, kLadder, kLuggage, kNoTop } top;
};

// The order is top part, body, windows, wheels. Positions are derived from half the length and
// from bodyTop, so one routine serves vehicles of different sizes.
void DrawVehicle(cairo_t* cr, const Look& l, const Vehicle& v) {
  const double half = v.length / 2;
  if (!D(l).partOff && v.top != Vehicle::kNoTop) {
    switch (v.top) {
      case Vehicle::kLight:
        PathRoundRect(cr, -half + 20, v.bodyTop - 66 - 14, 20, 16, 5);
        Fill(cr, l, kBlue);
        break;
      case Vehicle::kFunnel:
        cairo_move_to(cr, half - 40, v.bodyTop - 40);
        cairo_line_to(cr, half - 46, v.bodyTop - 70);
        cairo_line_to(cr, half - 14, v.bodyTop - 70);
        cairo_line_to(cr, half - 20, v.bodyTop - 40);
        cairo_close_path(cr);
        Fill(cr, l, kOutline);
        break;
      case Vehicle::kLadder:
        PathRoundRect(cr, -half + 10, v.bodyTop - 12, v.length * 0.6, 10, 3);
        Fill(cr, l, kGrey);
        break;
      case Vehicle::kLuggage:
        // The luggage is half as long as the vehicle and centred on it, and its lower edge meets
        // the roof exactly. For a length of 180 it runs from x -45 to 45.
        PathRoundRect(cr, -half * 0.5, v.bodyTop - 16, half, 16, 4);
        Fill(cr, l, kBrown);
        break;
      default:
        break;
    }
  }
  // The body stops at y -16, the height of the wheel centres, so the wheels painted later overlap
  // its lower edge. The box passed for the pattern has to match this rectangle.
  draw::Patterned(
      cr, l, l.main, [cr, half, v] { PathRoundRect(cr, -half, v.bodyTop, v.length, -v.bodyTop - 16, 12); },
      -half, v.bodyTop, half, -16);
  const int windows = std::clamp(D(l).count, 1, 5);
  const double span = v.length - 36;
  // The windows share the length minus 18 units at both ends, in equal slots. A window is at most
  // 30 wide and otherwise leaves 8 units of its slot free. For a length of 190 with 5 windows,
  // span is 154, a slot 30.8 and a window 22.8 wide, and the first starts at x -73.
  const double w = std::min(30.0, span / windows - 8);
  for (int i = 0; i < windows; ++i) {
    const double x = -half + 18 + (i + 0.5) * span / windows - w / 2;
    PathRoundRect(cr, x, v.bodyTop + 10, w, 26, 5);
    Fill(cr, l, Hex(0xbfe8ff));
  }
  // Wheels have radius 16 and centre y -16, so they touch the ground line at 0. They stand 30
  // units in from both ends of the body, whatever its length.
  for (double x : {-half + 30, half - 30}) {
    PathEllipse(cr, x, -16, 16, 16);
    Fill(cr, l, Hex(0x4a4458));
    PathEllipse(cr, x, -16, 7, 7);
    SetColour(cr, kGrey);
    cairo_fill(cr);
  }
}

// A round fruit or sweet with a leaf or topping that may be missing and a face.
void Fruit(cairo_t* cr, const Look& l, double rx, double ry, bool leaf) {
  // For a fruit without a leaf nothing is drawn here and partOff has no effect. The fruit helper
  // in AddMoreKinds passes the same leaf flag as the part detail, so the two agree.
  if (!D(l).partOff) {
    if (leaf) {
      // The top of the fruit is at y -2 * ry, and the stem begins 4 units below it so that the
      // body hides its lower end. With ry 42 the top is -84 and the stem runs from -80 to -96.
      cairo_move_to(cr, 0, -ry * 2 + 4);
      cairo_line_to(cr, 3, -ry * 2 - 12);
      Line(cr, l, 1.6);
      PathEllipse(cr, 15, -ry * 2 - 8, 15, 8);
      Fill(cr, l, kGreen);
    }
  }
  draw::Patterned(
      cr, l, l.main, [cr, rx, ry] { PathEllipse(cr, 0, -ry, rx, ry); }, -rx, -2 * ry, rx, 0);
  DrawShine(cr, -rx * 0.45, -ry * 1.45, rx * 0.18, ry * 0.25, 0.4);
  // The eye distance follows the width, while the face size follows the smaller radius, which
  // keeps it in proportion on flat fruit. For radii 60 and 40 the eyes are 21 from the middle and
  // the size is 6.4.
  draw::FaceAt(cr, l, 0, -ry * 1.05, rx * 0.35, std::min(rx, ry) * 0.16);
}

void Cupcake(cairo_t* cr, const Look& l) {
  cairo_move_to(cr, -34, -46);
  cairo_line_to(cr, 34, -46);
  cairo_line_to(cr, 26, 0);
  cairo_line_to(cr, -26, 0);
  cairo_close_path(cr);
  Fill(cr, l, kCream);
  draw::Patterned(
      cr, l, l.main,
      [cr] {
        cairo_move_to(cr, -40, -44);
        // A curve like this rises three quarters of the way to its control points, so the icing
        // peaks at y -78.5, not -90. The cherry, centred at -88 with radius 11, reaches down to
        // -77 and so sits just inside the icing.
        cairo_curve_to(cr, -46, -90, 46, -90, 40, -44);
        cairo_close_path(cr);
      },
      -42, -84, 42, -44);
  if (!D(l).partOff) {
    PathEllipse(cr, 0, -88, 11, 11);
    Fill(cr, l, kRed);
  }
  draw::FaceAt(cr, l, 0, -30, 10, 4.5);
}

void Donut(cairo_t* cr, const Look& l) {
  cairo_new_path(cr);
  cairo_arc(cr, 0, -40, 46, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  // The inner circle runs in the opposite direction, so the default winding rule leaves it empty
  // as the hole. The new sub-path before it avoids a straight line joining the two circles.
  cairo_arc_negative(cr, 0, -40, 14, 2 * M_PI, 0);
  Fill(cr, l, Hex(0xe0a872));
  // Both circles of the icing run the same way, and under the winding rule the hole would be
  // filled. The rule is part of the cairo state and outlives this shape, so it is set back right
  // after.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  draw::Patterned(
      cr, l, l.main,
      [cr] {
        cairo_arc(cr, 0, -44, 40, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -44, 16, 0, 2 * M_PI);
      },
      -40, -84, 40, -4);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  const int sprinkles = std::clamp(D(l).count, 0, 8);
  for (int i = 0; i < sprinkles; ++i) {
    // The step is always an eighth of a turn, whatever the count. A donut with fewer sprinkles
    // therefore shows a gap, and those it has stay in place. Radius 28 is midway between the
    // icing's inner edge at 16 and its outer edge at 40.
    const double a = i * 2 * M_PI / 8 + 0.3;
    PathRoundRect(cr, 28 * std::cos(a) - 5, -44 + 28 * std::sin(a) - 2.5, 10, 5, 2.5);
    SetColour(cr, i % 2 ? kYellow : kWhite);
    cairo_fill(cr);
  }
}

void IceCream(cairo_t* cr, const Look& l) {
  cairo_move_to(cr, -22, -54);
  cairo_line_to(cr, 22, -54);
  cairo_line_to(cr, 0, 0);
  cairo_close_path(cr);
  Fill(cr, l, Hex(0xe8b86a));
  const int scoops = std::clamp(D(l).count, 1, 2);
  for (int i = 0; i < scoops; ++i) {
    // The first scoop hangs over the cone's flat end at y -54, and a second sits 28 units higher
    // in a lighter tone. The lower one always has the main colour.
    PathEllipse(cr, 0, -62 - i * 28, 24, 18);
    Fill(cr, l, i == 0 ? l.main : Lighter(l.main, 0.4));
  }
  if (!D(l).partOff) {
    // The cherry's height depends on the number of scoops, so it stays on the uppermost one. With
    // one scoop its centre is at y -82, 2 units above the scoop's top at -80; a second scoop lifts
    // it by 28.
    PathEllipse(cr, 0, -62 - scoops * 28 + 8, 8, 8);
    Fill(cr, l, kRed);
  }
}

void Sunflower(cairo_t* cr, const Look& l) {
  // The stem is traced twice, first for the wide Line stroke and then for a thinner green one over
  // it, so a change to its shape belongs in both places.
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 0, -56);
  Line(cr, l, 2.6);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 0, -56);
  SetColour(cr, kGreen);
  cairo_set_line_width(cr, l.lineWidth * 1.3);
  cairo_stroke(cr);
  if (!D(l).partOff) {
    PathEllipse(cr, -14, -26, 14, 6);
    Fill(cr, l, kGreen);
  }
  const int petals = std::clamp(D(l).count, 5, 12);
  for (int i = 0; i < petals; ++i) {
    // Petals are spread evenly around (0, -72), so the spacing changes with the count: 6 petals
    // are 60 degrees apart. The brown disc painted afterwards covers their inner ends.
    const double a = i * 2 * M_PI / petals;
    PathEllipse(cr, 22 * std::cos(a), -72 + 22 * std::sin(a), 10, 10);
    Fill(cr, l, l.main);
  }
  PathEllipse(cr, 0, -72, 17, 17);
  Fill(cr, l, kBrown);
  draw::FaceAt(cr, l, 0, -75, 6, 3.2);
}

void Cactus(cairo_t* cr, const Look& l) {
  PathRoundRect(cr, -26, -14, 52, 14, 4);
  Fill(cr, l, kOrange);
  // The arm is painted before the trunk, which covers its first 6 units from x 10 to 16, so it
  // seems to grow out of the side.
  if (!D(l).partOff) {
    PathRoundRect(cr, 10, -64, 30, 14, 7);
    Fill(cr, l, l.main);
    PathRoundRect(cr, 26, -84, 14, 34, 7);
    Fill(cr, l, l.main);
  }
  draw::Patterned(
      cr, l, l.main, [cr] { PathRoundRect(cr, -16, -100, 32, 90, 16); }, -16, -100, 16, -10);
  draw::FaceAt(cr, l, 0, -70, 7, 4);
}

void Lamp(cairo_t* cr, const Look& l) {
  PathRoundRect(cr, -24, -8, 48, 8, 4);
  Fill(cr, l, kBrown);
  PathRoundRect(cr, -4, -62, 8, 56, 3);
  Fill(cr, l, kBrown);
  // The shade comes after the post and covers its top, which reaches 2 units above the shade's
  // lower edge at y -60.
  draw::Patterned(
      cr, l, l.main,
      [cr] {
        cairo_move_to(cr, -20, -100);
        cairo_line_to(cr, 20, -100);
        cairo_line_to(cr, 36, -60);
        cairo_line_to(cr, -36, -60);
        cairo_close_path(cr);
      },
      -36, -100, 36, -60);
}

void Present(cairo_t* cr, const Look& l) {
  draw::Patterned(
      cr, l, l.main, [cr] { PathRoundRect(cr, -40, -70, 80, 70, 6); }, -40, -70, 40, 0);
  // The ribbon goes over the patterned box, so the pattern shows on both sides of it. It stays
  // when the bow is missing.
  PathRoundRect(cr, -8, -70, 16, 70, 2);
  Fill(cr, l, kYellow);
  if (!D(l).partOff) {
    for (int s : {-1, 1}) {
      PathEllipse(cr, s * 16, -82, 16, 10);
      Fill(cr, l, kYellow);
    }
  }
}

void Drum(cairo_t* cr, const Look& l) {
  draw::Patterned(
      cr, l, l.main, [cr] { PathRoundRect(cr, -44, -70, 88, 64, 8); }, -44, -70, 44, -6);
  // The drumhead is centred on the top edge of the body and covers that straight edge with an
  // oval. It must follow the body.
  PathEllipse(cr, 0, -70, 44, 12);
  Fill(cr, l, kWhite);
  if (!D(l).partOff) {
    for (int s : {-1, 1}) {
      cairo_move_to(cr, s * 12, -82);
      cairo_line_to(cr, s * 36, -100);
      Line(cr, l, 2.2);
    }
  }
}

void Blocks(cairo_t* cr, const Look& l) {
  // The upper limit of 3 also protects the colours array below, which has three entries. Allowing
  // more blocks means extending both.
  const int n = std::clamp(D(l).count, 1, 3);
  const Rgb colours[3] = {l.main, kYellow, kBlue};
  for (int i = 0; i < n; ++i) {
    // A block is 33 high and is placed 33 above the one before, so they touch: the first spans y
    // -34 to -1, the second -67 to -34, the third -100 to -67. Odd ones shift 8 to the right, and
    // the star shifts along.
    PathRoundRect(cr, -30 + (i % 2) * 8, -34 - i * 33, 60, 33, 5);
    Fill(cr, l, colours[i]);
    PathStar(cr, (i % 2) * 8, -17 - i * 33, 10, 5, 5, 0);
    SetColour(cr, kWhite, 0.9);
    cairo_fill(cr);
  }
}

void Backpack(cairo_t* cr, const Look& l) {
  if (!D(l).partOff) {
    cairo_new_path(cr);
    // Going from pi to 2 pi draws the upper half of the circle, since y points down. The ends at y
    // -84 lie behind the bag, which starts at -86 and is painted next.
    cairo_arc(cr, 0, -84, 16, M_PI, 2 * M_PI);
    Line(cr, l, 2.4);
  }
  draw::Patterned(
      cr, l, l.main, [cr] { PathRoundRect(cr, -36, -86, 72, 86, 18); }, -36, -86, 36, 0);
  PathRoundRect(cr, -24, -40, 48, 30, 8);
  Fill(cr, l, Darker(l.main, 0.15));
}

void Tshirt(cairo_t* cr, const Look& l) {
  draw::Patterned(
      cr, l, l.main,
      [cr] {
        cairo_move_to(cr, -22, -100);
        cairo_line_to(cr, -50, -84);
        cairo_line_to(cr, -40, -62);
        cairo_line_to(cr, -28, -68);
        cairo_line_to(cr, -28, 0);
        cairo_line_to(cr, 28, 0);
        cairo_line_to(cr, 28, -68);
        cairo_line_to(cr, 40, -62);
        cairo_line_to(cr, 50, -84);
        cairo_line_to(cr, 22, -100);
        cairo_curve_to(cr, 12, -88, -12, -88, -22, -100);
        cairo_close_path(cr);
      },
      -50, -100, 50, 0);
  const int buttons = std::clamp(D(l).count, 0, 4);
  for (int i = 0; i < buttons; ++i) {
    // Buttons keep fixed places at y -74, -56, -38 and -20, so a higher count adds one at the
    // bottom without moving the rest.
    PathEllipse(cr, 0, -74 + i * 18, 6, 6);
    Fill(cr, l, kWhite);
  }
}

void Hat(cairo_t* cr, const Look& l) {
  PathEllipse(cr, 0, -14, 50, 14);
  Fill(cr, l, l.main);
  draw::Patterned(
      cr, l, l.main, [cr] { PathRoundRect(cr, -30, -80, 60, 68, 14); }, -30, -80, 30, -12);
  // The band and the yellow ball on it count as one part and disappear together.
  if (!D(l).partOff) {
    PathRoundRect(cr, -30, -36, 60, 12, 3);
    Fill(cr, l, kRed);
    PathEllipse(cr, 22, -44, 10, 10);
    Fill(cr, l, kYellow);
  }
}

void Umbrella(cairo_t* cr, const Look& l) {
  // The stick is drawn first and starts at y -70, behind the canopy whose lower edge is at -60, so
  // its upper end is hidden.
  cairo_move_to(cr, 0, -70);
  cairo_line_to(cr, 0, -14);
  cairo_curve_to(cr, 0, -2, 16, -2, 16, -12);
  Line(cr, l, 1.5);
  draw::Patterned(
      cr, l, l.main,
      [cr] {
        cairo_move_to(cr, -50, -60);
        cairo_curve_to(cr, -50, -110, 50, -110, 50, -60);
        cairo_close_path(cr);
      },
      -50, -100, 50, -60);
  if (!D(l).partOff) {
    PathEllipse(cr, 0, -98, 6, 6);
    Fill(cr, l, kYellow);
  }
}

void Jellyfish(cairo_t* cr, const Look& l) {
  // The lower limit of 2 matters: the spacing divides by legs - 1, and a single leg would give 0 /
  // 0 and an x that is not a number. With 4 legs x is -30, -10, 10 and 30.
  const int legs = std::clamp(D(l).count, 2, 6);
  for (int i = 0; i < legs; ++i) {
    const double x = -30 + i * 60.0 / (legs - 1);
    cairo_move_to(cr, x, -44);
    cairo_curve_to(cr, x - 10, -30, x + 10, -16, x, 0);
    Line(cr, l, 2.2);
  }
  draw::Patterned(
      cr, l, l.main,
      [cr] {
        cairo_move_to(cr, -42, -44);
        cairo_curve_to(cr, -42, -104, 42, -104, 42, -44);
        cairo_close_path(cr);
      },
      -42, -92, 42, -44);
  draw::FaceAt(cr, l, 0, -66, 12, 5.5);
}

void Turtle(cairo_t* cr, const Look& l) {
  for (double x : {-30.0, 30.0}) {
    PathEllipse(cr, x, -10, 12, 10);
    Fill(cr, l, kGreen);
  }
  if (!D(l).partOff) {
    PathEllipse(cr, 50, -30, 8, 5);
    Fill(cr, l, kGreen);
  }
  PathEllipse(cr, -52, -36, 18, 16);
  Fill(cr, l, kGreen);
  // With dx almost zero both eyes fall on the same spot, so the head, which points left, reads as
  // seen from the side.
  draw::FaceAt(cr, l, -56, -42, 0.01, 6);
  draw::Patterned(
      cr, l, l.main,
      [cr] {
        cairo_move_to(cr, -44, -18);
        cairo_curve_to(cr, -44, -84, 44, -84, 44, -18);
        cairo_close_path(cr);
      },
      -44, -68, 44, -18);
}

void Ladybug(cairo_t* cr, const Look& l) {
  PathEllipse(cr, -40, -30, 16, 16);
  Fill(cr, l, kOutline);
  PathEllipse(cr, 0, -34, 40, 32);
  Fill(cr, l, l.main);
  cairo_move_to(cr, 0, -66);
  cairo_line_to(cr, 0, -2);
  Line(cr, l, 1.0);
  // The count takes spots from the front of this table, so a smaller count shows a subset of a
  // larger one. The rows come in mirrored pairs, and an odd count leaves one side with a spot
  // more. The limit of 6 in the loop equals the number of rows and has to change with it.
  const double spots[6][2] = {{-18, -46}, {18, -46}, {-22, -22}, {22, -22}, {-10, -30}, {10, -30}};
  for (int i = 0; i < std::clamp(D(l).count, 0, 6); ++i) {
    PathEllipse(cr, spots[i][0], spots[i][1], 7, 7);
    SetColour(cr, kOutline);
    cairo_fill(cr);
  }
  Eye(cr, -44, -34, 4.5);
}

void Sandcastle(cairo_t* cr, const Look& l) {
  const int towers = std::clamp(D(l).count, 1, 3);
  PathRoundRect(cr, -50, -50, 100, 50, 4);
  Fill(cr, l, l.main);
  for (int i = 0; i < towers; ++i) {
    // A single tower is handled apart because the spacing divides by towers - 1. Two towers stand
    // at x -36 and 36, three at -36, 0 and 36.
    const double x = towers == 1 ? 0 : -36 + i * 72.0 / (towers - 1);
    // Towers end at y -44 while the wall starts at -50, so they overlap by 6 units and leave no
    // gap.
    PathRoundRect(cr, x - 14, -84, 28, 40, 3);
    Fill(cr, l, l.main);
  }
  PathRoundRect(cr, -10, -30, 20, 30, 10);
  Fill(cr, l, Darker(l.main, 0.3));
  if (!D(l).partOff) {
    cairo_move_to(cr, 0, -84);
    cairo_line_to(cr, 0, -104);
    Line(cr, l, 1.2);
    cairo_move_to(cr, 0, -104);
    cairo_line_to(cr, 20, -98);
    cairo_line_to(cr, 0, -92);
    cairo_close_path(cr);
    Fill(cr, l, kRed);
  }
}

void Cloud(cairo_t* cr, const Look& l) {
  cairo_new_path(cr);
  cairo_arc(cr, -30, -40, 26, 0, 2 * M_PI);
  // Starting a new sub-path before the next circle prevents cairo from joining the circles with
  // straight lines, which the outline would otherwise show.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, -58, 34, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 32, -40, 26, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  PathRoundRect(cr, -56, -40, 112, 34, 17);
  SetColour(cr, l.main);
  cairo_fill_preserve(cr);
  Line(cr, l);
  // The outline above also runs along the arcs inside the cloud where the puffs overlap. Filling
  // slightly smaller shapes over it, radius 24 for 26 and 32 for 34, hides those arcs and leaves
  // the outer edge.
  PathEllipse(cr, -30, -40, 24, 24);
  PathEllipse(cr, 0, -58, 32, 32);
  PathEllipse(cr, 32, -40, 24, 24);
  PathRoundRect(cr, -54, -40, 108, 32, 16);
  SetColour(cr, l.main);
  cairo_fill(cr);
  draw::FaceAt(cr, l, 0, -44, 14, 6);
  if (!D(l).partOff) {
    for (int i = -1; i <= 1; ++i) {
      cairo_move_to(cr, i * 24, 0);
      cairo_line_to(cr, i * 24 - 4, 14);
    }
    SetColour(cr, kBlue);
    cairo_set_line_width(cr, l.lineWidth * 1.5);
    cairo_stroke(cr);
  }
}

void Plane(cairo_t* cr, const Look& l) {
  // The fin's base at y -50 lies inside the fuselage, which spans -66 to -36 and is painted
  // afterwards. The plane points left, with the tail at positive x.
  if (!D(l).partOff) {  // the tail fin
    cairo_move_to(cr, 48, -50);
    cairo_line_to(cr, 66, -86);
    cairo_line_to(cr, 72, -50);
    cairo_close_path(cr);
    Fill(cr, l, kRed);
  }
  draw::Patterned(
      cr, l, l.main, [cr] { PathRoundRect(cr, -72, -66, 144, 30, 15); }, -72, -66, 72, -36);
  cairo_move_to(cr, -10, -50);
  cairo_line_to(cr, 20, -50);
  cairo_line_to(cr, 4, -10);
  cairo_line_to(cr, -12, -10);
  cairo_close_path(cr);
  Fill(cr, l, Darker(l.main, 0.15));
  const int windows = std::clamp(D(l).count, 1, 5);
  for (int i = 0; i < windows; ++i) {
    // Windows begin near the nose at x -48 and continue towards the tail in steps of 20, so five
    // of them end at 32 and a lower count leaves the rear empty.
    PathEllipse(cr, -48 + i * 20, -54, 6, 6);
    Fill(cr, l, Hex(0xbfe8ff));
  }
}

void HotAirBalloon(cairo_t* cr, const Look& l) {
  for (int s : {-1, 1}) {
    // The ropes are drawn first, with their upper ends inside the balloon and their lower ends
    // inside the basket, so both shapes painted later cover the ends.
    cairo_move_to(cr, s * 28, -56);
    cairo_line_to(cr, s * 14, -24);
  }
  Line(cr, l, 0.8);
  PathRoundRect(cr, -16, -26, 32, 24, 5);
  Fill(cr, l, kBrown);
  draw::Patterned(
      cr, l, l.main, [cr] { PathEllipse(cr, 0, -70, 38, 32); }, -38, -102, 38, -38);
  if (!D(l).partOff) {
    PathRoundRect(cr, -38, -74, 76, 10, 4);
    Fill(cr, l, kYellow);
  }
}

void Owl(cairo_t* cr, const Look& l) {
  draw::Patterned(
      cr, l, l.main, [cr] { PathEllipse(cr, 0, -44, 34, 42); }, -34, -86, 34, -2);
  for (int s : {-1, 1}) {
    cairo_move_to(cr, s * 14, -80);
    cairo_line_to(cr, s * 26, -98);
    cairo_line_to(cr, s * 30, -72);
    cairo_close_path(cr);
    Fill(cr, l, l.main);
    PathEllipse(cr, s * 13, -58, 12, 12);
    Fill(cr, l, kWhite);
  }
  // The eye offset of 13 and the height of -58 match the centres of the white discs above, so the
  // eyes land inside them. Move them together.
  draw::FaceAt(cr, l, 0, -58, 13, 6);
  if (!D(l).partOff) {
    PathEllipse(cr, 0, -26, 16, 14);
    Fill(cr, l, kCream);
  }
}

void Bee(cairo_t* cr, const Look& l) {
  if (!D(l).partOff) {
    for (int s : {-1, 1}) {
      PathEllipse(cr, s * 14, -74, 14, 18);
      SetColour(cr, Rgb{1, 1, 1}, 0.85);
      cairo_fill_preserve(cr);
      Line(cr, l);
    }
  }
  PathEllipse(cr, 0, -40, 40, 30);
  Fill(cr, l, l.main);
  const int stripes = std::clamp(D(l).count, 1, 3);
  // The stripes are rectangles taller than the body and are trimmed to its oval by the clip. The
  // restore below ends the clip; without it the head, which reaches beyond the oval, would be cut
  // off.
  cairo_save(cr);
  PathEllipse(cr, 0, -40, 40, 30);
  cairo_clip(cr);
  for (int i = 0; i < stripes; ++i) {
    cairo_rectangle(cr, -6 + i * 18, -72, 9, 64);
    SetColour(cr, kOutline);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  PathEllipse(cr, -40, -44, 16, 16);
  Fill(cr, l, l.main);
  Eye(cr, -44, -48, 4);
}

void Train(cairo_t* cr, const Look& l) {
  DrawVehicle(cr, l, {150, -90, 0.3, Vehicle::kFunnel});
  // The cab is added over the finished vehicle. It covers the roof line at y -90 and stops at -80,
  // exactly where the windows begin, so it does not hide them.
  PathRoundRect(cr, 30, -110, 40, 30, 4);
  Fill(cr, l, Darker(l.main, 0.2));
}

void Slide(cairo_t* cr, const Look& l) {
  PathRoundRect(cr, -50, -100, 8, 100, 3);
  Fill(cr, l, kGrey);
  PathRoundRect(cr, -26, -100, 8, 100, 3);
  Fill(cr, l, kGrey);
  const int rungs = std::clamp(D(l).count, 2, 5);
  for (int i = 0; i < rungs; ++i) {
    // Rungs start at y -20 and climb in steps of 70 / rungs: 5 rungs are 14 apart and end at -76,
    // 2 rungs are at -20 and -55. They run between the middles of the two posts, and one stroke
    // after the loop draws them all.
    cairo_move_to(cr, -46, -20 - i * 70.0 / rungs);
    cairo_line_to(cr, -22, -20 - i * 70.0 / rungs);
  }
  Line(cr, l, 1.0);
  cairo_move_to(cr, -22, -100);
  cairo_curve_to(cr, 10, -90, 30, -10, 60, -4);
  cairo_line_to(cr, 60, 6);
  cairo_curve_to(cr, 20, -6, 4, -80, -22, -86);
  cairo_close_path(cr);
  Fill(cr, l, l.main);
}

void Suitcase(cairo_t* cr, const Look& l) {
  if (!D(l).partOff) {
    // The handle is stroked and not filled, so the background shows through it. Its lower edge at
    // y -76 is hidden by the case, which starts at -80.
    PathRoundRect(cr, -16, -92, 32, 16, 6);
    Line(cr, l, 2.2);
  }
  draw::Patterned(
      cr, l, l.main, [cr] { PathRoundRect(cr, -50, -80, 100, 72, 10); }, -50, -80, 50, -8);
  PathEllipse(cr, -34, -6, 6, 6);
  Fill(cr, l, kOutline);
  PathEllipse(cr, 34, -6, 6, 6);
  Fill(cr, l, kOutline);
}

void Basket(cairo_t* cr, const Look& l) {
  if (!D(l).partOff) {
    cairo_new_path(cr);
    cairo_arc(cr, 0, -50, 36, M_PI, 2 * M_PI);
    Line(cr, l, 2.0);
  }
  // The apples come between the handle and the basket. The basket starts at y -54 and covers their
  // lower part, so they seem to lie inside. They fill up from the left at x -27, -9, 9 and 27.
  const int apples = std::clamp(D(l).count, 1, 4);
  for (int i = 0; i < apples; ++i) {
    PathEllipse(cr, -27 + i * 18, -58, 12, 12);
    Fill(cr, l, i % 2 ? kGreen : kRed);
  }
  draw::Patterned(
      cr, l, l.main,
      [cr] {
        cairo_move_to(cr, -46, -54);
        cairo_line_to(cr, 46, -54);
        cairo_line_to(cr, 34, 0);
        cairo_line_to(cr, -34, 0);
        cairo_close_path(cr);
      },
      -46, -54, 46, 0);
}

void Pumpkin(cairo_t* cr, const Look& l) {
  if (!D(l).partOff) {
    PathRoundRect(cr, -5, -96, 10, 20, 3);
    Fill(cr, l, kGreen);
  }
  // The side lobes go first and the lighter middle one overlaps them, which gives the ribs. The
  // middle also covers the foot of the stem, which ends at y -76 while the lobe begins at -80.
  for (int s : {-1, 1}) {
    PathEllipse(cr, s * 22, -40, 28, 38);
    Fill(cr, l, l.main);
  }
  PathEllipse(cr, 0, -40, 26, 40);
  Fill(cr, l, Lighter(l.main, 0.1));
  draw::FaceAt(cr, l, 0, -46, 11, 5.5);
}

void Boat(cairo_t* cr, const Look& l) {
  if (!D(l).partOff) {
    PathRoundRect(cr, -6, -96, 12, 44, 3);
    Fill(cr, l, kRed);
  }
  // The boat is stacked from the top down: the cabin covers the foot of the funnel, and the hull
  // painted later covers the foot of the cabin.
  PathRoundRect(cr, -30, -60, 60, 26, 5);
  Fill(cr, l, kWhite);
  const int windows = std::clamp(D(l).count, 1, 3);
  for (int i = 0; i < windows; ++i) {
    PathEllipse(cr, -18 + i * 18, -48, 6, 6);
    Fill(cr, l, Hex(0xbfe8ff));
  }
  cairo_move_to(cr, -60, -36);
  cairo_line_to(cr, 60, -36);
  cairo_line_to(cr, 44, 0);
  cairo_line_to(cr, -44, 0);
  cairo_close_path(cr);
  draw::Patterned(
      cr, l, l.main,
      [cr] {
        cairo_move_to(cr, -60, -36);
        cairo_line_to(cr, 60, -36);
        cairo_line_to(cr, 44, 0);
        cairo_line_to(cr, -44, 0);
        cairo_close_path(cr);
      },
      -60, -36, 60, 0);
}

void Globe(cairo_t* cr, const Look& l) {
  PathRoundRect(cr, -26, -10, 52, 10, 4);
  Fill(cr, l, kBrown);
  PathRoundRect(cr, -4, -24, 8, 16, 2);
  Fill(cr, l, kBrown);
  if (!D(l).partOff) {  // the stand's arc
    cairo_new_path(cr);
    // In these coordinates the arc starts just left of the bottom, passes the left side and ends
    // just right of the top, which makes the stand look tilted. Its radius of 42 leaves 8 units
    // between it and the ball.
    cairo_arc(cr, 0, -62, 42, M_PI * 0.6, M_PI * 1.6);
    Line(cr, l, 2.4);
  }
  draw::Patterned(
      cr, l, l.main, [cr] { PathEllipse(cr, 0, -62, 34, 34); }, -34, -96, 34, -28);
  PathEllipse(cr, -10, -70, 12, 9);
  Fill(cr, l, kGreen);
  PathEllipse(cr, 14, -52, 9, 7);
  Fill(cr, l, kGreen);
}

void LilyPad(cairo_t* cr, const Look& l) {
  cairo_move_to(cr, 0, -14);
  // The arc leaves out 0.3 radians on both sides of straight up. Together with the lines to the
  // centre this cuts a wedge of 0.6 radians, about 34 degrees, from the pad.
  cairo_arc(cr, 0, -14, 44, -M_PI / 2 + 0.3, -M_PI / 2 - 0.3 + 2 * M_PI);
  cairo_close_path(cr);
  cairo_save(cr);
  cairo_scale(cr, 1, 1);
  cairo_restore(cr);
  Fill(cr, l, kGreen);
  // The flower alone takes the main colour; the pad is always green.
  if (!D(l).partOff) {
    PathStar(cr, 0, -40, 24, 10, 6, 0);
    Fill(cr, l, l.main);
  }
}
}  // namespace

void AddMoreKinds(std::vector<ObjectKind>& k) {
  // Most kinds are one of two plans: a thing standing or hanging in its band,
  // or a small thing of the ground that may stand on a table or shelf.
  const auto thing = [&k](const char* name, double aspect, double size, Place place, bool asymmetric,
                          std::vector<Rgb> colours, std::function<void(cairo_t*, const Look&)> draw,
                          DetailSpec details) {
    // The support fields and smallThing keep their defaults, so a kind added this way neither
    // carries things nor stands on a table.
    k.push_back({name, aspect, size, place, asymmetric, std::move(colours), draw, details});
  };
  const auto small = [&k](const char* name, double aspect, double size, std::vector<Rgb> colours,
                          std::function<void(cairo_t*, const Look&)> draw, DetailSpec details) {
    // The values are matched to ObjectKind's fields by position: the two zeros are supportTop and
    // supportSpan, and true is smallThing. Reordering that struct's fields would change the
    // meaning here. Small things are always on the ground and never marked asymmetric.
    k.push_back({name, aspect, size, Place::kGround, false, std::move(colours), draw, details, 0, 0, true});
  };
  const std::vector<Rgb> wood = {kBrown, Hex(0xd99a5f), Hex(0x9c6b45), kCream};
  // The last two numbers make it a support: things stand at its full height and within 85% of its
  // width. The aspect of 2.0 means 200 units, so they stay between x -85 and 85, inside the top's
  // edges at -96 and 96.
  k.push_back({"table", 2.0, 1.0, Place::kGround, false, wood, Table, {}, 1.0, 0.85});
  k.push_back({"shelf", 2.0, 0.35, Place::kWall, false, wood, Shelf, {}, 1.0, 0.9});
  k.push_back(
      {"counter", 2.4, 1.0, Place::kGround, false, {kBlue, kTeal, kPink, kOrange}, Counter, {}, 1.0, 0.9});
  // The braces are part, pattern, face, then the smallest and largest count. A kind's range should
  // stay within the clamp in its drawing, otherwise two different counts could give the same
  // picture.
  thing("clock", 1.0, 0.55, Place::kWall, false, {kRed, kBlue, kGreen, kYellow, kPurple}, Clock,
        {false, false, false, 4, 12});
  thing("frame", 1.2, 0.6, Place::kWall, false, {kOrange, kPurple, kRed, kBlue, kBrown}, Frame,
        {true, false, false});
  thing("window", 1.2, 0.8, Place::kWall, false, {kWhite, kBlue, kGreen, kYellow}, Window,
        {false, false, false, 1, 4});
  thing("snowman", 0.75, 1.0, Place::kGround, false, {kBlue, kRed, kPurple, kGreen, kOutline}, Snowman,
        {true, false, true, 1, 3});
  const std::vector<Rgb> fur = {kBrown, kGrey, kOrange, kWhite, kYellow, kPink, kBlue};
  const auto critter = [&](const char* name, double size, Critter c, std::vector<Rgb> colours) {
    // The stored function holds its own copy of the Critter, so it stays valid after this call
    // returns. The last value makes animals below size 0.7 small things: the mouse at 0.5 may
    // stand on a table, while the rabbit at exactly 0.7 may not.
    k.push_back({name,
                 0.85,
                 size,
                 Place::kGround,
                 false,
                 std::move(colours),
                 [c](cairo_t* cr, const Look& l) { DrawCritter(cr, l, c); },
                 {c.tail != Critter::kNoTail, true, true},
                 0,
                 0,
                 size < 0.7});
  };
  using C = Critter;
  critter("bear", 0.95, {C::kRound, C::kPuff, C::kPlain, kCream}, {kBrown, Hex(0x9c6b45), kOrange, kGrey});
  // Without a tail the part detail is off, which leaves pattern and face as the changes inside the
  // animal.
  critter("panda", 0.95, {C::kRound, C::kNoTail, C::kPlain, kWhite}, {kWhite, Hex(0xf3ede2), kPink});
  critter("rabbit", 0.7, {C::kLong, C::kPuff, C::kPlain, kWhite}, {kWhite, kGrey, kBrown, kPink});
  critter("mouse", 0.5, {C::kRound, C::kThin, C::kPlain, kPink}, {kGrey, kWhite, kBrown});
  critter("fox", 0.75, {C::kPointed, C::kBushy, C::kPlain, kWhite}, {kOrange, Hex(0xe0703a), kBrown});
  critter("lion", 1.0, {C::kRound, C::kThin, C::kMane, kCream}, {kYellow, kOrange, Hex(0xe8c070)});
  critter("monkey", 0.8, {C::kFloppy, C::kCurly, C::kPlain, kCream}, {kBrown, Hex(0x9c6b45), kOrange});
  critter("cow", 1.05, {C::kFloppy, C::kThin, C::kHorns, kPink}, {kWhite, kBrown, kCream});
  critter("sheep", 0.85, {C::kFloppy, C::kPuff, C::kFluff, kCream}, {kWhite, kCream, kGrey});
  critter("elephant", 1.25, {C::kFloppy, C::kThin, C::kTrunk, kGrey}, {kGrey, Hex(0x9fb0c8), kPink, kBlue});
  critter("tiger", 1.0, {C::kRound, C::kThin, C::kPlain, kWhite}, {kOrange, kYellow, Hex(0xe0703a)});
  critter("koala", 0.7, {C::kRound, C::kNoTail, C::kPlain, kWhite}, {kGrey, Hex(0x9fa4b8), kBlue});
  critter("hedgehog", 0.55, {C::kNone, C::kNoTail, C::kSpikes, kCream}, {kBrown, kOrange, Hex(0x9c6b45)});
  critter("penguin", 0.75, {C::kNone, C::kNoTail, C::kBeak, kWhite}, {kBlue, kOutline, kPurple});
  critter("squirrel", 0.55, {C::kTufts, C::kBushy, C::kPlain, kCream}, {kOrange, kBrown, kGrey});
  critter("frog", 0.5, {C::kNone, C::kNoTail, C::kPlain, Hex(0xd8f0a0)}, {kGreen, Hex(0x4caf50), kTeal});
  critter("hippo", 1.2, {C::kRound, C::kPuff, C::kPlain, kPink}, {kPurple, kGrey, kBlue});
  const auto vehicle = [&](const char* name, double aspect, double size, Vehicle v, int lo, int hi,
                           std::vector<Rgb> colours) {
    // Vehicles are marked asymmetric, so a mirrored copy counts as different. The window range
    // from lo to hi must fit the clamp of 1 to 5 in DrawVehicle.
    thing(name, aspect, size, Place::kGround, true, std::move(colours),
          [v](cairo_t* cr, const Look& l) { DrawVehicle(cr, l, v); },
          {v.top != Vehicle::kNoTop, true, false, lo, hi});
  };
  // The vehicle lengths in this list are 10 units less than aspect * 100, here 180 against 190,
  // which leaves 5 units free at both ends. Change length and aspect together.
  vehicle("truck", 1.9, 0.95, {180, -80, 0.3, Vehicle::kLuggage}, 1, 3, {kRed, kBlue, kGreen, kYellow});
  vehicle("policeCar", 1.7, 0.75, {160, -62, 0.3, Vehicle::kLight}, 1, 3, {kBlue, kWhite, kTeal});
  vehicle("fireEngine", 2.0, 0.95, {190, -76, 0.3, Vehicle::kLadder}, 2, 4, {kRed, Hex(0xe0703a)});
  vehicle("tram", 2.0, 1.0, {190, -96, 0.3, Vehicle::kLuggage}, 2, 5, {kYellow, kGreen, kTeal, kOrange});
  vehicle("van", 1.7, 0.85, {160, -78, 0.3, Vehicle::kLuggage}, 1, 3, {kPink, kPurple, kCream, kOrange});
  vehicle("tractor", 1.4, 0.95, {130, -84, 0.3, Vehicle::kFunnel}, 1, 2, {kGreen, kRed, kYellow, kBlue});
  small("globe", 0.85, 0.6, {kBlue, kTeal, Hex(0x6ec6f5)}, Globe, {true, true, false});
  thing("train", 1.8, 1.05, Place::kGround, true, {kRed, kGreen, kBlue, kPurple}, Train,
        {true, true, false, 1, 4});
  const auto fruit = [&](const char* name, double aspect, double size, double rx, double ry, bool leaf,
                         std::vector<Rgb> colours) {
    // The leaf flag goes both into the drawing and into the part detail, so the melon, which has
    // none, is never given a missing leaf. The radius rx has to stay within aspect * 50, as 44
    // does within 50 for the orange.
    small(name, aspect, size, std::move(colours),
          [rx, ry, leaf](cairo_t* cr, const Look& l) { Fruit(cr, l, rx, ry, leaf); }, {leaf, true, true});
  };
  fruit("orange", 1.0, 0.55, 44, 42, true, {kOrange, kYellow, Hex(0xe0703a)});
  fruit("pear", 0.8, 0.6, 34, 46, true, {kGreen, kYellow, Hex(0xc8d860)});
  fruit("tomato", 1.1, 0.5, 48, 38, true, {kRed, kOrange, kYellow});
  fruit("melon", 1.3, 0.7, 60, 40, false, {kGreen, Hex(0x4caf50), kYellow});
  fruit("plum", 0.95, 0.45, 42, 42, true, {kPurple, kPink, kBlue});
  small("cupcake", 0.9, 0.55, {kPink, kBlue, kYellow, kPurple, kWhite}, Cupcake, {true, true, true});
  small("donut", 1.0, 0.5, {kPink, kBrown, kPurple, kYellow, kWhite}, Donut, {false, true, false, 2, 8});
  small("iceCream", 0.55, 0.65, {kPink, kWhite, kYellow, kGreen, kBrown}, IceCream,
        {true, false, false, 1, 2});
  thing("sunflower", 0.6, 1.1, Place::kGround, false, {kYellow, kOrange, Hex(0xffc02e)}, Sunflower,
        {true, false, true, 6, 11});
  small("cactus", 0.7, 0.85, {kGreen, Hex(0x4caf50), kTeal}, Cactus, {true, true, true});
  small("lamp", 0.7, 0.9, {kYellow, kPink, kBlue, kGreen, kPurple}, Lamp, {false, true, false});
  small("present", 0.9, 0.55, {kRed, kBlue, kGreen, kPurple, kPink}, Present, {true, true, false});
  small("drum", 0.9, 0.6, {kRed, kBlue, kGreen, kYellow}, Drum, {true, true, false});
  small("blocks", 0.75, 0.7, {kRed, kGreen, kPurple, kOrange}, Blocks, {false, false, false, 1, 3});
  small("backpack", 0.75, 0.6, {kRed, kBlue, kGreen, kPurple, kYellow}, Backpack, {true, true, false});
  thing("tshirt", 1.0, 0.6, Place::kWall, false, {kRed, kBlue, kGreen, kYellow, kPink}, Tshirt,
        {false, true, false, 1, 4});
  small("hat", 1.0, 0.5, {kBlue, kPurple, kGreen, kRed, kBrown}, Hat, {true, true, false});
  thing("umbrella", 1.0, 0.75, Place::kGround, false, {kRed, kBlue, kYellow, kGreen, kPurple}, Umbrella,
        {true, true, false});
  thing("jellyfish", 0.85, 0.7, Place::kWater, false, {kPink, kPurple, kTeal, kYellow}, Jellyfish,
        {false, true, true, 3, 6});
  thing("turtle", 1.4, 0.6, Place::kGround, true, {kOrange, kBrown, kTeal, kYellow}, Turtle,
        {true, true, true});
  // Written out in full because it is both small and asymmetric: the helper for small things fixes
  // asymmetric to false, and the other one leaves smallThing off.
  k.push_back({"ladybug",
               1.3,
               0.45,
               Place::kGround,
               true,
               {kRed, kOrange, kYellow},
               Ladybug,
               {false, false, false, 2, 6},
               0,
               0,
               true});
  thing("sandcastle", 1.0, 0.8, Place::kGround, false, {kCream, Hex(0xf4d58d), Hex(0xe8c070)}, Sandcastle,
        {true, false, false, 1, 3});
  thing("cloud", 1.1, 0.7, Place::kSky, false, {kWhite, Hex(0xdfe8f4), kPink, Hex(0xfff1a8)}, Cloud,
        {true, false, true});
  thing("plane", 1.5, 0.7, Place::kSky, true, {kWhite, kBlue, kYellow, kGreen}, Plane,
        {true, true, false, 2, 5});
  thing("hotAirBalloon", 0.8, 0.9, Place::kSky, false, {kRed, kBlue, kYellow, kPurple, kGreen}, HotAirBalloon,
        {true, true, false});
  thing("owl", 0.75, 0.65, Place::kSky, false, {kBrown, kGrey, kPurple, kOrange}, Owl, {true, true, true});
  thing("bee", 1.3, 0.45, Place::kSky, true, {kYellow, kOrange}, Bee, {true, false, false, 1, 3});
  thing("slide", 1.2, 1.1, Place::kGround, true, {kRed, kBlue, kYellow, kGreen}, Slide,
        {false, false, false, 2, 5});
  small("suitcase", 1.1, 0.55, {kRed, kBlue, kBrown, kPurple, kGreen}, Suitcase, {true, true, false});
  small("basket", 1.0, 0.55, {kBrown, Hex(0xd99a5f), kCream}, Basket, {true, true, false, 1, 4});
  thing("pumpkin", 1.2, 0.6, Place::kGround, false, {kOrange, kYellow, Hex(0xe0703a)}, Pumpkin,
        {true, false, true});
  thing("boat", 1.2, 0.8, Place::kWater, true, {kRed, kBlue, kGreen, kYellow}, Boat,
        {true, true, false, 1, 3});
  thing("lilyPad", 1.4, 0.4, Place::kWater, false, {kPink, kWhite, kYellow}, LilyPad, {true, false, false});
}

}  // namespace levelgen
