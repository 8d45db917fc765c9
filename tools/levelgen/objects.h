#pragma once

// The things a level picture is made of, each drawn as code in the game's
// picture-book style.

#include <functional>
#include <string>
#include <vector>

#include "tools/art/kit.h"

namespace levelgen {

// Where a kind belongs on the stage. Sky and wall things share the upper band
// (the sky outdoors, the wall indoors, the open water under the sea).
enum class Place { kGround, kSky, kWall, kTable, kWater };
const char* PlaceName(Place place);

// The changes a kind's own parts allow, for differences inside a thing.
struct DetailSpec {
  bool part = false;               // a part that may be missing (tail, handle, hat, wheel...)
  bool pattern = false;            // plain, stripes or spots on its main part
  bool face = false;               // happy, sad, asleep or surprised
  int countMin = 0, countMax = 0;  // buttons, petals, windows...; 0..0 when none
  bool HasCount() const { return countMax > countMin; }
};

enum class Pattern { kPlain, kStripes, kSpots };
enum class Face { kHappy, kSad, kAsleep, kSurprised };

// The state of those parts in one drawn item.
struct Detail {
  bool partOff = false;
  Pattern pattern = Pattern::kPlain;
  Face face = Face::kHappy;
  int count = 0;
  bool operator==(const Detail&) const = default;
};

struct Look {
  art::Rgb main;     // the large part whose colour a difference may change
  double lineWidth;  // outline width in the object's own units
  Detail detail;
};

struct ObjectKind {
  std::string name;
  double aspect;      // width / height
  double sizeFactor;  // real-world size class, relative to the scene's typical object height
  Place place;
  bool asymmetric;  // a mirrored copy looks different
  std::vector<art::Rgb> colours;
  // Draws the object standing on (0, 0), 100 units tall, x within +-aspect*50.
  std::function<void(cairo_t*, const Look&)> draw;
  DetailSpec details = {};
  // A table, shelf or counter: small things stand on its top, this share of
  // its height above its base, within this share of its width.
  double supportTop = 0, supportSpan = 0;
  bool smallThing = false;  // may stand on a table or shelf
  bool IsSupport() const { return supportTop > 0; }
  bool HasDetails() const { return details.part || details.pattern || details.face || details.HasCount(); }
};

const std::vector<ObjectKind>& ObjectKinds();
int KindIndex(const std::string& name);

// The kinds drawn in objects_more.cpp, appended to the first ones.
void AddMoreKinds(std::vector<ObjectKind>& kinds);

// Drawing helpers shared by the kinds' drawings.
namespace draw {
void Fill(cairo_t* cr, const Look& l, art::Rgb c);
void Line(cairo_t* cr, const Look& l, double scale = 1.0);
void Eye(cairo_t* cr, double x, double y, double r);
void Cheek(cairo_t* cr, double x, double y, double r);
// A face by the detail's mood: eyes at (x +- dx, y), mouth below; r sets its size.
void FaceAt(cairo_t* cr, const Look& l, double x, double y, double dx, double r);
// Fills `path` with the main colour and the detail's pattern, then outlines it.
void Patterned(cairo_t* cr, const Look& l, art::Rgb c, const std::function<void()>& path, double x0,
               double y0, double x1, double y1);
art::Rgb PatternInk(art::Rgb c);
}  // namespace draw

}  // namespace levelgen
