#pragma once

// The things a level picture is made of, each drawn as code in the game's
// picture-book style.

#include <string>
#include <vector>

#include "tools/art/kit.h"

namespace levelgen {

enum class Layer { kGround, kSky, kWater };

struct Look {
  art::Rgb main;     // the large part whose colour a difference may change
  double lineWidth;  // outline width in the object's own units
};

struct ObjectKind {
  std::string name;
  double aspect;      // width / height
  double sizeFactor;  // relative to the scene's typical object height
  Layer layer;
  bool asymmetric;  // a mirrored copy looks different
  std::vector<art::Rgb> colours;
  // Draws the object standing on (0, 0), 100 units tall, x within +-aspect*50.
  void (*draw)(cairo_t* cr, const Look& look);
};

const std::vector<ObjectKind>& ObjectKinds();
int KindIndex(const std::string& name);

}  // namespace levelgen
