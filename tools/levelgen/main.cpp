// Makes the level picture pairs of one group, or the contact sheet of all of them.
//   ts_levelgen --group Lv1 --count 24 --seed 1 [--jobs N] --out DIR
//   ts_levelgen --contact-sheet --out DIR   (DIR holds Lv1/, Lv2/, Lv3/)

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tools/levelgen/level.h"

// Arguments are read first, then one of two modes runs: the sheets, which need just --out and
// return before the group is looked at, or the making of one group's levels in worker threads.
// Exit code 2 means a bad command line, 1 means that making or writing something failed.
int main(int argc, char** argv) {
  std::string group, out;
  int count = 24;
  int jobs = 1;
  uint64_t seed = 1;
  bool contactSheet = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A flag that needs a value but stands last falls through to the unknown-argument branch, so a
    // closing --seed ends with code 2.
    const bool hasValue = i + 1 < argc;
    if (arg == "--group" && hasValue) {
      group = argv[++i];
    } else if (arg == "--out" && hasValue) {
      out = argv[++i];
    } else if (arg == "--count" && hasValue) {
      // Text that is not a number becomes 0 here, which the range check below turns away.
      count = std::atoi(argv[++i]);
    } else if (arg == "--seed" && hasValue) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--jobs" && hasValue) {
      jobs = std::atoi(argv[++i]);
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
    // One sheet per theme, for a look at how each world's stages come out.
    for (const levelgen::Theme& theme : levelgen::Themes()) {
      if (auto error = levelgen::WriteThemeSheet(out, theme.name, out + "/themes/" + theme.name + ".png")) {
        std::cerr << "ts_levelgen: " << *error << "\n";
        return 1;
      }
    }
    return 0;
  }
  const auto rules = levelgen::RulesForGroup(group);
  if (!rules || count < 1 || count > 99) {
    std::cerr << "ts_levelgen: need --group Lv1, Lv2 or Lv3 and a count from 1 to 99\n";
    return 2;
  }
  // Every level has a seed of its own, so they are made side by side and come
  // out the same whatever the number of workers.
  struct Made {
    bool ok = false;
    std::string error;
    nlohmann::ordered_json entry;
    std::vector<std::string> redrawn, kinds;
  };
  // Sized before the threads start and not resized afterwards, so a worker can fill its own slot
  // without a lock.
  std::vector<Made> made(static_cast<size_t>(count));
  std::atomic<int> next{1};
  const auto work = [&] {
    // Taking and raising the counter is one atomic step, so no two workers get the same level.
    // Levels count from 1 and slots from 0, hence i - 1.
    for (int i = next++; i <= count; i = next++) {
      Made& m = made[static_cast<size_t>(i - 1)];
      const uint64_t start = levelgen::LevelSeed(seed, group, i);
      auto level = levelgen::GenerateLevel(*rules, i, start, 150, &m.redrawn);
      if (!level) {
        std::string why;
        // The call above tells which checks failed but gives no reason in words, so the first seed
        // is run again to get one.
        levelgen::TryLevel(*rules, i, start, &why);
        std::map<std::string, int> tally;
        for (const std::string& check : m.redrawn) ++tally[check];
        std::string failed;
        for (const auto& [check, n] : tally) failed += " " + check + " " + std::to_string(n);
        m.error = "no verified pair for " + group + " " + std::to_string(i) + " from seed " +
                  std::to_string(start) + " (the first try: " + why + "; failed:" + failed + ")";
        continue;
      }
      if (auto error = levelgen::WriteLevel(out, *level)) {
        m.error = *error;
        continue;
      }
      nlohmann::ordered_json why = nlohmann::ordered_json::object();
      // value() gives 0 for a check not counted yet, so "objects", "objects", "verifier" becomes
      // objects 2, verifier 1.
      for (const std::string& check : m.redrawn) why[check] = why.value(check, 0) + 1;
      for (const levelgen::Difference& d : level->differences)
        m.kinds.push_back(levelgen::DiffKindName(d.kind));
      // Seeds are tried one after another from start, so seed - start is the number of pairs given
      // up before this one.
      m.entry = {{"index", i},
                 {"seed", level->seed},
                 {"theme", level->theme},
                 {"background", level->leftScene.background},
                 {"differences", level->differences.size()},
                 {"retries", level->seed - start},
                 {"redrawnFor", why}};
      m.ok = true;
    }
  };
  std::vector<std::thread> workers;
  for (int t = 0; t < std::clamp(jobs, 1, 16); ++t) workers.emplace_back(work);
  // The slots may be read only after the join; before it a worker could still be writing them.
  for (std::thread& w : workers) w.join();

  nlohmann::ordered_json index = nlohmann::ordered_json::array();
  // Pairs redrawn, by the check they failed: a view, or "objects",
  // "differences", "composition" or "verifier" (see TryLevel).
  std::map<std::string, int> redrawnFor, kindsMade;
  int redrawnPairs = 0;
  // Read in level order, so the summary does not depend on which worker finished first. One failed
  // level ends the run before levels.json is written, though files of other levels may already be
  // in place.
  for (const Made& m : made) {
    if (!m.ok) {
      std::cerr << "ts_levelgen: " << m.error << "\n";
      return 1;
    }
    for (const std::string& check : m.redrawn) ++redrawnFor[check];
    for (const std::string& kind : m.kinds) ++kindsMade[kind];
    redrawnPairs += static_cast<int>(m.redrawn.size());
    index.push_back(m.entry);
  }
  std::string line =
      group + ": " + std::to_string(count) + " levels, " + std::to_string(redrawnPairs) + " pairs redrawn";
  // The first check opens the bracket and later ones get a comma, as in " (objects 3, verifier 1".
  std::string sep = " (";
  for (const auto& [check, n] : redrawnFor) {
    line += sep + check + " " + std::to_string(n);
    sep = ", ";
  }
  if (redrawnPairs > 0) line += ")";
  line += "; differences:";
  for (const auto& [kind, n] : kindsMade) line += " " + kind + " " + std::to_string(n);
  std::cout << line << "\n";
  std::ofstream summary(out + "/" + group + "/levels.json");
  summary << index.dump(1) << "\n";
  return summary ? 0 : 1;
}
