// Art of the consent dialog, the parents' pages and the more-apps list, in the
// game's outlined, shaded toy style.

#include "tools/pages/art.h"

#include <cmath>
#include <string>

#include "tools/art/kit.h"
#include "tools/art/widgets.h"

namespace pages {
namespace {

using namespace art;
using namespace art::palette;

// A soft paper card with a thick outline and a darker lip below.
Sprite Card(const std::string& name, int w, int h, Rgb fill, double radius) {
  return MakeSprite(
      name, w, h, [=](cairo_t* cr) { RaisedRoundRect(cr, 8, 6, w - 16, h - 22, radius, 10, fill, 0.35, 7); });
}

// The consent panel: a cream card with an orange head. Its middle columns
// are all alike, so the atlas stores it cut; the ribbon of dots along its
// top is a picture of its own over it (ConsentDots).
constexpr int kPanelW = 1320, kPanelH = 1040;
Sprite ConsentPanel() {
  const int w = kPanelW, h = kPanelH;
  Sprite panel = MakeSprite("panel", w, h, [=](cairo_t* cr) {
    RaisedRoundRect(cr, 10, 8, w - 20, h - 30, 60, 14, kCream, 0.4, 8);
    PathRoundRect(cr, 10, 8, w - 20, 150, 60);
    cairo_rectangle(cr, 10, 100, w - 20, 58);
    SetColour(cr, kOrange);
    cairo_fill(cr);
    cairo_move_to(cr, 14, 158);
    cairo_line_to(cr, w - 14, 158);
    StrokeOutline(cr, 6);
  });
  panel.cut = true;
  return panel;
}

// The dots as they lay on the panel, in two halves (a sheet as wide as the
// whole row would be mostly empty): half h is the panel's strip from
// (kDotsX + h * kDotsW, kDotsY), kDotsW x kDotsH; the package places them there.
constexpr int kDotsX = 70, kDotsY = 170, kDotsW = 590, kDotsH = 40;
Sprite ConsentDots(int half) {
  return MakeSprite(half == 0 ? "panelDots" : "panelDots2", kDotsW, kDotsH, [half](cairo_t* cr) {
    cairo_translate(cr, -(kDotsX + half * kDotsW), -kDotsY);
    const Rgb dots[] = {kRed, kYellow, kGreen, kBlue, kPurple, kPink};
    for (int i = 0; i < 14; ++i) {
      PathEllipse(cr, 90 + i * (kPanelW - 180) / 13.0, 190, 9, 9);
      SetColour(cr, dots[i % 6]);
      cairo_fill(cr);
    }
  });
}

// A wide pill button with its words on it.
Sprite Pill(const std::string& name, const std::string& words, Rgb colour) {
  const int w = 440, h = 150;
  return MakeSprite(name, w, h, [=](cairo_t* cr) {
    RaisedRoundRect(cr, 8, 8, w - 16, h - 28, 60, 12, colour, 0.45, 7);
    DrawShine(cr, 70, 36, 26, 9, -0.2);
    // The face spans y 8 to 130, so its middle is 69, which is h / 2 - 6; centring on the whole
    // sprite would set the words too low.
    DrawText(cr, words, w / 2.0, h / 2.0 - 6, TextStyle{62, kWhite, true});
  });
}

// Both arms are stroked together in each pass: first 24 wide in the outline colour, then 12 wide
// in white, leaving a 6 wide rim. Finishing one arm before the other would run the second arm's
// rim across the first. cairo_stroke clears the path, so each pass builds it again.
void Cross(cairo_t* cr, double cx, double cy, double s) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int pass = 0; pass < 2; ++pass) {
    cairo_move_to(cr, cx - s, cy - s);
    cairo_line_to(cr, cx + s, cy + s);
    cairo_move_to(cr, cx + s, cy - s);
    cairo_line_to(cr, cx - s, cy + s);
    SetColour(cr, pass == 0 ? kOutline : kWhite);
    cairo_set_line_width(cr, pass == 0 ? 24 : 12);
    cairo_stroke(cr);
  }
}

void Envelope(cairo_t* cr) {
  PathRoundRect(cr, 34, 44, 76, 54, 8);
  FillOutlined(cr, kWhite, 5);
  // The flap is an open line, drawn after the body because the white fill would cover it.
  PathPolyline(cr, {{36, 48}, {72, 76}, {108, 48}}, false);
  StrokeOutline(cr, 5);
}

void House(cairo_t* cr) {
  // The eaves reach 12 past the walls on each side (112 against 100). The door below ends at y
  // 106, on the floor line.
  PathPolyline(cr, {{72, 30}, {112, 66}, {100, 66}, {100, 106}, {44, 106}, {44, 66}, {32, 66}}, true);
  FillOutlined(cr, kWhite, 5);
  PathRoundRect(cr, 63, 80, 18, 26, 4);
  FillOutlined(cr, kOrange, 4);
}

void UpArrow(cairo_t* cr) {
  PathPolyline(cr, {{72, 30}, {104, 66}, {86, 66}, {86, 104}, {58, 104}, {58, 66}, {40, 66}}, true);
  FillOutlined(cr, kWhite, 5);
}

Sprite CloseButton() {
  return RoundButton("btnClose", kOrange, [](cairo_t* cr) { Cross(cr, 72, 70, 22); });
}

// Icons of the maker's other apps: one toy picture each on a rounded tile.
Sprite AppIcon(const std::string& name, Rgb tile, const std::function<void(cairo_t*)>& picture) {
  // The same tile is drawn twice, the darker one 10 lower, so only its bottom edge shows as a lip.
  // The picture comes last and gets no transform: it must use the coordinates of the 220 square,
  // where the tile covers x 10 to 210 and y 8 to 202.
  return MakeSprite(name, 220, 220, [=](cairo_t* cr) {
    PathRoundRect(cr, 10, 18, 200, 194, 48);
    SetColour(cr, Darker(tile, 0.45));
    cairo_fill(cr);
    PathRoundRect(cr, 10, 8, 200, 194, 48);
    FillOutlinedShaded(cr, tile, 7, 8, 200);
    DrawShine(cr, 58, 40, 24, 9, -0.4);
    picture(cr);
  });
}

void PuzzlePiece(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_rectangle(cr, 62, 70, 96, 96);
  // Without a new sub-path, cairo_arc would draw a line from the current point to the start of the
  // circle. Each knob's centre lies 4 outside the square's edge, so it overlaps the body and fills
  // as one shape.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 110, 66, 20, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 162, 118, 20, 0, 2 * M_PI);
  SetColour(cr, kYellow);
  // Keeps the path for the stroke below; a plain cairo_fill would clear it.
  cairo_fill_preserve(cr);
  SetColour(cr, kOutline);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

void Fish(cairo_t* cr) {
  PathEllipse(cr, 100, 110, 52, 36);
  FillOutlined(cr, kOrange, 6);
  // The tail's tip at x 146 reaches into the body, which ends at 152, so no gap shows.
  PathPolyline(cr, {{146, 110}, {182, 84}, {182, 136}}, true);
  FillOutlined(cr, kOrange, 6);
  PathEllipse(cr, 78, 102, 8, 8);
  SetColour(cr, kOutline);
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    // The bubbles rise and grow: centres (52, 64), (46, 46), (40, 28) with radii 7, 9, 11.
    PathEllipse(cr, 52 - i * 6, 64 - i * 18, 7 + i * 2, 7 + i * 2);
    FillOutlined(cr, kWhite, 3);
  }
}

void Balloons(cairo_t* cr) {
  const struct {
    double x, y;
    Rgb c;
  } b[] = {{76, 84, kRed}, {140, 76, kYellow}, {108, 112, kPurple}};
  // All strings go first, so none crosses a balloon. They start at each balloon's lower edge and
  // meet at (110, 184).
  for (const auto& e : b) {
    cairo_move_to(cr, e.x, e.y + 34);
    cairo_curve_to(cr, e.x - 8, e.y + 60, e.x + 8, e.y + 80, 110, 184);
    StrokeOutline(cr, 4);
  }
  // Array order is stacking order: the purple balloon comes last and overlaps the other two.
  for (const auto& e : b) {
    PathEllipse(cr, e.x, e.y, 28, 34);
    FillOutlinedShaded(cr, e.c, 5, e.y - 34, e.y + 34);
    DrawShine(cr, e.x - 10, e.y - 14, 8, 4, -0.6);
  }
}

void Duck(cairo_t* cr) {
  PathEllipse(cr, 104, 134, 60, 38);
  FillOutlined(cr, kYellow, 6);
  PathEllipse(cr, 84, 82, 32, 32);
  FillOutlined(cr, kYellow, 6);
  PathPolyline(cr, {{52, 84}, {28, 92}, {54, 100}}, true);
  FillOutlined(cr, kOrange, 5);
  PathEllipse(cr, 78, 76, 6, 6);
  SetColour(cr, kOutline);
  cairo_fill(cr);
  // Its song.
  cairo_arc(cr, 150, 70, 18, -0.8, 0.8);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  cairo_arc(cr, 150, 70, 32, -0.8, 0.8);
  cairo_stroke(cr);
}

void Stars(cairo_t* cr) {
  const double p[][2] = {{58, 150}, {96, 70}, {150, 112}, {172, 56}};
  cairo_move_to(cr, p[0][0], p[0][1]);
  for (int i = 1; i < 4; ++i) cairo_line_to(cr, p[i][0], p[i][1]);
  SetColour(cr, kWhite);
  cairo_set_line_width(cr, 6);
  const double dash[] = {10, 8};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_stroke(cr);
  // The dash pattern stays in the cairo context, so it is switched off before the stars are
  // outlined. The stars come after the line to cover its corners.
  cairo_set_dash(cr, nullptr, 0, 0);
  for (const auto& q : p) {
    PathStar(cr, q[0], q[1], 24, 11, 5, -M_PI / 2);
    FillOutlined(cr, kYellow, 5);
  }
}

void Shapes(cairo_t* cr) {
  PathEllipse(cr, 76, 80, 30, 30);
  FillOutlined(cr, kRed, 5);
  // cairo_rectangle adds to the current path, so this relies on FillOutlined leaving none behind.
  cairo_rectangle(cr, 118, 52, 56, 56);
  FillOutlined(cr, kBlue, 5);
  PathPolyline(cr, {{110, 120}, {146, 180}, {74, 180}}, true);
  FillOutlined(cr, kGreen, 5);
}

// The list's heading on a ribbon.
Sprite TitleImage(const std::string& name, const std::string& words) {
  const int w = 760, h = 170;
  return MakeSprite(name, w, h, [=](cairo_t* cr) {
    // The ribbon's ends are notched 40 inwards at mid height. The plaque drawn over it spans x 130
    // to 630, so just the two tails stay visible. At 760 by 170 the sprite is twice the layout's
    // 380 by 85 title box.
    cairo_move_to(cr, 40, 40);
    cairo_line_to(cr, w - 40, 40);
    cairo_line_to(cr, w - 80, 84);
    cairo_line_to(cr, w - 40, 128);
    cairo_line_to(cr, 40, 128);
    cairo_line_to(cr, 80, 84);
    cairo_close_path(cr);
    FillOutlinedShaded(cr, kPink, 7, 40, 128);
    PathRoundRect(cr, 130, 14, w - 260, 140, 40);
    FillOutlinedShaded(cr, kPurple, 7, 14, 154);
    DrawShine(cr, 190, 44, 30, 10, -0.2);
    DrawText(cr, words, w / 2.0, 80, TextStyle{84, kWhite, true});
  });
}

}  // namespace

AtlasContent ConsentAtlas() {
  AtlasContent a{"consent", {}, {}};
  auto& s = a.sprites;
  s.push_back(MakeSprite("dim", 8, 8, [](cairo_t* cr) {
    SetColour(cr, kOutline, 0.45);
    cairo_paint(cr);
  }));
  s.push_back(MakeSprite("white", 8, 8, [](cairo_t* cr) {
    SetColour(cr, kWhite);
    cairo_paint(cr);
  }));
  s.push_back(ConsentPanel());
  s.push_back(ConsentDots(0));
  s.push_back(ConsentDots(1));
  // The consent dialog's own page: the first screen decodes only what it shows.
  for (Sprite& sprite : s)
    if (sprite.name != "white") sprite.page = "PrivateTip";
  // The card and its close button: the consent dialog's second window, the
  // more-apps frame and the parents' pages; the first screen decodes them
  // (ahead, hidden) without the pages' bars and buttons.
  s.push_back(Card("card", 600, 400, kWhite, 40));
  s.back().cut = true;
  s.back().page = "card";
  s.push_back(Card("bar", 960, 150, kTeal, 30));
  s.back().cut = true;
  // Both scripts write these words alike.
  s.push_back(Pill("btnYes", "同意", kGreen));
  s.back().page = "PrivateTip";
  s.push_back(Pill("btnNo", "不同意", kGrey));
  s.back().page = "PrivateTip";
  s.push_back(CloseButton());
  s.back().page = "card";
  s.push_back(BackButton("btnBack", kOrange));
  s.push_back(RoundButton("btnHome", kGreen, House));
  s.push_back(RoundButton("btnMail", kBlue, Envelope));
  s.push_back(RoundButton("btnUpdate", kPurple, UpArrow));
  return a;
}

// The atlas name must match "atlas" in AppsListPackage and the appslist files that PackList reads.
// The layout refers to "sky", "itemCard" and "btnClose" by name, so rename them in both places.
AtlasContent AppsListAtlas() {
  AtlasContent a{"appslist", {}, {}};
  auto& s = a.sprites;
  s.push_back(MakeSprite("sky", 16, 64, [](cairo_t* cr) { FillSky(cr, 0, 0, 16, 64, kSky, kCream); }));
  s.push_back(Card("itemCard", 1600, 260, kWhite, 50));
  s.push_back(TitleImage("title-sc", "更多游戏"));
  s.push_back(TitleImage("title-tc", "更多遊戲"));
  s.push_back(CloseButton());
  // One icon for each entry of Apps(), under its pic value; a new app needs its sprite added here
  // too.
  s.push_back(AppIcon("icon_puzzle", kBlue, PuzzlePiece));
  s.push_back(AppIcon("icon_fish", kTeal, Fish));
  s.push_back(AppIcon("icon_balloon", kSky, Balloons));
  s.push_back(AppIcon("icon_duck", kGreen, Duck));
  s.push_back(AppIcon("icon_stars", kPurple, Stars));
  s.push_back(AppIcon("icon_shapes", kCream, Shapes));
  return a;
}

}  // namespace pages
