#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace game {

// The grown-ups' question in a prompt: a right product runs the success
// action; anything else, or the back key, ends the gate silently.
class ParentGate {
 public:
  // withVoice: the ask-a-grown-up voice comes with the dialog.
  static void Show(bool withVoice, std::function<void()> onRight);

  // Where the second factor comes from; tests seed it.
  static std::mt19937& Random();
  static void Seed(uint32_t seed);
};

}  // namespace game
