// Sprites of the screens around the levels: home, level choice, map, settings,
// splash and the transition car, plus the wide backgrounds.

#include <cmath>

#include "tools/art/atlas.h"
#include "tools/art/characters.h"
#include "tools/art/widgets.h"

namespace art {
namespace {

using namespace palette;

// The canvas grows with the text: five characters give 166 * 5 + 40 = 870 wide, with block centres
// at 103, 269, 435, 601 and 767.
Sprite Title(const std::string& name, const std::vector<std::string>& chars) {
  // Each character on its own toy block, the blocks leaning this way and that.
  const Rgb colours[] = {kRed, kOrange, kYellow, kGreen, kBlue, kPurple};
  // The step is 16 wider than a block, which leaves room between neighbours that lean opposite
  // ways.
  constexpr double kBlock = 150, kStep = 166;
  const int w = static_cast<int>(kStep * chars.size() + 40), h = 240;
  return MakeSprite(name, w, h, [&chars, colours, w](cairo_t* cr) {
    for (size_t i = 0; i < chars.size(); ++i) {
      const double x = w / 2.0 + (i - (chars.size() - 1) / 2.0) * kStep;
      const double y = 116 + (i % 2 == 0 ? -10 : 10);
      cairo_save(cr);
      // Move first, then turn, so each block leans about its own middle and everything below is
      // placed relative to that middle. The restore at the end keeps one block's lean from adding
      // to the next.
      cairo_translate(cr, x, y);
      cairo_rotate(cr, (i % 2 == 0 ? -0.07 : 0.07));
      // The index wraps at six, so a longer title starts the colours over.
      RaisedRoundRect(cr, -kBlock / 2, -kBlock / 2, kBlock, kBlock, 30, 10, colours[i % 6], 0.45, 7);
      DrawShine(cr, -kBlock * 0.28, -kBlock * 0.34, 20, 8, -0.3);
      DrawText(cr, chars[i], 0, 2, TextStyle{118, kWhite, false});
      cairo_restore(cr);
    }
  });
}

// Works from back to front: handle, glass, rim, shine. All sizes are shares of r, so the glass
// scales as a whole. The handle starts 0.7 r along both axes, about 0.99 r from the centre, so the
// rim drawn later covers its joint.
void Magnifier(cairo_t* cr, double x, double y, double r) {
  cairo_move_to(cr, x + r * 0.7, y + r * 0.7);
  cairo_line_to(cr, x + r * 1.6, y + r * 1.6);
  SetColour(cr, kOutline);
  cairo_set_line_width(cr, r * 0.5);
  cairo_stroke(cr);
  // The brown stroke is thinner than the dark one and 0.05 r shorter along each axis at both ends,
  // so a dark edge stays visible all round.
  cairo_move_to(cr, x + r * 0.75, y + r * 0.75);
  cairo_line_to(cr, x + r * 1.55, y + r * 1.55);
  SetColour(cr, kBrown);
  cairo_set_line_width(cr, r * 0.32);
  cairo_stroke(cr);
  PathEllipse(cr, x, y, r, r);
  SetColour(cr, Hex(0xd8f3ff), 0.85);
  // The circle is kept for the two rim strokes. The yellow one is 0.18 r wide inside a dark one of
  // 0.34 r, which leaves 0.08 r of dark on each side, about 3.5 at r = 44.
  cairo_fill_preserve(cr);
  SetColour(cr, kOutline);
  cairo_set_line_width(cr, r * 0.34);
  cairo_stroke_preserve(cr);
  SetColour(cr, kYellow);
  cairo_set_line_width(cr, r * 0.18);
  cairo_stroke(cr);
  DrawShine(cr, x - r * 0.35, y - r * 0.35, r * 0.25, r * 0.13, -0.7);
}

Sprite HomeHero() {
  return MakeSprite("homeHero", 320, 380, [](cairo_t* cr) {
    DrawCharacter(cr, Animal::kCat, 150, 370, 1.05, 0.0);
    // Comes after the cat so the glass lies over it; the fill at 0.85 lets a little of what is
    // behind show through.
    Magnifier(cr, 250, 150, 44);
  });
}

// Only lays down the path; the caller fills it. The triangle's weight lies 4 * s left of cx,
// because the tip reaches 32 to the right and the flat side only 22 to the left.
void PlayTriangle(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx - 22 * s, cy - 30 * s);
  cairo_line_to(cr, cx + 32 * s, cy);
  cairo_line_to(cr, cx - 22 * s, cy + 30 * s);
  cairo_close_path(cr);
}

// Eight teeth come from sixteen arcs of an eighth of a half turn each, alternating between r and
// 0.76 r. cairo joins each arc to the end of the one before with a straight line, and those lines
// become the sides of the teeth.
void Gear(cairo_t* cr, double cx, double cy, double r) {
  // Without a fresh path, a leftover current point would be joined to the first tooth by a stray
  // line.
  cairo_new_path(cr);
  for (int i = 0; i < 16; ++i) {
    const double a0 = i * M_PI / 8, rr = (i % 2 == 0) ? r : r * 0.76;
    cairo_arc(cr, cx, cy, rr, a0 - M_PI / 16, a0 + M_PI / 16);
  }
  cairo_close_path(cr);
  SetColour(cr, Rgb{1, 1, 1});
  cairo_fill_preserve(cr);
  StrokeOutline(cr, 5);
  PathEllipse(cr, cx, cy, r * 0.32, r * 0.32);
  FillOutlined(cr, kGrey, 4);
}

void Family(cairo_t* cr) {
  // A grown-up and a child side by side: the parents' corner.
  PathEllipse(cr, 56, 50, 15, 15);
  FillOutlined(cr, kWhite, 4);
  // Both bodies end at y = 112 (68 + 44 here, 84 + 28 for the child), so the two stand on the same
  // ground. Each head is centred over its body.
  PathRoundRect(cr, 36, 68, 40, 44, 16);
  FillOutlined(cr, kWhite, 4);
  PathEllipse(cr, 94, 70, 11, 11);
  FillOutlined(cr, kYellow, 4);
  PathRoundRect(cr, 80, 84, 28, 28, 12);
  FillOutlined(cr, kYellow, 4);
}

void Grid(cairo_t* cr) {
  const Rgb tiles[] = {kRed, kYellow, kGreen, kWhite};
  for (int i = 0; i < 4; ++i) {
    // The remainder picks the column and the quotient the row. Tiles of 26 at a step of 32 leave
    // gaps of 6.
    PathRoundRect(cr, 42 + (i % 2) * 32, 40 + (i / 2) * 32, 26, 26, 7);
    FillOutlined(cr, tiles[i], 4);
  }
}

// dir is 1 for right and -1 for left, and mirrors the arrow about cx. The tip reaches 16 ahead
// while the tails go 12 back, so callers shift cx to centre it.
void Chevron(cairo_t* cr, double cx, double cy, int dir) {
  cairo_move_to(cr, cx - dir * 12, cy - 26);
  cairo_line_to(cr, cx + dir * 16, cy);
  cairo_line_to(cr, cx - dir * 12, cy + 26);
  SetColour(cr, kOutline);
  cairo_set_line_width(cr, 26);
  cairo_stroke(cr);
  // The stroke above used up the path, so it is laid down again. White at 15 over dark at 26
  // leaves a rim of 5.5 on each side.
  cairo_move_to(cr, cx - dir * 12, cy - 26);
  cairo_line_to(cr, cx + dir * 16, cy);
  cairo_line_to(cr, cx - dir * 12, cy + 26);
  SetColour(cr, Rgb{1, 1, 1});
  cairo_set_line_width(cr, 15);
  cairo_stroke(cr);
}

// A level button face; the game writes the number on it.
Sprite LevelButton(const std::string& name, Rgb colour, bool pressed) {
  return MakeSprite(name, 152, 152, [colour, pressed](cairo_t* cr) {
    // A pressed button has no side under it and its face sits 6 lower: the raised face spans 8 to
    // 136 over a side reaching 146, the pressed one 14 to 142. The canvas is the same size for
    // both, so they line up when one replaces the other.
    const double drop = pressed ? 6 : 0;
    if (!pressed) {
      PathRoundRect(cr, 10, 18, 132, 128, 30);
      SetColour(cr, Darker(colour, 0.45));
      cairo_fill(cr);
    }
    const Rgb face = pressed ? Darker(colour, 0.18) : colour;
    PathRoundRect(cr, 10, 8 + drop, 132, 128, 30);
    FillOutlinedShaded(cr, face, 6, 8 + drop, 136 + drop);
    // The highlight moves down with the face and fades when pressed, since the face is darker
    // then.
    PathRoundRect(cr, 24, 18 + drop, 104, 22, 11);
    SetColour(cr, Rgb{1, 1, 1}, pressed ? 0.2 : 0.4);
    cairo_fill(cr);
  });
}

Sprite LockButton() {
  return MakeSprite("lockBtn", 152, 152, [](cairo_t* cr) {
    RaisedRoundRect(cr, 10, 8, 132, 128, 30, 10, kGrey, 0.45, 6);
    // The shackle is an arc over the top, from the left at pi to the right at 2 pi, because y runs
    // downwards. The fresh path keeps a stray line from leading into the arc.
    cairo_new_path(cr);
    cairo_arc(cr, 76, 64, 20, M_PI, 2 * M_PI);
    cairo_line_to(cr, 96, 74);
    cairo_move_to(cr, 56, 74);
    cairo_line_to(cr, 56, 64);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    cairo_arc(cr, 76, 64, 20, M_PI, 2 * M_PI);
    SetColour(cr, Hex(0xe6e2ee));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    // The lock's body comes last: its top at 70 covers the ends of the shackle's legs, which reach
    // down to 74.
    PathRoundRect(cr, 46, 70, 60, 46, 10);
    FillOutlined(cr, kYellow, 5);
    PathEllipse(cr, 76, 90, 6, 7);
    SetColour(cr, kOutline);
    cairo_fill(cr);
  });
}

// Declared ahead of its definition because CloudBadge below already draws with it.
void CloudShape(cairo_t* cr, double x, double y, double s, int variant);

// The map's marks: a star on a finished level, a still glow round the next one,
// a cloud on a level that needs the network, and the page dots.
Sprite DoneMark() {
  return MakeSprite("levelDone", 72, 72, [](cairo_t* cr) {
    PathStar(cr, 36, 38, 32, 14, 5, -M_PI / 2);
    FillOutlined(cr, kYellow, 5);
    PathEllipse(cr, 28, 28, 6, 4);
    SetColour(cr, Rgb{1, 1, 1}, 0.7);
    cairo_fill(cr);
  });
}

Sprite NextGlow() {
  return MakeSprite("levelNext", 200, 200, [](cairo_t* cr) {
    // Four overlapping rings, each 4 further out than the last, fade through 0.55, 0.43, 0.31 and
    // 0.19. The outermost runs from 8 to 192 and its stroke reaches 2 and 198, so it just fits the
    // 200 canvas; more rings or wider strokes need a larger one.
    for (int i = 0; i < 4; ++i) {
      const double grow = 8.0 * i;
      // The corner radius grows by the same amount as each side moves out, which keeps the rings
      // evenly spaced round the corners.
      PathRoundRect(cr, 20 - grow / 2, 20 - grow / 2, 160 + grow, 160 + grow, 38 + grow / 2);
      SetColour(cr, kYellow, 0.55 - 0.12 * i);
      cairo_set_line_width(cr, 12);
      cairo_stroke(cr);
    }
    PathRoundRect(cr, 18, 18, 164, 164, 38);
    SetColour(cr, Hex(0xfff1a8));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
  });
}

Sprite CloudBadge() {
  return MakeSprite("levelCloud", 96, 72, [](cairo_t* cr) {
    // At half size the cloud's base spans 8 to 88 of the 96 width, with room left for its outline.
    CloudShape(cr, 48, 36, 0.5, 0);
    cairo_new_path(cr);
    cairo_move_to(cr, 48, 28);
    cairo_line_to(cr, 48, 46);
    // A second subpath for the arrow's head, so one stroke draws shaft and head in the same blue.
    cairo_move_to(cr, 40, 40);
    cairo_line_to(cr, 48, 48);
    cairo_line_to(cr, 56, 40);
    SetColour(cr, kBlue);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  });
}

Sprite PageDot(const std::string& name, bool on) {
  return MakeSprite(name, 64, 64, [on](cairo_t* cr) {
    // Size and colour both tell the current page's dot apart. The canvas stays 64 either way, so
    // the dots keep their spacing.
    PathEllipse(cr, 32, 32, on ? 24 : 17, on ? 24 : 17);
    FillOutlined(cr, on ? kOrange : kWhite, 5);
  });
}

Sprite GroupButton(const std::string& name, const std::string& text, Rgb colour, int stars) {
  return MakeSprite(name, 480, 176, [text, colour, stars](cairo_t* cr) {
    RaisedRoundRect(cr, 8, 8, 464, 148, 74, 12, colour, 0.45, 7);
    PathRoundRect(cr, 50, 20, 300, 24, 12);
    SetColour(cr, Rgb{1, 1, 1}, 0.35);
    cairo_fill(cr);
    DrawText(cr, text, 180, 84, TextStyle{84, kWhite, false});
    // One, two or three stars say how hard it is, for children who cannot read yet.
    for (int i = 0; i < stars; ++i) {
      // The row is centred on 360: one star stands at 360, two at 338 and 382, three at 316, 360
      // and 404.
      const double x = 360 + (i - (stars - 1) / 2.0) * 44;
      // Odd stars rise by 8 and even ones sink by 8, so three stand at 92, 76 and 92. The
      // comparison counts as 0 or 1, which keeps a single star level at 84.
      PathStar(cr, x, 84 + (i % 2 == 1 ? -8 : 8) * (stars > 1), 26, 13, 5, 0);
      FillOutlined(cr, kYellow, 5);
    }
  });
}

Sprite Toggle(const std::string& name, bool on) {
  return MakeSprite(name, 224, 116, [on](cairo_t* cr) {
    const Rgb track = on ? kGreen : Hex(0xcfcadb);
    RaisedRoundRect(cr, 8, 8, 208, 94, 47, 6, track, 0.4, 6);
    // Both knob positions are 52 from the track's middle at 112, so on and off mirror each other.
    const double kx = on ? 164 : 60;
    PathEllipse(cr, kx, 55, 36, 36);
    FillOutlinedShaded(cr, kWhite, 6, 19, 91);
    // The tick fills the part of the track that the knob has left free, so the state does not rest
    // on colour alone.
    if (on) {
      cairo_move_to(cr, 46, 56);
      cairo_line_to(cr, 60, 70);
      cairo_line_to(cr, 86, 40);
      SetColour(cr, Rgb{1, 1, 1});
      cairo_set_line_width(cr, 10);
      cairo_stroke(cr);
    }
  });
}

Sprite Banner(const std::string& name, const std::string& text, Rgb colour) {
  return MakeSprite(name, 700, 180, [text, colour](cairo_t* cr) {
    // Draws both ribbon tails from one shape, mirrored by the sign of side. The left tail spans 4
    // to 100 and the right one 600 to 696, each with a notch cut into its outer end.
    for (int side : {-1, 1}) {
      const double x = 350 + side * 290;
      cairo_move_to(cr, x - side * 40, 50);
      cairo_line_to(cr, x + side * 56, 50);
      cairo_line_to(cr, x + side * 34, 95);
      cairo_line_to(cr, x + side * 56, 140);
      cairo_line_to(cr, x - side * 40, 140);
      cairo_close_path(cr);
      FillOutlined(cr, Darker(colour, 0.25), 6);
    }
    // The band spans 80 to 620, so it covers the inner 20 of each tail and seems to lie in front.
    // Top and bottom edges bow up by the same 12 in the middle, to 18 and 118, which keeps the
    // band 100 high throughout.
    cairo_move_to(cr, 80, 30);
    cairo_curve_to(cr, 250, 14, 450, 14, 620, 30);
    cairo_line_to(cr, 620, 130);
    cairo_curve_to(cr, 450, 114, 250, 114, 80, 130);
    cairo_close_path(cr);
    FillOutlinedShaded(cr, colour, 7, 20, 130);
    DrawText(cr, text, 350, 74, TextStyle{72, kWhite, false});
  });
}

// Shares its name with the pill of the parents' area; both sit in unnamed namespaces, so each file
// uses its own.
Sprite Pill(const std::string& name, const std::string& text, bool active) {
  return MakeSprite(name, 208, 112, [text, active](cairo_t* cr) {
    // An inactive pill has a grey face and writes in a single grey, without the dark edge round
    // the letters that the active one has.
    const Rgb c = active ? kOrange : Hex(0xd9d4e4);
    RaisedRoundRect(cr, 8, 8, 192, 90, 45, 6, c, 0.4, 6);
    DrawText(cr, text, 104, 53,
             TextStyle{52, active ? kWhite : Hex(0x8c86a0), false, active ? kOutline : Hex(0x8c86a0)});
  });
}

// The leaf grows from its base at (cx, cy) and reaches len along angle.
void Leaf(cairo_t* cr, double cx, double cy, double len, double angle, Rgb colour) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, len * 0.3, -len * 0.35, len * 0.75, -len * 0.3, len, 0);
  cairo_curve_to(cr, len * 0.75, len * 0.3, len * 0.3, len * 0.35, 0, 0);
  cairo_close_path(cr);
  // cairo keeps the path outside the saved state, so the turned leaf survives the restore and is
  // filled and outlined with the caller's own transform in place.
  cairo_restore(cr);
  FillOutlined(cr, colour, 5);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  // The vein runs from 12% to 80% of the length, so it stops short of the tip.
  cairo_move_to(cr, len * 0.12, 0);
  cairo_line_to(cr, len * 0.8, 0);
  cairo_restore(cr);
  SetColour(cr, Darker(colour, 0.35));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// Six petals sit on a ring of 0.62 r, and each overlaps the one drawn before it. They reach 1.04 r
// from the centre, a little past r, plus half the outline, so the canvas needs that margin.
void FlowerHead(cairo_t* cr, double cx, double cy, double r, Rgb petals) {
  for (int i = 0; i < 6; ++i) {
    const double a = i * M_PI / 3;
    PathEllipse(cr, cx + r * 0.62 * std::cos(a), cy + r * 0.62 * std::sin(a), r * 0.42, r * 0.42);
    FillOutlined(cr, petals, 5);
  }
  // Drawn last, so that it hides the place where the petals' outlines run into each other.
  PathEllipse(cr, cx, cy, r * 0.42, r * 0.42);
  FillOutlined(cr, kYellow, 5);
}

// (x, y) is the middle of the flat base's top edge, not of the cloud: the base goes 36 * s down
// and the bumps rise above it. Variant 0 has three bumps, any other value four. The path is empty
// again on return.
void CloudShape(cairo_t* cr, double x, double y, double s, int variant) {
  cairo_new_path(cr);
  if (variant == 0) {
    cairo_arc(cr, x - 50 * s, y + 6 * s, 32 * s, 0, 2 * M_PI);
    // A new subpath before each further bump keeps cairo from joining the circles with straight
    // lines.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y - 16 * s, 44 * s, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 52 * s, y + 4 * s, 34 * s, 0, 2 * M_PI);
  } else {
    cairo_arc(cr, x - 56 * s, y + 10 * s, 26 * s, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x - 16 * s, y - 12 * s, 36 * s, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 30 * s, y - 20 * s, 30 * s, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 64 * s, y + 10 * s, 24 * s, 0, 2 * M_PI);
  }
  cairo_new_sub_path(cr);
  PathRoundRect(cr, x - 80 * s, y, 160 * s, 36 * s, 18 * s);
  // Outline first and the fill over it, so the bumps merge into one cloud.
  SetColour(cr, kOutline);
  // The fill hides the inner half of this stroke, so the visible outline is 5 * s: at a scale of
  // 1.4 it shows 7 of 14.
  cairo_set_line_width(cr, 10 * s);
  cairo_stroke_preserve(cr);
  SetColour(cr, Rgb{1, 1, 1});
  cairo_fill(cr);
}

Sprite Wheel() {
  return MakeSprite("carWheel", 104, 104, [](cairo_t* cr) {
    // Everything here is centred on the middle of the square canvas, so the wheel does not wobble
    // when turned about that point.
    PathEllipse(cr, 52, 52, 46, 46);
    FillOutlined(cr, Hex(0x4a4458), 6);
    PathEllipse(cr, 52, 52, 26, 26);
    FillOutlined(cr, kGrey, 5);
    // Spokes show that the wheel turns.
    for (int i = 0; i < 3; ++i) {
      const double a = i * 2 * M_PI / 3;
      cairo_move_to(cr, 52, 52);
      cairo_line_to(cr, 52 + 24 * std::cos(a), 52 + 24 * std::sin(a));
    }
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // The hub covers the point where the three spokes meet.
    PathEllipse(cr, 52, 52, 8, 8);
    FillOutlined(cr, kYellow, 4);
  });
}

Sprite CarBody() {
  return MakeSprite("carBody", 400, 230, [](cairo_t* cr) {
    // The cabin and its windows end at 96, below the body's top edge at 90. The body is drawn
    // after them and hides their lower edges, so the order matters.
    cairo_move_to(cr, 100, 96);
    cairo_curve_to(cr, 120, 30, 150, 18, 210, 18);
    cairo_curve_to(cr, 270, 18, 290, 40, 310, 96);
    cairo_close_path(cr);
    FillOutlinedShaded(cr, kRed, 7, 18, 100);
    cairo_move_to(cr, 132, 96);
    cairo_curve_to(cr, 146, 52, 162, 40, 196, 40);
    cairo_line_to(cr, 196, 96);
    cairo_close_path(cr);
    FillOutlined(cr, Hex(0xbfe8ff), 5);
    cairo_move_to(cr, 216, 40);
    cairo_curve_to(cr, 252, 40, 266, 56, 282, 96);
    cairo_line_to(cr, 216, 96);
    cairo_close_path(cr);
    FillOutlined(cr, Hex(0xbfe8ff), 5);
    PathRoundRect(cr, 20, 90, 360, 90, 40);
    FillOutlinedShaded(cr, kRed, 7, 90, 180);
    PathRoundRect(cr, 46, 108, 80, 16, 8);
    SetColour(cr, Rgb{1, 1, 1}, 0.45);
    cairo_fill(cr);
    PathEllipse(cr, 362, 126, 12, 14);
    FillOutlined(cr, kYellow, 5);
    // Dark wheel arches: the wheels are separate sprites turning in front of them.
    for (double x : {104.0, 296.0}) {
      cairo_new_path(cr);
      // The upper half of a circle of 50. A wheel reaches 46 plus 3 of outline, so it fits inside
      // with 1 to spare.
      cairo_arc(cr, x, 184, 50, M_PI, 2 * M_PI);
      cairo_close_path(cr);
      SetColour(cr, kOutline);
      cairo_fill(cr);
    }
    DrawFace(cr, 360, 150, 40, Mood::kSmile);
  });
}

// A soft sky with rolling hills; wide enough for a 16:9 screen.
struct BackgroundLook {
  // The looks are written as plain value lists in this order, so a new field belongs at the end,
  // with a default.
  Rgb top, bottom, hillFar, hillNear;
  // Clouds, hills, trees and flowers draw from one stream, so another seed moves them all
  // together.
  uint64_t seed;
  bool sun;
  bool trees;
  // Home: the title's tiles stand in the middle of the sky; clouds keep clear.
  bool titleSky = false;
};

// Paints from back to front: sky, sun, clouds, far hills, trees, near hills, flowers. The random
// numbers are taken in that order too, so adding or dropping one draw changes everything placed
// after it.
Sprite Background(const std::string& name, int w, int h, const BackgroundLook& look) {
  return MakeSprite(name, w, h, [=](cairo_t* cr) {
    Rng rng(look.seed);
    FillSky(cr, 0, 0, w, h, look.top, look.bottom);
    // Low in the sky, away from the top corners where the corner buttons stand.
    const double sunX = w * 0.8, sunY = h * 0.33;
    if (look.sun) {
      // The glow fades to nothing at 0.3 of the height. Beyond its last stop the gradient stays
      // fully transparent, so painting the whole surface leaves the rest of the sky as it was.
      cairo_pattern_t* g = cairo_pattern_create_radial(sunX, sunY, 0, sunX, sunY, h * 0.3);
      cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.97, 0.75, 0.9);
      cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.97, 0.75, 0);
      cairo_set_source(cr, g);
      cairo_paint(cr);
      // The context holds its own reference to the gradient, so this one can be given up here.
      cairo_pattern_destroy(g);
      PathEllipse(cr, sunX, sunY, h * 0.08, h * 0.08);
      FillOutlined(cr, kYellow, 3);
    }
    // Clouds spread over the width, one per slot, clear of the sun.
    const int slots = 4;
    for (int i = 0; i < slots; ++i) {
      const double x = (i + 0.5) * w / slots + rng.Uniform(-0.15, 0.15) * w / slots;
      // At a width of 1000 the sun stands at 800 and clears 680 to 920. The last slot's cloud
      // falls between 837.5 and 912.5, so with a sun it is the one left out. Leaving here also
      // skips its two further draws, so the sun changes the numbers that everything later gets.
      if (look.sun && std::abs(x - sunX) < w * 0.12) continue;
      // Drawn even when the title rule below replaces it, so titleSky does not shift the numbers
      // of what follows.
      double y = rng.Uniform(h * 0.1, h * 0.32);
      const double scale = rng.Uniform(0.4, 0.6);
      // A cloud behind the title would stick out beside its tiles: it floats
      // below them, clear of the title at every screen shape the background covers.
      if (look.titleSky && std::abs(x - w * 0.5) < w * 0.3) y = h * 0.4;
      CloudShape(cr, x, y, scale, i % 2);
    }
    // Two waves give the ridge an uneven shape. The factor stays between 0.1 and 1, so the ridge
    // lies between base - amp and base - 0.1 * amp; far hills on a height of 560 keep within about
    // 325 to 405.
    const auto hillY = [](double x, double base, double amp, double f, double phase) {
      return base - amp * (0.55 + 0.3 * std::sin(x * f + phase) + 0.15 * std::sin(x * f * 2.3 + phase * 1.7));
    };
    const auto hills = [&](double base, double amp, Rgb colour, double f, double phase) {
      // The shape starts and ends 10 outside the picture, so only the ridge's outline shows, not
      // the sides or the bottom.
      cairo_move_to(cr, -10, h + 10);
      for (double x = -10; x <= w + 10; x += 4) cairo_line_to(cr, x, hillY(x, base, amp, f, phase));
      cairo_line_to(cr, w + 10, h + 10);
      cairo_close_path(cr);
      FillOutlined(cr, colour, 3);
    };
    const double farPhase = rng.Uniform(0, 6.28), nearPhase = rng.Uniform(0, 6.28);
    // 6.28 is about a full turn, so the main wave repeats every 0.45 of the width far away and
    // every 0.6 nearby.
    const double farF = 6.28 / (w * 0.45), nearF = 6.28 / (w * 0.6);
    hills(h * 0.74, h * 0.16, look.hillFar, farF, farPhase);
    if (look.trees) {
      for (int i = 0; i < 5; ++i) {
        const double x = rng.Uniform(w * 0.05, w * 0.95);
        // Takes the same arguments as the far hills above, so each tree follows their ridge; a
        // change to one must be made to both. The extra 6 sinks the trunk into the ground, so it
        // does not hover on a slope.
        const double y = hillY(x, h * 0.74, h * 0.16, farF, farPhase) + 6;
        PathRoundRect(cr, x - 4, y - 22, 8, 24, 3);
        FillOutlined(cr, kBrown, 2.5);
        PathEllipse(cr, x, y - 32, 17, 17);
        FillOutlined(cr, Darker(look.hillFar, 0.15), 2.5);
      }
    }
    hills(h * 0.88, h * 0.1, look.hillNear, nearF, nearPhase);
    for (int i = 0; i < 18; ++i) {
      // The near ridge dips no lower than 0.87 of the height, so flowers from 0.91 down stand on
      // grass.
      const double x = rng.Uniform(10, w - 10), y = rng.Uniform(h * 0.91, h * 0.98);
      PathEllipse(cr, x, y, 3.5, 3.5);
      SetColour(cr, i % 3 == 0 ? kPink : i % 3 == 1 ? kWhite : kYellow);
      cairo_fill(cr);
    }
  });
}

}  // namespace

std::vector<AtlasContent> BuildUiAtlases() {
  AtlasContent ui{"ui", {}, {}};
  ui.pagesByScene = true;
  // Refers into ui, so it must not be used once ui has been moved out at the end.
  auto& s = ui.sprites;
  // The game's name: two pictures, find what differs.
  // One title shows, in the script the child reads: each on a page of its own.
  s.push_back(Title("title-sc", {"双", "图", "找", "不", "同"}));
  // back() is the sprite just added, so this line has to follow its push directly.
  s.back().page = "title-sc";
  s.push_back(Title("title-tc", {"雙", "圖", "找", "不", "同"}));
  s.back().page = "title-tc";
  s.push_back(HomeHero());
  s.push_back(RoundButton(
      "btnPlay", kGreen,
      [](cairo_t* cr) {
        PlayTriangle(cr, 76, 70, 1.0);
        FillOutlined(cr, Rgb{1, 1, 1}, 6);
      },
      288));
  s.push_back(RoundButton("btnParents", kPurple, Family, 160));
  s.push_back(RoundButton("btnMoreApps", kTeal, Grid, 160));
  s.push_back(RoundButton(
      "btnSettings", kBlue, [](cairo_t* cr) { Gear(cr, 72, 70, 36); }, 160));
  // Centres of 70 and 74 make up for the arrow's longer tip: the two span 54 to 82 and 62 to 90,
  // mirrored about 72.
  s.push_back(RoundButton("btnPrev", kYellow, [](cairo_t* cr) { Chevron(cr, 70, 70, -1); }));
  s.push_back(RoundButton("btnNext", kYellow, [](cairo_t* cr) { Chevron(cr, 74, 70, 1); }));
  s.push_back(BackButton("btnBackUi", kOrange));
  // In each pair the name ending in 01 is the raised button and 02 the pressed one.
  s.push_back(LevelButton("lowbtn01", kGreen, false));
  s.push_back(LevelButton("lowbtn02", kGreen, true));
  s.push_back(LevelButton("midbtn01", kBlue, false));
  s.push_back(LevelButton("midbtn02", kBlue, true));
  s.push_back(LevelButton("hibtn01", kPurple, false));
  s.push_back(LevelButton("hibtn02", kPurple, true));
  s.push_back(LockButton());
  s.push_back(DoneMark());
  s.push_back(NextGlow());
  s.push_back(CloudBadge());
  s.push_back(PageDot("pageDot", false));
  s.push_back(PageDot("pageDotOn", true));
  const struct {
    const char* sc;
    const char* tc;
    Rgb colour;
  } groups[] = {{"简单", "簡單", kGreen}, {"中等", "中等", kBlue}, {"困难", "困難", kOrange}};
  // Names and stars count from 1: group1 is green with one star, group3 orange with three.
  for (int g = 0; g < 3; ++g) {
    const std::string stem = "group" + std::to_string(g + 1);
    s.push_back(GroupButton(stem + "-sc", groups[g].sc, groups[g].colour, g + 1));
    s.push_back(GroupButton(stem + "-tc", groups[g].tc, groups[g].colour, g + 1));
  }
  s.push_back(Toggle("a", false));
  s.push_back(Toggle("d", true));
  const Words captions[] = {{"jianti", "简体", "簡體"},       {"fanti", "繁体", "繁體"},
                            {"musicOn", "音乐开", "音樂開"},  {"musicOff", "音乐关", "音樂關"},
                            {"voiceOn", "语音开", "語音開"},  {"voiceOff", "语音关", "語音關"},
                            {"mandarin", "普通话", "普通話"}, {"cantonese", "粤语", "粵語"}};
  const TextStyle lit{60, kOrange, true};
  // The grey writing has a grey edge of its own in place of the default one.
  const TextStyle grey{60, Hex(0xc4bfd0), true, Hex(0x8c86a0)};
  // Each caption is made in both styles, and the extra tag keeps the grey set apart from the lit
  // one.
  for (const Words& w : captions) {
    AddScriptTexts(s, w, lit);
    AddScriptTexts(s, w, grey, "Gray");
  }
  s.push_back(Banner("settingsTitle-sc", "设置", kBlue));
  s.push_back(Banner("settingsTitle-tc", "設置", kBlue));
  s.push_back(Banner("mapTitle-sc", "选择关卡", kPurple));
  s.push_back(Banner("mapTitle-tc", "選擇關卡", kPurple));
  s.push_back(Pill("CN", "中文", true));
  s.push_back(Pill("CN-b", "中文", false));
  s.push_back(Pill("UN", "EN", true));
  s.push_back(Pill("UN-b", "EN", false));

  // The splash logo, in parts the splash animates one by one.
  s.push_back(MakeSprite("logoMain", 620, 220, [](cairo_t* cr) {
    RaisedRoundRect(cr, 10, 10, 600, 190, 95, 10, kTeal, 0.45, 8);
    // The gap after "sp" is where the popping "o" sits.
    DrawText(cr, "twinsp", 250, 105, TextStyle{96, kWhite, false});
    DrawText(cr, "t", 540, 100, TextStyle{96, kWhite, false});
  }));
  s.push_back(MakeSprite("logoO", 120, 120, [](cairo_t* cr) {
    PathEllipse(cr, 60, 60, 44, 44);
    FillOutlinedShaded(cr, kYellow, 8, 16, 104);
    PathEllipse(cr, 60, 60, 18, 18);
    // Only slightly darker than the logo plate's teal, so the middle of the letter looks like a
    // hole through to the plate.
    SetColour(cr, Darker(kTeal, 0.1));
    cairo_fill_preserve(cr);
    StrokeOutline(cr, 6);
  }));
  s.push_back(MakeSprite("logoFace", 96, 72, [](cairo_t* cr) { DrawFace(cr, 48, 30, 84, Mood::kGrin); }));
  s.push_back(MakeSprite("logoFlower", 150, 150, [](cairo_t* cr) { FlowerHead(cr, 75, 75, 60, kPink); }));
  // Each leaf starts at x = 8, halfway down its canvas, and ends 8 short of the right edge: 8 +
  // 114 = 122 of 130 here.
  s.push_back(MakeSprite("logoLeaf1", 130, 70, [](cairo_t* cr) { Leaf(cr, 8, 35, 114, 0, kGreen); }));
  s.push_back(MakeSprite("logoLeaf2", 110, 62, [](cairo_t* cr) { Leaf(cr, 8, 31, 94, 0, Hex(0x9fd86b)); }));
  s.push_back(MakeSprite("logoLeaf3", 90, 54, [](cairo_t* cr) { Leaf(cr, 8, 27, 74, 0, Hex(0x4caf50)); }));
  s.push_back(MakeSprite("logoWeb", 300, 64, [](cairo_t* cr) {
    PathRoundRect(cr, 6, 6, 288, 52, 26);
    FillOutlined(cr, kCream, 4);
    DrawText(cr, "twinspot", 150, 32, TextStyle{34, kTeal, false});
  }));

  s.push_back(CarBody());
  s.push_back(Wheel());
  s.push_back(MakeSprite("cloud1", 280, 170, [](cairo_t* cr) { CloudShape(cr, 140, 94, 1.4, 0); }));
  s.push_back(MakeSprite("cloud2", 300, 150, [](cairo_t* cr) { CloudShape(cr, 150, 80, 1.4, 1); }));

  // Backgrounds are soft gradients and hills, so a lower resolution loses
  // nothing; 16:9 wide and 10 units tall, one a page, as a screen shows one.
  AtlasContent bg{"bg", {}, {}, 56};
  // At 56 to a unit, 560 makes the 10 units of height and 1000 about 17.9 units of width, just
  // over the 17.8 that 16:9 needs. Change the size and the 56 together.
  constexpr int kBgW = 1000, kBgH = 560;
  bg.sprites.push_back(
      Background("bgHome", kBgW, kBgH,
                 {Hex(0x74c4f6), Hex(0xe2f6ff), Hex(0xa8df7e), Hex(0x7cc95a), 3, true, true, true}));
  // The home screen's is the atlas's own image; the others have a page each.
  bg.sprites.push_back(Background(
      "bgMap", kBgW, kBgH, {Hex(0x8fd0ff), Hex(0xfff3d6), Hex(0xc2e27c), Hex(0x93d067), 5, false, true}));
  bg.sprites.push_back(
      Background("bgSettings", kBgW, kBgH,
                 {Hex(0xb3a6f0), Hex(0xf4eaff), Hex(0xa7d9c9), Hex(0x7ec8b2), 8, false, false}));
  bg.sprites.push_back(Background(
      "bgLevel", kBgW, kBgH, {Hex(0x9ad9ff), Hex(0xf1fbff), Hex(0xb9e69a), Hex(0x97d679), 13, true, false}));
  // Starts at 1 to leave the first background without a page name, so bgHome must stay the first
  // one added.
  for (size_t i = 1; i < bg.sprites.size(); ++i) bg.sprites[i].page = bg.sprites[i].name;
  std::vector<AtlasContent> out;
  // Moved in one by one, since a braced list would have to copy both atlases.
  out.push_back(std::move(ui));
  out.push_back(std::move(bg));
  return out;
}

}  // namespace art
