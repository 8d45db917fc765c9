// Sprites of the parents' area: calm cards on a soft wallpaper, sliders,
// progress bars and the buttons, each with its writing in both scripts.

#include <cmath>

#include "tools/art/atlas.h"
#include "tools/art/widgets.h"

namespace art {
namespace {

using namespace palette;

// Dark writing on the cream cards: grown-ups read it, so no sticker look.
const TextStyle kLabel{50, Hex(0x5a4b6e), false, Hex(0x5a4b6e)};
const TextStyle kHeading{58, kWhite, false, Hex(0x6a55a8)};

Sprite Board(const std::string& name, const std::string& text) {
  return MakeSprite(name, 620, 150, [text](cairo_t* cr) {
    RaisedRoundRect(cr, 20, 12, 580, 116, 58, 10, kPurple, 0.45, 7);
    DrawShine(cr, 90, 38, 36, 10, -0.1);
    DrawText(cr, text, 310, 70, TextStyle{70, kWhite, false});
  });
}

Sprite Card() {
  return MakeSprite("pzCard", 520, 640, [](cairo_t* cr) {
    // The shadow is the card's own shape moved by 4 and 12, painted first so that only its right
    // and lower rim shows.
    PathRoundRect(cr, 14, 22, 492, 606, 44);
    SetColour(cr, kOutline, 0.18);
    cairo_fill(cr);
    PathRoundRect(cr, 10, 10, 492, 606, 44);
    FillOutlinedShaded(cr, Hex(0xfff6e6), 6, 10, 616);
    // A coloured head strip where the card's heading sits.
    cairo_save(cr);
    // The strip is a plain rectangle; clipping it to the card's outline rounds its upper corners,
    // and the restore lifts the clip before the dividing line at y = 10 + 104.
    PathRoundRect(cr, 10, 10, 492, 606, 44);
    cairo_clip(cr);
    cairo_rectangle(cr, 10, 10, 492, 104);
    SetColour(cr, Hex(0xb7a3ec));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_move_to(cr, 10, 114);
    cairo_line_to(cr, 502, 114);
    StrokeOutline(cr, 4);
  });
}

// Grown-ups read these: the label stands at 4.5 : 1 at least on its face.
// Dark writing is one colour; white keeps its dark outline.
const TextStyle kDarkLabel{46, Hex(0x2b2238), false, Hex(0x2b2238)};
const TextStyle kWhiteLabel{46, kWhite, false};

Sprite Pill(const std::string& name, const std::string& text, Rgb colour, const TextStyle& label, int w) {
  return MakeSprite(name, w, 120, [text, colour, label, w](cairo_t* cr) {
    RaisedRoundRect(cr, 8, 8, w - 16, 96, 48, 8, colour, 0.4, 6);
    DrawShine(cr, 52, 30, 20, 7, -0.2);
    double tw = 0, th = 0;
    TextStyle style = label;
    MeasureText(text, style, tw, th);
    // Long captions shrink to stay inside the pill.
    if (tw > w - 56) style.size *= (w - 56) / tw;
    DrawText(cr, text, w / 2.0, 57, style);
  });
}

Sprite RatePill(const std::string& name, const std::string& text) {
  return MakeSprite(name, 380, 120, [text](cairo_t* cr) {
    RaisedRoundRect(cr, 8, 8, 364, 96, 48, 8, kYellow, 0.45, 6);
    PathStar(cr, 62, 56, 32, 15, 5, 0);
    FillOutlined(cr, kOrange, 5);
    // Dark on the yellow: white on it reads at well under 4.5:1.
    DrawText(cr, text, 216, 57, TextStyle{44, kOutline, false, kYellow});
  });
}

Sprite SliderTrack() {
  return MakeSprite("pzSliderTrack", 420, 56, [](cairo_t* cr) {
    PathRoundRect(cr, 6, 10, 408, 36, 18);
    FillOutlinedShaded(cr, Hex(0xd9d2ea), 5, 10, 46);
    // Low to loud, as a wedge inside the groove.
    cairo_move_to(cr, 26, 30);
    cairo_line_to(cr, 394, 20);
    cairo_line_to(cr, 394, 40);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xa996d8));
    cairo_fill(cr);
  });
}

Sprite SliderKnob() {
  return MakeSprite("pzSliderKnob", 100, 100, [](cairo_t* cr) {
    // The same disc set 5 lower forms the knob's thick edge; just a crescent of it stays visible
    // under the white one.
    PathEllipse(cr, 50, 55, 40, 40);
    SetColour(cr, Darker(kPurple, 0.45));
    cairo_fill(cr);
    PathEllipse(cr, 50, 50, 40, 40);
    FillOutlinedShaded(cr, kWhite, 6, 10, 90);
    PathEllipse(cr, 50, 50, 16, 16);
    SetColour(cr, kPurple);
    cairo_fill(cr);
  });
}

// Bars grow from their left end, so their pivot sits there.
Sprite Bar(const std::string& name, Rgb colour) {
  return MakeSprite(
      name, 300, 40,
      [colour](cairo_t* cr) {
        PathRoundRect(cr, 4, 4, 292, 32, 16);
        FillOutlinedShaded(cr, colour, 4, 4, 36);
      },
      0.0, 0.5);
}

void Note(cairo_t* cr) {
  PathEllipse(cr, 34, 70, 16, 12);
  PathEllipse(cr, 74, 62, 16, 12);
  FillOutlined(cr, kPurple, 4);
  PathPolyline(cr, {{48, 70}, {48, 22}, {88, 14}, {88, 62}}, false);
  StrokeOutline(cr, 7);
}

void Speaker(cairo_t* cr) {
  PathPolyline(cr, {{16, 38}, {36, 38}, {60, 16}, {60, 84}, {36, 62}, {16, 62}}, true);
  FillOutlined(cr, kTeal, 5);
  for (double r : {16.0, 30.0}) {
    // Each arc starts from an empty path, since cairo_arc would otherwise draw a line to it from a
    // current point. 0.8 radians is about 46 degrees either side of straight right.
    cairo_new_path(cr);
    cairo_arc(cr, 62, 50, r, -0.8, 0.8);
    StrokeOutline(cr, 6);
  }
}

// An on/off switch for grown-ups: the knob's side, the colour and the word on
// the track all say the state, so it reads at a glance.
Sprite Switch(const std::string& name, bool on, const std::string& word) {
  return MakeSprite(name, 200, 104, [on, word](cairo_t* cr) {
    const Rgb track = on ? kGreen : Hex(0xd9d2ea);
    RaisedRoundRect(cr, 6, 6, 188, 86, 43, 6, track, 0.4, 6);
    // Knob and word swap sides around the middle at 100: on puts the knob at 149 and the word at
    // 66, off puts them at 51 and 134.
    const double knob = on ? 149 : 51;
    PathEllipse(cr, knob, 49, 34, 34);
    SetColour(cr, kOutline, 0.18);
    cairo_fill(cr);
    PathEllipse(cr, knob, 47, 33, 33);
    FillOutlinedShaded(cr, kWhite, 6, 14, 80);
    const Rgb ink = on ? kWhite : Hex(0x7d7494);
    DrawText(cr, word, on ? 66 : 134, 48, TextStyle{44, ink, false, on ? Darker(kGreen, 0.55) : ink});
  });
}

// A magnifying glass with a plus: zooming the pictures.
void Magnifier(cairo_t* cr) {
  // The handle starts at (60, 60), about 25 from the lens centre and thus inside its radius of 28,
  // so the lens painted later hides that end.
  cairo_move_to(cr, 60, 60);
  cairo_line_to(cr, 86, 86);
  SetColour(cr, kOutline);
  cairo_set_line_width(cr, 18);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_move_to(cr, 62, 62);
  cairo_line_to(cr, 84, 84);
  SetColour(cr, kOrange);
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
  PathEllipse(cr, 42, 42, 28, 28);
  FillOutlined(cr, Hex(0xe4f4ff), 6);
  for (int axis = 0; axis < 2; ++axis) {
    cairo_move_to(cr, axis ? 42 : 29, axis ? 29 : 42);
    cairo_line_to(cr, axis ? 42 : 55, axis ? 55 : 42);
  }
  SetColour(cr, kBlue);
  cairo_set_line_width(cr, 7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // The cap setting outlives this call: whatever is drawn next on the same context gets flat line
  // ends, not the round ones a Surface starts with.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

Sprite Wallpaper() {
  // Soft lilac with faint rounded dots: quiet behind the cards.
  return MakeSprite("bgParents", 1000, 560, [](cairo_t* cr) {
    FillSky(cr, 0, 0, 1000, 560, Hex(0xd9ccf5), Hex(0xfbf5ff));
    // A fixed seed puts the dots in the same places on each run. All rows draw from this one
    // sequence, so an extra draw shifts the dots after it.
    Rng rng(21);
    for (int y = 20; y < 560; y += 56) {
      // y / 56 is the row number: 20 gives 0, 76 gives 1, 132 gives 2. Odd rows start half a step
      // in, which staggers the dots.
      for (int x = (y / 56) % 2 ? 28 : 0; x < 1000; x += 56) {
        PathEllipse(cr, x + rng.Uniform(-3, 3), y + rng.Uniform(-3, 3), 7, 7);
        SetColour(cr, kWhite, 0.45);
        cairo_fill(cr);
      }
    }
    // The outline's sides and bottom run 10 units beyond the picture, so only the wavy top edge,
    // between y = 482 and 518, shows its stroke.
    cairo_move_to(cr, -10, 570);
    for (double x = -10; x <= 1010; x += 5) cairo_line_to(cr, x, 500 - 18 * std::sin(x / 130.0));
    cairo_line_to(cr, 1010, 570);
    cairo_close_path(cr);
    FillOutlined(cr, Hex(0xc8b8ee), 3);
  });
}

}  // namespace

std::vector<AtlasContent> BuildParentsAtlases() {
  AtlasContent pz{"parents", {}, {}};
  // The script a parent reads on a page of its own; the shared parts on the atlas's own.
  pz.pagesByScene = true;
  auto& s = pz.sprites;
  s.push_back(Board("pzTitle-sc", "家长专区"));
  s.push_back(Board("pzTitle-tc", "家長專區"));
  s.push_back(Card());
  s.back().cut = true;
  s.push_back(SliderTrack());
  s.push_back(SliderKnob());
  s.push_back(Bar("pzBarBack", Hex(0xe6e0f0)));
  s.push_back(Bar("pzBarFill", kGreen));
  s.push_back(MakeSprite("pzIconMusic", 100, 100, Note));
  s.push_back(MakeSprite("pzIconVoice", 100, 100, Speaker));
  s.push_back(MakeSprite("pzIconZoom", 100, 100, Magnifier));
  s.push_back(Switch("pzSwitchOn-sc", true, "开"));
  s.push_back(Switch("pzSwitchOn-tc", true, "開"));
  s.push_back(Switch("pzSwitchOff-sc", false, "关"));
  s.push_back(Switch("pzSwitchOff-tc", false, "關"));
  const Words headings[] = {{"pzSound", "声音", "聲音"},
                            {"pzProgress", "游戏进度", "遊戲進度"},
                            {"pzDownloads", "下载的关卡", "下載的關卡"}};
  for (const Words& w : headings) AddScriptTexts(s, w, kHeading);
  const Words labels[] = {{"pzMusic", "音乐", "音樂"},       {"pzVoice", "语音和音效", "語音和音效"},
                          {"pzLv1", "简单", "簡單"},         {"pzLv2", "中等", "中等"},
                          {"pzLv3", "困难", "困難"},         {"pzTotal", "全部缓存", "全部緩存"},
                          {"pzZoom", "放大图片", "放大圖片"}};
  for (const Words& w : labels) AddScriptTexts(s, w, kLabel);
  const struct {
    const char* stem;
    const char* sc;
    const char* tc;
    Rgb colour;
    const TextStyle& label;
    int width;
  } pills[] = {{"pzPrivacy", "隐私政策", "隱私政策", kBlue, kDarkLabel, 340},
               {"pzKidsPrivacy", "儿童隐私政策", "兒童隱私政策", kTeal, kDarkLabel, 340},
               {"pzContact", "联系我们", "聯繫我們", kGreen, kDarkLabel, 340},
               {"pzReport", "问题报告", "問題報告", kOrange, kDarkLabel, 340},
               // White on a deeper red: the one button that takes something away.
               {"pzDelete", "删除已下载的关卡", "刪除已下載的關卡", Hex(0xcc3f36), kWhiteLabel, 460}};
  for (const auto& p : pills) {
    s.push_back(Pill(std::string(p.stem) + "-sc", p.sc, p.colour, p.label, p.width));
    s.push_back(Pill(std::string(p.stem) + "-tc", p.tc, p.colour, p.label, p.width));
  }
  s.push_back(RatePill("pzRate-sc", "给我们评分"));
  s.push_back(RatePill("pzRate-tc", "給我們評分"));

  AtlasContent bg{"bgparents", {}, {}, 56};
  bg.sprites.push_back(Wallpaper());
  std::vector<AtlasContent> out;
  out.push_back(std::move(pz));
  out.push_back(std::move(bg));
  return out;
}

}  // namespace art
