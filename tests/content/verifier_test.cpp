// The verifier on small hand-made pairs: each fixture shows one way a pair can be wrong.

#include "tools/levelgen/verifier.h"

#include <gtest/gtest.h>

#include <functional>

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

TEST(VerifierTest, RejectsPicturesOfDifferentSizes) {
  art::Surface left = Plain();
  art::Surface right(32, 32);
  EXPECT_FALSE(levelgen::VerifyPair(left, right, {{0, 0, 16, 16}}, {}).ok);
}

}  // namespace
