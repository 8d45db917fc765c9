// Draws every sprite atlas of the game into the folder given by --out, and the
// program's icons into the folder given by --icons. --scenes names the folder
// of the scenes whose screens get UI pages of their own.

#include <cstring>
#include <iostream>
#include <string>

#include "tools/art/atlas.h"
#include "tools/art/icon.h"

int main(int argc, char** argv) {
  std::string out;
  std::string icons;
  std::string scenes;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0)
      out = argv[++i];
    else if (std::strcmp(argv[i], "--icons") == 0)
      icons = argv[++i];
    else if (std::strcmp(argv[i], "--scenes") == 0)
      scenes = argv[++i];
  }
  if (out.empty() && icons.empty()) {
    std::cerr << "usage: ts_art [--out DIR] [--icons DIR]\n";
    return 2;
  }
  if (!out.empty()) {
    if (auto error = art::WriteAllAtlases(out, scenes)) {
      std::cerr << "ts_art: " << *error << "\n";
      return 1;
    }
  }
  if (!icons.empty()) {
    if (auto error = art::WriteAppIcons(icons, {48, 128, 256, 512})) {
      std::cerr << "ts_art: " << *error << "\n";
      return 1;
    }
  }
  return 0;
}
