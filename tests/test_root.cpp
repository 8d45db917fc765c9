#include "engine/core/resources.h"

namespace {

// Test programs run from the build tree, away from the assets they read, and
// the engine has no built-in root: point it at the build's assets.
const bool kRootSet = [] {
  engine::Resources::SetRoot(TS_BUILD_ASSET_DIR);
  return true;
}();

}  // namespace
