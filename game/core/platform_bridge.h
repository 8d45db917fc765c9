#pragma once

#include <string>

namespace game {

// The game's bridge to platform classes.
class QuillmereAndroidUntil {
 public:
  // The device's default locale text such as zh_CN; "en" off Android or when
  // it cannot be read.
  static std::string CheckUserOSLanguage();
};

}  // namespace game
