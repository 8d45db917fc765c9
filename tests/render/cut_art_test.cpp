// The art tool's cut of a plain panel, drawn by the game, looks as the
// panel drawn whole: the tool and the engine together, at several sizes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/app/simulation.h"
#include "engine/render/atlas.h"
#include "tests/render/render_fixture.h"
#include "tools/art/atlas.h"
#include "tools/art/widgets.h"

namespace {

using rendertest::Image;
using rendertest::Rgb;

// A shaded, outlined panel with a coloured head, as the consent dialog's.
art::Sprite Panel(const std::string& name) {
  return art::MakeSprite(name, 240, 180, [](cairo_t* cr) {
    art::RaisedRoundRect(cr, 6, 4, 228, 166, 24, 6, art::palette::kCream, 0.4, 4);
    art::PathRoundRect(cr, 6, 4, 228, 40, 24);
    cairo_rectangle(cr, 6, 30, 228, 14);
    art::SetColour(cr, art::palette::kOrange);
    cairo_fill(cr);
  });
}

TEST(CutArt, APanelCutByTheToolDrawsAsTheWholeOne) {
  rendertest::TempAssets assets;
  art::AtlasContent whole{"whole", {}, {}, 64};
  whole.sprites.push_back(Panel("panel"));
  art::AtlasContent cut{"cutpanel", {}, {}, 64};
  cut.sprites.push_back(Panel("panelCut"));
  cut.sprites.back().cut = true;
  const std::string dir = assets.Path("atlases");
  ASSERT_FALSE(art::WriteAtlas(dir, whole));
  ASSERT_FALSE(art::WriteAtlas(dir, cut));
  auto loaded = engine::Atlas::Load("cutpanel", nullptr);
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  const engine::AtlasSpriteInfo* info = (*loaded)->sprite(0);
  ASSERT_TRUE(info->cut.cut()) << "nothing was cut";
  EXPECT_LT(info->w * info->h * 3, 240 * 180) << "the cut stores most of the panel";

  for (const char* size : {"", R"(, "size": [6.5, 4.1])", R"(, "size": [3, 2.25])"}) {
    SCOPED_TRACE(size);
    auto sprite = [&](const char* atlas, const char* name, int x) {
      return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) +
             R"(, 0, 0], "components": [{"type": "AtlasSprite", "atlas": ")" + atlas +
             R"(", "spriteName": ")" + name + "\"" + size + "}]}";
    };
    assets.Scene("Panels", R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}, )" +
                               sprite("whole", "panel", -4) + ", " + sprite("cutpanel", "panelCut", 4) +
                               "]}");
    engine::Simulation sim;
    ASSERT_TRUE(sim.Start("Panels"));
    sim.Step();
    ASSERT_TRUE(sim.Screenshot(assets.Path("panels.png")).ok());
    Image img(assets.Path("panels.png"));
    ASSERT_TRUE(img.ok());
    // The whole panel is centred on x 224, the cut one 512 px right of it.
    int worst = 0, drawn = 0;
    for (int y = 60; y < 580; ++y)
      for (int x = 0; x < 448; ++x) {
        const Rgb a = img.At(x, y), b = img.At(x + 512, y);
        drawn += (a.r || a.g || a.b) ? 1 : 0;
        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      }
    ASSERT_GT(drawn, 10000);
    // A gradient kept one row in a few shows within two levels.
    EXPECT_LE(worst, 2);
  }
}

// The tool keeps its own copy of the game's limit (it does not link the engine).
static_assert(art::kMaxAtlasPages == engine::Atlas::kMaxPages);

// The game reads an atlas of sixteen images at most: the tool refuses more.
TEST(CutArt, TheToolRefusesMorePagesThanTheGameReads) {
  rendertest::TempAssets assets;
  art::AtlasContent many{"many", {}, {}};
  for (size_t i = 0; i < art::kMaxAtlasPages; ++i) {
    many.sprites.push_back(art::MakeSprite("s" + std::to_string(i), 4, 4, [](cairo_t*) {}));
    many.sprites.back().page = "p" + std::to_string(i);
  }
  const auto error = art::WriteAtlas(assets.Path("atlases"), many);
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("pages"), std::string::npos) << *error;
  many.sprites.pop_back();
  EXPECT_FALSE(art::WriteAtlas(assets.Path("atlases"), many));
}

}  // namespace
