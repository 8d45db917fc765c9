// Sprites of the level screen: marks, stars, tally strips, buttons, balloons.

#include <cmath>

#include "tools/art/atlas.h"
#include "tools/art/characters.h"
#include "tools/art/widgets.h"

namespace art {
namespace {

using namespace palette;

// The ring is one circle of radius 64 stroked three times, each pass narrower than the last and
// painted over it. Measured from the centre, dark covers 51 to 77, white 54 to 74 and red 58 to
// 70, so 3 px of dark and 4 px of white show on either side of the red. The outer edge stays 3 px
// inside the 160 px sprite.
Sprite Quan() {
  return MakeSprite("quan", 160, 160, [](cairo_t* cr) {
    // Dark, white, red: the ring stays readable on light and dark pictures alike.
    const double r = 64;
    cairo_arc(cr, 80, 80, r, 0, 2 * M_PI);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
    // cairo_stroke clears the path, so the circle has to be laid down again before the next,
    // narrower pass.
    cairo_arc(cr, 80, 80, r, 0, 2 * M_PI);
    SetColour(cr, Rgb{1, 1, 1});
    cairo_set_line_width(cr, 20);
    cairo_stroke(cr);
    cairo_arc(cr, 80, 80, r, 0, 2 * M_PI);
    SetColour(cr, Hex(0xe8333c));
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    // Cairo's y axis points down, so angles grow clockwise on screen: pi is left and 1.5 pi is the
    // top. That puts this glint on the upper left of the red band.
    cairo_arc(cr, 80, 80, r, M_PI * 1.1, M_PI * 1.45);
    SetColour(cr, Rgb{1, 1, 1}, 0.7);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  });
}

// Sizes and offsets are fractions of r, so the star keeps its proportions at any radius. The
// shading spans cy - r to cy + r, which is 8 to 108 for a star of radius 50 at y 58.
void DrawBigStar(cairo_t* cr, double cx, double cy, double r, bool face) {
  PathStar(cr, cx, cy, r, r * 0.52, 5, 0);
  FillOutlinedShaded(cr, kYellow, r * 0.1, cy - r, cy + r);
  DrawShine(cr, cx - r * 0.3, cy - r * 0.35, r * 0.16, r * 0.08, -0.6);
  if (face) DrawFace(cr, cx, cy + r * 0.05, r * 0.75, Mood::kSmile);
}

Sprite TallyStrip(const std::string& name, Rgb colour) {
  // 128 px wide; every detail repeats at a 64 px period so the strip tiles seamlessly.
  return MakeSprite(name, 128, 112, [colour](cairo_t* cr) {
    FillSky(cr, 0, 0, 128, 112, Lighter(colour, 0.35), colour);
    // The dots sit at x 32 and 96, half a period in from the edges, so no dot is cut at a seam and
    // the distance across it is 64 px as well.
    for (int i = 0; i < 2; ++i) {
      PathEllipse(cr, 32 + i * 64, 56, 7, 7);
      SetColour(cr, Rgb{1, 1, 1}, 0.35);
      cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, 0, 128, 7);
    SetColour(cr, Darker(colour, 0.35));
    cairo_fill(cr);
    // cairo_fill clears the path but keeps the source, so this lower band takes the dark colour
    // set for the upper one. A colour change between the two would break the match.
    cairo_rectangle(cr, 0, 105, 128, 7);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 9, 128, 3);
    SetColour(cr, Rgb{1, 1, 1}, 0.5);
    cairo_fill(cr);
  });
}

Sprite ErrorCross() {
  return MakeSprite("errorCross", 104, 104, [](cairo_t* cr) {
    // Only puts the two diagonals in the path; the stroke after it uses them up, hence one call
    // per pass. Widths of 34 and 24 leave a dark border 5 px wide.
    const auto cross = [cr]() {
      cairo_move_to(cr, 28, 28);
      cairo_line_to(cr, 76, 76);
      cairo_move_to(cr, 76, 28);
      cairo_line_to(cr, 28, 76);
    };
    cross();
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 34);
    cairo_stroke(cr);
    cross();
    SetColour(cr, Hex(0xff7b7b));
    cairo_set_line_width(cr, 24);
    cairo_stroke(cr);
    cairo_move_to(cr, 27, 25);
    cairo_line_to(cr, 38, 36);
    SetColour(cr, Rgb{1, 1, 1}, 0.6);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
  });
}

Sprite HintButton() {
  return RoundButton("btnHint", kTeal, [](cairo_t* cr) {
    // A light bulb with a little glow.
    PathEllipse(cr, 72, 58, 28, 28);
    cairo_move_to(cr, 56, 74);
    cairo_line_to(cr, 88, 74);
    cairo_line_to(cr, 84, 92);
    cairo_line_to(cr, 60, 92);
    cairo_close_path(cr);
    SetColour(cr, kYellow);
    cairo_fill(cr);
    // Only the glass is outlined, not the neck. The base drawn next starts at y 90 and so covers
    // the end of the neck at y 92.
    PathEllipse(cr, 72, 58, 28, 28);
    StrokeOutline(cr, 5);
    PathRoundRect(cr, 60, 90, 24, 16, 5);
    FillOutlined(cr, kGrey, 5);
    DrawShine(cr, 63, 50, 8, 5, -0.7);
    // Three rays, one straight up and one 0.7 radians (about 40 degrees) to either side. They run
    // from 36 to 46 px from the centre of the glass, whose radius is 28, so a gap stays between
    // bulb and glow.
    for (int i = -1; i <= 1; ++i) {
      const double a = -M_PI / 2 + i * 0.7;
      cairo_move_to(cr, 72 + 36 * std::cos(a), 58 + 36 * std::sin(a));
      cairo_line_to(cr, 72 + 46 * std::cos(a), 58 + 46 * std::sin(a));
    }
    SetColour(cr, Rgb{1, 1, 1});
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
  });
}

Sprite Sun() {
  return MakeSprite("xiaohu", 208, 208, [](cairo_t* cr) {
    const double c = 104;
    for (int i = 0; i < 10; ++i) {
      const double a = i * M_PI / 5;
      // Cairo stores path points already transformed, so the ray keeps its turned position after
      // cairo_restore, and the next ray starts from an unrotated context.
      cairo_save(cr);
      cairo_translate(cr, c, c);
      cairo_rotate(cr, a);
      cairo_move_to(cr, -16, -62);
      cairo_line_to(cr, 0, -96);
      cairo_line_to(cr, 16, -62);
      cairo_close_path(cr);
      cairo_restore(cr);
      FillOutlined(cr, kOrange, 5);
    }
    // The disc must come after the rays. Their base corners lie about 64 px from the centre,
    // inside its radius of 66, so it hides the bases and leaves just the points.
    PathEllipse(cr, c, c, 66, 66);
    cairo_pattern_t* g = cairo_pattern_create_radial(c - 20, c - 24, 8, c, c, 70);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.96, 0.7);
    cairo_pattern_add_color_stop_rgb(g, 1, kYellow.r, kYellow.g, kYellow.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this releases only the one held here.
    // The path survived cairo_fill_preserve and is still there for the outline.
    cairo_pattern_destroy(g);
    StrokeOutline(cr, 6);
    DrawFace(cr, c, c + 4, 92, Mood::kGrin);
  });
}

// Drawn back to front in the coordinates of a 120 x 176 sprite: string, knot, then body. The body
// ends at y 128, below the knot's tip at 126, so the two join without a gap.
void BalloonBody(cairo_t* cr, Rgb colour) {
  cairo_move_to(cr, 60, 142);
  cairo_curve_to(cr, 70, 152, 48, 160, 62, 174);
  SetColour(cr, kOutline);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_move_to(cr, 60, 126);
  cairo_line_to(cr, 70, 140);
  cairo_line_to(cr, 50, 140);
  cairo_close_path(cr);
  FillOutlined(cr, colour, 4);
  cairo_move_to(cr, 60, 128);
  cairo_curve_to(cr, 20, 118, 6, 80, 8, 60);
  cairo_curve_to(cr, 10, 26, 34, 6, 60, 6);
  cairo_curve_to(cr, 86, 6, 110, 26, 112, 60);
  cairo_curve_to(cr, 114, 80, 100, 118, 60, 128);
  cairo_close_path(cr);
  FillOutlinedShaded(cr, colour, 5, 6, 128);
  DrawShine(cr, 38, 38, 12, 20, 0.4);
}

// The scraps are placed by random numbers from the seed, so the order of the Uniform calls is part
// of the picture: adding or swapping one moves the scraps that follow.
void PoppedBalloon(cairo_t* cr, Rgb colour, uint64_t seed) {
  Rng rng(seed);
  for (int i = 0; i < 7; ++i) {
    // Seven scraps are about 0.9 radians apart and each shifts by at most 0.2, so neighbours keep
    // roughly 0.5 radians between them and cannot change places.
    const double a = i * 2 * M_PI / 7 + rng.Uniform(-0.2, 0.2);
    const double d = rng.Uniform(34, 48);
    const double x = 60 + d * std::cos(a);
    const double y = 70 + d * std::sin(a);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a + 1.2);
    cairo_move_to(cr, -12, -5);
    cairo_curve_to(cr, -4, -12, 6, -10, 13, -3);
    cairo_curve_to(cr, 6, 2, 0, 8, -10, 6);
    cairo_close_path(cr);
    cairo_restore(cr);
    FillOutlined(cr, colour, 3.5);
  }
  // The little "pop" star in the middle.
  PathStar(cr, 60, 70, 22, 10, 8, 0.2);
  FillOutlined(cr, Rgb{1, 1, 1}, 3.5);
  // The string ends at (62, 174), the same point as in BalloonBody, so its lower end stays put
  // when one picture replaces the other.
  cairo_move_to(cr, 60, 126);
  cairo_curve_to(cr, 70, 140, 48, 156, 62, 174);
  SetColour(cr, kOutline);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

}  // namespace

std::vector<AtlasContent> BuildPlayAtlas() {
  AtlasContent play{"play", {}, {}};
  auto& s = play.sprites;
  s.push_back(Quan());
  s.push_back(MakeSprite("star", 112, 112, [](cairo_t* cr) { DrawBigStar(cr, 56, 58, 50, true); }));
  s.push_back(MakeSprite("starSlot", 112, 112, [](cairo_t* cr) {
    // Same centre as "star" but radius 48 against 50, so a star drawn at the same place covers the
    // slot, outline included.
    PathStar(cr, 56, 58, 48, 25, 5, 0);
    SetColour(cr, Hex(0x6d5f86), 0.45);
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb{1, 1, 1}, 0.85);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
  }));
  s.push_back(TallyStrip("level100-bgx", kBlue));
  s.push_back(TallyStrip("level200-bgx", kGreen));
  s.push_back(TallyStrip("level300-bgx", kPurple));
  s.push_back(TallyStrip("level400-bgx", kOrange));
  s.push_back(ErrorCross());
  s.push_back(MakeSprite("sparkle1", 64, 64, [](cairo_t* cr) {
    // Four points 30 px from the centre, joined by curves whose control points lie close to the
    // middle and pull the sides inwards.
    cairo_move_to(cr, 32, 2);
    cairo_curve_to(cr, 35, 26, 38, 29, 62, 32);
    cairo_curve_to(cr, 38, 35, 35, 38, 32, 62);
    cairo_curve_to(cr, 29, 38, 26, 35, 2, 32);
    cairo_curve_to(cr, 26, 29, 29, 26, 32, 2);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xfff6c4));
    cairo_fill(cr);
  }));
  s.push_back(MakeSprite("sparkle2", 56, 56, [](cairo_t* cr) {
    PathStar(cr, 28, 30, 24, 12, 5, 0);
    FillOutlined(cr, kYellow, 3);
  }));
  s.push_back(MakeSprite("sparkle3", 48, 48, [](cairo_t* cr) {
    // The gradient is fully transparent at radius 23, 1 px short of the edge. Cairo extends the
    // last stop outwards, so cairo_paint leaves the corners clear.
    cairo_pattern_t* g = cairo_pattern_create_radial(24, 24, 0, 24, 24, 23);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 0.95, 0.7, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.5, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
  }));
  s.push_back(HintButton());
  s.push_back(BackButton("btnBack", kOrange));
  s.push_back(MakeSprite("awardStar", 160, 160, [](cairo_t* cr) {
    // The pale halo goes first: the smaller star then covers its inner part and leaves a rim of
    // light around the outline.
    PathStar(cr, 80, 84, 76, 40, 5, 0);
    SetColour(cr, Hex(0xfff3b0), 0.6);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    PathStar(cr, 80, 84, 70, 36, 5, 0);
    FillOutlinedShaded(cr, Hex(0xffc93c), 7, 14, 154);
    DrawShine(cr, 60, 56, 12, 6, -0.6);
    DrawFace(cr, 80, 90, 56, Mood::kGrin);
  }));
  s.push_back(Sun());
  const struct {
    const char* name;
    Rgb colour;
  } balloons[] = {{"Red", kRed}, {"Blue", kBlue}, {"Yellow", kYellow}, {"Green", kGreen}};
  // Each colour gets its own seed, from 7 for red to 10 for green, so the four burst in different
  // patterns. The lambda copies the value, so the increment below does not reach it.
  uint64_t seed = 7;
  for (const auto& b : balloons) {
    const Rgb colour = b.colour;
    s.push_back(MakeSprite(std::string("balloon") + b.name + "1", 120, 176,
                           [colour](cairo_t* cr) { BalloonBody(cr, colour); }));
    s.push_back(MakeSprite(std::string("balloon") + b.name + "2", 120, 176,
                           [colour, seed](cairo_t* cr) { PoppedBalloon(cr, colour, seed); }));
    ++seed;
  }
  s.push_back(MakeSprite("loadingBarBg", 528, 68, [](cairo_t* cr) {
    PathRoundRect(cr, 4, 4, 520, 60, 30);
    FillOutlined(cr, kCream, 6);
    // The trough is 500 x 40, exactly the size of "loadingBar", and has a margin of 14 on each
    // side, so the bar fits when it is placed at (14, 14).
    PathRoundRect(cr, 14, 14, 500, 40, 20);
    SetColour(cr, Darker(kCream, 0.15));
    cairo_fill(cr);
  }));
  s.push_back(MakeSprite("loadingBar", 500, 40, [](cairo_t* cr) {
    PathRoundRect(cr, 1.5, 1.5, 497, 37, 18.5);
    cairo_clip(cr);
    FillSky(cr, 0, 0, 500, 40, Lighter(kGreen, 0.3), Darker(kGreen, 0.1));
    PathRoundRect(cr, 14, 6, 472, 9, 4.5);
    SetColour(cr, Rgb{1, 1, 1}, 0.55);
    cairo_fill(cr);
    // The clip must go before the outline is stroked, or it would cut off the outer half of the
    // line. The 1.5 px inset is half the line width and keeps the stroke inside the sprite.
    cairo_reset_clip(cr);
    PathRoundRect(cr, 1.5, 1.5, 497, 37, 18.5);
    SetColour(cr, Darker(kGreen, 0.5));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }));
  s.push_back(MakeSprite("white", 16, 16, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }));
  // A level shows one or two balloon colours, one group's bar and no loading
  // bar: those go on pages of their own, so a level decodes what it shows.
  for (Sprite& sprite : play.sprites) {
    const std::string& n = sprite.name;
    // Dropping the last digit gives both states of a colour one page: "balloonRed1" and
    // "balloonRed2" go to "balloonRed".
    if (n.rfind("balloon", 0) == 0) sprite.page = n.substr(0, n.size() - 1);
    // The length test must come first: size() is unsigned, so subtracting 4 from a shorter name
    // would wrap round and make compare throw.
    if (n.size() > 4 && n.compare(n.size() - 4, 4, "-bgx") == 0) sprite.page = n;
    if (n.rfind("loadingBar", 0) == 0) sprite.page = "loading";
  }
  std::vector<AtlasContent> out;
  out.push_back(std::move(play));
  return out;
}

std::vector<AtlasContent> BuildAwardAtlas() {
  AtlasContent award{"award", {}, {}};
  // Decoded on the loader thread while the level plays, where decode time
  // matters less than the memory it takes.
  award.png = true;
  const struct {
    Animal animal;
    const char* stem;
    const char* clip;
  } cast[] = {{Animal::kCat, "cat", "Cat"}, {Animal::kBear, "bear", "Bear"}, {Animal::kPig, "pig", "Pig"}};
  constexpr int kFrames = 6;
  for (const auto& c : cast) {
    Clip clip{c.clip, {}, 10, true};
    for (int f = 0; f < kFrames; ++f) {
      const std::string name = std::string(c.stem) + "_" + std::to_string(f);
      // The cast keeps the division from rounding down to 0. Phases run 0, 1/6 up to 5/6 and stop
      // short of 1.
      const double phase = f / static_cast<double>(kFrames);
      const Animal animal = c.animal;
      award.sprites.push_back(MakeSprite(name, 256, 300, [animal, phase](cairo_t* cr) {
        DrawCharacter(cr, animal, 128, 292, 0.85, phase);
      }));
      // A level shows one character: each on a page of its own, the cat on
      // the atlas's own image.
      if (animal != Animal::kCat) award.sprites.back().page = c.stem;
      // The clip refers to its frames by sprite name, so this must be the string given to
      // MakeSprite, such as "cat_0", and the push order is the frame order.
      clip.frames.push_back(name);
    }
    award.clips.push_back(std::move(clip));
  }
  std::vector<AtlasContent> out;
  out.push_back(std::move(award));
  return out;
}

}  // namespace art
