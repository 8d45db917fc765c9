// Draws every sprite atlas of the game into the given folder.

#include <cstring>
#include <iostream>
#include <string>

#include "tools/art/atlas.h"

int main(int argc, char** argv) {
  std::string out;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0) out = argv[++i];
  }
  if (out.empty()) {
    std::cerr << "usage: ts_art --out DIR\n";
    return 2;
  }
  if (auto error = art::WriteAllAtlases(out)) {
    std::cerr << "ts_art: " << *error << "\n";
    return 1;
  }
  return 0;
}
