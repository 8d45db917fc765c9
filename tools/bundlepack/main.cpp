// Packs a folder into a content bundle and prints the bundle's CRC-32 in decimal.
// The same folder always gives the same bytes, so the CRC can go into level lists.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_packer.h"
#include "engine/os/file_access.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: twinspot_bundlepack FOLDER OUTPUT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "--help") == 0) return Usage();
  const std::string folder = argv[1];
  const std::string output = argv[2];
  engine::PackResult packed = engine::BundlePacker::PackFolder(folder);
  if (!packed.ok()) {
    std::fprintf(stderr, "twinspot_bundlepack: %s\n", packed.error().c_str());
    return 1;
  }
  // Check the result the way the game will read it before anything is written.
  engine::BundleOpenResult check = engine::Bundle::OpenMemory(packed->bytes, output);
  if (!check.ok()) {
    std::fprintf(stderr, "twinspot_bundlepack: %s\n", check.error().c_str());
    return 1;
  }
  if (auto err = engine::FileAccess::WriteAtomically(output, packed->bytes); !err.ok()) {
    std::fprintf(stderr, "twinspot_bundlepack: %s\n", err.error().c_str());
    return 1;
  }
  std::printf("%u\n", packed->crc);
  return 0;
}
