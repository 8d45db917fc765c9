// Writes every synthesised sound as <dir>/<name>.wav for the encoding step.

#include <iostream>
#include <string>

#include "tools/sounds/synth.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: ts_synth DIR\n";
    return 2;
  }
  for (const std::string& name : sounds::SoundNames()) {
    const auto samples = sounds::Render(name);
    if (auto error = sounds::WriteWav(std::string(argv[1]) + "/" + name + ".wav", *samples)) {
      std::cerr << "ts_synth: " << *error << "\n";
      return 1;
    }
  }
  return 0;
}
