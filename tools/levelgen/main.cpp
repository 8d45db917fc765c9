// Makes the level picture pairs of one group, or the contact sheet of all of them.
//   ts_levelgen --group Lv1 --count 24 --seed 1 --out DIR
//   ts_levelgen --contact-sheet --out DIR   (DIR holds Lv1/, Lv2/, Lv3/)

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/levelgen/level.h"

// Returns 0 on success, 2 when the arguments are unusable and 1 when reading, generating or
// writing fails.
int main(int argc, char** argv) {
  std::string group, out;
  int count = 24;
  uint64_t seed = 1;
  bool contactSheet = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that needs a value but comes last matches no branch and is reported as an unknown
    // argument.
    const bool hasValue = i + 1 < argc;
    if (arg == "--group" && hasValue) {
      group = argv[++i];
    } else if (arg == "--out" && hasValue) {
      out = argv[++i];
    } else if (arg == "--count" && hasValue) {
      // atoi gives 0 for text that is not a number, which the range check below turns away.
      count = std::atoi(argv[++i]);
    } else if (arg == "--seed" && hasValue) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--contact-sheet") {
      contactSheet = true;
    } else {
      std::cerr << "ts_levelgen: unknown argument " << arg << "\n";
      return 2;
    }
  }
  if (out.empty()) {
    std::cerr << "usage: ts_levelgen --group Lv1|Lv2|Lv3 [--count N] [--seed S] --out DIR\n"
                 "       ts_levelgen --contact-sheet --out DIR\n";
    return 2;
  }
  if (contactSheet) {
    if (auto error = levelgen::WriteContactSheet(out, out + "/contact_sheet.png")) {
      std::cerr << "ts_levelgen: " << *error << "\n";
      return 1;
    }
    return 0;
  }
  const auto rules = levelgen::RulesForGroup(group);
  // The limit of 99 matches the two-digit level directories and the range the contact sheet scans.
  if (!rules || count < 1 || count > 99) {
    std::cerr << "ts_levelgen: need --group Lv1, Lv2 or Lv3 and a count from 1 to 99\n";
    return 2;
  }
  nlohmann::ordered_json index = nlohmann::ordered_json::array();
  // Pairs redrawn, by the check they failed: a view, or "objects",
  // "differences" or "verifier" (see TryLevel).
  std::map<std::string, int> redrawnFor;
  int redrawnPairs = 0;
  for (int i = 1; i <= count; ++i) {
    const uint64_t start = levelgen::LevelSeed(seed, group, i);
    std::vector<std::string> redrawn;
    auto level = levelgen::GenerateLevel(*rules, i, start, 50, &redrawn);
    nlohmann::ordered_json why = nlohmann::ordered_json::object();
    for (const std::string& check : redrawn) {
      ++redrawnFor[check];
      // value() supplies 0 the first time a check appears, so no entry has to be prepared.
      why[check] = why.value(check, 0) + 1;
    }
    redrawnPairs += static_cast<int>(redrawn.size());
    // The first level without a pair ends the run. Levels already written stay on disk, but
    // levels.json is not written.
    if (!level) {
      std::cerr << "ts_levelgen: no verified pair for " << group << " " << i << " from seed " << start
                << "\n";
      return 1;
    }
    if (auto error = levelgen::WriteLevel(out, *level)) {
      std::cerr << "ts_levelgen: " << *error << "\n";
      return 1;
    }
    index.push_back({{"index", i},
                     {"seed", level->seed},
                     {"theme", level->theme},
                     {"differences", level->differences.size()},
                     {"retries", level->seed - start},
                     {"redrawnFor", why}});
  }
  std::string line =
      group + ": " + std::to_string(count) + " levels, " + std::to_string(redrawnPairs) + " pairs redrawn";
  // The first entry opens the bracket and later ones get a comma, as in "Lv1: 24 levels, 3 pairs
  // redrawn (objects 1, verifier 2)".
  std::string sep = " (";
  for (const auto& [check, n] : redrawnFor) {
    line += sep + check + " " + std::to_string(n);
    sep = ", ";
  }
  if (redrawnPairs > 0) line += ")";
  std::cout << line << "\n";
  // The group directory exists by now, because WriteLevel has created at least one level directory
  // below it.
  std::ofstream summary(out + "/" + group + "/levels.json");
  summary << index.dump(1) << "\n";
  return summary ? 0 : 1;
}
