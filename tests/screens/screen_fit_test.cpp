// Every screen at every screen shape, checked from the real scenes and their
// screenshots: filled to the edges, nothing that matters cut off, the level's
// tally centred over the pictures and every ring round its difference.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/dialog_overlay.h"
#include "engine/input/box_collider.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_node.h"
#include "engine/ui/ui_widgets.h"
#include "engine/ui/web_view.h"
#include "game/parents/downloaded_levels.h"
#include "game/parents/parents_zone_control.h"
#include "game/play/bic_button.h"
#include "game/play/bic_button_for_net.h"
#include "game/play/game_control.h"
#include "game/play/level_net1_game_control.h"
#include "game/presentation/picture_pair_fit.h"
#include "game/presentation/screen_fit_rule.h"
#include "game/services/game_utility.h"
#include "tests/net/net_test_support.h"
#include "tests/screens/screens_fixture.h"

namespace screens_test {
namespace {

namespace fs = std::filesystem;
using GV = game::GlobalVariable;

struct ScreenSize {
  int width, height;
};

// Screen pixels, y down.
struct PxRect {
  float x0, y0, x1, y1;
};

// World y runs up and screen y down, so the corner at +h / 2 gives the top edge. With w and h not
// negative, the result has x0 <= x1 and y0 <= y1.
PxRect OnScreen(const engine::Vec3& worldCenter, float w, float h) {
  const engine::View v = engine::Camera::CurrentView();
  const engine::Vec3 a = v.WorldToScreen({worldCenter.x - w / 2, worldCenter.y + h / 2, 0});
  const engine::Vec3 b = v.WorldToScreen({worldCenter.x + w / 2, worldCenter.y - h / 2, 0});
  return {a.x, a.y, b.x, b.y};
}

// The scale of a mirrored object is negative; the absolute values keep the corners in order. A
// turn is not taken into account.
PxRect ColliderOnScreen(const engine::BoxCollider& c) {
  const engine::Vec3 s = c.transform().worldScale();
  return OnScreen(c.worldCenter(), std::abs(c.size.x * s.x), std::abs(c.size.y * s.y));
}

// World units with y up, so y0 is the bottom edge, the opposite of PxRect.
struct WorldRect {
  float x0, y0, x1, y1;
  // Each side may stick out by the slack, so that rounding on a shared edge is no failure.
  bool Holds(const WorldRect& o, float slack = 1e-3f) const {
    return o.x0 >= x0 - slack && o.x1 <= x1 + slack && o.y0 >= y0 - slack && o.y1 <= y1 + slack;
  }
};

// The same box as ColliderOnScreen gives, but in world units and free of the camera.
WorldRect ColliderInWorld(const engine::BoxCollider& c) {
  const engine::Vec3 p = c.worldCenter(), s = c.transform().worldScale();
  const float hw = std::abs(c.size.x * s.x) / 2, hh = std::abs(c.size.y * s.y) / 2;
  return {p.x - hw, p.y - hh, p.x + hw, p.y + hh};
}

// Takes the sprite's own rectangle, which need not be centred on the object. The scale is used
// with its sign, so a mirrored sprite would give swapped sides.
WorldRect SpriteInWorld(engine::AtlasSprite& sprite) {
  const engine::Rect r = sprite.LocalRect();
  const engine::Vec3 p = sprite.transform().position(), s = sprite.transform().worldScale();
  return {p.x + r.x * s.x, p.y + r.y * s.y, p.x + (r.x + r.width) * s.x, p.y + (r.y + r.height) * s.y};
}

// Holds the checks shared by the screens, with the screen size as the parameter. They read the
// current world and camera, so the scene must have arrived and come to rest first, in a simulation
// made with that same size.
class ScreenFitTable : public ScreensTest, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  // Ships the bundles of these downloaded levels, as the app's fallback copies do.
  void ShipLevels(const std::vector<std::string>& files) {
    const fs::path streaming = fs::path(assets.root()) / "streaming";
    fs::create_directories(streaming);
    const fs::path tree = fs::path(builtIn) / ".." / "content-tree" / "levels";
    // A copy already in place is replaced; a source that is missing throws and fails the test.
    for (const auto& f : files) fs::copy_file(tree / f, streaming / f, fs::copy_options::overwrite_existing);
  }

  std::string Size() const {
    return std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
  }

  // The screenshot, kept with the build; its outermost rows and columns must be painted.
  // A page whose own writing runs to the bottom row names that row as written on.
  void ShotFilled(engine::Simulation& sim, const std::string& scene, bool writtenToTheBottom = false) {
    const fs::path dir = fs::path(TS_ARTIFACT_DIR) / "screens";
    fs::create_directories(dir);
    // The size is part of the name, so the cases do not overwrite each other's pictures.
    const std::string path = (dir / (scene + "_" + Size() + ".png")).string();
    const engine::Status shot = sim.Screenshot(path);
    // In a helper a failed ASSERT leaves the helper alone; the test that called it goes on.
    ASSERT_TRUE(shot.ok()) << shot.error();
    SDL_Surface* raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    // A fixed format of 32 bits a pixel lets the test below read whole pixels, whatever format the
    // picture was loaded in.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, GetParam().width);
    ASSERT_EQ(s->h, GetParam().height);
    const auto unpainted = [s](int x, int y) {
      // The pitch counts bytes and may include padding, so the row is found in bytes before it is
      // read as pixels.
      const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
      // The mask drops the alpha, so a pixel counts as unpainted by its colour alone.
      return (reinterpret_cast<const Uint32*>(row)[x] & 0xFFFFFF) == 0;  // the camera's clear colour
    };
    struct Edge {
      const char* name;
      int count;
      std::function<bool(int)> at;
    };
    const int w = s->w, h = s->h;
    const Edge edges[] = {{"top row", w, [&](int i) { return unpainted(i, 0); }},
                          {"bottom row", w, [&](int i) { return unpainted(i, h - 1); }},
                          {"left column", h, [&](int i) { return unpainted(0, i); }},
                          {"right column", h, [&](int i) { return unpainted(w - 1, i); }}};
    for (const Edge& e : edges) {
      if (writtenToTheBottom && std::string(e.name) == "bottom row") continue;
      int black = 0;
      for (int i = 0; i < e.count; ++i) black += e.at(i);
      // About 2 percent of an edge may be black, since a picture can have dark pixels of its own:
      // with 1024 pixels the limit is 21, so 20 pass and 21 fail.
      EXPECT_LT(black, e.count / 50 + 1)
          << scene << " " << Size() << ": " << e.name << " has " << black << " unpainted pixels";
    }
    // The edge tests read this surface's pixels, so it can be freed only after the loop.
    SDL_FreeSurface(s);
  }

  // No tap area of the scene is cut by the screen's edges (one parked wholly
  // away, as a channel's hidden button is, is not shown at all), and the ones
  // named are wholly on the screen.
  void CollidersOnScreen(const std::string& scene, const std::vector<std::string>& needed) {
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    std::vector<std::string> found;
    engine::World::Current()->ForEachActiveObject([&](engine::SceneObject& o) {
      if (InAList(o)) return true;  // a list's entries scroll under its edges
      for (auto* c : o.GetAll<engine::BoxCollider>()) {
        if (!c->enabled()) continue;
        const PxRect r = ColliderOnScreen(*c);
        // Half a pixel of rounding is allowed. On a screen 1024 wide, an area from 1000 to 1030 is
        // cut and fails, while one from 1024 to 1100 is wholly away and passes.
        const bool inside = r.x0 >= -0.5f && r.y0 >= -0.5f && r.x1 <= w + 0.5f && r.y1 <= h + 0.5f;
        const bool away = r.x1 <= 0 || r.y1 <= 0 || r.x0 >= w || r.y0 >= h;
        EXPECT_TRUE(inside || away) << scene << " " << Size() << ": \"" << o.name() << "\" is cut, at "
                                    << r.x0 << "," << r.y0 << " to " << r.x1 << "," << r.y1;
        if (inside) found.push_back(o.name());
      }
      return true;
    });
    // This second check is needed because a button that is hidden, missing or parked away passes
    // the one above.
    for (const auto& n : needed)
      EXPECT_NE(std::find(found.begin(), found.end(), n), found.end())
          << scene << " " << Size() << ": " << n << " is not wholly on the screen";
  }

  // The tally over the pair's centre, the pair using the room, each ring round its mark's box.
  template <class Mark>
  void LevelLooksRight(const std::string& scene, engine::SceneObject* leftPic, engine::SceneObject* rightPic,
                       const std::vector<engine::Ref<engine::SceneObject>>& slots) {
    ASSERT_NE(leftPic, nullptr) << scene;
    ASSERT_NE(rightPic, nullptr) << scene;
    auto* lc = leftPic->Get<engine::BoxCollider>();
    auto* rc = rightPic->Get<engine::BoxCollider>();
    ASSERT_TRUE(lc && rc) << scene;
    const WorldRect l = ColliderInWorld(*lc), r = ColliderInWorld(*rc);
    // The pair runs from the outer edge of the left picture to the outer edge of the right one,
    // with the gap between them included.
    const float pairW = r.x1 - l.x0, pairCentre = (l.x0 + r.x1) / 2;
    ASSERT_FALSE(slots.empty()) << scene;
    float sum = 0;
    for (const auto& slot : slots) {
      ASSERT_TRUE(slot) << scene;
      EXPECT_TRUE(slot->activeInTree()) << scene;
      sum += slot->transform().position().x;
    }
    // For evenly spaced slots the mean is also the middle of the row.
    const float tally = sum / static_cast<float>(slots.size());
    // The limit grows with the pair: for one 10 units wide the tally may be 0.2 off.
    EXPECT_LE(std::abs(tally - pairCentre), 0.02f * pairW)
        << scene << " " << Size() << ": tally at " << tally << ", pair centre " << pairCentre;

    // The pair fills the room below the top bar: it is held by the width or by the height.
    const game::VisibleArea a = game::ScreenFit::Current();
    const float shareW = pairW / (2 * a.halfWidth), shareH = (l.y1 - l.y0) / (2 * a.halfHeight);
    // One share is enough. On a wide screen the height is used up first and the width share stays
    // small; on a squarer one it is the other way round.
    EXPECT_TRUE(shareW > 0.9f || shareH > 0.7f) << scene << " " << Size() << ": the pair takes " << shareW
                                                << " of the width and " << shareH << " of the height";

    int rings = 0;
    engine::World::Current()->ForEachActiveObject([&](engine::SceneObject& o) {
      if (!o.Get<Mark>()) return true;
      auto* box = o.Get<engine::BoxCollider>();
      auto* ring = o.Get<engine::AtlasSprite>();
      // A mark without a box or a ring is passed over, so the count at the end makes sure that at
      // least one was measured.
      if (!box || !ring) return true;
      ++rings;
      const WorldRect area = ColliderInWorld(*box);
      // Dividing by the scale gives the size in the level's own units: an area 0.8 wide at scale
      // 0.8 counts as 1. The x scale serves for the height too, so both must be alike.
      const float scale = o.transform().worldScale().x;
      EXPECT_GE((area.x1 - area.x0) / scale, 1.0f - 1e-4f) << o.name() << ": tap area below a finger's reach";
      EXPECT_GE((area.y1 - area.y0) / scale, 1.0f - 1e-4f) << o.name();
      // The tap area holds the difference's box, so a ring round it is round the box.
      EXPECT_TRUE(SpriteInWorld(*ring).Holds(area)) << scene << ": ring of " << o.name() << " misses its box";
      // The mark may belong to either picture, but one of them has to hold it whole.
      EXPECT_TRUE(l.Holds(area) || r.Holds(area)) << scene << ": " << o.name() << " leaves its picture";
      return true;
    });
    EXPECT_GT(rings, 0) << scene;
  }

  // Finds every difference but the last, so the rings show in the screenshot.
  template <class Mark>
  void FindAllButOne(engine::Simulation& sim, int count) {
    // With a count of 3 this taps quan1R and quan2R. The last one stays open, because finding it
    // would end the level and lead back to the map.
    for (int g = 1; g < count; ++g) ASSERT_TRUE(sim.TapObject("quan" + std::to_string(g) + "R"));
    sim.RunFor(0.7);
  }

  // The search starts at the parent, so the list object itself is still checked while its entries
  // are passed over.
  static bool InAList(const engine::SceneObject& o) {
    for (const engine::SceneObject* p = o.parent(); p; p = p->parent())
      if (p->Get<engine::UIList>()) return true;
    return false;
  }

  // Screen pixels per world unit, the unit a finger's tap area is counted in.
  float PxPerUnit() const {
    // halfHeight is half of what the camera shows, so twice that spans the screen: with a
    // halfHeight of 5, 1080 pixels give 108 a unit.
    return static_cast<float>(GetParam().height) / (2 * game::ScreenFit::Current().halfHeight);
  }

  // Every tap area shown takes a finger (1 x 1 unit at least), and no two of
  // them overlap, so a tap never picks one by chance; a list holds its entries.
  void TapAreasTakeAFinger(const std::string& scene) {
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    const float unit = PxPerUnit();
    struct Area {
      engine::SceneObject* o;
      PxRect r;
    };
    std::vector<Area> shown;
    engine::World::Current()->ForEachActiveObject([&](engine::SceneObject& o) {
      // A text's box takes taps only for its links.
      if (auto* t = o.Get<engine::UIRichText>(); t && t->Links().empty()) return true;
      for (auto* c : o.GetAll<engine::BoxCollider>()) {
        if (!c->enabled()) continue;
        const PxRect r = ColliderOnScreen(*c);
        if (r.x1 <= 0 || r.y1 <= 0 || r.x0 >= w || r.y0 >= h) continue;  // parked away, not shown
        // Measured in units and not in pixels, so the same limit holds at every size.
        EXPECT_GE((r.x1 - r.x0) / unit, 1.0f - 1e-3f) << scene << " " << Size() << ": \"" << o.name()
                                                      << "\" is " << (r.x1 - r.x0) / unit << " units wide";
        EXPECT_GE((r.y1 - r.y0) / unit, 1.0f - 1e-3f) << scene << " " << Size() << ": \"" << o.name()
                                                      << "\" is " << (r.y1 - r.y0) / unit << " units high";
        shown.push_back({&o, r});
      }
      return true;
    });
    // Starts at the object itself, so two boxes on one object count as nested too.
    const auto within = [](engine::SceneObject* o, engine::SceneObject* of) {
      for (; o; o = o->parent())
        if (o == of) return true;
      return false;
    };
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const PxRect &a = shown[i].r, &b = shown[j].r;
        // A box inside its own parent overlaps it by design, as an entry does with its list.
        if (within(shown[i].o, shown[j].o) || within(shown[j].o, shown[i].o)) continue;
        // One free direction is enough to be apart. Boxes that touch or share up to half a pixel
        // pass.
        const bool apart =
            a.x1 <= b.x0 + 0.5f || b.x1 <= a.x0 + 0.5f || a.y1 <= b.y0 + 0.5f || b.y1 <= a.y0 + 0.5f;
        EXPECT_TRUE(apart) << scene << " " << Size() << ": the tap areas of \"" << shown[i].o->name()
                           << "\" and \"" << shown[j].o->name() << "\" overlap";
      }
  }

  // The parents' area's cards stand whole on the screen; what lies on a card
  // stays inside its cream face, its texts clear of the other things on it;
  // what lies off the cards stays clear of them.
  void CardsHoldWhatLiesOnThem(const std::string& scene) {
    const game::VisibleArea a = game::ScreenFit::Current();
    const WorldRect screen{a.left(), a.bottom(), a.right(), a.top()};
    // The art leaves a clear margin and an outline round the face.
    constexpr float kEdge = 0.15f;
    std::vector<WorldRect> cards;
    for (const char* name : {"card1", "card2", "card3"}) {
      engine::SceneObject* o = engine::SceneObject::FindActive(name);
      auto* s = o ? o->Get<engine::AtlasSprite>() : nullptr;
      ASSERT_NE(s, nullptr) << scene << ": " << name;
      const WorldRect r = SpriteInWorld(*s);
      EXPECT_TRUE(screen.Holds(r)) << scene << " " << Size() << ": " << name
                                   << " is cut by the screen's edge";
      // The whole card was tested against the screen, but what lies on it is tested against the
      // smaller face: a card from 0 to 4 keeps 0.15 to 3.85.
      cards.push_back({r.x0 + kEdge, r.y0 + kEdge, r.x1 - kEdge, r.y1 - kEdge});
    }
    struct Drawn {
      std::string name;
      WorldRect r;
      bool text;
      int card;  // -1: off the cards
    };
    std::vector<Drawn> drawn;
    engine::World::Current()->ForEachActiveObject([&](engine::SceneObject& o) {
      // The cards and the background lie under everything else and would overlap it all.
      if (o.name().rfind("card", 0) == 0 || o.name() == "Background") return true;
      WorldRect r;
      bool text = false;
      if (auto* t = o.Get<engine::TextMesh>()) {
        // Measures the text as last committed, so a caller that changes a text has to commit it
        // before this check.
        if (t->committedText().empty()) return true;
        const engine::Rect l = t->LocalRect();
        const engine::Vec3 p = o.transform().position(), s = o.transform().worldScale();
        r = {p.x + l.x * s.x, p.y + l.y * s.y, p.x + (l.x + l.width) * s.x, p.y + (l.y + l.height) * s.y};
        text = true;
      } else if (auto* s = o.Get<engine::AtlasSprite>()) {
        r = SpriteInWorld(*s);
      } else {
        return true;
      }
      const engine::Vec3 p = o.transform().position();
      int card = -1;
      // The object's position picks the card, not its outline. A text that runs over the edge
      // therefore still belongs to its card and is reported there.
      for (size_t c = 0; c < cards.size(); ++c)
        if (p.x > cards[c].x0 && p.x < cards[c].x1 && p.y > cards[c].y0 && p.y < cards[c].y1)
          card = static_cast<int>(c);
      drawn.push_back({o.name(), r, text, card});
      return true;
    });
    // Edges that just touch do not count as an overlap.
    const auto overlap = [](const WorldRect& p, const WorldRect& q) {
      return p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1;
    };
    for (const Drawn& d : drawn) {
      if (d.card < 0) {
        for (size_t c = 0; c < cards.size(); ++c)
          EXPECT_FALSE(overlap(d.r, cards[c]))
              << scene << " " << Size() << ": \"" << d.name << "\" runs onto card" << c + 1;
        continue;
      }
      EXPECT_TRUE(cards[d.card].Holds(d.r))
          << scene << " " << Size() << ": \"" << d.name << "\" runs over the edge of card" << d.card + 1
          << " (" << d.r.x0 << "," << d.r.y0 << " to " << d.r.x1 << "," << d.r.y1 << ")";
      // Pictures may lie on each other, as an icon does on a button; only texts must stay clear.
      if (!d.text) continue;
      for (const Drawn& e : drawn) {
        if (&e == &d || e.card != d.card) continue;
        EXPECT_FALSE(overlap(d.r, e.r))
            << scene << " " << Size() << ": the text \"" << d.name << "\" runs into \"" << e.name << "\"";
      }
    }
  }

  // In a page made with the UI package, every text whose middle lies on a
  // card is wholly on it, the card's rounded outline left clear.
  void UiCardsHoldTheirTexts(const std::string& scene) {
    std::vector<std::pair<engine::SceneObject*, engine::Rect>> cards, texts;
    engine::World::Current()->ForEachActiveObject([&](engine::SceneObject& o) {
      auto* n = engine::UINode::Of(&o);
      if (!n) return true;
      // Rectangles here are in screen pixels, which is why the margin below is turned into pixels
      // as well.
      if (o.name() == "card" || o.name() == "messageCard") cards.push_back({&o, n->ScreenRect()});
      auto* t = o.Get<engine::UIRichText>();
      if (t && !t->html().empty()) {
        t->Links();  // lays the text out, so the box takes its height
        texts.push_back({&o, n->ScreenRect()});
      }
      return true;
    });
    // A tenth of a unit, so the margin keeps its proportion to the page at each size.
    const float edge = 0.1f * PxPerUnit();
    int held = 0;
    for (const auto& [text, r] : texts)
      for (const auto& [card, c] : cards) {
        // The middle decides which card a text belongs to, so one that spills over is still tested
        // against it.
        if (!c.Contains(r.x + r.width / 2, r.y + r.height / 2)) continue;
        ++held;
        EXPECT_TRUE(r.x >= c.x + edge && r.y >= c.y + edge && r.x + r.width <= c.x + c.width - edge &&
                    r.y + r.height <= c.y + c.height - edge)
            << scene << " " << Size() << ": the text \"" << text->name()
            << "\" runs over the edge of its card";
      }
    // Without this the check would pass on nothing if the texts missed their cards. A page that
    // has no cards is let through.
    if (!cards.empty()) {
      EXPECT_GT(held, 0) << scene << ": no text on a card";
    }
  }
};

TEST_P(ScreenFitTable, EveryScreenIsFilledAndKeepsWhatMatters) {
  ShipLevels({"levelb_1.1", "leveld_1.1"});
  UseBuiltInLevelList();
  auto sim = MakeSim(GetParam().width, GetParam().height, true);
  BootToHome(*sim);
  sim->RunFor(1.2);

  const auto visit = [&](const std::string& scene) {
    // Home is already showing after the boot, so the first menu needs no switch.
    if (sim->currentScene() != scene) {
      game::GameUtility::GoToSceneName(scene);
      ASSERT_TRUE(Arrived(*sim, scene, 5)) << scene;
    }
    sim->RunFor(0.3);
  };
  struct Menu {
    const char* scene;
    std::vector<std::string> buttons;
  };
  // btn1 and btn16 are the first and last places of a full page, so with both on the screen the
  // grid between them fits.
  const Menu menus[] = {
      {"Home", {"btnParents", "btnMoreApps", "btnPlay"}},
      {"Level_Select", {"btnBack", "group1", "group2", "group3"}},
      {"Level_Map", {"btnBack", "btnSettings", "btnPrev", "btnNext", "btn1", "btn16"}},
      {"Setting", {"btnBack", "Toggle1", "Toggle2", "Toggle7", "Toggle8"}},
  };
  for (const Menu& m : menus) {
    const std::string scene = m.scene;
    SCOPED_TRACE(scene);
    // Set before the switch, so the map opens on the built-in group whatever ran before.
    GV::gameLevel = GV::GameLevel::Lv1;
    visit(scene);
    CollidersOnScreen(scene, m.buttons);
    ShotFilled(*sim, scene);
  }

  if (fs::exists(builtIn + "/scenes/levelA_1.json")) {
    SCOPED_TRACE("levelA_1");
    visit("levelA_1");
    auto* control = engine::SceneObject::FindInScene<game::GameControl>();
    ASSERT_NE(control, nullptr);
    // The count comes from the scene's own control, so a level with more differences needs no
    // change here.
    FindAllButOne<game::BicButton>(*sim, control->needCount);
    CollidersOnScreen("levelA_1", {"BtnBack", "BtnHint", "Left", "Right"});
    LevelLooksRight<game::BicButton>("levelA_1", sim->Find("Left"), sim->Find("Right"), control->starsPos);
    ShotFilled(*sim, "levelA_1");
  }

  struct Downloaded {
    const char* name;
    GV::GameLevel group;
  };
  for (const Downloaded d :
       {Downloaded{"levelB_1", GV::GameLevel::Lv1}, Downloaded{"levelD_1", GV::GameLevel::Lv3}}) {
    SCOPED_TRACE(d.name);
    // The scene is shared by the downloaded levels and learns from these globals which one to
    // load, so they are set before the switch.
    GV::gameLevel = d.group;
    GV::current_levelName = d.name;
    GV::current_levelId = 1;
    game::GameUtility::GoToSceneName("level_Net1");
    ASSERT_TRUE(Arrived(*sim, "level_Net1", 5));
    // Arriving is not enough: the pictures and marks are there only once the loading object has
    // gone.
    ASSERT_TRUE(sim->RunUntil([&] { return sim->Find("NetLoading") == nullptr; }, 3))
        << "the level did not load";
    auto* control = engine::SceneObject::FindInScene<game::LevelNet1_GameControl>();
    ASSERT_NE(control, nullptr);
    ASSERT_GT(control->needCount, 0);
    FindAllButOne<game::BicButtonForNet>(*sim, control->needCount);
    engine::SceneObject* pics = sim->Find("Net_Pics");
    ASSERT_NE(pics, nullptr);
    const std::string label = std::string("level_Net1_") + d.name;
    // The pictures' names come with the level, so they are read from the objects: child 0 is the
    // left one and child 1 the right.
    CollidersOnScreen(label, {"BtnBack", "BtnHint", pics->GetChild(0)->name(), pics->GetChild(1)->name()});
    LevelLooksRight<game::BicButtonForNet>(label, pics->GetChild(0), pics->GetChild(1), control->starsPos);
    // The downloaded pictures wear the same frame as the built-in ones.
    for (const char* frame : {"FrameL", "FrameR"}) {
      engine::SceneObject* f = sim->Find(frame);
      ASSERT_NE(f, nullptr);
      // Inside this loop fs is the frame's sprite and hides the filesystem alias.
      auto* fs = f->Get<engine::AtlasSprite>();
      // The sixth letter of the frame's name is its side, so FrameL goes with child 0 and FrameR
      // with child 1.
      auto* pic = pics->GetChild(frame[5] == 'L' ? 0 : 1)->Get<engine::BoxCollider>();
      EXPECT_TRUE(SpriteInWorld(*fs).Holds(ColliderInWorld(*pic))) << frame;
    }
    ShotFilled(*sim, label);
    // Cleared so that the next round does not start with this level's name.
    GV::current_levelName.clear();
  }
}

// The parents' side at every size: the grown-ups' question over Home, both
// layouts of the parents' area (a window may change shape while one is open),
// the policy page, the contact and report pages and the more-apps list, all
// with the servers out of reach.
TEST_P(ScreenFitTable, TheParentsScenesFitAndTakeAFinger) {
  UseBuiltInLevelList();
  // The server settings below share this one local address, so what these pages ask for never
  // leaves the machine.
  const std::string closed = "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/";
  auto sim = MakeSim(GetParam().width, GetParam().height, true,
                     {{"server.moreApps", closed},
                      {"server.policy", closed + "policy/"},
                      {"server.config", closed},
                      {"server.levelData", closed},
                      {"server.probe", closed + "probe.html"}});
  BootToHome(*sim);
  engine::PrefsStore::Get().SetInt("RateMeCount", 20);  // the rate button shows
  sim->RunFor(1.2);

  {
    SCOPED_TRACE("ParentGate");
    ASSERT_TRUE(sim->TapObject("btnParents"));
    sim->Step(2);
    const engine::DialogOverlay& gate = engine::DialogOverlay::Get();
    ASSERT_EQ(gate.count(), 1);
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    // A part that the question does not show has no rectangle, which is tested before its edges
    // are read.
    std::vector<std::pair<std::string, std::optional<engine::Rect>>> parts;
    // Buttons are looked up by the text they show, so the label goes through the same translation
    // first.
    for (const char* b : {"Cancel", "Submit"})
      parts.push_back({b, gate.ButtonRect(game::GameUtility::LocalizedString(b))});
    for (const char* k : {"0", "5", "9", "del"}) parts.push_back({k, gate.KeyRect(k)});
    for (const auto& [name, r] : parts) {
      ASSERT_TRUE(r.has_value()) << name;
      EXPECT_TRUE(r->x >= 0 && r->y >= 0 && r->x + r->width <= w && r->y + r->height <= h)
          << Size() << ": the gate's " << name << " is cut";
      // The rectangles are in pixels; dividing turns them into the units a finger is counted in.
      EXPECT_GE(r->width / PxPerUnit(), 1.0f) << Size() << ": the gate's " << name;
      EXPECT_GE(r->height / PxPerUnit(), 1.0f) << Size() << ": the gate's " << name;
    }
    ShotFilled(*sim, "ParentGate");
    // The question must be gone before the pages are opened, or it would lie over them.
    ASSERT_TRUE(sim->AnswerNextDialog(""));
    sim->Step(2);
  }

  struct Page {
    const char* scene;
    std::vector<std::string> buttons;
    // Tells when content that arrives after the scene is there. Left empty, the page is checked
    // without waiting.
    std::function<bool()> ready;
  };
  // The inner function keeps the name by value, since it is called long after this one has
  // returned.
  const auto shown = [&](const char* name) { return [&sim, name] { return sim->Find(name) != nullptr; }; };
  const Page pages[] = {
      {"ParentsZone",
       {"btnBack", "pzPrivacy", "pzKidsPrivacy", "pzContact", "pzReport", "pzRate", "pzDelete"},
       {}},
      {"ParentsZone-Phone",
       {"btnBack", "pzPrivacy", "pzKidsPrivacy", "pzContact", "pzReport", "pzRate", "pzDelete"},
       {}},
      {"PrivatePage",
       {"btnClose"},
       [&sim] {
         // The object, its component and its visibility come one after the other, so each is
         // tested before the next is used.
         engine::SceneObject* p = sim->Find("page");
         auto* v = p ? p->Get<engine::WebView>() : nullptr;
         return v && v->visible();
       }},
      {"Feedback", {"btnParents", "btnMail", "btnHome"}, shown("btnHome")},
      {"ReportInfo", {"btnHome", "btnCopy"}, shown("btnCopy")},
      {"AppsList", {"btnClose"}, shown("appTitle")},
  };
  for (const Page& p : pages) {
    const std::string scene = p.scene;
    SCOPED_TRACE(scene);
    // Takes the scene's name as it stands, so both layouts of the parents' area can be opened at
    // every size.
    game::GameUtility::GoToSceneName_NotAddSuffix(scene, false);
    ASSERT_TRUE(Arrived(*sim, scene, 5));
    if (p.ready) {
      ASSERT_TRUE(sim->RunUntil(p.ready, 5)) << scene << " never showed its content";
    }
    sim->RunFor(scene.rfind("ParentsZone", 0) == 0 ? 2.0 : 0.5);  // the rate button slides in
    if (scene.rfind("ParentsZone", 0) == 0) {
      // The widest each text gets: every level finished, a full cache, then what a delete gave back.
      auto* zone = engine::SceneObject::FindInScene<game::ParentsZoneControl>();
      ASSERT_NE(zone, nullptr);
      // 64 shifted by 20 is 67108864 bytes.
      const uint64_t full = 64u << 20;  // the cache's bound, cache.maxBytes
      // The commit is needed because CardsHoldWhatLiesOnThem measures the committed text and would
      // otherwise see the old, shorter one.
      const auto write = [](const engine::Ref<engine::SceneObject>& o, const std::string& text) {
        auto* mesh = o->Get<engine::TextMesh>();
        mesh->SetText(text);
        mesh->Commit();
      };
      for (const auto& t : zone->progressTexts) write(t, "80 / 80");
      for (const auto& t : zone->cacheTexts) write(t, game::DownloadedLevels::FormatBytes(full));
      zone->ShowFreed(full);
      // One frame lets the new texts reach the scene before they are measured.
      sim->Step(1);
      CardsHoldWhatLiesOnThem(scene);
    } else {
      UiCardsHoldTheirTexts(scene);
    }
    CollidersOnScreen(scene, p.buttons);
    TapAreasTakeAFinger(scene);
    // The policy page alone may have its own writing in the bottom row, so that row is not tested
    // there.
    ShotFilled(*sim, scene, scene == "PrivatePage");
  }
}

// The shapes run from a square, 700 x 700, to more than twice as wide as high, 2340 x 1080. The
// size in the name keeps the cases apart.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreenFitTable,
                         ::testing::Values(ScreenSize{1024, 768}, ScreenSize{1280, 800},
                                           ScreenSize{1920, 1080}, ScreenSize{2340, 1080},
                                           ScreenSize{1280, 1024}, ScreenSize{800, 480}, ScreenSize{700, 700},
                                           ScreenSize{960, 640}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The tally of a downloaded level stands centred over the pictures for every
// count of differences, its strip spanning exactly the shown slots.
class TallyCentre : public ScreensTest, public ::testing::WithParamInterface<int> {};

TEST_P(TallyCentre, ShownSlotsAreCentredOverThePair) {
  UseBuiltInLevelList();
  auto sim = MakeSim(2340, 1080);
  GV::gameLevel = GV::GameLevel::Lv3;
  GV::current_levelName.clear();
  ASSERT_TRUE(sim->Start("level_Net1"));
  sim->Step(2);
  auto* control = engine::SceneObject::FindInScene<game::LevelNet1_GameControl>();
  ASSERT_NE(control, nullptr);
  // Sets the count by hand and runs the set-up again, so any count can be tried without a level
  // that has it. The order matters, since InitData shows its slots by this count.
  control->needCount = GetParam();
  control->InitData();
  ASSERT_EQ(control->starsPos.size(), static_cast<size_t>(GetParam()));
  const float pairX = sim->Find("PicturePair")->transform().position().x;
  // The start values lie far outside the scene, so the first slot replaces both.
  float lo = 1e9f, hi = -1e9f, sum = 0;
  for (const auto& slot : control->starsPos) {
    ASSERT_TRUE(slot && slot->activeInTree());
    const float x = slot->transform().position().x;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
    sum += x;
  }
  EXPECT_NEAR(sum / static_cast<float>(GetParam()), pairX, 1e-4f);
  auto* strip = sim->Find("StarBar")->Get<engine::AtlasSprite>();
  const WorldRect bar = SpriteInWorld(*strip);
  EXPECT_NEAR((bar.x0 + bar.x1) / 2, pairX, 1e-3f);
  // The strip must reach past the middle of the outermost slots, yet be less than 1.5 units wider
  // than the distance between them. With a single slot that distance is 0, so the strip has to be
  // narrower than 1.5.
  EXPECT_LT(bar.x0, lo);
  EXPECT_GT(bar.x1, hi);
  EXPECT_LT(bar.x1 - bar.x0, hi - lo + 1.5f) << "the strip runs past the shown slots";
}

// Odd counts have a slot right on the centre line and the even one has a gap there, so both ways
// of centring are covered.
INSTANTIATE_TEST_SUITE_P(Slots, TallyCentre, ::testing::Values(1, 3, 5, 7, 8));

// A window resized while a level is played: the corner buttons follow at once
// and still take a real tap at their new place.
class ResizedWindow : public ScreensTest, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(ResizedWindow, BackAndHintStayReachable) {
  if (!fs::exists(builtIn + "/scenes/levelA_1.json")) GTEST_SKIP() << "no built-in level scenes";
  UseBuiltInLevelList();
  auto sim = MakeSim(1024, 768);
  GV::gameLevel = GV::GameLevel::Lv1;
  ASSERT_TRUE(sim->Start("levelA_1"));
  sim->RunFor(0.2);
  // The size changes while the level runs and nothing is loaded again, so the layout has to follow
  // by itself within the one frame stepped next.
  engine::Graphics::SetScreenSize(GetParam().width, GetParam().height);
  sim->Step(1);
  const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
  const auto centreOnScreen = [&](const char* name) {
    engine::SceneObject* o = sim->Find(name);
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. If something
    // is missing, the point returned lies off the screen.
    EXPECT_NE(o, nullptr) << name;
    auto* c = o ? o->Get<engine::BoxCollider>() : nullptr;
    EXPECT_NE(c, nullptr) << name;
    if (!c) return engine::Vec3{-1, -1, 0};
    const PxRect r = ColliderOnScreen(*c);
    EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= w && r.y1 <= h) << name << " is cut off";
    // Read through the current view, so the tap goes to where the button stands after the resize.
    return engine::Camera::CurrentView().WorldToScreen(c->worldCenter());
  };

  const auto stars = [&sim] {
    const auto sounds = sim->AudibleSounds();
    return std::count(sounds.begin(), sounds.end(), "Sounds/star");
  };
  // The sound may have played before, so the test looks for one more and not for one in all.
  const auto starsBefore = stars();
  const engine::Vec3 hint = centreOnScreen("BtnHint");
  sim->TapScreen(hint.x, hint.y);
  sim->Step(2);
  EXPECT_EQ(stars(), starsBefore + 1) << "the hint did not sparkle";

  // The place is read only now, after the hint has run, so the tap uses where the button stands at
  // this moment.
  const engine::Vec3 back = centreOnScreen("BtnBack");
  sim->TapScreen(back.x, back.y);
  EXPECT_TRUE(Arrived(*sim, "Level_Map", 3)) << "back did not lead out of the level";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResizedWindow,
                         ::testing::Values(ScreenSize{700, 700}, ScreenSize{2340, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace screens_test
