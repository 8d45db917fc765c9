#pragma once

#include "tools/art/atlas.h"

namespace pages {

// The built-in atlas of the consent dialog and the parents' pages.
art::AtlasContent ConsentAtlas();
// The atlas inside the more-apps bundles: frame, cards, title images, app icons.
art::AtlasContent AppsListAtlas();

}  // namespace pages
