#include "engine/core/resources.h"

namespace {

// Test programs run from the build tree, away from the assets they read, and
// the engine has no built-in root: point it at the build's assets.
const bool kRootSet = [] {
  engine::Resources::SetRoot(TS_BUILD_ASSET_DIR);
  return true;
}();

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under the leak checker the libraries SDL loads and unloads (X11, GL drivers)
// stay mapped, so what they keep for the process's life shows under their
// names and scripts/lsan.supp can name them; otherwise it is "unknown module".
extern "C" int dlclose(void*) { return 0; }
#endif
