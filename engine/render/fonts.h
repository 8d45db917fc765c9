#pragma once

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// TTF fonts by name (a file under assets/fonts, without extension) and pixel
// size, opened once and kept for the whole run.
class Fonts {
 public:
  // Null when the font cannot be found or read (logged once per name).
  static TTF_Font* Open(const std::string& name, int pixels);
};

}  // namespace engine
