// Writes every score as <dir>/<name>.mid, and <dir>/scores.txt listing
// "<name> music <frames of one pass>" or "<name> effect 0" for the render step.

#include <fstream>
#include <iostream>
#include <string>

#include "tools/sounds/score.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: ts_score DIR\n";
    return 2;
  }
  const std::string dir = argv[1];
  std::ofstream list(dir + "/scores.txt");
  for (const std::string& name : sounds::ScoreNames()) {
    const auto score = sounds::Compose(name);
    std::ofstream midi(dir + "/" + name + ".mid", std::ios::binary);
    midi << sounds::WriteMidi(*score);
    if (!midi) {
      std::cerr << "ts_score: cannot write " << dir << "/" << name << ".mid\n";
      return 1;
    }
    list << name << (score->music ? " music " : " effect ") << (score->music ? sounds::LoopFrames(*score) : 0)
         << "\n";
  }
  if (!list) {
    std::cerr << "ts_score: cannot write " << dir << "/scores.txt\n";
    return 1;
  }
  return 0;
}
