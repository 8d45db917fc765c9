// Sprites of the screens around the levels.

#include "tools/art/atlas.h"

namespace art {

std::vector<AtlasContent> BuildUiAtlases() { return {}; }

}  // namespace art
