// The verifier on small hand-made pairs: each fixture shows one way a pair can be wrong.

#include "tools/levelgen/verifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "tools/levelgen/scene.h"

namespace {

using levelgen::BoxPx;

art::Surface Plain() {
  art::Surface s(64, 64);
  cairo_set_source_rgb(s.Cr(), 1, 1, 1);
  cairo_paint(s.Cr());
  return s;
}

void Square(art::Surface& s, double x, double y, double size, double r, double g, double b) {
  cairo_rectangle(s.Cr(), x, y, size, size);
  cairo_set_source_rgb(s.Cr(), r, g, b);
  cairo_fill(s.Cr());
}

struct Case {
  const char* name;
  std::function<void(art::Surface&)> change;  // applied to the right picture
  std::vector<BoxPx> boxes;
  bool ok;
  const char* errorPart;
};

class VerifierTest : public testing::TestWithParam<Case> {};

TEST_P(VerifierTest, JudgesThePair) {
  const Case& c = GetParam();
  art::Surface left = Plain();
  art::Surface right = Plain();
  c.change(right);
  const levelgen::VerifyRules rules{12, 0.2, 48};
  const levelgen::VerifyResult result = levelgen::VerifyPair(left, right, c.boxes, rules);
  EXPECT_EQ(result.ok, c.ok) << result.error;
  if (!c.ok) {
    EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << result.error;
  }
}

const auto kRedSquare = [](art::Surface& s) { Square(s, 10, 10, 16, 1, 0, 0); };

INSTANTIATE_TEST_SUITE_P(
    Fixtures, VerifierTest,
    testing::Values(Case{"clear", kRedSquare, {{8, 8, 20, 20}}, true, ""},
                    // A change of one grey level: technically different, but no child can see it.
                    Case{"invisible",
                         [](art::Surface& s) { Square(s, 10, 10, 16, 254 / 255.0, 1, 1); },
                         {{8, 8, 20, 20}},
                         false,
                         "changes only"},
                    Case{"unmarked",
                         [](art::Surface& s) {
                           Square(s, 10, 10, 16, 1, 0, 0);
                           Square(s, 50, 50, 4, 0, 0, 1);
                         },
                         {{8, 8, 20, 20}},
                         false,
                         "outside every box"},
                    Case{"overlapping",
                         [](art::Surface& s) {
                           Square(s, 10, 10, 16, 1, 0, 0);
                           Square(s, 24, 24, 16, 0, 0, 1);
                         },
                         {{8, 8, 20, 20}, {22, 22, 20, 20}},
                         false,
                         "overlap"},
                    Case{"tooSmall",
                         [](art::Surface& s) { Square(s, 10, 10, 8, 1, 0, 0); },
                         {{10, 10, 8, 8}},
                         false,
                         "smaller than"},
                    Case{"leavesPicture", kRedSquare, {{50, 8, 20, 20}}, false, "leaves the picture"},
                    Case{"noDifferences", [](art::Surface&) {}, {}, false, "no differences"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The green of the same CIELAB lightness as `red`, found by halving.
art::Rgb GreenLike(art::Rgb red) {
  double lo = 0, hi = 1;
  for (int i = 0; i < 40; ++i) {
    const double g = (lo + hi) / 2;
    (levelgen::Lightness({0.25, g, 0.2}) < levelgen::Lightness(red) ? lo : hi) = g;
  }
  return {0.25, lo, 0.2};
}

constexpr art::Rgb kRed{0.85, 0.2, 0.2};
constexpr art::Rgb kBlue{0.15, 0.3, 0.9};

void Disc(art::Surface& s, art::Rgb fill, double outline) {
  cairo_arc(s.Cr(), 32, 32, 14, 0, 2 * M_PI);
  cairo_set_source_rgb(s.Cr(), fill.r, fill.g, fill.b);
  if (outline <= 0) {
    cairo_fill(s.Cr());
    return;
  }
  cairo_fill_preserve(s.Cr());
  const art::Rgb ink = art::palette::kOutline;
  cairo_set_source_rgb(s.Cr(), ink.r, ink.g, ink.b);
  cairo_set_line_width(s.Cr(), outline);
  cairo_stroke(s.Cr());
}

void Field(art::Surface& s, art::Rgb c) {
  cairo_set_source_rgb(s.Cr(), c.r, c.g, c.b);
  cairo_paint(s.Cr());
}

struct ViewCase {
  const char* name;
  std::function<void(art::Surface&)> left, right;
  BoxPx box;
  // Seen in normal, protanopia, deuteranopia, tritanopia, phone.
  std::array<bool, 5> seen;
};

class ViewTest : public testing::TestWithParam<ViewCase> {};

TEST_P(ViewTest, EachViewSeesTheChangeOrNot) {
  const ViewCase& c = GetParam();
  art::Surface left = Plain();
  art::Surface right = Plain();
  c.left(left);
  c.right(right);
  levelgen::PairViews views(left, right);
  bool all = true;
  for (size_t i = 0; i < levelgen::kViews.size(); ++i) {
    const levelgen::View view = levelgen::kViews[i];
    const levelgen::SeenChange seen = views.See(c.box, view);
    EXPECT_EQ(seen.Passes(), c.seen[i])
        << levelgen::ViewName(view) << ": clear " << seen.clearShare << ", outline " << seen.outlineShare;
    all = all && c.seen[i];
  }
  // The verifier redraws the pair exactly when some view misses the change, and names the first.
  const levelgen::VerifyResult verdict = levelgen::VerifyPair(left, right, {c.box}, {12, 0.2, 48});
  EXPECT_EQ(verdict.ok, all) << verdict.error;
  if (!all) {
    const size_t first = std::find(c.seen.begin(), c.seen.end(), false) - c.seen.begin();
    EXPECT_EQ(verdict.view, levelgen::ViewName(levelgen::kViews[first]));
    EXPECT_NE(verdict.error.find(verdict.view + " view"), std::string::npos) << verdict.error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ViewTest,
    testing::Values(
        // The same lightness, only the hue changes: red-green colour blindness loses it.
        ViewCase{"redToGreenOfTheSameLightness",
                 [](art::Surface& s) { Disc(s, kRed, 0); },
                 [](art::Surface& s) { Disc(s, GreenLike(kRed), 0); },
                 {16, 16, 32, 32},
                 {true, false, false, true, true}},
        ViewCase{"redToBlue",
                 [](art::Surface& s) { Disc(s, kRed, 0); },
                 [](art::Surface& s) { Disc(s, kBlue, 0); },
                 {16, 16, 32, 32},
                 {true, true, true, true, true}},
        // The red disc's fill melts into the field, but its ink outline goes with it.
        ViewCase{"outlinedThingGoneFromAFieldOfItsLightness",
                 [](art::Surface& s) {
                   Field(s, GreenLike(kRed));
                   Disc(s, kRed, 3);
                 },
                 [](art::Surface& s) { Field(s, GreenLike(kRed)); },
                 {16, 16, 32, 32},
                 {true, true, true, true, true}},
        // Faint hairlines one pixel thick: clear on the big picture, blurred away on the phone.
        ViewCase{"hairlinesThatFadeOnThePhone",
                 [](art::Surface&) {},
                 [](art::Surface& s) {
                   for (int y = 10; y < 26; y += 3) cairo_rectangle(s.Cr(), 10, y, 16, 1);
                   cairo_set_source_rgb(s.Cr(), 0.75, 0.75, 0.75);
                   cairo_fill(s.Cr());
                 },
                 {8, 8, 20, 20},
                 {true, true, true, true, false}}),
    [](const testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST(ViewTest, PhoneShowsThePictureAtItsScreenSize) {
  art::Surface picture(levelgen::kPictureWidth, levelgen::kPictureHeight);
  Field(picture, {0.4, 0.6, 0.8});
  const art::Surface phone = levelgen::SeeAs(picture, levelgen::View::kPhone);
  // 10 world units over 1080 rows: a 6.5 x 5.25 unit picture.
  EXPECT_EQ(phone.Width(), 702);
  EXPECT_EQ(phone.Height(), 567);
}

TEST(ViewTest, GreysLookTheSameInEveryView) {
  for (levelgen::View view : levelgen::kViews) {
    EXPECT_NEAR(levelgen::SeenDistance({0.2, 0.2, 0.2}, {0.7, 0.7, 0.7}, view),
                levelgen::SeenDistance({0.2, 0.2, 0.2}, {0.7, 0.7, 0.7}, levelgen::View::kNormal), 0.05)
        << levelgen::ViewName(view);
  }
  // And a grey picture comes back as it was.
  art::Surface grey = Plain();
  Field(grey, {0.5, 0.5, 0.5});
  const art::Surface seen = levelgen::SeeAs(grey, levelgen::View::kDeuteranopia);
  cairo_surface_flush(seen.Raw());
  const uint32_t px = *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(seen.Raw()));
  for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>((px >> shift) & 0xff), 128, 1);
}

TEST(VerifierTest, RejectsPicturesOfDifferentSizes) {
  art::Surface left = Plain();
  art::Surface right(32, 32);
  EXPECT_FALSE(levelgen::VerifyPair(left, right, {{0, 0, 16, 16}}, {}).ok);
}

}  // namespace

namespace {

// Close differences: a tap inside two enlarged tap areas goes to the nearer box
// centre, so the verifier lets two boxes stand that close only when that rule
// gives every point of each box to its own difference.
struct SpacingCase {
  const char* name;
  BoxPx a, b;
  bool ok;
};

class TapSpacingTest : public testing::TestWithParam<SpacingCase> {};

TEST_P(TapSpacingTest, ChecksThatCloseTapAreasResolve) {
  const SpacingCase& c = GetParam();
  EXPECT_EQ(levelgen::TapAreasResolve(c.a, c.b, 24), c.ok);
  EXPECT_EQ(levelgen::TapAreasResolve(c.b, c.a, 24), c.ok) << "the rule is symmetric";
  art::Surface left = Plain();
  art::Surface right = Plain();
  // Each box filled but for a one-pixel rim, in colours every view tells apart.
  for (const auto& [box, blue] : {std::pair{c.a, 0.0}, std::pair{c.b, 1.0}}) {
    cairo_rectangle(right.Cr(), box.x + 1, box.y + 1, box.w - 2, box.h - 2);
    cairo_set_source_rgb(right.Cr(), 1 - blue, 0, blue);
    cairo_fill(right.Cr());
  }
  const levelgen::VerifyResult spaced = levelgen::VerifyPair(left, right, {c.a, c.b}, {4, 0.2, 48, 24});
  EXPECT_EQ(spaced.ok, c.ok) << spaced.error;
  if (!c.ok) {
    EXPECT_NE(spaced.error.find("too close for their tap areas"), std::string::npos) << spaced.error;
  }
  EXPECT_TRUE(levelgen::VerifyPair(left, right, {c.a, c.b}, {4, 0.2, 48, 0}).ok)
      << "no tap size, no spacing rule";
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TapSpacingTest,
    testing::Values(SpacingCase{"TapAreasApart", {12, 12, 8, 8}, {48, 48, 8, 8}, true},
                    // 8 px boxes 12 px apart: their 24 px areas overlap, but each box lies on its own side.
                    SpacingCase{"OverlappingAreasThatResolve", {18, 28, 8, 8}, {30, 28, 8, 8}, true},
                    // A long box beside a small one: its far end is nearer the other's centre.
                    SpacingCase{"LongBoxReachesPastTheMiddle", {12, 28, 30, 6}, {44, 16, 6, 6}, false},
                    SpacingCase{"SmallBoxesCornerToCorner", {28, 28, 6, 6}, {35, 35, 6, 6}, true},
                    SpacingCase{"BoxesTouching", {28, 28, 8, 8}, {36, 28, 8, 8}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A box by the edge: a finger's tap area round it would leave the picture.
TEST(TapEdgeTest, TapAreaMustStayOnThePicture) {
  EXPECT_TRUE(levelgen::TapAreaInside({12, 12, 8, 8}, 24, 64, 64));
  EXPECT_FALSE(levelgen::TapAreaInside({4, 30, 8, 8}, 24, 64, 64));
  EXPECT_FALSE(levelgen::TapAreaInside({30, 52, 8, 8}, 24, 64, 64));
  EXPECT_TRUE(levelgen::TapAreaInside({0, 0, 64, 64}, 24, 64, 64))
      << "a box wider than the tap area is its own";
  art::Surface left = Plain();
  art::Surface right = Plain();
  cairo_rectangle(right.Cr(), 2, 30, 8, 8);
  cairo_set_source_rgb(right.Cr(), 0, 0, 1);
  cairo_fill(right.Cr());
  const levelgen::VerifyResult verdict = levelgen::VerifyPair(left, right, {{2, 30, 8, 8}}, {4, 0.2, 48, 24});
  EXPECT_FALSE(verdict.ok);
  EXPECT_NE(verdict.error.find("tap area leaves the picture"), std::string::npos) << verdict.error;
}

}  // namespace
